// The events editor is filled after the window's first paint, a slice at a
// time. Whatever moment a command comes at, before the fill, part-way through
// it or after it, it sees and leaves the text exactly as in an editor that was
// filled before the window was shown.
#include "support/WindowFixture.h"
#include "support/WindowWidgets.h"

#include "window/MemoLines.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>

namespace kalvero {
namespace {

using namespace Qt::StringLiterals;

// Several slices' worth of lines, with each kind of line end, the characters
// that Qt's document would take for paragraph breaks, an emoji, and today's
// (15 March 2024) events among them.
QByteArray largeFile(const QByteArray& lastLine = "15=last, no line end") {
    QByteArray out = "15=first\r\n";
    for (int i = 0; i < 12000; ++i) {
        out += "01/02/2003=line " + QByteArray::number(i);
        switch (i % 5) {
        case 0:
            out += " a\xE2\x80\xA9"
                   "06=b"; // U+2029
            break;
        case 1:
            out += " \xEF\xB7\x90\xEF\xB7\x91"; // U+FDD0, U+FDD1
            break;
        case 2:
            out += " \xF0\x9F\x98\x80"; // an emoji
            break;
        default:
            break;
        }
        out += i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r";
    }
    return out + lastLine;
}

// What an editor filled at once holds: each line end one line break.
QString editorTextOf(const QByteArray& file) {
    return toMemoText(QString::fromUtf8(file));
}

enum class Moment { FilledFirst, BeforeTheFill, WhileCutting, PartWay, AfterTheFill };

const char* nameOf(Moment m) {
    switch (m) {
    case Moment::FilledFirst:
        return "filled before anything else";
    case Moment::BeforeTheFill:
        return "before the fill";
    case Moment::WhileCutting:
        return "while the text is cut into slices, none of them in yet";
    case Moment::PartWay:
        return "part-way through the fill";
    case Moment::AfterTheFill:
        return "after the fill";
    }
    return "";
}

// Everything a command can leave behind that the user or the next command sees.
struct Outcome {
    QString editor;
    int caret = -1;
    int anchor = -1;
    bool modified = false;
    bool undoAvailable = false;
    QByteArray file;
    QString monthly6; // MonthEvents[6]: U+2029 must not start a line of its own
    qsizetype onceItems = 0;
    QString dayView;
    QStringList errors;

    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os) {
    *os << "editor of " << o.editor.size() << " units ending " << o.editor.right(40).toStdString()
        << ", caret " << o.caret << ", anchor " << o.anchor << ", modified " << o.modified
        << ", undo " << o.undoAvailable << ", file of " << o.file.size() << " bytes, monthly 6th '"
        << o.monthly6.toStdString() << "', " << o.onceItems << " once items, day view '"
        << o.dayView.toStdString() << "', errors " << o.errors.join(u'|').toStdString();
}

class LazyEditor : public WindowFixture {
protected:
    // Starts the window on `file` and brings its editor to `moment`.
    TKalveroF& startAt(const QByteArray& file, Moment moment) {
        writeEvents(file);
        dialogs.errors.clear();
        TKalveroF& w = start();
        w.FormActivate();
        switch (moment) {
        case Moment::FilledFirst:
            eventsEditor(w).ensureFilled();
            break;
        case Moment::BeforeTheFill:
            break;
        case Moment::WhileCutting:
            eventsEditor(w).fillInSlices(0);
            for (int i = 0; i < 2; ++i)
                QCoreApplication::processEvents();
            EXPECT_TRUE(eventsEditor(w).fillBegun());
            EXPECT_EQ(eventsEditor(w).document()->characterCount(), 1);
            break;
        case Moment::PartWay:
            // No time budget: one slice per pass of the event loop.
            eventsEditor(w).fillInSlices(0);
            while (eventsEditor(w).document()->characterCount() <= 1)
                QCoreApplication::processEvents();
            EXPECT_FALSE(eventsEditor(w).isFilled()) << "the file is too small for this test";
            break;
        case Moment::AfterTheFill: {
            QSignalSpy filled(&eventsEditor(w), &MemoEdit::filled);
            eventsEditor(w).fillInSlices(5);
            EXPECT_TRUE(filled.wait(10000));
            break;
        }
        }
        return w;
    }

    // As the user sees it: the editor is filled once it is shown.
    Outcome outcomeOf(TKalveroF& w) {
        eventsEditor(w).ensureFilled();
        Outcome o;
        o.editor = memoText(&eventsEditor(w));
        o.caret = eventsEditor(w).textCursor().position();
        o.anchor = eventsEditor(w).textCursor().anchor();
        o.modified = eventsEditor(w).document()->isModified();
        o.undoAvailable = eventsEditor(w).document()->isUndoAvailable();
        o.file = readFile(u"Kalvero.txt"_s);
        o.monthly6 = w.tables.MonthEvents[6];
        o.onceItems = w.tables.OnceEvents.count();
        o.dayView = dayViewShown(w);
        o.errors = dialogs.errors;
        return o;
    }

    // Runs `command` at every moment and expects the outcome of the editor
    // filled first.
    void expectTheSameAtEveryMoment(const char* what, const QByteArray& file,
                                    const std::function<void(TKalveroF&)>& command) {
        std::optional<Outcome> filledFirst;
        for (Moment m : {Moment::FilledFirst, Moment::BeforeTheFill, Moment::WhileCutting,
                         Moment::PartWay, Moment::AfterTheFill}) {
            TKalveroF& w = startAt(file, m);
            command(w);
            const Outcome o = outcomeOf(w);
            window.reset();
            if (!filledFirst)
                filledFirst = o;
            else
                EXPECT_EQ(o, *filledFirst) << what << ", " << nameOf(m);
        }
    }

    static void replace(TKalveroF& w, const QString& find, const QString& repl) {
        replaceThroughDialog(w, find, repl);
    }
    static void caretAtLine(TKalveroF& w, int line, int column) {
        QTextCursor cursor(eventsEditor(w).document()->findBlockByNumber(line));
        cursor.setPosition(cursor.position() + column);
        eventsEditor(w).setTextCursor(cursor);
    }
};

TEST_F(LazyEditor, TheEditorHoldsTheWholeFileAsReadWhenFirstShown) {
    for (const QByteArray& file : {largeFile(), largeFile("15=final line end\r\n")}) {
        for (Moment m :
             {Moment::BeforeTheFill, Moment::WhileCutting, Moment::PartWay, Moment::AfterTheFill}) {
            TKalveroF& w = startAt(file, m);
            trigger(w, u"goSwitch"_qs);
            EXPECT_TRUE(eventsEditor(w).isFilled()) << nameOf(m);
            EXPECT_EQ(eventsEditor(w).document()->blockCount(), file.endsWith('\n') ? 12003 : 12002)
                << nameOf(m);
            EXPECT_EQ(memoText(&eventsEditor(w)), toMemoText(QString::fromUtf8(file))
                                                      .replace(u'\n', u"\r\n"_s)
                                                      .replace(QChar(0xDFFD), QChar(0x2029))
                                                      .replace(QChar(0xDFFE), QChar(0xFDD0))
                                                      .replace(QChar(0xDFFF), QChar(0xFDD1)))
                << nameOf(m);
            EXPECT_EQ(eventsEditor(w).textCursor().position(), 0) << nameOf(m);
            EXPECT_FALSE(eventsEditor(w).document()->isUndoAvailable()) << nameOf(m);
            EXPECT_FALSE(eventsEditor(w).document()->isModified()) << nameOf(m);
            // Switching back and again changes nothing.
            trigger(w, u"goSwitch"_qs);
            trigger(w, u"goSwitch"_qs);
            EXPECT_EQ(eventsEditor(w).document()->blockCount(), file.endsWith('\n') ? 12003 : 12002)
                << nameOf(m);
            window.reset();
        }
    }
    ASSERT_EQ(editorTextOf("a\r\nb\rc\nd"), u"a\nb\nc\nd"_s);
}

// Start-up scans the text as read, before the editor holds any of it: the
// tables and the day view are those of the whole file.
TEST_F(LazyEditor, StartUpScansTheWholeFileBeforeTheFill) {
    TKalveroF& w = startAt(largeFile(), Moment::BeforeTheFill);
    EXPECT_EQ(eventsEditor(w).document()->characterCount(), 1);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(dayViewShown(w), u"first\r\nlast, no line end\r\n\r\n"_s);
    ASSERT_EQ(w.tables.OnceEvents.count(), 1);
    EXPECT_TRUE(w.tables.OnceEvents.value(u"01/02/2003").endsWith(u"line 11999~"_s));
    EXPECT_TRUE(w.tables.MonthEvents[6].isEmpty());
}

TEST_F(LazyEditor, EveryCommandSeesTheTextAsIfFilledFirst) {
    const QByteArray file = largeFile();
    writeFile(u"more.txt"_s, "06=appended\r\n07=\xE2\x80\xA9\r\n");

    expectTheSameAtEveryMoment("Save", file, [](TKalveroF& w) {
        trigger(w, u"goSwitch"_qs);
        trigger(w, u"goSave"_qs);
    });
    expectTheSameAtEveryMoment("Replace", file, [](TKalveroF& w) {
        replace(w, u"line 1"_s, u"LINE"_s);
        trigger(w, u"goSwitch"_qs);
        trigger(w, u"goSave"_qs);
    });
    expectTheSameAtEveryMoment("Replace of U+2029", file,
                               [](TKalveroF& w) { replace(w, u"\u2029"_s, u"|"_s); });
    expectTheSameAtEveryMoment("Replace Char", file,
                               [](TKalveroF& w) { trigger(w, u"ReplaceChar1"_qs); });
    expectTheSameAtEveryMoment("Append Events", file, [this](TKalveroF& w) {
        dialogs.nextFileName = path(u"more.txt"_s);
        trigger(w, u"AppendEvents1"_qs);
        trigger(w, u"goSwitch"_qs);
        trigger(w, u"goSave"_qs);
    });
    expectTheSameAtEveryMoment("Insert Message", file, [this](TKalveroF& w) {
        dialogs.nextFileName = u"/sounds/a\uFDD0b.wav"_s;
        trigger(w, u"InsertMessage1"_qs);
    });
    // Once shown, the caret can be anywhere; the commands work from it.
    expectTheSameAtEveryMoment("Replace Char in the middle", file, [](TKalveroF& w) {
        trigger(w, u"goSwitch"_qs);
        caretAtLine(w, 6000, 3);
        trigger(w, u"ReplaceChar1"_qs);
        trigger(w, u"goSave"_qs);
    });
}

// The U+2029 inside a line stays inside it, and Save writes it back as it
// was read: a file with CR LF line ends comes back byte for byte.
TEST_F(LazyEditor, SaveWritesBackTheFileAsRead) {
    QByteArray file = largeFile("15=x\r\n");
    file.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
    for (Moment m :
         {Moment::BeforeTheFill, Moment::WhileCutting, Moment::PartWay, Moment::AfterTheFill}) {
        TKalveroF& w = startAt(file, m);
        writeEvents("replaced by Save");
        trigger(w, u"goSwitch"_qs);
        trigger(w, u"goSave"_qs);
        EXPECT_EQ(readFile(u"Kalvero.txt"_s), file) << nameOf(m);
        EXPECT_TRUE(w.tables.MonthEvents[6].isEmpty()) << nameOf(m);
        EXPECT_TRUE(dialogs.errors.isEmpty()) << nameOf(m);
        window.reset();
    }
}

// A close during the fill closes: the settings are written, the events file
// is left alone, and no slice runs after the window is gone.
TEST_F(LazyEditor, ClosingDuringTheFill) {
    const QByteArray file = largeFile();
    for (Moment m : {Moment::BeforeTheFill, Moment::WhileCutting, Moment::PartWay}) {
        QFile::remove(path(u"Kalvero7.ini"_s));
        TKalveroF& w = startAt(file, m);
        eventsEditor(w).fillInSlices(0);
        EXPECT_TRUE(w.close()) << nameOf(m);
        EXPECT_FALSE(eventsEditor(w).isFilled()) << nameOf(m);
        window.reset();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(readFile(u"Kalvero.txt"_s), file) << nameOf(m);
        EXPECT_NE(readFile(u"Kalvero7.ini"_s), QByteArray("<missing>")) << nameOf(m);
        EXPECT_TRUE(dialogs.errors.isEmpty()) << nameOf(m);
    }
}

// A line that stops the start-up scan is reported once; the editor still
// gets the whole file, and Save after mending the line rebuilds everything.
TEST_F(LazyEditor, AScanErrorAtStartUp) {
    QByteArray file = largeFile();
    file.insert(file.indexOf("01/02/2003=line 6000"), "ab=cd\r\n");
    for (Moment m :
         {Moment::BeforeTheFill, Moment::WhileCutting, Moment::PartWay, Moment::AfterTheFill}) {
        TKalveroF& w = startAt(file, m);
        EXPECT_EQ(dialogs.errors, QStringList{u"'ab' is not a valid integer value"_s}) << nameOf(m);
        EXPECT_TRUE(w.tables.OnceEvents.value(u"01/02/2003").endsWith(u"line 5999~"_s))
            << nameOf(m);
        EXPECT_EQ(dayViewShown(w), u"first\r\n\r\n"_s) << nameOf(m);

        trigger(w, u"goSwitch"_qs);
        EXPECT_EQ(memoText(&eventsEditor(w)).size(), editorTextOf(file).size() + 12002)
            << nameOf(m);
        caretAtLine(w, 6001, 0);
        QTextCursor cursor = eventsEditor(w).textCursor();
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        ASSERT_EQ(cursor.selectedText(), u"ab=cd\u2029"_s);
        cursor.removeSelectedText();
        trigger(w, u"goSave"_qs);
        EXPECT_EQ(dialogs.errors.size(), 1) << nameOf(m);
        EXPECT_TRUE(w.tables.OnceEvents.value(u"01/02/2003").endsWith(u"line 11999~"_s))
            << nameOf(m);
        EXPECT_EQ(dayViewShown(w), u"first\r\nlast, no line end\r\n\r\n"_s) << nameOf(m);
        window.reset();
    }
}

// An assistive tool finds the whole file in the editor, whether it listens
// from the start or starts listening before or during the fill.
TEST_F(LazyEditor, TheAccessibilityTreeSeesTheWholeFile) {
    const QByteArray file = largeFile();
    const struct {
        const char* what;
        bool listeningAtStart;
        Moment moment;
    } cases[] = {
        {"listening from the start", true, Moment::BeforeTheFill},
        {"listening before the fill", false, Moment::BeforeTheFill},
        {"listening while the text is cut", false, Moment::WhileCutting},
        {"listening part-way through the fill", false, Moment::PartWay},
    };
    for (const auto& c : cases) {
        QAccessible::setActive(c.listeningAtStart);
        TKalveroF& w = startAt(file, c.moment);
        QAccessible::setActive(true);
        EXPECT_TRUE(eventsEditor(w).isFilled()) << c.what;
        QAccessibleInterface* editor = QAccessible::queryAccessibleInterface(&eventsEditor(w));
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor->textInterface(), nullptr);
        EXPECT_EQ(editor->textInterface()->characterCount(),
                  eventsEditor(w).document()->characterCount() - 1)
            << c.what;
        EXPECT_EQ(editor->textInterface()->text(0, 19), u"15=first\n01/02/2003"_s) << c.what;
        window.reset();
        QAccessible::setActive(false);
    }
}

// The real road: showing the window paints it, and the fill follows in
// slices that each leave the event loop free again soon.
TEST_F(LazyEditor, TheShownWindowFillsItsEditorInShortSlices) {
    const QByteArray file = largeFile().repeated(4);
    writeEvents(file);
    TKalveroF& w = start();
    QSignalSpy filled(&eventsEditor(w), &MemoEdit::filled);
    w.show();
    QElapsedTimer clock;
    clock.start();
    qint64 longestPass = 0;
    while (filled.isEmpty() && clock.elapsed() < 20000) {
        QElapsedTimer pass;
        pass.start();
        QCoreApplication::processEvents();
        longestPass = std::max(longestPass, pass.elapsed());
    }
    ASSERT_EQ(filled.size(), 1);
    EXPECT_LT(longestPass, 100);
    EXPECT_EQ(child<QStackedWidget>(w, u"memoStack"_qs).currentWidget(), &dayViewMemo(w));
    EXPECT_EQ(memoText(&eventsEditor(w)).size(), editorTextOf(file).size() + 4 * 12001);
    // Shown, the editor stands where the day view stood, its first line at
    // the top.
    const QRect dayView = dayViewMemo(w).geometry();
    trigger(w, u"goSwitch"_qs);
    QCoreApplication::processEvents();
    EXPECT_EQ(eventsEditor(w).geometry(), dayView);
    EXPECT_EQ(eventsEditor(w).cursorForPosition(QPoint(4, 4)).block().text(), u"15=first"_s);
}

} // namespace
} // namespace kalvero
