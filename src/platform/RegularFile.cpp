#include "RegularFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kalvero {

RegularFile::RegularFile(const QString& path, qint64 maxBytes) {
    if (path.isEmpty()) {
        refusal_ = FileRefusal::Missing;
        return;
    }
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK so that opening a FIFO with no writer returns at once.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        refusal_ =
            (errno == ENOENT || errno == ENOTDIR) ? FileRefusal::Missing : FileRefusal::Unreadable;
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        refusal_ = FileRefusal::Unreadable;
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        refusal_ = FileRefusal::NotRegular;
        return;
    }
    if (maxBytes >= 0 && st.st_size > maxBytes) {
        ::close(fd);
        refusal_ = FileRefusal::TooLarge;
        return;
    }
    // Reads of a regular file never block; clear the flag for callers that
    // hand the descriptor on.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    fd_ = fd;
    size_ = st.st_size;
}

RegularFile::~RegularFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_), refusal_(other.refusal_) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
        refusal_ = other.refusal_;
    }
    return *this;
}

bool RegularFile::readAll(QByteArray& out) {
    if (fd_ < 0)
        return false;
    // A file that grows while it is read is read up to the size it had when
    // opened, so a limit checked at the open holds.
    out.resize(size_);
    qint64 done = 0;
    while (done < size_) {
        const ssize_t n = ::read(fd_, out.data() + done, size_t(size_ - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            out.clear();
            refusal_ = FileRefusal::Unreadable;
            return false;
        }
        done += n;
    }
    return true;
}

int RegularFile::release() {
    return std::exchange(fd_, -1);
}

bool readRegularFile(const QString& path, qint64 maxBytes, QByteArray& out, FileRefusal* why) {
    RegularFile file(path, maxBytes);
    const bool ok = file.isOpen() && file.readAll(out);
    if (why)
        *why = ok ? FileRefusal::None : file.refusal();
    return ok;
}

bool isRegularFile(const QString& path) {
    struct stat st {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 &&
           S_ISREG(st.st_mode);
}

} // namespace kalvero
