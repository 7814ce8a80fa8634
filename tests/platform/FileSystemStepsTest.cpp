// Each system call of a save made to fail in turn, on the real file system:
// whichever step fails, the file keeps its old bytes and nothing is left
// beside it. The calls below stand in for the C library's in this program
// only; they fail when told to and otherwise make the real system call.

#include "platform/FileSystem.h"

#include "platform/Exceptions.h"
#include "support/FileChecks.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The call to fail, and which of its calls (1 for the first); none when empty.
const char* failingCall = nullptr;
int failingNumber = 0;
int callsSoFar = 0;

bool fails(const char* call) {
    return failingCall && std::strcmp(call, failingCall) == 0 && ++callsSoFar == failingNumber;
}

} // namespace

extern "C" {

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
    if (fails("pwrite")) {
        errno = ENOSPC;
        return -1;
    }
    return ssize_t(::syscall(SYS_pwrite64, fd, buffer, count, offset));
}

int ftruncate(int fd, off_t length) {
    if (fails("ftruncate")) {
        errno = EIO;
        return -1;
    }
    return int(::syscall(SYS_ftruncate, fd, length));
}

int fsync(int fd) {
    if (fails("fsync")) {
        errno = EIO;
        return -1;
    }
    return int(::syscall(SYS_fsync, fd));
}

int rename(const char* from, const char* to) {
    if (fails("rename")) {
        errno = EIO;
        return -1;
    }
    return int(::syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}

int fchmod(int fd, mode_t mode) {
    if (fails("fchmod")) {
        errno = EIO;
        return -1;
    }
    return int(::syscall(SYS_fchmod, fd, mode));
}

int fchown(int fd, uid_t owner, gid_t group) {
    if (fails("fchown")) {
        errno = EPERM;
        return -1;
    }
    return int(::syscall(SYS_fchown, fd, owner, group));
}

} // extern "C"

namespace kalvero {
namespace {

class FileSystemSteps : public testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }

    static void put(const QString& file, const QByteArray& bytes) { putFile(file, bytes); }
    static QByteArray contents(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QStringList entries() const { return entriesOf(dir.path()); }
    void TearDown() override { failingCall = nullptr; }

    QTemporaryDir dir;
    LocalFileSystem fs;
};

TEST_F(FileSystemSteps, WhicheverCallFailsTheFileIsOldOrNewAndNothingIsLeft) {
    const QString file = path(u"Kalvero.txt"_qs);
    const QString link = path(u"link.txt"_qs);
    const QByteArray old = "01=the old text\r\n";
    const QByteArray text(40000, 'n');
    enum class Before { NoFile, OneLink, TwoLinks };
    for (const Before before : {Before::NoFile, Before::OneLink, Before::TwoLinks}) {
        for (const char* call : {"pwrite", "ftruncate", "fsync", "rename", "fchmod", "fchown"}) {
            int failures = 0;
            // The first, second, ... call of its kind fails, until a save makes
            // fewer calls than that.
            for (int number = 1;; ++number) {
                SCOPED_TRACE(testing::Message() << call << " #" << number << ", "
                                                << (before == Before::NoFile    ? "no file"
                                                    : before == Before::OneLink ? "one link"
                                                                                : "two links"));
                QFile::remove(file);
                QFile::remove(link);
                if (before != Before::NoFile)
                    put(file, old);
                if (before == Before::TwoLinks) {
                    ASSERT_EQ(::link(QFile::encodeName(file).constData(),
                                     QFile::encodeName(link).constData()),
                              0);
                }
                const QStringList files = entries();

                failingCall = call;
                failingNumber = number;
                callsSoFar = 0;
                QString message;
                try {
                    fs.writeWhole(file, text);
                } catch (const Exception& e) {
                    message = e.message();
                }
                const bool reached = callsSoFar >= number;
                failingCall = nullptr;

                if (message.isEmpty()) {
                    EXPECT_EQ(entries(),
                              before == Before::NoFile ? QStringList{u"Kalvero.txt"_qs} : files);
                    EXPECT_EQ(contents(file), text);
                } else {
                    ++failures;
                    EXPECT_EQ(entries(), files);
                    EXPECT_TRUE(message == u"Stream write error"_qs ||
                                message == u"Cannot create file "_qs + file)
                        << message.toStdString();
                    EXPECT_EQ(contents(file), before == Before::NoFile ? "<missing>" : old);
                }
                if (before == Before::TwoLinks) {
                    EXPECT_EQ(contents(link), contents(file));
                }
                if (!reached)
                    break;
            }
            // A call that a save makes at all is seen to fail it, where its
            // failure matters (a folder that cannot be synced, an owner that
            // cannot be given, change nothing of the text).
            if (std::strcmp(call, "fchown") != 0 && std::strcmp(call, "fchmod") != 0) {
                EXPECT_GT(failures, 0) << call;
            }
        }
    }
}

} // namespace
} // namespace kalvero
