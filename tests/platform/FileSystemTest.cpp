/*
 * Runs LocalFileSystem on real files in a temporary folder and checks what its saves, reads and
 * lookups leave on disk, down to the exact list of names in the folder. Files are set up and
 * inspected mostly through helpers that go round the object under test, because its own read and
 * exists also clear leftovers and put old text back. Inode numbers tell a file written in place
 * from one replaced by a new file. Saves under another user id, or meant to be killed, run in
 * forked children that report by exit status or signal. The later tests repeat the checks on a
 * folder mounted read-only and skip themselves where mounting is not possible.
 */
#include "platform/FileSystem.h"

#include "platform/Exceptions.h"
#include "support/FileChecks.h"
#include "support/FileFaults.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace kalvero {
namespace {

// Googletest builds a new fixture for each test, so every test starts with an empty folder of its
// own and no leftovers from another.
class FileSystemTest : public testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }

    static void put(const QString& file, const QByteArray& bytes) { putFile(file, bytes); }

    // Reads through Qt and not through fs.read, which may put an old text back first and so hide a
    // half-written file. The marker keeps a file that is missing or cannot be opened distinct from
    // an empty one.
    static QByteArray contents(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    // The mask drops the file type and keeps the permission, set-id and sticky bits. A failed stat
    // gives 0, the same as a file of mode 0000, so a test that expects 0 has to check the contents
    // as well.
    static mode_t modeOf(const QString& file) {
        struct stat st {};
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
    }

    // chmod is not subject to the umask, so the file gets exactly these bits. A failed ASSERT here
    // returns from this helper only; the calling test records the failure and goes on.
    static void setMode(const QString& file, mode_t mode) {
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode), 0);
    }

    // Tests compare the whole list, in sorted order, so a stray temporary or backup file fails
    // them even when the saved text is right.
    QStringList entries() const { return entriesOf(dir.path()); }

    // Removed with everything in it when the fixture is destroyed.
    QTemporaryDir dir;
    LocalFileSystem fs;
};

TEST_F(FileSystemTest, WriteWholeCreatesAFileThatReadsBack) {
    ASSERT_TRUE(dir.isValid());
    // The embedded zero makes the length matter: sizeof raw is 34, and taking off the closing zero
    // leaves 33 bytes, while a length found by strlen would stop at 28 and lose the tail. The
    // bytes 0x80 and 0xFF are not valid UTF-8, so any detour through text would change them, as a
    // line-end conversion would change the \r\n pairs.
    static constexpr char raw[] = "first line\r\nsecond \x80\xFF line\r\n\0tail";
    const QByteArray data(raw, sizeof raw - 1);
    fs.writeWhole(path(u"Kalvero.txt"_qs), data);
    EXPECT_TRUE(fs.exists(path(u"Kalvero.txt"_qs)));
    EXPECT_EQ(fs.read(path(u"Kalvero.txt"_qs)), data);
    EXPECT_EQ(entries(), QStringList{u"Kalvero.txt"_qs});

    // Saving no bytes must still make a file. The exists check is what tells this from a save that
    // did nothing.
    fs.writeWhole(path(u"empty.txt"_qs), QByteArray());
    EXPECT_TRUE(fs.exists(path(u"empty.txt"_qs)));
    EXPECT_EQ(fs.read(path(u"empty.txt"_qs)), QByteArray());
}

TEST_F(FileSystemTest, WriteWholeReplacesTheWholeFile) {
    const QString file = path(u"Kalvero.txt"_qs);
    // The new text is much shorter than the old: a write that did not cut the file would leave
    // 9995 of the x bytes behind "short".
    put(file, QByteArray(10000, 'x'));
    fs.writeWhole(file, "short");
    EXPECT_EQ(contents(file), QByteArray("short"));
    EXPECT_EQ(entries(), QStringList{u"Kalvero.txt"_qs});
}

TEST_F(FileSystemTest, WriteWholeKeepsThePermissionBits) {
    const QString file = path(u"Kalvero.ini"_qs);
    // All of these have the owner's write bit, without which the save is refused. Modes such as
    // 0664 and 0602 include write bits that a usual umask of 022 takes from a new file, so they
    // survive only if the mode is set explicitly after creation.
    for (const mode_t mode :
         {mode_t(0600), mode_t(0640), mode_t(0664), mode_t(0755), mode_t(0200), mode_t(0602)}) {
        SCOPED_TRACE(testing::Message() << std::oct << mode);
        put(file, "old");
        setMode(file, mode);
        fs.writeWhole(file, "new");
        EXPECT_EQ(modeOf(file), mode);
        // Mode 0200 lets an owner who is not root write but not read, so the file is opened up
        // before its contents are compared.
        setMode(file, 0600);
        EXPECT_EQ(contents(file), QByteArray("new"));
    }
}

// Root may write any file; the owner's write bit still protects it.
TEST_F(FileSystemTest, AFileWithoutTheOwnerWriteBitIsNotReplaced) {
    const QString file = path(u"Kalvero.txt"_qs);
    // The owner's bit alone decides: 0466 lets group and others write and is refused all the same.
    for (const mode_t mode : {mode_t(0444), mode_t(0466), mode_t(0400), mode_t(0000)}) {
        SCOPED_TRACE(testing::Message() << std::oct << mode);
        put(file, "keep me");
        setMode(file, mode);
        EXPECT_EQ(messageOf<EFCreateError>([&] { fs.writeWhole(file, "lost"); }),
                  u"Cannot create file "_qs + file);
        // For mode 0000 this would also hold if the file were gone, since modeOf gives 0 then; the
        // contents check below rules that out.
        EXPECT_EQ(modeOf(file), mode);
        setMode(file, 0600);
        EXPECT_EQ(contents(file), QByteArray("keep me"));
        EXPECT_EQ(entries(), QStringList{u"Kalvero.txt"_qs});
    }
}

TEST_F(FileSystemTest, AMissingFolderCannotBeWrittenInto) {
    const QString file = path(u"missing/Kalvero.txt"_qs);
    EXPECT_EQ(messageOf<EFCreateError>([&] { fs.writeWhole(file, "data"); }),
              u"Cannot create file "_qs + file);
    // The missing folder is not made on the way to the error either.
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(FileSystemTest, AFolderIsNeitherReplacedNorRead) {
    const QString folder = path(u"Kalvero.txt"_qs);
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"Kalvero.txt"_qs));
    EXPECT_TRUE(fs.exists(folder)); // there, so the read reports it
    EXPECT_EQ(messageOf<EFCreateError>([&] { fs.writeWhole(folder, "data"); }),
              u"Cannot create file "_qs + folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(messageOf<EFOpenError>([&] { fs.read(folder); }), u"Cannot open file "_qs + folder);
    EXPECT_EQ(entries(), QStringList{u"Kalvero.txt"_qs});
}

TEST_F(FileSystemTest, ReadingAMissingFileRaises) {
    const QString file = path(u"RandomEvents.txt"_qs);
    EXPECT_FALSE(fs.exists(file));
    // A null name is answered with false and raises nothing.
    EXPECT_FALSE(fs.exists(QString()));
    EXPECT_EQ(messageOf<EFOpenError>([&] { fs.read(file); }), u"Cannot open file "_qs + file);
    EXPECT_TRUE(entries().isEmpty());
    // Missing too: a link to nothing, and a name below a file.
    ASSERT_TRUE(QFile::link(path(u"gone.txt"_qs), path(u"link"_qs)));
    // With this file in place, looking up "Kalvero.txt/inner" fails with ENOTDIR and not ENOENT.
    // The link differs in another way: it exists itself, and only following it fails. Both have to
    // count as missing.
    put(path(u"Kalvero.txt"_qs), "text");
    for (const QString& missing : {path(u"link"_qs), path(u"Kalvero.txt/inner"_qs)}) {
        EXPECT_FALSE(fs.exists(missing)) << missing.toStdString();
        EXPECT_EQ(messageOf<EFOpenError>([&] { fs.read(missing); }),
                  u"Cannot open file "_qs + missing);
    }
}

// A file reached through a link is replaced where it lies; the link stays.
TEST_F(FileSystemTest, WriteWholeThroughASymbolicLinkReplacesTheTarget) {
    const QString target = path(u"real.txt"_qs);
    const QString link = path(u"Kalvero.txt"_qs);
    put(target, "old");
    ASSERT_TRUE(QFile::link(target, link));
    fs.writeWhole(link, "new");
    // A rename onto the link's own name would have put a regular file in its place and left
    // real.txt with the old text.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contents(target), QByteArray("new"));
    EXPECT_EQ(entries(), (QStringList{u"Kalvero.txt"_qs, u"real.txt"_qs}));
}

// ---- Writes that fail on the real file system ----

bool hardLink(const QString& file, const QString& name) {
    // Reports failure by its result, so that the caller's ASSERT_TRUE ends the test itself and not
    // just this helper.
    return ::link(QFile::encodeName(file).constData(), QFile::encodeName(name).constData()) == 0;
}

// A process that has already ended: a leftover of it is stale.
pid_t deadPid() {
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    // The number is free only once waitpid has reaped the child; until then it is a zombie, which
    // still counts as an existing process to kill(pid, 0).
    return pid;
}

TEST_F(FileSystemTest, AWriteThatFailsPartWayLeavesTheOldFileAndNoTemporaryFile) {
    const QByteArray old = "01=old\r\n";
    const QByteArray large(64 * 1024, 'n'); // beyond Qt's 16 KiB buffer as well as below it
    const QString file = path(u"Kalvero.txt"_qs);
    const QString link = path(u"link.txt"_qs);
    // A file with a second name cannot be replaced by renaming a new file over it without parting
    // the two names, so the hard-linked cases take a different way through the save from the
    // others.
    struct Case {
        const char* name;
        QByteArray data;
        bool hardLinked;
    };
    const Case cases[] = {
        {"small", QByteArray(100, 'n'), false},
        {"large", large, false},
        {"small, two links", QByteArray(100, 'n'), true},
        {"large, two links", large, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // link() does not overwrite an existing name, so a link kept from the round before would
        // make hardLink fail in the next one. It would also give a case meant to have one name a
        // folder with two.
        QFile::remove(link);
        put(file, old);
        if (c.hardLinked) {
            ASSERT_TRUE(hardLink(file, link));
        }
        {
            // The limit lies above the 8 bytes of the old text and below both new sizes, 100 and
            // 65536, so a write can begin and then fail part way. The block ends the limit before
            // the results are checked.
            const FileSizeLimit limit(50);
            EXPECT_EQ(messageOf<EWriteError>([&] { fs.writeWhole(file, c.data); }),
                      u"Stream write error"_qs);
        }
        EXPECT_EQ(contents(file), old);
        if (c.hardLinked) {
            EXPECT_EQ(contents(link), old);
            EXPECT_EQ(entries(), (QStringList{u"Kalvero.txt"_qs, u"link.txt"_qs}));
        } else {
            EXPECT_EQ(entries(), QStringList{u"Kalvero.txt"_qs});
        }
    }
    // A file that does not exist yet is not created by a failed write.
    QFile::remove(file);
    QFile::remove(link);
    {
        const FileSizeLimit limit(50);
        EXPECT_EQ(messageOf<EWriteError>([&] { fs.writeWhole(file, large); }),
                  u"Stream write error"_qs);
    }
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(FileSystemTest, ReplacingKeepsOwnerGroupModeAndAttributes) {
    const QString file = path(u"Kalvero.txt"_qs);
    put(file, "old");
    const QByteArray name = QFile::encodeName(file);
    // The result is handed to the check after the save, so that it knows whether the attribute was
    // there to be kept.
    const bool attributes = giveOwnerModeAndAttribute(file);
    // An access list giving user 1234 read access: version 2, then tag,
    // permissions and id of each entry, little-endian.
    const unsigned char acl[] = {2,    0,    0,    0,    1,    0,    6,    0,    0xFF, 0xFF, 0xFF,
                                 0xFF, 2,    0,    4,    0,    0xD2, 4,    0,    0,    4,    0,
                                 4,    0,    0xFF, 0xFF, 0xFF, 0xFF, 0x10, 0,    4,    0,    0xFF,
                                 0xFF, 0xFF, 0xFF, 0x20, 0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFF};
    // File systems without access lists refuse this call; the list is then left out of the
    // comparison and the rest of the test still runs.
    const bool acls =
        ::setxattr(name.constData(), "system.posix_acl_access", acl, sizeof acl, 0) == 0;
    // Taken only after the access list is set, because setting one also changes the group bits of
    // the file's mode. An earlier stat would hold a mode the file no longer has when it is saved.
    const struct stat before = statOf(file);

    fs.writeWhole(file, "new");

    EXPECT_EQ(contents(file), QByteArray("new"));
    expectKeptOwnerModeAndAttribute(file, before, attributes);
    if (acls) {
        // The 16 spare bytes let a list that has grown come back with its larger size, which the
        // ASSERT reports, where an exact buffer would only make the call fail with ERANGE.
        unsigned char value[sizeof acl + 16] = {};
        ASSERT_EQ(::getxattr(name.constData(), "system.posix_acl_access", value, sizeof value),
                  ssize_t(sizeof acl));
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(value), sizeof acl),
                  QByteArray(reinterpret_cast<const char*>(acl), sizeof acl));
    }
    EXPECT_EQ(entries(), QStringList{u"Kalvero.txt"_qs});
}

// A user who may write a file but not give a new one its owner and group (a
// file shared through its group, or of a group the user is not in) saves it
// in place: the file stays the owner's.
TEST_F(FileSystemTest, AFileOfAnotherOwnerOrGroupKeepsThem) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to set up files of other users";
    // QTemporaryDir makes its folder for the owner alone. Opened to everybody, the folder lets
    // user 1234 make files in it, so only the file's owner or group stands in the way of replacing
    // it.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString file = path(u"Kalvero.txt"_qs);
    // Each case gives user 1234 the right to write by another route: 0664 through the group, 0644
    // as the owner, 0666 as anybody. In each, a new file made by that user could not be given the
    // old owner and group.
    struct Case {
        uid_t owner;
        gid_t group;
        mode_t mode;
    };
    // The saving user is 1234, of group 1234 only.
    const Case cases[] = {{4321, 1234, 0664}, {1234, 4321, 0644}, {4321, 4321, 0666}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.owner << ':' << c.group);
        put(file, QByteArray(3000, 'o'));
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), c.owner, c.group), 0);
        setMode(file, c.mode);
        // The same inode after the save shows that the file was written in place; a new file
        // renamed over it would have another one.
        const ino_t inode = statOf(file).st_ino;

        // Giving up root by setuid cannot be undone, so it happens in a child, and the test
        // process stays root for the checks and the next case.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The groups go first and the user last: after setuid the process has no right left to
        // change its groups. Exit status 2 marks a failed setup, 1 a failed save.
        if (child == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(1234) != 0 || ::setuid(1234) != 0)
                ::_exit(2);
            // No exception may leave the child, or it would carry on as a second copy of the test
            // run. _exit also skips destructors, so the child does not remove the temporary folder
            // the parent is still using.
            try {
                LocalFileSystem().writeWhole(file, "new");
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save failed";

        EXPECT_EQ(contents(file), QByteArray("new"));
        const struct stat after = statOf(file);
        EXPECT_EQ(after.st_uid, c.owner);
        EXPECT_EQ(after.st_gid, c.group);
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        EXPECT_EQ(after.st_ino, inode);
        EXPECT_EQ(entries(), QStringList{u"Kalvero.txt"_qs});
    }
}

// How a save by user 1234 (of group 1234 only) ended, in a child process.
enum class Outcome { Saved, CannotCreate, WriteError, Other };

// The child shares no memory with the test, so the outcome comes back as its exit status. A failed
// change of user, an unexpected exception and death by a signal all become Other, which no case
// expects, so none of them can pass for a refusal.
Outcome saveAsAnotherUser(const QString& file, const QByteArray& data, rlim_t sizeLimit) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(1234) != 0 || ::setuid(1234) != 0)
            ::_exit(int(Outcome::Other));
        // Set in the child, so the test process keeps its own limit for setting up files and for
        // later cases.
        const FileSizeLimit limit(sizeLimit);
        try {
            LocalFileSystem().writeWhole(file, data);
        } catch (const EFCreateError&) {
            ::_exit(int(Outcome::CannotCreate));
        } catch (const EWriteError&) {
            ::_exit(int(Outcome::WriteError));
        } catch (...) {
            ::_exit(int(Outcome::Other));
        }
        ::_exit(int(Outcome::Saved));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? Outcome(WEXITSTATUS(status)) : Outcome::Other;
}

// A user who may write a file in a folder of somebody else's, where he may
// make no file, saves it in place; one whose file has its write bit clear,
// or who would make a new file there, is refused.
TEST_F(FileSystemTest, InAFolderTheUserMayNotWriteOnlyWritableFilesAreSaved) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to set up files of other users";
    // User 1234 may enter this folder and read its list but make or rename nothing in it, which
    // leaves writing in place as the only way to save.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString file = path(u"Kalvero7.ini"_qs);
    const QByteArray old = "[Window]\r\nLeft=1\r\n";
    const QByteArray text = "[Window]\r\nLeft=2\r\nTop=3\r\n";
    // An `after` of "<unreadable>" is what contents gives for a file that is not there.
    struct Case {
        const char* name;
        uid_t owner;
        mode_t mode; // 0: no file
        rlim_t sizeLimit;
        Outcome outcome;
        QByteArray after;
    };
    // The limit of 20 in the third case lies between the 18 bytes of the old text and the 25 of
    // the new: the new text cannot be written whole, while the old one still fits when it is put
    // back.
    const Case cases[] = {
        {"writable by all", 0, 0666, RLIM_INFINITY, Outcome::Saved, text},
        {"the user's own", 1234, 0644, RLIM_INFINITY, Outcome::Saved, text},
        {"the user's own, the disk full", 1234, 0644, 20, Outcome::WriteError, old},
        {"write bit clear", 1234, 0444, RLIM_INFINITY, Outcome::CannotCreate, old},
        {"somebody else's", 0, 0644, RLIM_INFINITY, Outcome::CannotCreate, old},
        {"no file yet", 0, 0, RLIM_INFINITY, Outcome::CannotCreate, "<unreadable>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made afresh for each case, so that no owner or mode carries over from the one before.
        QFile::remove(file);
        if (c.mode) {
            put(file, old);
            ASSERT_EQ(::chown(QFile::encodeName(file).constData(), c.owner, c.owner), 0);
            setMode(file, c.mode);
        }
        EXPECT_EQ(saveAsAnotherUser(file, text, c.sizeLimit), c.outcome);
        EXPECT_EQ(contents(file), c.after);
        if (c.mode) {
            EXPECT_EQ(statOf(file).st_uid, c.owner);
            EXPECT_EQ(modeOf(file), c.mode);
        }
        // The whole list is compared after refusals too: a save that is turned down must not leave
        // a temporary or backup file, nor an empty file under the wanted name.
        EXPECT_EQ(entries(), c.mode ? QStringList{u"Kalvero7.ini"_qs} : QStringList());
    }
}

TEST_F(FileSystemTest, EveryNameOfAHardLinkedFileSeesTheNewText) {
    const QString file = path(u"Kalvero.txt"_qs);
    const QString other = path(u"other.txt"_qs);
    put(file, QByteArray(5000, 'o'));
    ASSERT_TRUE(hardLink(file, other));
    const ino_t inode = statOf(file).st_ino;
    // The sizes go from 5000 to 7 and then to 9000, so the file is once cut and once made longer.
    // Both matter when writing in place: without the cut, the tail of the old text would stay.
    for (const QByteArray& text : {QByteArray("shorter"), QByteArray(9000, 'l')}) {
        fs.writeWhole(file, text);
        EXPECT_EQ(contents(file), text);
        EXPECT_EQ(contents(other), text);
        // An unchanged inode and a link count of 2 show that both names still belong to one file;
        // equal contents alone would also fit two separate copies.
        EXPECT_EQ(statOf(file).st_ino, inode);
        EXPECT_EQ(statOf(other).st_nlink, nlink_t(2));
        EXPECT_EQ(entries(), (QStringList{u"Kalvero.txt"_qs, u"other.txt"_qs}));
    }
}

// A backup as a save that writes a file in place leaves it: the old text and the new.
QByteArray backup(const QByteArray& old, const QByteArray& data) {
    // The length in the second line is what separates the two texts, as nothing stands between
    // them. For "the old text" the backup starts with "Kalvero backup", then 12, then those 12
    // bytes, and all that follows is the new text.
    return "Kalvero backup\n" + QByteArray::number(old.size()) + '\n' + old + data;
}

// Sets a file's times `seconds` back.
void age(const QString& file, int seconds) {
    // Access and modification time are set alike. Call this after the file's last write, since
    // writing sets the modification time to now again.
    const timeval then{::time(nullptr) - seconds, 0};
    const timeval times[] = {then, then};
    ASSERT_EQ(::utimes(QFile::encodeName(file).constData(), times), 0);
}

TEST_F(FileSystemTest, LeftoversOfAKilledSaveAreClearedAtTheNextReadOrWrite) {
    const QString file = path(u"Kalvero.txt"_qs);
    const QString dead = QString::number(deadPid());
    // The leftovers are named after their file, then the number of the process that saved, a dash,
    // six characters and a suffix that tells a temporary file from a backup.
    const QString staleTemp = u"Kalvero.txt."_qs + dead + u"-abcDE1.kalvero-tmp"_qs;
    const QString staleBackup = u"Kalvero.txt."_qs + dead + u"-abcDE2.kalvero-bak"_qs;
    // Process 1 is running: a fresh file of its own may belong to a save just
    // starting; one untouched for a minute is a leftover from before a restart.
    const QString starting = u"Kalvero.txt.1-abcDE3.kalvero-tmp"_qs;
    const QString beforeRestart = u"Kalvero.txt.1-abcDE5.kalvero-tmp"_qs;
    // A save under way holds its file's lock, whatever its name says.
    const QString locked = u"Kalvero.txt."_qs + dead + u"-abcDE6.kalvero-tmp"_qs;
    // Close to a leftover's name but to be left alone: a plain .bak file, a name with three
    // characters after the dash where the leftovers have six, and a true leftover that belongs to
    // another file.
    const QString others[] = {u"Kalvero.txt.bak"_qs, u"Kalvero.txt.123-abc.kalvero-tmp"_qs,
                              u"Other.txt."_qs + dead + u"-abcDE4.kalvero-tmp"_qs};

    // These 18 bytes are the start of the 22 that the backup below gives as the new text, so the
    // file looks like a save in place that was stopped part way.
    put(file, "new text, half wri");
    put(path(staleTemp), "new text, half written");
    put(path(staleBackup), backup("the old text", "new text, half written"));
    put(path(starting), "someone else's save");
    put(path(beforeRestart), "new text, half written");
    age(path(beforeRestart), 60);
    put(path(locked), "a save under way");
    // With a dead process in its name and an age of a minute, this file has both marks of a
    // leftover; only the lock taken below speaks for it.
    age(path(locked), 60);
    const int lock = ::open(QFile::encodeName(path(locked)).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    // An flock lock belongs to this one opening of the file, so it conflicts with any other
    // opening, even within the same process. That lets the test play the part of another program's
    // save until the descriptor is closed.
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    for (const QString& name : others)
        put(path(name), "not ours");

    // A backup left by an in-place write holds the old text whole; it is put back.
    EXPECT_EQ(fs.read(file), QByteArray("the old text"));
    // Gone by now are the stale temporary file, the backup and the file from before the restart.
    QStringList expected{u"Kalvero.txt"_qs, starting, locked};
    for (const QString& name : others)
        expected << name;
    // The names contain a process number that differs from run to run, so their order cannot be
    // written down beforehand.
    expected.sort();
    EXPECT_EQ(entries(), expected);

    // Put back so that the write, too, has something to clear; the read above has already removed
    // the first one.
    put(path(staleTemp), "new text, half written");
    fs.writeWhole(file, "saved");
    EXPECT_EQ(contents(file), QByteArray("saved"));
    EXPECT_EQ(entries(), expected);

    // The save under way ends; a file that was never made leaves its temporary
    // file only, which goes when the file is looked for.
    ::close(lock);
    ASSERT_TRUE(QFile::remove(file));
    put(path(staleTemp), "the first text, half written");
    EXPECT_FALSE(fs.exists(file));
    expected.removeOne(u"Kalvero.txt"_qs);
    // With the lock released, its dead process and its age count, and it is cleared. The file of
    // process 1 stays, as it is still fresh.
    expected.removeOne(locked);
    EXPECT_EQ(entries(), expected);
}

// What a killed in-place save left is undone; what anybody wrote since is not.
TEST_F(FileSystemTest, ABackupPutsTheOldTextBackOnlyOverWhatAKilledSaveLeft) {
    const QString file = path(u"Kalvero.txt"_qs);
    const QString left =
        path(u"Kalvero.txt."_qs + QString::number(deadPid()) + u"-abcDE1.kalvero-bak"_qs);
    const QByteArray old = "01=the old text\r\n02=more\r\n";
    const QByteArray longer = "01=the new text, longer than the old\r\n";
    const QByteArray shorter = "01=new\r\n";
    const QByteArray edited = "01=typed by hand afterwards\r\n";
    const QByteArray missing = "<missing>";
    // `data` goes into the backup together with the old text; whether `in` can have come from a
    // save of the two decides what happens to the file.
    struct Case {
        const char* name;
        QByteArray data;     // what the save was writing
        QByteArray in;       // the file as found
        QByteArray expected; // the file after
    };
    // The old text has 26 bytes, the longer 38, the shorter 8. Stopped after 10 bytes, the file is
    // 10 new ones and the last 16 old ones; after 30, it is a bare start of the new text. The
    // shorter text before the cut is 8 new bytes and 18 old ones. A putting back that stopped
    // after 12 leaves 12 old bytes and 26 new ones. All of these go back to the old text, as does
    // a missing file. A complete new text stays, and so does an edit that fits neither.
    const Case cases[] = {
        {"longer, stopped part-way", longer, longer.left(10) + old.mid(10), old},
        {"longer, stopped past the old end", longer, longer.left(30), old},
        {"shorter, before the cut", shorter, shorter + old.mid(shorter.size()), old},
        {"putting back, stopped part-way", longer, old.left(12) + longer.mid(12), old},
        {"the new text whole", longer, longer, longer},
        {"the old text whole", longer, old, old},
        {"edited since", longer, edited, edited},
        {"removed since", longer, missing, old},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file);
        if (c.in != missing)
            put(file, c.in);
        put(left, backup(old, c.data));
        // The lookup comes first and must do the repair itself: in the "removed since" case it has
        // to put the file back before it can answer true. The backup then goes in every case, also
        // where the file is kept as found.
        EXPECT_EQ(fs.exists(file) ? fs.read(file) : missing, c.expected);
        EXPECT_FALSE(QFile::exists(left));
    }
    // A backup that is not understood is kept, and the file left alone.
    put(file, "01=the file\r\n");
    put(left, "something else");
    EXPECT_EQ(fs.read(file), QByteArray("01=the file\r\n"));
    EXPECT_EQ(contents(left), QByteArray("something else"));
}

// A save killed at any moment leaves the old or the new text, never a mix,
// and nothing beside the file once it has been looked at again.
TEST_F(FileSystemTest, ASaveKilledAtAnyMomentLeavesOldOrNewWhole) {
    const QString file = path(u"Kalvero.txt"_qs);
    const QString other = path(u"other.txt"_qs);
    // Each text is one letter repeated and each has its own length, so neither a mix nor a cut
    // text can equal any of them. Going from a to b adds 7 bytes and going back cuts them. The c
    // text is the starting one, found again when the child dies before its first save is done.
    const QByteArray texts[] = {QByteArray(1 << 20, 'a'), QByteArray((1 << 20) + 7, 'b'),
                                QByteArray(3000, 'c')};
    enum class Before { OneLink, TwoLinks, NoFile };
    // The fixed seed repeats the same delays in each run, though the point a save has reached by
    // then still depends on the machine.
    std::mt19937 random(20270101);
    for (const Before before : {Before::OneLink, Before::TwoLinks, Before::NoFile}) {
        SCOPED_TRACE(before == Before::OneLink    ? "one link"
                     : before == Before::TwoLinks ? "two links"
                                                  : "no file before");
        QFile::remove(other);
        QFile::remove(file);
        if (before != Before::NoFile)
            put(file, texts[2]);
        if (before == Before::TwoLinks) {
            ASSERT_TRUE(hardLink(file, other));
        }
        // With a file there before, each round starts from what the last killed save left after
        // its repair. Without one, the file is removed each time, so that the first save has to
        // create it.
        for (int round = 0; round < 40; ++round) {
            SCOPED_TRACE(round);
            if (before == Before::NoFile)
                QFile::remove(file);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                LocalFileSystem writer;
                // Saves the two large texts in turn without end, so the kill after 0 to 20
                // milliseconds lands at varying steps of a save, or before the first one.
                for (int i = 0;; ++i) {
                    try {
                        writer.writeWhole(file, texts[i % 2]);
                    } catch (...) {
                        ::_exit(1);
                    }
                }
            }
            ::usleep(useconds_t(std::uniform_int_distribution<int>(0, 20000)(random)));
            ::kill(child, SIGKILL);
            int status = 0;
            ::waitpid(child, &status, 0);
            // A child that left by itself did so with status 1, after an exception, and not by the
            // signal.
            ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed";

            // The lookup also clears what the killed save left, which is why the folder has to be
            // empty here. No file is acceptable only where there was none before the save.
            if (!fs.exists(file)) {
                EXPECT_EQ(before, Before::NoFile);
                EXPECT_TRUE(entries().isEmpty());
                continue;
            }
            const QByteArray read = fs.read(file);
            EXPECT_TRUE(read == texts[0] || read == texts[1] || read == texts[2])
                << "a mix of " << read.size() << " bytes";
            if (before == Before::TwoLinks) {
                // The repair has to reach both names: had it put a new file in place of the first,
                // the second would still show the broken text.
                EXPECT_EQ(contents(other), read);
                EXPECT_EQ(entries(), (QStringList{u"Kalvero.txt"_qs, u"other.txt"_qs}));
            } else {
                EXPECT_EQ(entries(), QStringList{u"Kalvero.txt"_qs});
            }
        }
    }
}

TEST_F(FileSystemTest, OnlyRegularFilesAreReadOrReplaced) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(u"fifo"_qs)).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"folder"_qs));
    for (const char* target : {"fifo", "folder"})
        ASSERT_TRUE(QFile::link(path(QString::fromLatin1(target)),
                                path(u"link-to-"_qs + QString::fromLatin1(target))));
    ASSERT_TRUE(QFile::link(u"/dev/zero"_qs, path(u"link-to-zero"_qs)));
    // Opening a FIFO to read can wait for a writer that never comes, and /dev/zero has no end, so
    // a read that did not check the kind of file first could hang the test or fill the memory.
    const QString devices[] = {
        path(u"fifo"_qs),         path(u"folder"_qs),         u"/dev/zero"_qs,
        path(u"link-to-fifo"_qs), path(u"link-to-folder"_qs), path(u"link-to-zero"_qs)};
    const QStringList before = entries();
    for (const QString& device : devices) {
        SCOPED_TRACE(device.toStdString());
        EXPECT_TRUE(fs.exists(device)); // not missing: its read gives the message
        EXPECT_EQ(messageOf<EFOpenError>([&] { fs.read(device); }),
                  u"Cannot open file "_qs + device);
        // Keeps the test from writing to the system's device by its own name. The comparison is on
        // the name as given, so link-to-zero, which lies in the temporary folder, is still tried
        // and has to be refused.
        if (!device.startsWith(u"/dev/"_qs)) {
            EXPECT_EQ(messageOf<EFCreateError>([&] { fs.writeWhole(device, "data"); }),
                      u"Cannot create file "_qs + device);
        }
    }
    // The FIFO is still one: neither its own name nor the link to it led to a regular file taking
    // its place.
    EXPECT_TRUE(S_ISFIFO(statOf(path(u"fifo"_qs)).st_mode));
    EXPECT_EQ(entries(), before);
}

// ---- A folder that takes no new file ----

// `folder` is shown read-only at `view`; its Kalvero7.ini stays writable
// there, as a settings file in a shared install may be.
class ReadOnlyFolderTest : public FileSystemTest {
protected:
    // The files are made in `folder` before it is shown at `view`, and one is made writable only
    // once the view is there. A skip or a failed ASSERT in SetUp keeps the test body from running,
    // so the tests can count on the mounts.
    void SetUp() override {
        if (!ownMountNamespace())
            GTEST_SKIP() << "cannot mount here (needs root and a mount namespace)";
        ASSERT_TRUE(QDir(dir.path()).mkdir(u"folder"_qs));
        ASSERT_TRUE(QDir(dir.path()).mkdir(u"view"_qs));
        put(path(u"folder/Kalvero7.ini"_qs), "[Window]\r\nLeft=1\r\n");
        put(path(u"folder/Kalvero.txt"_qs), "01=keep\r\n");
        ASSERT_TRUE(mounted.show(path(u"folder"_qs), path(u"view"_qs)));
        ASSERT_TRUE(mounted.keepWritable(u"Kalvero7.ini"_qs));
    }
    QString inView(const QString& name) const { return path(u"view/"_qs + name); }

    // As a member of the derived class it is destroyed before the base's `dir`, the folder in
    // which its mounts lie.
    ReadOnlyView mounted;
};

// A file mounted over another, as a container is given a single file, cannot
// be renamed over: it is written in place, in a folder that takes new files.
TEST_F(ReadOnlyFolderTest, AFileMountedInItsOwnRightIsWrittenInPlace) {
    const QString file = path(u"Kalvero.txt"_qs);
    put(file, "old text");
    ASSERT_TRUE(mounted.mountFile(path(u"folder/Kalvero.txt"_qs), file));
    fs.writeWhole(file, "the new text");
    // Read at the source of the mount: the new text shows there only if the mounted file itself
    // was written.
    EXPECT_EQ(contents(path(u"folder/Kalvero.txt"_qs)), QByteArray("the new text"));
    EXPECT_EQ(entries(), (QStringList{u"Kalvero.txt"_qs, u"folder"_qs, u"view"_qs}));
    {
        // The limit of 5 is below both the 12 bytes in the file and the 22 to be written, and the
        // 12 must still come through unchanged.
        const FileSizeLimit limit(5);
        EXPECT_EQ(messageOf<EWriteError>([&] { fs.writeWhole(file, "too long for the limit"); }),
                  u"Stream write error"_qs);
    }
    EXPECT_EQ(contents(path(u"folder/Kalvero.txt"_qs)), QByteArray("the new text"));
    EXPECT_EQ(entries(), (QStringList{u"Kalvero.txt"_qs, u"folder"_qs, u"view"_qs}));
}

TEST_F(ReadOnlyFolderTest, AWritableFileIsWrittenInPlace) {
    const QString file = inView(u"Kalvero7.ini"_qs);
    const ino_t inode = statOf(file).st_ino;
    fs.writeWhole(file, "[Window]\r\nLeft=2\r\n");
    EXPECT_EQ(contents(file), QByteArray("[Window]\r\nLeft=2\r\n"));
    EXPECT_EQ(statOf(file).st_ino, inode);
    // The real folder is listed, hidden files included, so a helper file under a dotted name would
    // show as well.
    EXPECT_EQ(QDir(path(u"folder"_qs)).entryList(QDir::Files | QDir::Hidden),
              (QStringList{u"Kalvero.txt"_qs, u"Kalvero7.ini"_qs}));
}

TEST_F(ReadOnlyFolderTest, AnInPlaceWriteThatFailsPutsTheOldBytesBack) {
    const QString file = inView(u"Kalvero7.ini"_qs);
    {
        // Room for the 18 old bytes but not for the 5000 new ones, so the old text can be written
        // back while the limit still holds.
        const FileSizeLimit limit(100);
        EXPECT_EQ(messageOf<EWriteError>([&] { fs.writeWhole(file, QByteArray(5000, 'n')); }),
                  u"Stream write error"_qs);
    }
    EXPECT_EQ(contents(file), QByteArray("[Window]\r\nLeft=1\r\n"));
}

TEST_F(ReadOnlyFolderTest, WhatCannotBeWrittenIsRefused) {
    // The file's own write bit clear.
    setMode(path(u"folder/Kalvero7.ini"_qs), 0444);
    // A read-only file, a new file, a file on the read-only mount itself.
    for (const QString& name : {u"Kalvero7.ini"_qs, u"RandomEvents.txt"_qs, u"Kalvero.txt"_qs}) {
        SCOPED_TRACE(name.toStdString());
        const QString file = inView(name);
        EXPECT_EQ(messageOf<EFCreateError>([&] { fs.writeWhole(file, "lost"); }),
                  u"Cannot create file "_qs + file);
    }
    setMode(path(u"folder/Kalvero7.ini"_qs), 0644);
    EXPECT_EQ(contents(inView(u"Kalvero7.ini"_qs)), QByteArray("[Window]\r\nLeft=1\r\n"));
    EXPECT_EQ(contents(inView(u"Kalvero.txt"_qs)), QByteArray("01=keep\r\n"));
    // The refused new file must not have appeared, and no helper file may lie beside the two that
    // were there.
    EXPECT_EQ(QDir(path(u"folder"_qs)).entryList(QDir::Files | QDir::Hidden),
              (QStringList{u"Kalvero.txt"_qs, u"Kalvero7.ini"_qs}));
}

} // namespace
} // namespace kalvero
