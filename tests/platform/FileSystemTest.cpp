#include "platform/FileSystem.h"

#include "platform/Exceptions.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace kalvero {
namespace {

class FileSystemTest : public testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }

    static void put(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    static QByteArray contents(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    static mode_t modeOf(const QString& file) {
        struct stat st {};
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
    }

    static void setMode(const QString& file, mode_t mode) {
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode), 0);
    }

    // Everything in the folder, hidden files included: a temporary file left
    // behind shows here.
    QStringList entries() const {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }

    QTemporaryDir dir;
    LocalFileSystem fs;
};

TEST_F(FileSystemTest, WriteWholeCreatesAFileThatReadsBack) {
    ASSERT_TRUE(dir.isValid());
    static constexpr char raw[] = "first line\r\nsecond \x80\xFF line\r\n\0tail";
    const QByteArray data(raw, sizeof raw - 1);
    fs.writeWhole(path(u"Kalvero.txt"_qs), data);
    EXPECT_TRUE(fs.exists(path(u"Kalvero.txt"_qs)));
    EXPECT_EQ(fs.read(path(u"Kalvero.txt"_qs)), data);
    EXPECT_EQ(entries(), QStringList{u"Kalvero.txt"_qs});

    fs.writeWhole(path(u"empty.txt"_qs), QByteArray());
    EXPECT_TRUE(fs.exists(path(u"empty.txt"_qs)));
    EXPECT_EQ(fs.read(path(u"empty.txt"_qs)), QByteArray());
}

TEST_F(FileSystemTest, WriteWholeReplacesTheWholeFile) {
    const QString file = path(u"Kalvero.txt"_qs);
    put(file, QByteArray(10000, 'x'));
    fs.writeWhole(file, "short");
    EXPECT_EQ(contents(file), QByteArray("short"));
    EXPECT_EQ(entries(), QStringList{u"Kalvero.txt"_qs});
}

TEST_F(FileSystemTest, WriteWholeKeepsThePermissionBits) {
    const QString file = path(u"Kalvero.ini"_qs);
    for (const mode_t mode :
         {mode_t(0600), mode_t(0640), mode_t(0664), mode_t(0755), mode_t(0200), mode_t(0602)}) {
        SCOPED_TRACE(testing::Message() << std::oct << mode);
        put(file, "old");
        setMode(file, mode);
        fs.writeWhole(file, "new");
        EXPECT_EQ(modeOf(file), mode);
        setMode(file, 0600);
        EXPECT_EQ(contents(file), QByteArray("new"));
    }
}

// Root may write any file; the owner's write bit still protects it.
TEST_F(FileSystemTest, AFileWithoutTheOwnerWriteBitIsNotReplaced) {
    const QString file = path(u"Kalvero.txt"_qs);
    for (const mode_t mode : {mode_t(0444), mode_t(0466), mode_t(0400), mode_t(0000)}) {
        SCOPED_TRACE(testing::Message() << std::oct << mode);
        put(file, "keep me");
        setMode(file, mode);
        EXPECT_EQ(messageOf<EFCreateError>([&] { fs.writeWhole(file, "lost"); }),
                  u"Cannot create file "_qs + file);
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
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(FileSystemTest, AFolderIsNeitherReplacedNorRead) {
    const QString folder = path(u"Kalvero.txt"_qs);
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"Kalvero.txt"_qs));
    EXPECT_FALSE(fs.exists(folder));
    EXPECT_EQ(messageOf<EFCreateError>([&] { fs.writeWhole(folder, "data"); }),
              u"Cannot create file "_qs + folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(messageOf<EFOpenError>([&] { fs.read(folder); }), u"Cannot open file "_qs + folder);
    EXPECT_EQ(entries(), QStringList{u"Kalvero.txt"_qs});
}

TEST_F(FileSystemTest, ReadingAMissingFileRaises) {
    const QString file = path(u"RandomEvents.txt"_qs);
    EXPECT_FALSE(fs.exists(file));
    EXPECT_FALSE(fs.exists(QString()));
    EXPECT_EQ(messageOf<EFOpenError>([&] { fs.read(file); }), u"Cannot open file "_qs + file);
    EXPECT_TRUE(entries().isEmpty());
}

// A file reached through a link is replaced where it lies; the link stays.
// A read that fails after the file was opened must not pass for its contents:
// the editor would take the part read for the whole file and Save would write
// it back.
TEST_F(FileSystemTest, AReadThatFailsAfterOpeningRaises) {
    const QString file = QStringLiteral("/proc/self/mem"); // opens, but reading at 0 fails
    if (!QFile::exists(file))
        GTEST_SKIP() << "no /proc";
    EXPECT_EQ(messageOf<EFOpenError>([&] { LocalFileSystem().read(file); }),
              QStringLiteral("Cannot open file ") + file);
}

TEST_F(FileSystemTest, WriteWholeThroughASymbolicLinkReplacesTheTarget) {
    const QString target = path(u"real.txt"_qs);
    const QString link = path(u"Kalvero.txt"_qs);
    put(target, "old");
    ASSERT_TRUE(QFile::link(target, link));
    fs.writeWhole(link, "new");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contents(target), QByteArray("new"));
    EXPECT_EQ(entries(), (QStringList{u"Kalvero.txt"_qs, u"real.txt"_qs}));
}

} // namespace
} // namespace kalvero
