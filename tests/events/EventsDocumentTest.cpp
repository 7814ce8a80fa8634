/*
 * Checks how an events document reads a text file, remembers its encoding and writes edited text
 * back, and how it behaves when the file is absent or cannot be read. Each test gets its own
 * temporary directory and one path in it, puts raw bytes there, runs load and save, and compares
 * the raw bytes left on disk. The document is handed a file system that can refuse to read one
 * chosen path and that counts writes, so a test can tell a refused save from a failed one.
 */
#include "events/EventsDocument.h"

#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "support/FileChecks.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace kalvero {
namespace {

using namespace Qt::StringLiterals;

// The local file system, with reads of one file failing as an unreadable
// file's do and a count of the writes.
class UnreadableFile final : public FileSystem {
public:
    bool exists(const QString& path) const override { return local.exists(path); }
    QByteArray read(const QString& path) const override {
        // Only reading fails: exists still answers from the disk, so the file looks present but
        // cannot be opened.
        if (path == unreadable)
            throw EFOpenError(path);
        return local.read(path);
    }
    void writeWhole(const QString& path, const QByteArray& data) override {
        // Counted before the write is tried, so a write that throws counts too and zero means that
        // none was attempted.
        ++writes;
        local.writeWhole(path, data);
    }

    LocalFileSystem local;
    QString unreadable;
    int writes = 0;
};

class EventsDocumentTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    void writeBytes(const QByteArray& bytes) { putFile(path, bytes); }
    QByteArray bytes() const { return fileBytes(path); }

    QTemporaryDir dir;
    // Built from dir, so it must stay declared after it: members are initialised in the order of
    // declaration.
    QString path = dir.filePath(u"Kalvero.txt"_s);
    UnreadableFile files;
};

TEST_F(EventsDocumentTest, ReadsTheTextAsTheFileHasItAndWritesInItsEncoding) {
    struct Case {
        const char* what;
        QByteArray file;
        QString text; // as read: the file's own line ends
        TextEncoding encoding;
        QString saved; // what the user then saves
        QByteArray written;
    };
    // A lone E9 byte at the end is not valid UTF-8, so that file is read as Windows-1252, which
    // has the euro sign (80) but no Greek delta; the delta therefore forces UTF-8, CE 94. The
    // byte-order mark is a separate literal because a hex escape takes in every hex digit after
    // it, and the 05 would join the BF.
    const Case cases[] = {
        {"UTF-8, mixed line ends", "05=a\r06=b\nx\r\n", u"05=a\r06=b\nx\r\n"_s, TextEncoding::Utf8,
         u"05=\u00E9\r\n"_s, "05=\xC3\xA9\r\n"},
        {"UTF-8 with a byte-order mark",
         "\xEF\xBB\xBF"
         "05=a",
         u"05=a"_s, TextEncoding::Utf8WithBom, u"05=b"_s,
         "\xEF\xBB\xBF"
         "05=b"},
        {"Windows-1252", "05=caf\xE9", u"05=caf\u00E9"_s, TextEncoding::Windows1252, u"05=\u20AC"_s,
         "05=\x80"},
        {"Windows-1252 gives way to UTF-8 for a character it lacks", "05=caf\xE9",
         u"05=caf\u00E9"_s, TextEncoding::Windows1252, u"05=\u0394"_s, "05=\xCE\x94"},
        {"empty", "", u""_s, TextEncoding::Utf8, u""_s, ""},
    };
    for (const Case& c : cases) {
        writeBytes(c.file);
        EventsDocument document(files, path);
        ASSERT_TRUE(document.load()) << c.what;
        EXPECT_EQ(document.text(), c.text) << c.what;
        EXPECT_EQ(document.encoding(), c.encoding) << c.what;
        // Taking the text empties the document but must not lose the encoding, which the save
        // below still depends on.
        EXPECT_EQ(document.takeText(), c.text) << c.what;
        EXPECT_TRUE(document.text().isEmpty()) << c.what;

        document.save(c.saved);
        EXPECT_EQ(bytes(), c.written) << c.what;
    }
}

TEST_F(EventsDocumentTest, AMissingFileIsCreatedBySaveInUtf8) {
    EventsDocument document(files, path);
    EXPECT_FALSE(document.load());
    EXPECT_TRUE(document.text().isEmpty());
    // Loading alone must not create the file.
    EXPECT_EQ(bytes(), QByteArray("<missing>"));
    document.save(u"05=\u00E9"_s);
    EXPECT_EQ(bytes(), QByteArray("05=\xC3\xA9"));
}

// The editor does not hold the events of a file that could not be read, so
// saving it would throw them away.
TEST_F(EventsDocumentTest, AFileThatCouldNotBeReadIsNeverReplaced) {
    writeBytes("05=the user's events\r\n");
    files.unreadable = path;
    EventsDocument document(files, path);
    try {
        document.load();
        FAIL() << "no error";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.message(), u"Cannot open file "_s + path);
    }
    // After the failed load, save must raise by itself before it reaches writeWhole, which the
    // write count of 0 confirms.
    try {
        document.save(u"06=typed after the failure"_s);
        FAIL() << "no error";
    } catch (const EFCreateError& e) {
        EXPECT_TRUE(e.message().startsWith(u"Cannot create file "_s + path)) << e.what();
    }
    EXPECT_EQ(files.writes, 0);
    EXPECT_EQ(bytes(), QByteArray("05=the user's events\r\n"));

    // Once it reads, it is saved as usual.
    files.unreadable.clear();
    // A successful load on the same document lifts the refusal to save.
    ASSERT_TRUE(document.load());
    document.save(u"06=x"_s);
    EXPECT_EQ(bytes(), QByteArray("06=x"));
}

} // namespace
} // namespace kalvero
