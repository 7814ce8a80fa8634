/*
 * Checks how a random events document splits a text file into entries, returns the same file as
 * one text, and saves new text. Tests write raw bytes to a temporary file, load them as lines or
 * as text, and compare both the entries and the bytes on disk. Saving also returns a list of
 * entries, which has to agree with what a later load would find.
 */
#include "events/RandomEventsDocument.h"

#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "support/FileChecks.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kalvero {
namespace {

using namespace Qt::StringLiterals;

class RandomEventsDocumentTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    void writeBytes(const QByteArray& bytes) { putFile(path, bytes); }
    QByteArray bytes() const { return fileBytes(path); }

    QTemporaryDir dir;
    QString path = dir.filePath(u"RandomEvents.txt"_s);
    LocalFileSystem files;
};

TEST_F(RandomEventsDocumentTest, EachLineIsAnEntryBlankLinesIncluded) {
    struct Case {
        const char* what;
        QByteArray file;
        QStringList entries;
    };
    // A line break ends an entry rather than separating two: CR LF, a, CR LF, CR LF gives "", "a"
    // and "", with nothing after the last break. CR LF counts as one break, or "c" and "d" would
    // have a blank entry between them.
    const Case cases[] = {
        {"CR, LF and CR LF", "a\rb\nc\r\nd", {u"a"_s, u"b"_s, u"c"_s, u"d"_s}},
        {"blank lines", "\r\na\r\n\r\n", {u""_s, u"a"_s, u""_s}},
        {"a final break adds no entry", "a\r\n", {u"a"_s}},
        {"empty", "", {}},
        {"Windows-1252", "caf\xE9", {u"caf\u00E9"_s}},
    };
    for (const Case& c : cases) {
        writeBytes(c.file);
        RandomEventsDocument document(files, path);
        EXPECT_EQ(document.loadLines(), c.entries) << c.what;
    }
}

TEST_F(RandomEventsDocumentTest, NoFileGivesNoEntriesAndNoText) {
    RandomEventsDocument document(files, path);
    EXPECT_TRUE(document.loadLines().isEmpty());
    // A missing file gives no text at all, which a caller can tell from the empty text of an empty
    // file.
    EXPECT_EQ(document.loadText(), std::nullopt);
    EXPECT_EQ(bytes(), QByteArray("<missing>"));
}

TEST_F(RandomEventsDocumentTest, SaveWritesInTheEncodingReadAndGivesTheEntriesTheFileWillGive) {
    writeBytes("caf\xE9\r");
    RandomEventsDocument document(files, path);
    EXPECT_EQ(document.loadText(), std::optional<QString>(u"caf\u00E9\r"_s));
    EXPECT_EQ(document.encoding(), TextEncoding::Windows1252);

    // The file used a bare CR and this text uses CR LF: the encoding is kept from the file, but
    // the line ends come from the text saved.
    const QString text = u"\u00E9t\u00E9\r\n\r\nsay x.wav\r\n"_s;
    const QStringList entries = document.save(text);
    EXPECT_EQ(bytes(), QByteArray("\xE9t\xE9\r\n\r\nsay x.wav\r\n"));
    // A second document reads the file afresh, so the comparison does not rest on anything the
    // first one remembers.
    EXPECT_EQ(entries, RandomEventsDocument(files, path).loadLines());
    EXPECT_EQ(entries, (QStringList{u"\u00E9t\u00E9"_s, u""_s, u"say x.wav"_s}));
}

TEST_F(RandomEventsDocumentTest, AFailedSaveLeavesTheFile) {
    writeBytes("old\r\n");
    RandomEventsDocument document(files, path);
    document.loadLines();
    // The test relies on the system enforcing file permissions for the account that runs it.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    EXPECT_THROW(document.save(u"new"_s), EFCreateError);
    EXPECT_EQ(bytes(), QByteArray("old\r\n"));
}

} // namespace
} // namespace kalvero
