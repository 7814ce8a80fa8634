/*
 * Checks that a path is opened and read only when it leads to a regular file, directly or through
 * a symbolic link. Before each test the fixture fills a temporary folder with a small file, a
 * FIFO, a subfolder and links. The tests pass these paths to readRegularFile, isRegularFile and
 * RegularFile, and compare the outcome and the FileRefusal reason.
 */
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace kalvero;

namespace {

struct Case {
    const char* name;
    QString path;
    FileRefusal expected;
};

class RegularFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QFile f(path("plain.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Six bytes with the CR and LF; the limits and the size in the tests below count on that.
        f.write("01=x\r\n");
        f.close();
        // Nothing opens this FIFO for writing, so a plain blocking open for reading would hang the
        // test.
        ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
        ASSERT_TRUE(QDir().mkdir(path("folder")));
        for (const char* target : {"fifo", "folder", "plain.txt"})
            ASSERT_TRUE(QFile::link(path(target), path(QString("link-to-%1").arg(target))));
        ASSERT_TRUE(QFile::link("/dev/zero", path("link-to-zero")));
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Each test gets its own fixture object and so its own folder, which is why a test may change
    // permissions without restoring them.
    QTemporaryDir dir;
};

} // namespace

TEST_F(RegularFileTest, OnlyRegularFilesOpenAndNothingBlocks) {
    const Case cases[] = {
        {"plain", path("plain.txt"), FileRefusal::None},
        {"link to plain", path("link-to-plain.txt"), FileRefusal::None},
        {"missing", path("none.txt"), FileRefusal::Missing},
        {"missing folder", path("no/such.txt"), FileRefusal::Missing},
        {"empty name", QString(), FileRefusal::Missing},
        {"fifo without writer", path("fifo"), FileRefusal::NotRegular},
        {"link to fifo", path("link-to-fifo"), FileRefusal::NotRegular},
        {"folder", path("folder"), FileRefusal::NotRegular},
        {"link to folder", path("link-to-folder"), FileRefusal::NotRegular},
        {"/dev/zero", "/dev/zero", FileRefusal::NotRegular},
        {"link to /dev/zero", path("link-to-zero"), FileRefusal::NotRegular},
        {"/dev/null", "/dev/null", FileRefusal::NotRegular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray data;
        // No case expects this value, so a call that leaves the reason unset fails even where None
        // is expected.
        FileRefusal why = FileRefusal::Unreadable;
        EXPECT_EQ(readRegularFile(c.path, 1 << 20, data, &why), c.expected == FileRefusal::None);
        EXPECT_EQ(why, c.expected);
        EXPECT_EQ(isRegularFile(c.path), c.expected == FileRefusal::None);
    }
}

TEST_F(RegularFileTest, ReadsTheWholeFileWithinTheLimitAndRefusesALargerOne) {
    QByteArray data;
    // The limit is inclusive: six bytes pass at 6 and are TooLarge at 5.
    ASSERT_TRUE(readRegularFile(path("plain.txt"), 6, data));
    EXPECT_EQ(data, "01=x\r\n");
    FileRefusal why = FileRefusal::None;
    EXPECT_FALSE(readRegularFile(path("plain.txt"), 5, data, &why));
    EXPECT_EQ(why, FileRefusal::TooLarge);
    EXPECT_TRUE(readRegularFile(path("plain.txt"), -1, data));
}

TEST_F(RegularFileTest, AnUnreadableFileIsRefusedAsSuch) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads a file without read permission";
    ASSERT_TRUE(QFile::setPermissions(path("plain.txt"), QFileDevice::WriteOwner));
    QByteArray data;
    FileRefusal why = FileRefusal::None;
    EXPECT_FALSE(readRegularFile(path("plain.txt"), -1, data, &why));
    EXPECT_EQ(why, FileRefusal::Unreadable);
}

TEST_F(RegularFileTest, TheDescriptorStaysOpenWhenHandedOn) {
    RegularFile file(path("plain.txt"), -1);
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(file.size(), 6);
    // From here the descriptor belongs to the test, which must close it; the read shows that
    // release() left it open.
    const int fd = file.release();
    EXPECT_FALSE(file.isOpen());
    char buf[2];
    EXPECT_EQ(::read(fd, buf, 2), 2);
    ::close(fd);
}
