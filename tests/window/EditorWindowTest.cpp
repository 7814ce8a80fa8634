/*
 * Runs the main window on a test events file and works its events editor through the menu items,
 * then compares what is left: the editor's text, the bytes of the file, the scanned tables, the
 * month grid, the day view and the messages shown. The fixture class puts the editor in front and
 * offers short helpers for its text and caret; the tests change the text, trigger one item and
 * look at both what had to change and what had to stay. Many tests loop over a table of cases and
 * start the window afresh for each one, so state kept in the fixture, such as the collected
 * errors, is cleared where it would carry over.
 */
#include "support/WindowFixture.h"
#include "support/WindowWidgets.h"

#include "window/CalGrid.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace kalvero {
namespace {

using namespace Qt::StringLiterals;

// What eventsFile() is compared with when there must be no file at all. An empty file reads as "",
// so the two outcomes stay distinct.
const QString kMissing = u"<missing>"_s;

using Cell = std::pair<int, int>; // column, row

class EditorWindow : public WindowFixture {
protected:
    // Starts the window with `events` as the events file and the editor in front.
    TKalveroF& startEditing(const QByteArray& events) {
        // The file has to be there before start(), as the window reads it while starting.
        writeEvents(events);
        TKalveroF& w = start();
        // goSwitch toggles between the two views. It brings up the editor only because the day
        // view is in front after a start.
        trigger(w, u"goSwitch"_qs);
        return w;
    }

    // setPlainText() also clears the undo history and puts the caret at 0. The undo checks further
    // down rely on this: the step they take back can only be the menu item's own.
    static void setText(TKalveroF& w, const QString& text) { eventsEditor(w).setPlainText(text); }
    static QString text(const TKalveroF& w) { return eventsEditor(w).toPlainText(); }

    // The first setPosition() moves both ends of the selection, the second only the caret. The
    // anchor may therefore lie behind the caret, or after it for a selection made backwards.
    // textCursor() returns a copy, so nothing shows in the editor until setTextCursor().
    static void select(TKalveroF& w, int anchor, int caret) {
        QTextCursor cursor = eventsEditor(w).textCursor();
        cursor.setPosition(anchor);
        cursor.setPosition(caret, QTextCursor::KeepAnchor);
        eventsEditor(w).setTextCursor(cursor);
    }
    static void caretAt(TKalveroF& w, int position) { select(w, position, position); }
    static int caret(const TKalveroF& w) { return eventsEditor(w).textCursor().position(); }

    // The month of a cell that always lies inside the month shown.
    static int shownMonth(const TKalveroF& w) {
        return DecodeDate(w.grid.CalCells[1][3].CellDate).month;
    }

    QByteArray eventsFile() const { return readFile(u"Kalvero.txt"_s); }

    // The replace dialog, opened through its menu item.
    static QDialog* replaceDialog(TKalveroF& w) {
        // The menu item comes first because the dialog is created on first use; before that
        // findChild() would return null.
        trigger(w, u"Replace1"_qs);
        return w.findChild<QDialog*>(u"ReplaceDialog1"_s);
    }
    static void replace(TKalveroF& w, const QString& find, const QString& repl,
                        const QString& button = u"Replace"_s) {
        replaceThroughDialog(w, find, repl, button);
    }
};

// ---- Switch ----

TEST_F(EditorWindow, SwitchingTwiceBringsTheDayViewBackUnchanged) {
    writeEvents("03/15=Today\r\n");
    TKalveroF& w = start();
    clickCurrentCell(w);
    const QString dayView = dayViewMemo(w).toPlainText();
    // Without this check the comparison after the second switch would also hold for a day view
    // that was empty all along.
    ASSERT_TRUE(dayView.contains(u"Today"_s));

    trigger(w, u"goSwitch"_qs);
    EXPECT_TRUE(editorInFront(w));
    EXPECT_EQ(child<QLabel>(w, u"EventsLabel"_qs).text(), u"Events Editor"_s);

    // This text differs from the file on purpose. A save would change the file, and a scan would
    // turn the table entry into "Edited~".
    setText(w, u"03/15=Edited\n"_s);
    trigger(w, u"goSwitch"_qs);
    EXPECT_FALSE(editorInFront(w));
    EXPECT_EQ(child<QStackedWidget>(w, u"memoStack"_qs).currentWidget(), &dayViewMemo(w));
    EXPECT_EQ(child<QLabel>(w, u"EventsLabel"_qs).text(), u"Events"_s);
    // Neither saved nor scanned.
    EXPECT_EQ(dayViewMemo(w).toPlainText(), dayView);
    // The key 03/15 selects month 3 and day 15, and the entry is the text after the "=" closed by
    // a "~".
    EXPECT_EQ(w.tables.YearEvents[3][15], u"Today~"_s);
    EXPECT_EQ(eventsFile(), QByteArray("03/15=Today\r\n"));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// ---- Save ----

TEST_F(EditorWindow, SaveWithTheDayViewInFrontDoesNothing) {
    TKalveroF& w = start(); // no events file: the editor holds "AllEvents"
    // If the save ran in spite of the day view, the scan would put "x~" into MonthEvents[5] and a
    // file would appear.
    setText(w, u"05=x\n"_s);
    trigger(w, u"goSave"_qs);
    EXPECT_EQ(eventsFile(), kMissing);
    EXPECT_TRUE(w.tables.MonthEvents[5].isEmpty());
    EXPECT_EQ(child<QStackedWidget>(w, u"memoStack"_qs).currentWidget(), &dayViewMemo(w));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(EditorWindow, SaveWritesExactlyTheEditorsText) {
    struct Case {
        const char* what;
        std::optional<QString> editor; // nullopt: as start-up left it
        QByteArray file;
        // Left as nullopt where only the bytes of the file matter; the table is then not compared.
        std::optional<QString> month5; // what the scan of the written text gave
    };
    // Line breaks go out as CR LF and none is added at the end: "05=a\nb" becomes "05=a\r\nb". A
    // line without "=" adds nothing to the tables. The no-break space guards against saving
    // through toPlainText(), which turns U+00A0 into an ordinary space. Its expected bytes are two
    // literals because the "b" would otherwise be read as part of the hex escape.
    const Case cases[] = {
        {"first line of a new editor", std::nullopt, "AllEvents", u""_s},
        {"no final line break", u"05=a\nb"_s, "05=a\r\nb", u"a~"_s},
        {"comments and blank lines", u"# rent\n\n05=a\n\n"_s, "# rent\r\n\r\n05=a\r\n\r\n",
         u"a~"_s},
        {"empty", u""_s, "", u""_s},
        {"one line break", u"\n"_s, "\r\n", u""_s},
        {"no-break space kept", u"05=a\u00A0b\n"_s,
         "05=a\xC2\xA0"
         "b\r\n",
         std::nullopt},
    };
    for (const Case& c : cases) {
        // The previous case has saved a file here. Left in place, it would be read at the next
        // start, and the first case depends on there being none.
        QFile::remove(path(u"Kalvero.txt"_s));
        TKalveroF& w = start();
        // goSave does nothing while the day view is in front, so the switch has to come before it.
        trigger(w, u"goSwitch"_qs);
        if (c.editor)
            setText(w, *c.editor);
        trigger(w, u"goSave"_qs);
        EXPECT_EQ(eventsFile(), c.file) << c.what;
        if (c.month5) {
            EXPECT_EQ(w.tables.MonthEvents[5], *c.month5) << c.what;
        }
        EXPECT_TRUE(dialogs.errors.isEmpty()) << c.what;
    }
}

TEST_F(EditorWindow, SaveKeepsTheEncodingTheFileWasReadIn) {
    // The byte E9 followed by a line break is not valid UTF-8, so the file is taken as
    // Windows-1252. In that encoding the euro sign added below is the single byte 80, where UTF-8
    // would need three.
    TKalveroF& w = startEditing("05=caf\xE9\r\n");
    ASSERT_EQ(w.eventsDocument->encoding(), TextEncoding::Windows1252);
    setText(w, text(w) + u"06=\u20AC 5\n"_s);
    trigger(w, u"goSave"_qs);
    EXPECT_EQ(eventsFile(), QByteArray("05=caf\xE9\r\n06=\x80 5\r\n"));
    EXPECT_EQ(w.tables.MonthEvents[6], u"\u20AC 5~"_s);
}

TEST_F(EditorWindow, SaveRebuildsEverythingAndShowsTodayWhateverMonthWasShown) {
    TKalveroF& w = startEditing("03/15=Old\r\n");
    // Another day of March, then another month.
    chooseCell(w, 1, 2);
    // Two steps lead from March to May, so a return to March after the save can only come from the
    // save.
    trigger(w, u"goNextMonth"_qs);
    trigger(w, u"goNextMonth"_qs);
    ASSERT_EQ(shownMonth(w), 5);
    // A text that is no date shows later that the save rewrote the box rather than leaving it
    // alone.
    dateBox(w).setText(u"x"_s);
    setText(w, u"03/15=New\n15=Monthly\n"_s);

    trigger(w, u"goSave"_qs);
    ASSERT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(eventsFile(), QByteArray("03/15=New\r\n15=Monthly\r\n"));
    EXPECT_EQ(w.tables.YearEvents[3][15], u"New~"_s);
    EXPECT_EQ(shownMonth(w), 3);
    // TodayCell holds the column in x and the row in y, the same order in which CalCells is
    // indexed.
    EXPECT_EQ(monthGrid(w).col(), w.grid.TodayCell.x());
    EXPECT_EQ(monthGrid(w).row(), w.grid.TodayCell.y());
    EXPECT_EQ(w.grid.CalCells[monthGrid(w).col()][monthGrid(w).row()].CellDate,
              EncodeDate(2024, 3, 15));
    const QString dayView = dayViewMemo(w).toPlainText();
    // Both lines apply to 15 March: 03/15 names the date, and 15 alone names that day of any
    // month.
    EXPECT_TRUE(dayView.contains(u"New"_s) && dayView.contains(u"Monthly"_s))
        << dayView.toStdString();
    // The tables are emptied before the new scan; entries merely added to the old ones would still
    // show "Old".
    EXPECT_FALSE(dayView.contains(u"Old"_s));
    EXPECT_EQ(dateBoxText(w), u"03/15/2024"_s);
    EXPECT_EQ(w.CurrentDate, EncodeDate(2024, 3, 15));
    // The editor stays in front with its text.
    EXPECT_TRUE(editorInFront(w));
    EXPECT_EQ(child<QLabel>(w, u"EventsLabel"_qs).text(), u"Events Editor"_s);
    EXPECT_EQ(text(w), u"03/15=New\n15=Monthly\n"_s);
}

// An events file that exists but could not be read is never replaced by what
// the editor holds instead of it.
TEST_F(EditorWindow, SaveRefusesToReplaceAnEventsFileThatCouldNotBeRead) {
    writeEvents("05=the user's events\r\n");
    // The failure has to be in place before start(), which does the reading.
    files.failReadsOf(path(u"Kalvero.txt"_s));
    TKalveroF& w = start();
    EXPECT_EQ(dialogs.errors, QStringList{u"Cannot open file "_s + w.EventsFile});
    trigger(w, u"goSwitch"_qs);
    setText(w, u"06=typed after the failure\n"_s);

    trigger(w, u"goSave"_qs);
    // The first message is the one from start-up, so the refused save adds exactly one. This is an
    // ASSERT because the next line indexes the list.
    ASSERT_EQ(dialogs.errors.size(), 2);
    EXPECT_TRUE(dialogs.errors[1].startsWith(u"Cannot create file "_s + w.EventsFile));
    EXPECT_EQ(eventsFile(), QByteArray("05=the user's events\r\n"));
}

TEST_F(EditorWindow, FailedWriteLeavesTheFileAndEverythingElse) {
    struct Case {
        FailingFileSystem::Failure failure;
        const char* message;
        // A failed create names the file after the message, while a failed write reports its text
        // alone.
        bool namesTheFile;
    };
    const Case cases[] = {
        {FailingFileSystem::Failure::Create, "Cannot create file ", true},
        {FailingFileSystem::Failure::Write, "Stream write error", false},
    };
    for (const Case& c : cases) {
        dialogs.errors.clear();
        TKalveroF& w = startEditing("05=old\r\n");
        // April is shown so that a rebuild would be noticed: it would bring back March, the month
        // of today.
        trigger(w, u"goNextMonth"_qs);
        const QString dayView = dayViewMemo(w).toPlainText();
        const QString date = dateBoxText(w);
        const TDateTime current = w.CurrentDate;
        setText(w, u"06=new\n"_s);

        // Set just before the save, so that the save's own write is the one that fails.
        files.failNextWrite(c.failure);
        trigger(w, u"goSave"_qs);
        const QString message =
            QString::fromLatin1(c.message) + (c.namesTheFile ? w.EventsFile : QString());
        EXPECT_EQ(dialogs.errors, QStringList{message});
        EXPECT_EQ(eventsFile(), QByteArray("05=old\r\n"));
        // The old entry is still there and day 6 is empty, so the tables were not scanned again
        // after the failed write.
        EXPECT_EQ(w.tables.MonthEvents[5], u"old~"_s);
        EXPECT_TRUE(w.tables.MonthEvents[6].isEmpty());
        EXPECT_EQ(shownMonth(w), 4);
        EXPECT_EQ(dayViewMemo(w).toPlainText(), dayView);
        EXPECT_EQ(dateBoxText(w), date);
        EXPECT_EQ(w.CurrentDate, current);
        EXPECT_EQ(text(w), u"06=new\n"_s);
        EXPECT_TRUE(editorInFront(w));
    }
}

TEST_F(EditorWindow, ScanErrorEndsSaveAfterTheFileWasWritten) {
    TKalveroF& w = startEditing("05=old\r\n");
    trigger(w, u"goNextMonth"_qs);
    const QString date = dateBoxText(w);
    const TDateTime current = w.CurrentDate;
    const Cell before{monthGrid(w).col(), monthGrid(w).row()};
    // A key of two characters before the "=" is read as a day number, and "ab" is none. The scan
    // stops there: day 5 is already entered, day 6 is not reached, yet the file holds all three
    // lines because it is written first.
    setText(w, u"05=a\nab=cd\n06=b\n"_s);

    trigger(w, u"goSave"_qs);
    EXPECT_EQ(dialogs.errors, QStringList{u"'ab' is not a valid integer value"_s});
    EXPECT_EQ(eventsFile(), QByteArray("05=a\r\nab=cd\r\n06=b\r\n"));
    EXPECT_EQ(w.tables.MonthEvents[5], u"a~"_s);
    EXPECT_TRUE(w.tables.MonthEvents[6].isEmpty());
    // The day view is cleared before the scan, so it stays empty when the scan fails. The month,
    // the selected cell and the date are set only after a scan that succeeds.
    EXPECT_TRUE(dayViewMemo(w).toPlainText().isEmpty());
    EXPECT_EQ(shownMonth(w), 4);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ((Cell{monthGrid(w).col(), monthGrid(w).row()}), before);
    EXPECT_EQ(dateBoxText(w), date);
    EXPECT_EQ(w.CurrentDate, current);
    EXPECT_TRUE(editorInFront(w));

    // Mending the line and saving again rebuilds everything.
    dialogs.errors.clear();
    setText(w, u"05=a\n06=b\n"_s);
    trigger(w, u"goSave"_qs);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(w.tables.MonthEvents[6], u"b~"_s);
    EXPECT_EQ(shownMonth(w), 3);
}

// ---- Insert Message ----

TEST_F(EditorWindow, InsertMessagePutsASayLineAtTheCaret) {
    struct Case {
        const char* what;
        QString editor;
        int anchor, caret;
        std::optional<QString> chosen; // nullopt: cancelled
        QString expected;
        int caretAfter;
    };
    const QString wav = u"/no/such/folder/hello.wav"_s;
    const QString say = u"say "_s + wav + u'\n';
    // "12/24=" has 6 characters, so position 6 is right after the "=". The inserted line is 30
    // characters long, which puts the caret at 36. In the second case 6 to 10 covers "rest"; its
    // own line break stays, so an empty line follows the inserted one.
    const Case cases[] = {
        {"after the key and its =", u"12/24=rest\nnext\n"_s, 6, 6, wav,
         u"12/24="_s + say + u"rest\nnext\n"_s, int(6 + say.size())},
        {"over a selection", u"12/24=rest\nnext\n"_s, 6, 10, wav, u"12/24="_s + say + u"\nnext\n"_s,
         int(6 + say.size())},
        {"cancelled", u"12/24=rest\n"_s, 6, 6, std::nullopt, u"12/24=rest\n"_s, 6},
    };
    for (const Case& c : cases) {
        TKalveroF& w = startEditing("");
        setText(w, c.editor);
        select(w, c.anchor, c.caret);
        dialogs.nextFileName = c.chosen;
        trigger(w, u"InsertMessage1"_qs);
        EXPECT_EQ(text(w), c.expected) << c.what;
        EXPECT_EQ(caret(w), c.caretAfter) << c.what;
        ASSERT_FALSE(dialogs.openDialogs.isEmpty());
        // Insert Message opens the dialog on filter 1, Append Events on filter 2.
        EXPECT_EQ(dialogs.openDialogs.back().filterIndex, 1) << c.what;
        EXPECT_EQ(dialogs.openDialogs.back().filter, TKalveroF::OpenDialog1Filter) << c.what;
        // Nothing of it reaches the tables before Save.
        EXPECT_TRUE(w.tables.YearEvents[12][24].isEmpty()) << c.what;
    }
}

// ---- Append Events ----

TEST_F(EditorWindow, AppendEventsAddsEachLineOfTheFileAsALineOfItsOwn) {
    struct Case {
        const char* what;
        QString editor;
        QByteArray file;
        QString expected;
    };
    // CR LF, CR and LF all end a line of the file. The editor's own ending decides the last break:
    // "a\nb" plus c and d ends without one, while "a\nb\n" keeps one, and an empty editor counts
    // as ending with one. A last empty line gets its break in either case, so "a" plus c and an
    // empty line gives "a\nc\n\n".
    const Case cases[] = {
        {"after a final line break", u"a\nb\n"_s, "c\r\nd", u"a\nb\nc\nd\n"_s},
        {"without a final line break", u"a\nb"_s, "c\rd\r", u"a\nb\nc\nd"_s},
        {"into an empty editor", u""_s, "c\nd\n", u"c\nd\n"_s},
        {"after an empty line", u"a\n\n"_s, "c", u"a\n\nc\n"_s},
        {"an empty line of the file", u"a\n"_s, "\r\nc", u"a\n\nc\n"_s},
        {"an empty file", u"a\nb"_s, "", u"a\nb"_s},
        {"a Windows-1252 file", u"a\n"_s, "caf\xE9", u"a\ncaf\u00E9\n"_s},
        {"a last empty line, no final break", u"a"_s, "c\r\n\r\n", u"a\nc\n\n"_s},
    };
    for (const Case& c : cases) {
        TKalveroF& w = startEditing("05=x\r\n");
        writeFile(u"more.txt"_s, c.file);
        setText(w, c.editor);
        dialogs.nextFileName = path(u"more.txt"_s);
        trigger(w, u"AppendEvents1"_qs);
        EXPECT_EQ(text(w), c.expected) << c.what;
        EXPECT_EQ(dialogs.openDialogs.back().filterIndex, 2) << c.what;
        EXPECT_TRUE(dialogs.errors.isEmpty()) << c.what;
        // One step of undo takes the whole append back.
        if (c.expected != c.editor) {
            eventsEditor(w).undo();
            EXPECT_EQ(text(w), c.editor) << c.what;
        }
    }
}

TEST_F(EditorWindow, AppendEventsOfAMissingFileReportsItAndChangesNothing) {
    TKalveroF& w = startEditing("05=x\r\n");
    const QString missing = path(u"typed-name.txt"_s);
    dialogs.nextFileName = missing;
    trigger(w, u"AppendEvents1"_qs);
    EXPECT_EQ(dialogs.errors, QStringList{u"Cannot open file "_s + missing});
    EXPECT_EQ(text(w), u"05=x\n"_s);

    // Cancelled: nothing happens.
    dialogs.errors.clear();
    // The file name set above was used up by the first dialog, so this one is answered as
    // cancelled.
    trigger(w, u"AppendEvents1"_qs);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(text(w), u"05=x\n"_s);
}

// ---- Replace ----

TEST_F(EditorWindow, ReplaceDialogIsMadeOnceAndStaysOpen) {
    TKalveroF& w = startEditing("a\r\n");
    QDialog* dialog = replaceDialog(w);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(replaceDialog(w), dialog);
    // findChild() returns one match even if there are several, so the count is what rules out a
    // second dialog.
    EXPECT_EQ(w.findChildren<QDialog*>(u"ReplaceDialog1"_s).size(), 1);

    // Find Next searches nothing; Cancel closes the dialog and keeps its texts.
    caretAt(w, 0);
    dialog->findChild<QLineEdit*>(u"FindText"_s)->setText(u"a"_s);
    dialog->findChild<QLineEdit*>(u"ReplaceText"_s)->setText(u"b"_s);
    dialog->findChild<QPushButton*>(u"FindNext"_s)->click();
    EXPECT_EQ(text(w), u"a\n"_s);
    // A search would have found the "a" at the caret and moved the caret to 1.
    EXPECT_EQ(caret(w), 0);
    dialog->findChild<QPushButton*>(u"Cancel"_s)->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(replaceDialog(w)->findChild<QLineEdit*>(u"FindText"_s)->text(), u"a"_s);
}

TEST_F(EditorWindow, ReplaceWorksFromTheStartLineDown) {
    struct Case {
        const char* what;
        QString editor;
        int anchor, caret;
        QString find, repl;
        QString expected;
        int caretAfter; // -1: where it was
    };
    // Work starts on the line holding the smaller end of the selection, takes that line whole and
    // goes down to the last one. In the first case position 4 starts the second line: "a A a"
    // becomes "aa A aa" and "aa" becomes "aaaa", without searching the new text again. The caret
    // goes to the end of the last line, 4 + 7 + 1 + 4 = 16. On the empty line after the final
    // break there is nothing to do and the caret stays.
    const Case cases[] = {
        {"replace text holding the find text", u"x a\na A a\naa\n"_s, 4, 4, u"a"_s, u"aa"_s,
         u"x a\naa A aa\naaaa\n"_s, 16},
        {"case exact, no final line break", u"Word\nword WORD"_s, 0, 0, u"word"_s, u"X"_s,
         u"Word\nX WORD"_s, 11},
        {"selection start's line, caret further down", u"a\na\na\n"_s, 3, 1, u"a"_s, u"b"_s,
         u"b\nb\nb\n"_s, 5},
        {"selection start on the second line", u"a\na\na\n"_s, 2, 5, u"a"_s, u"b"_s, u"a\nb\nb\n"_s,
         5},
        {"caret on the empty line after the final break", u"a\na\n"_s, 4, 4, u"a"_s, u"b"_s,
         u"a\na\n"_s, -1},
        {"selection down to that empty line", u"a\na\n"_s, 0, 4, u"a"_s, u"b"_s, u"b\nb\n"_s, 3},
        {"no occurrence still writes the lines back", u"a\nb\nc\n"_s, 2, 2, u"z"_s, u"y"_s,
         u"a\nb\nc\n"_s, 5},
    };
    // Both buttons give the same result, so they share one table.
    for (const char* button : {"Replace", "ReplaceAll"}) {
        for (const Case& c : cases) {
            TKalveroF& w = startEditing("");
            setText(w, c.editor);
            select(w, c.anchor, c.caret);
            const int before = caret(w);
            replace(w, c.find, c.repl, QString::fromLatin1(button));
            EXPECT_EQ(text(w), c.expected) << button << ": " << c.what;
            EXPECT_EQ(caret(w), c.caretAfter < 0 ? before : c.caretAfter)
                << button << ": " << c.what;
            EXPECT_TRUE(dialogs.errors.isEmpty());
        }
    }
}

// ---- Replace Char ----

TEST_F(EditorWindow, ReplaceCharCopiesTheCharacterLeftOfTheSelectionDown) {
    struct Case {
        const char* what;
        QString editor;
        int anchor, caret;
        QString expected;
    };
    // In the first case the "/" left of the caret is at index 2. It overwrites the "-" in the
    // second line and is appended to "x", which is too short to have that column. At the start of
    // a line there is no character to the left, so the line's first one is inserted in front of
    // that line and those below. A selection over two lines acts the same way if the caret is at
    // its end; with the caret at its start, the column there is overwritten.
    const Case cases[] = {
        {"caret after the slash", u"12/24=a\n12-25=b\nx\n"_s, 3, 3, u"12/24=a\n12/25=b\nx/\n"_s},
        {"caret at the start of ab", u"ab\ncd\n\n"_s, 0, 0, u"aab\nacd\na\n"_s},
        {"caret at the start of an empty line", u"\ncd\n"_s, 0, 0, u"\ncd\n"_s},
        {"caret on the empty line after the final break", u"ab\ncd\n"_s, 6, 6, u"ab\ncd\n"_s},
        {"lines above the caret's line stay", u"ab\ncd\nef"_s, 4, 4, u"ab\ncd\ncf"_s},
        {"selection inside one line", u"abcd\nwxyz\n"_s, 2, 4, u"abcd\nwbyz\n"_s},
        {"over two lines, caret at the end", u"ab\ncd\nef\n"_s, 1, 4, u"aab\nacd\naef\n"_s},
        {"over two lines, caret at the start", u"ab\ncd\nef\n"_s, 4, 1, u"ab\nad\naf\n"_s},
    };
    for (const Case& c : cases) {
        TKalveroF& w = startEditing("");
        setText(w, c.editor);
        select(w, c.anchor, c.caret);
        trigger(w, u"ReplaceChar1"_qs);
        EXPECT_EQ(text(w), c.expected) << c.what;
        if (c.expected != c.editor) {
            // The caret ends at the end of the last line; one undo takes it all back.
            const QTextBlock last = eventsEditor(w).document()->findBlock(caret(w));
            // length() counts the block's separator too, hence the 1 taken off to reach the end of
            // its text.
            EXPECT_EQ(caret(w), last.position() + last.length() - 1) << c.what;
            // Holds for both endings: after a final break the next block is empty, and without one
            // it is invalid, whose text is empty as well.
            EXPECT_TRUE(last.next().text().isEmpty()) << c.what;
            eventsEditor(w).undo();
            EXPECT_EQ(text(w), c.editor) << c.what;
        }
    }
}

// ---- Record Message ----

TEST_F(EditorWindow, RecordMessageStartsTheFirstRecorderThatStarts) {
    struct Case {
        const char* what;
        // The launcher's answers in order, true for a program that started. With none left a start
        // counts as failed, so the empty list makes both recorders fail.
        QList<bool> answers;
        int starts;
        QStringList errorDialogs;
    };
    const Case cases[] = {
        {"the first starts", {true}, 1, {}},
        {"the second starts", {false, true}, 2, {}},
        {"none starts", {}, 2, {u"Failed to execute Soundrecorder"_s}},
    };
    for (const Case& c : cases) {
        FakeProcessLauncher fake;
        fake.answers = c.answers;
        launcher = &fake;
        dialogs.errorDialogs.clear();
        TKalveroF& w = startEditing("05=x\r\n");
        trigger(w, u"RecordMessage1"_qs);
        // Must stop the test on a mismatch, since the next line reads the first entry.
        ASSERT_EQ(int(fake.starts.size()), c.starts) << c.what;
        EXPECT_EQ(fake.starts[0].first, u"gnome-sound-recorder"_s) << c.what;
        for (const auto& [program, arguments] : fake.starts)
            EXPECT_TRUE(arguments.isEmpty()) << c.what;
        EXPECT_EQ(dialogs.errorDialogs, c.errorDialogs) << c.what;
        EXPECT_TRUE(dialogs.errors.isEmpty()) << c.what;
        EXPECT_EQ(text(w), u"05=x\n"_s) << c.what;
        // The fake launcher is a local of this pass, so the window that was given it is destroyed
        // first.
        window.reset();
    }
    launcher = nullptr;
}

} // namespace
} // namespace kalvero
