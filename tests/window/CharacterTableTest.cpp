// Characters that other programs and other platforms put into text, taken
// through every road of the program: start-up, the day view, Save, Save
// Random, Replace and Replace Char. What the user did not change is written
// back byte for byte.
#include "support/WindowFixture.h"
#include "support/WindowWidgets.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace kalvero {
namespace {

using namespace Qt::StringLiterals;

const QByteArray kCake = "\xF0\x9F\x8E\x82";  // U+1F382, four bytes of UTF-8
const QByteArray kSmile = "\xF0\x9F\x98\x80"; // U+1F600
// A thumbs up (U+1F44D) with each of the skin tones U+1F3FD, U+1F3FE, U+1F3FF.
const QByteArray kSkinTones = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBE"
                              "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBF";

// One line of the events file, followed in the file by "15=after": the 15th
// is today (Friday 15 March 2024), so both show in the day view at start.
struct CharRow {
    const char* what;
    QByteArray line;
    QString dayView;                  // the day view's text at start
    QString error;                    // what start-up reports, if anything
    QByteArray afterReplaceChar = {}; // the line once "=" is copied down column 3; empty: as it was
};

std::vector<CharRow> charRows() {
    const QString cake = QString::fromUtf8(kCake);
    const QString smile = QString::fromUtf8(kSmile);
    const QString skinTones = QString::fromUtf8(kSkinTones);
    return {
        // Qt's document would take these three for paragraph breaks: "06=b"
        // would become a monthly event of its own.
        {"U+2029 inside a text",
         "15=a\xE2\x80\xA9"
         "06=b",
         u"a\u202906=b\r\nafter\r\n\r\n"_s,
         {}},
        {"U+FDD0 inside a text",
         "15=a\xEF\xB7\x90"
         "06=b",
         u"a\uFDD006=b\r\nafter\r\n\r\n"_s,
         {}},
        {"U+FDD1 inside a text",
         "15=a\xEF\xB7\x91"
         "06=b",
         u"a\uFDD106=b\r\nafter\r\n\r\n"_s,
         {}},
        // Before the "=": one character of the key, which Replace Char
        // overwrites in column 3 like any other.
        {"U+2029 in a yearly key",
         "03\xE2\x80\xA9"
         "15=x",
         u"x\r\n\r\nafter\r\n\r\n"_s,
         {},
         "03=15=x"},
        {"U+2028 inside a text",
         "15=a\xE2\x80\xA8"
         "b",
         u"a\u2028b\r\nafter\r\n\r\n"_s,
         {}},
        {"NUL inside a text",
         QByteArray("15=a\0b", 6),
         u"a"_s + QChar(u'\0') + u"b\r\nafter\r\n\r\n"_s,
         {}},
        // Not UTF-8, so the file is read as Windows-1252, each byte a character.
        {"a lone surrogate, as WTF-8 bytes",
         "15=a\xED\xA0\x80"
         "b",
         u"a\u00ED\u00A0\u20ACb\r\nafter\r\n\r\n"_s,
         {}},
        {"an emoji after \"=\"", "15=" + kCake + " Ann", cake + u" Ann\r\nafter\r\n\r\n"_s, {}},
        // Skin tones U+1F3FD..U+1F3FF: their second UTF-16 halves are
        // U+DFFD..U+DFFF, which the editor also uses on its own.
        {"emoji with skin tones", "15=" + kSkinTones, skinTones + u"\r\nafter\r\n\r\n"_s, {}},
        // "=" at position 2: ignored, and the scan goes on.
        {"an emoji before \"=\"", kCake + "=== Birthdays ===", u"after\r\n\r\n"_s, {}},
        {"an emoji as a yearly key's separator",
         "03" + kSmile + "15=x",
         u"x\r\n\r\nafter\r\n\r\n"_s,
         {},
         "03=15=x"},
        // A monthly key whose day is no number stops the scan.
        {"two emoji before \"=\"", kSmile + kSmile + "=x", u""_s,
         u"'"_s + smile + smile + u"' is not a valid integer value"_s},
        // The scan reads 4096 characters: "15=" and 4093 emoji.
        {"a line of 5,000 emoji",
         "15=" + kSmile.repeated(5000),
         smile.repeated(4093) + u"\r\nafter\r\n\r\n"_s,
         {}},
    };
}

class CharacterTable : public WindowFixture {
protected:
    TKalveroF& startWith(const QByteArray& events) {
        writeEvents(events);
        TKalveroF& w = start();
        const QStringList atStartUp = dialogs.errors;
        clickCurrentCell(w);
        EXPECT_EQ(dialogs.errors, atStartUp) << "showing the day raised";
        return w;
    }
    QString dayView(const TKalveroF& w) const { return dayViewShown(w); }
    QByteArray eventsFile() const { return readFile(u"Kalvero.txt"_s); }
    QByteArray randomFile() const { return readFile(u"RandomEvents.txt"_s); }

    static void caretAt(TKalveroF& w, int position) {
        QTextCursor cursor = eventsEditor(w).textCursor();
        cursor.setPosition(position);
        eventsEditor(w).setTextCursor(cursor);
    }
    static void replace(TKalveroF& w, const QString& find, const QString& repl) {
        replaceThroughDialog(w, find, repl);
    }
    void save(TKalveroF& w) {
        if (!editorInFront(w))
            trigger(w, u"goSwitch"_qs);
        trigger(w, u"goSave"_qs);
    }
};

TEST_F(CharacterTable, StartUpAndTheDayView) {
    for (const CharRow& row : charRows()) {
        dialogs.errors.clear();
        TKalveroF& w = startWith(row.line + "\r\n15=after\r\n");
        EXPECT_EQ(dialogs.errors, row.error.isEmpty() ? QStringList() : QStringList{row.error})
            << row.what;
        EXPECT_EQ(dayView(w), row.dayView) << row.what;
        // No character inside a line starts a line of its own.
        EXPECT_TRUE(w.tables.MonthEvents[6].isEmpty()) << row.what;
        window.reset();
    }
}

TEST_F(CharacterTable, SaveWritesBackTheBytesRead) {
    for (const CharRow& row : charRows()) {
        for (const QByteArray& file :
             {row.line + "\r\n15=after\r\n", row.line, "15=after\r\n" + row.line + "\r\n\r\n"}) {
            TKalveroF& w = startWith(file);
            writeEvents("replaced by Save");
            save(w);
            EXPECT_EQ(eventsFile(), file) << row.what;
            EXPECT_TRUE(w.tables.MonthEvents[6].isEmpty()) << row.what;
            window.reset();
        }
    }
}

TEST_F(CharacterTable, SaveRandomWritesTheDayViewAndWritesBackTheFileLoaded) {
    for (const CharRow& row : charRows()) {
        // Right after the day was shown: the view's text, as UTF-8.
        TKalveroF& w = startWith(row.line + "\r\n15=after\r\n");
        trigger(w, u"SaveRandom1"_qs);
        EXPECT_EQ(randomFile(), row.dayView.toUtf8()) << row.what;
        window.reset();

        // Loaded and saved: the bytes loaded.
        const QByteArray random = row.line + "\r\nplain\r\n";
        writeRandom(random);
        TKalveroF& v = startWith("15=after\r\n");
        trigger(v, u"LoadRandom1"_qs);
        writeRandom("replaced by Save Random");
        trigger(v, u"SaveRandom1"_qs);
        EXPECT_EQ(randomFile(), random) << row.what;
        EXPECT_EQ(v.RandomList.size(), 2) << row.what;
        window.reset();
    }
}

TEST_F(CharacterTable, ReplaceAndReplaceCharLeaveTheRestAsItWas) {
    for (const CharRow& row : charRows()) {
        // Replace from the first line down changes only what it finds.
        TKalveroF& w = startWith(row.line + "\r\n15=after\r\n");
        trigger(w, u"goSwitch"_qs);
        caretAt(w, 0);
        replace(w, u"after"_s, u"later"_s);
        save(w);
        EXPECT_EQ(eventsFile(), row.line + "\r\n15=later\r\n") << row.what;
        window.reset();

        // Replace Char copies the "=" of "15=after" down column 3, through
        // the row's line.
        TKalveroF& v = startWith("15=after\r\n" + row.line + "\r\n");
        trigger(v, u"goSwitch"_qs);
        caretAt(v, 3);
        trigger(v, u"ReplaceChar1"_qs);
        save(v);
        const QByteArray changed = row.afterReplaceChar.isEmpty() ? row.line : row.afterReplaceChar;
        EXPECT_EQ(eventsFile(), "15=after\r\n" + changed + "\r\n") << row.what;
        window.reset();
    }
}

// The character left of the caret is copied whole, and each line counts it
// as one column.
TEST_F(CharacterTable, ReplaceCharCopiesAnEmojiWhole) {
    struct Case {
        const char* what;
        QByteArray file;
        int caret; // in the editor's UTF-16 units
        QByteArray saved;
    };
    const Case cases[] = {
        {"after the emoji", "a" + kSmile + "b\r\nxyzw\r\n", 3,
         "a" + kSmile + "b\r\nx" + kSmile + "zw\r\n"},
        {"behind an emoji", kCake + "/b\r\n1-2\r\n" + kSmile + "-c\r\n", 3,
         kCake + "/b\r\n1/2\r\n" + kSmile + "/c\r\n"},
        {"at the start of an emoji line", kSmile + "a\r\nb\r\n", 0,
         kSmile + kSmile + "a\r\n" + kSmile + "b\r\n"},
    };
    for (const Case& c : cases) {
        TKalveroF& w = startWith(c.file);
        trigger(w, u"goSwitch"_qs);
        caretAt(w, c.caret);
        trigger(w, u"ReplaceChar1"_qs);
        save(w);
        EXPECT_EQ(eventsFile(), c.saved) << c.what;
        EXPECT_TRUE(dialogs.errors.isEmpty()) << c.what;
        window.reset();
    }
}

// A file name never becomes an event: one that holds a line break is refused,
// and nothing goes into the editor.
TEST_F(CharacterTable, InsertMessageRefusesAFileNameHoldingALineBreak) {
    TKalveroF& w = startWith("12/24=rest\r\n");
    trigger(w, u"goSwitch"_qs);
    caretAt(w, 6);
    dialogs.nextFileName = u"a\n12/25=Injected.wav"_s;
    trigger(w, u"InsertMessage1"_qs);
    EXPECT_EQ(dialogs.errors, QStringList{u"A voice message's file name cannot hold a line "
                                          u"break: a\n12/25=Injected.wav"_s});
    save(w);
    EXPECT_EQ(eventsFile(), QByteArray("12/24=rest\r\n"));
    EXPECT_TRUE(w.tables.YearEvents[12][25].isEmpty());

    // Any other name goes in as it is.
    const QString name = QString::fromUtf8(kCake) + u" tab\t~=.wav"_s;
    caretAt(w, 6);
    dialogs.nextFileName = name;
    trigger(w, u"InsertMessage1"_qs);
    save(w);
    EXPECT_EQ(eventsFile(), "12/24=say " + name.toUtf8() + "\r\nrest\r\n");
    EXPECT_EQ(dialogs.errors.size(), 1);
}

} // namespace
} // namespace kalvero
