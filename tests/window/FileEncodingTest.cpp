#include "support/WindowFixture.h"
#include "support/WindowWidgets.h"

#include <QPlainTextEdit>

// The events file read, scanned and written back in the encoding it has, its
// byte-order mark included, and read at the next start as it was saved.

namespace kalvero {
namespace {

using namespace Qt::StringLiterals;

class FileEncoding : public WindowFixture {
protected:
    QByteArray eventsFile() const { return readFile(u"Kalvero.txt"_s); }
};

TEST_F(FileEncoding, EachFileIsScannedAndSavedBackUnchanged) {
    const struct {
        const char* what;
        QByteArray file;
        const char16_t* month5; // what the first line gave
    } cases[] = {
        {"mark and UTF-8",
         "\xEF\xBB\xBF"
         "05=caf\xC3\xA9\r\n07/04/2002=Picnic\r\n",
         u"café~"},
        {"mark and Windows-1252 bytes",
         "\xEF\xBB\xBF"
         "05=caf\xE9\r\n07/04/2002=Picnic\r\n",
         u"café~"},
        {"UTF-8 without a mark", "05=caf\xC3\xA9\r\n07/04/2002=Picnic\r\n", u"café~"},
        {"Windows-1252 without a mark", "05=caf\xE9\r\n07/04/2002=Picnic\r\n", u"café~"},
        // The second mark is a character of the first line, whose "=" then
        // stands at position 4: a weekday key that names no day, ignored.
        {"two marks",
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "05=caf\xC3\xA9\r\n07/04/2002=Picnic",
         u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeEvents(c.file);
        TKalveroF& w = start();
        EXPECT_EQ(w.tables.MonthEvents[5], QStringView(c.month5).toString());
        EXPECT_EQ(w.tables.OnceEvents.value(u"07/04/2002"), u"Picnic~"_s);
        EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
        trigger(w, u"goSwitch"_qs);
        trigger(w, u"goSave"_qs);
        EXPECT_EQ(eventsFile(), c.file) << eventsFile().toHex(' ').toStdString();
        EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
    }
}

// The encoding is decided at the read; a save never lets the next start read
// the rest of the file otherwise.
TEST_F(FileEncoding, TheNextStartShowsWhatWasSaved) {
    // "Noël" and "Ã©tÃ©" in Windows-1252: without the first line the bytes
    // of the second are valid UTF-8 ("été").
    writeEvents("01=No\xEBl\r\n02=\xC3\xA9t\xC3\xA9\r\n");
    {
        TKalveroF& w = start();
        ASSERT_EQ(w.tables.MonthEvents[2], u"Ã©tÃ©~"_s);
        trigger(w, u"goSwitch"_qs);
        eventsEditor(w).setPlainText(u"02=Ã©tÃ©\n"_s);
        trigger(w, u"goSave"_qs);
        ASSERT_TRUE(dialogs.errors.isEmpty());
    }
    window.reset();
    TKalveroF& next = start();
    EXPECT_EQ(next.tables.MonthEvents[2], u"Ã©tÃ©~"_s);
    trigger(next, u"goSwitch"_qs);
    EXPECT_EQ(eventsEditor(next).toPlainText(), u"02=Ã©tÃ©\n"_s);
}

} // namespace
} // namespace kalvero
