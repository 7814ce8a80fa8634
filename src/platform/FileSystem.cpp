#include "FileSystem.h"

#include "Exceptions.h"
#include "RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kalvero {

namespace {

constexpr char kTempSuffix[] = ".kalvero-tmp";
constexpr char kBackupSuffix[] = ".kalvero-bak";

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { close(); }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    bool valid() const { return fd_ >= 0; }
    int get() const { return fd_; }
    // False when the close reports an error, which can be a write that failed late.
    bool close() {
        const int fd = std::exchange(fd_, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

// The file a write replaces: a link is followed to the file it names, which
// is replaced where it lies.
struct Target {
    QByteArray folder;
    QByteArray name;
    QByteArray path;
};

Target targetOf(const QString& path) {
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info = QFileInfo(info.symLinkTarget());
    return {QFile::encodeName(info.absolutePath()), QFile::encodeName(info.fileName()),
            QFile::encodeName(info.absoluteFilePath())};
}

bool writeAll(int fd, const QByteArray& data) {
    qint64 done = 0;
    while (done < data.size()) {
        const ssize_t n =
            ::pwrite(fd, data.constData() + done, size_t(data.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Makes `data` the whole contents of the open file, synced to the disk.
bool overwrite(int fd, const QByteArray& data) {
    return writeAll(fd, data) && ::ftruncate(fd, off_t(data.size())) == 0 && ::fsync(fd) == 0;
}

bool readAll(int fd, QByteArray& out) {
    out.clear();
    char buffer[65536];
    for (off_t offset = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        out.append(buffer, n);
        offset += n;
    }
}

// The rename or removal of a file is durable only once its folder is synced.
// A folder that cannot be synced changes nothing of what was written.
void syncFolder(const QByteArray& folder) {
    const Descriptor fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid())
        ::fsync(fd.get());
}

// "<name>.<pid>-XXXXXX<suffix>". The save that writes the file holds a lock
// on it for as long as it runs; the process id covers the moment between the
// file's creation and its lock.
QByteArray leftoverName(const QByteArray& name, const char* suffix) {
    static constexpr char kChars[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray out = name + '.' + QByteArray::number(qint64(::getpid())) + '-';
    for (int i = 0; i < 6; ++i)
        out += kChars[QRandomGenerator::global()->bounded(int(sizeof kChars - 1))];
    return out + suffix;
}

// The process id in `entry` if it is a leftover of `name` with `suffix`, else 0.
pid_t leftoverPid(const QByteArray& entry, const QByteArray& name, const char* suffix) {
    const qsizetype suffixLength = qsizetype(std::strlen(suffix));
    if (!entry.startsWith(name + '.') || !entry.endsWith(suffix))
        return 0;
    const QByteArray middle =
        entry.mid(name.size() + 1, entry.size() - name.size() - 1 - suffixLength);
    const qsizetype dash = middle.indexOf('-');
    if (dash <= 0 || dash > 9 || middle.size() - dash - 1 != 6)
        return 0;
    pid_t pid = 0;
    for (qsizetype i = 0; i < dash; ++i) {
        if (middle[i] < '0' || middle[i] > '9')
            return 0;
        pid = pid * 10 + (middle[i] - '0');
    }
    return pid;
}

// Our own process is not inside a write while it clears leftovers.
bool isRunning(pid_t pid) {
    return pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM);
}

// A leftover untouched for this long is no save's that is just starting.
constexpr time_t kQuietSeconds = 10;

// Opens the leftover at `path` with its lock taken if no save is writing it:
// no process holds its lock, and its process has ended or the file has not
// changed for a while (after a restart of the machine its process id may
// belong to another program). Returns an invalid descriptor otherwise.
Descriptor openStale(const QByteArray& path, pid_t pid) {
    Descriptor fd(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return Descriptor();
    const bool locked = ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0;
    if (!locked && errno == EWOULDBLOCK)
        return Descriptor();
    // Where the file system has no locks, the process id alone decides.
    const bool quiet = locked && ::time(nullptr) - st.st_mtime > kQuietSeconds;
    if (isRunning(pid) && !quiet)
        return Descriptor();
    return fd;
}

// A backup holds the old text and the new one, so that the next start can
// tell what a killed save left in the file: "<header><old length>\n<old><new>".
constexpr char kBackupHeader[] = "Kalvero backup\n";

QByteArray backupOf(const QByteArray& old, const QByteArray& data) {
    return kBackupHeader + QByteArray::number(old.size()) + '\n' + old + data;
}

bool parseBackup(const QByteArray& backup, QByteArray& old, QByteArray& data) {
    if (!backup.startsWith(kBackupHeader))
        return false;
    const qsizetype start = qsizetype(sizeof kBackupHeader - 1);
    const qsizetype end = backup.indexOf('\n', start);
    bool ok = false;
    const qsizetype length = backup.mid(start, end - start).toLongLong(&ok);
    if (end < 0 || !ok || length < 0 || length > backup.size() - end - 1)
        return false;
    old = backup.mid(end + 1, length);
    data = backup.mid(end + 1 + length);
    return true;
}

// Whether `file` is what an in-place write of `data` over `old` (or the
// putting back of `old` after it) leaves when it is stopped at any moment:
// each byte is the old or the new one at its place.
bool isMixOf(const QByteArray& file, const QByteArray& old, const QByteArray& data) {
    if (file.size() < qMin(old.size(), data.size()) || file.size() > qMax(old.size(), data.size()))
        return false;
    for (qsizetype i = 0; i < file.size(); ++i)
        if (!(i < old.size() && file[i] == old[i]) && !(i < data.size() && file[i] == data[i]))
            return false;
    return true;
}

// Puts the old text back where a killed save left a part of the new one in
// the file. A file that holds the whole new text keeps it, and one that
// somebody has changed since is left as it is.
void restoreBackup(const Target& target, const QByteArray& backup, int backupFd) {
    QByteArray journal;
    QByteArray old;
    QByteArray data;
    // A backup that cannot be read whole, or not understood, is kept.
    if (!readAll(backupFd, journal) || !parseBackup(journal, old, data))
        return;
    Descriptor file(::open(target.path.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!file.valid()) {
        if (errno != ENOENT)
            return;
        // The file has gone since: it gets its old text again.
        const Descriptor made(::open(target.path.constData(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
        if (!made.valid() || !overwrite(made.get(), old))
            return;
    } else {
        struct stat st {};
        QByteArray now;
        if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) || !readAll(file.get(), now))
            return;
        if (now != old && now != data && isMixOf(now, old, data) && !overwrite(file.get(), old))
            return;
    }
    ::unlink(backup.constData());
    syncFolder(target.folder);
}

void clearLeftovers(const Target& target) {
    std::vector<std::pair<QByteArray, pid_t>> temps;
    std::vector<std::pair<QByteArray, pid_t>> backups;
    if (DIR* folder = ::opendir(target.folder.constData())) {
        while (const dirent* entry = ::readdir(folder)) {
            const QByteArray name(entry->d_name);
            if (const pid_t pid = leftoverPid(name, target.name, kTempSuffix))
                temps.emplace_back(target.folder + '/' + name, pid);
            if (const pid_t pid = leftoverPid(name, target.name, kBackupSuffix))
                backups.emplace_back(target.folder + '/' + name, pid);
        }
        ::closedir(folder);
    }
    bool removed = false;
    for (const auto& [temp, pid] : temps)
        if (openStale(temp, pid).valid())
            removed |= ::unlink(temp.constData()) == 0;
    if (removed)
        syncFolder(target.folder);
    for (const auto& [backup, pid] : backups)
        if (const Descriptor fd = openStale(backup, pid); fd.valid())
            restoreBackup(target, backup, fd.get());
}

// A new file beside the target; errno tells why when none could be made.
Descriptor createTemp(const Target& target, mode_t mode, QByteArray& path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = target.folder + '/' + leftoverName(target.name, kTempSuffix);
        Descriptor fd(
            ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
        if (fd.valid()) {
            // Held until the file is renamed or removed: the mark of a save under way.
            (void)::flock(fd.get(), LOCK_EX | LOCK_NB);
            return fd;
        }
        if (errno != EEXIST)
            return fd;
    }
    return Descriptor();
}

bool folderTakesNoFile(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

enum class Copied { All, NotTheOwner, Failed };

// Owner and group, then the mode (a change of owner clears the set-id bits),
// then the extended attributes, access lists among them. A process that may
// not give the new file the old one's owner and group copies nothing: the
// file is written in place instead, so that it keeps them. Attributes are
// copied where the process may set them.
Copied copyAttributes(const Target& target, const struct stat& st, int fd) {
    if (::fchown(fd, st.st_uid, st.st_gid) != 0)
        return Copied::NotTheOwner;
    if (::fchmod(fd, st.st_mode & 07777) != 0)
        return Copied::Failed;
    const ssize_t size = ::listxattr(target.path.constData(), nullptr, 0);
    if (size <= 0)
        return Copied::All;
    QByteArray names(size, '\0');
    const ssize_t got = ::listxattr(target.path.constData(), names.data(), size_t(names.size()));
    for (qsizetype i = 0; got > 0 && i < got;) {
        const char* name = names.constData() + i;
        i += qsizetype(std::strlen(name)) + 1;
        const ssize_t length = ::getxattr(target.path.constData(), name, nullptr, 0);
        if (length < 0)
            continue;
        QByteArray value(length, '\0');
        const ssize_t read =
            ::getxattr(target.path.constData(), name, value.data(), size_t(length));
        if (read >= 0)
            (void)::fsetxattr(fd, name, value.constData(), size_t(read), 0);
    }
    return Copied::All;
}

enum class InPlace { Written, Restored, Damaged };

// Writes the open file in place; on failure puts `old` back.
InPlace writeInPlace(int fd, const QByteArray& data, const QByteArray& old) {
    if (overwrite(fd, data))
        return InPlace::Written;
    return overwrite(fd, old) ? InPlace::Restored : InPlace::Damaged;
}

Descriptor openForInPlace(const Target& target, const QString& path, QByteArray& old) {
    Descriptor fd(::open(target.path.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        !readAll(fd.get(), old))
        throw EFCreateError(path);
    return fd;
}

// Writes the file in place, with a synced backup of the old bytes beside it
// until the new ones are whole: every name of a file with several links sees
// the new text, and the file keeps its owner and group. A save killed
// meanwhile leaves the backup, which the next look at the file puts back.
void writeWithBackup(const Target& target, const QString& path, const QByteArray& data) {
    QByteArray old;
    const Descriptor fd = openForInPlace(target, path, old);
    QByteArray tempPath;
    Descriptor temp = createTemp(target, 0600, tempPath);
    if (!temp.valid()) {
        if (!folderTakesNoFile(errno))
            throw EFCreateError(path);
        if (writeInPlace(fd.get(), data, old) != InPlace::Written)
            throw EWriteError();
        return;
    }
    // The backup stays open, and locked, until the new text is whole.
    if (!overwrite(temp.get(), backupOf(old, data))) {
        ::unlink(tempPath.constData());
        throw EWriteError();
    }
    // Only a whole backup gets the name that the next start restores from.
    const QByteArray backupPath =
        tempPath.left(tempPath.size() - qsizetype(std::strlen(kTempSuffix))) + kBackupSuffix;
    if (::rename(tempPath.constData(), backupPath.constData()) != 0) {
        ::unlink(tempPath.constData());
        throw EFCreateError(path);
    }
    syncFolder(target.folder);
    const InPlace result = writeInPlace(fd.get(), data, old);
    // A file that could not be put back keeps its backup for the next start.
    if (result != InPlace::Damaged) {
        ::unlink(backupPath.constData());
        syncFolder(target.folder);
    }
    if (result != InPlace::Written)
        throw EWriteError();
}

} // namespace

bool LocalFileSystem::exists(const QString& path) const {
    if (path.isEmpty())
        return false;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // Something that cannot even be looked at (a folder without search
    // permission, a loop of links) is there all the same: its read reports it.
    if (::stat(name.constData(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR))
        return true;
    // A save killed while it created the file leaves only its temporary file.
    clearLeftovers(targetOf(path));
    return ::stat(name.constData(), &st) == 0;
}

QByteArray LocalFileSystem::read(const QString& path) const {
    if (isRegularFile(path))
        clearLeftovers(targetOf(path));
    QByteArray data;
    // A read that breaks off part-way must not pass for the whole file.
    if (!readRegularFile(path, -1, data))
        throw EFOpenError(path);
    return data;
}

void LocalFileSystem::writeWhole(const QString& path, const QByteArray& data) {
    if (path.isEmpty())
        throw EFCreateError(path);
    const Target target = targetOf(path);
    struct stat st {};
    const bool existing = ::stat(target.path.constData(), &st) == 0;
    if (!existing && errno != ENOENT)
        throw EFCreateError(path);
    // The owner's write bit counts even for root, who may write anything.
    if (existing && (!S_ISREG(st.st_mode) || !(st.st_mode & S_IWUSR) ||
                     ::access(target.path.constData(), W_OK) != 0))
        throw EFCreateError(path);
    clearLeftovers(target);
    if (existing && st.st_nlink > 1) {
        writeWithBackup(target, path, data);
        return;
    }

    QByteArray tempPath;
    Descriptor temp = createTemp(target, existing ? 0600 : 0666, tempPath);
    if (!temp.valid()) {
        if (!existing || !folderTakesNoFile(errno))
            throw EFCreateError(path);
        // A folder that takes no new file: the file itself may still be written.
        QByteArray old;
        const Descriptor fd = openForInPlace(target, path, old);
        if (writeInPlace(fd.get(), data, old) != InPlace::Written)
            throw EWriteError();
        return;
    }
    if (existing) {
        const Copied copied = copyAttributes(target, st, temp.get());
        if (copied != Copied::All) {
            ::unlink(tempPath.constData());
            temp.close();
            if (copied == Copied::Failed)
                throw EFCreateError(path);
            writeWithBackup(target, path, data);
            return;
        }
    }
    // The file is closed, and its lock let go, only once it has its name:
    // its bytes are synced by then, so the close has nothing left to report.
    if (!overwrite(temp.get(), data)) {
        ::unlink(tempPath.constData());
        throw EWriteError();
    }
    if (::rename(tempPath.constData(), target.path.constData()) != 0) {
        const int error = errno;
        ::unlink(tempPath.constData());
        // A file mounted in its own right, as a container is given one,
        // cannot be renamed over; it can be written in place.
        if (existing && (error == EBUSY || error == EXDEV)) {
            temp.close();
            writeWithBackup(target, path, data);
            return;
        }
        throw EFCreateError(path);
    }
    syncFolder(target.folder);
}

} // namespace kalvero
