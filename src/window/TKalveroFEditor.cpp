#include "TKalveroF.h"

#include "MemoLines.h"

#include "CalGrid.h"
#include "ReplaceDialog.h"
#include "events/EditorCommands.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/ProcessLauncher.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace kalvero {

namespace {

// The recorders tried in turn; the first that starts wins.
const char* const kSoundRecorders[] = {"gnome-sound-recorder", "audacity"};

QList<qsizetype> lineStarts(const QPlainTextEdit* editor) {
    QList<qsizetype> starts;
    const QTextDocument* doc = editor->document();
    starts.reserve(doc->blockCount());
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        starts.append(block.position());
    return starts;
}

EditorSelection selectionOf(const QPlainTextEdit* editor) {
    const QTextCursor cursor = editor->textCursor();
    return {cursor.anchor(), cursor.position()};
}

// Writes lines `first` .. the last back into the editor in one edit, leaving
// the caret at the end of the last line written. The final line break, if
// any, stays.
void writeLinesBack(QPlainTextEdit* editor, const QStringList& lines, qsizetype first) {
    if (first < 0 || first >= lines.size())
        return;
    const QTextDocument* doc = editor->document();
    const QTextBlock firstBlock = doc->findBlockByNumber(int(first));
    const QTextBlock lastBlock = doc->findBlockByNumber(int(lines.size() - 1));
    QTextCursor cursor(editor->document());
    cursor.beginEditBlock();
    cursor.setPosition(firstBlock.position());
    cursor.setPosition(lastBlock.position() + lastBlock.length() - 1, QTextCursor::KeepAnchor);
    cursor.insertText(toMemoChars(lines.mid(first).join(u'\n')));
    cursor.endEditBlock();
    editor->setTextCursor(cursor);
}

// Shift+Enter would put a line separator inside a line, which the events
// text has no room for; it breaks the line as Enter does.
class PlainLineBreaks final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            !key->modifiers().testFlag(Qt::ShiftModifier))
            return false;
        auto* editor = qobject_cast<QPlainTextEdit*>(watched);
        if (!editor || editor->isReadOnly())
            return false;
        QTextCursor cursor = editor->textCursor();
        cursor.insertText(QStringLiteral("\n"));
        editor->setTextCursor(cursor);
        return true;
    }
};

} // namespace

void TKalveroF::goSwitchClick() {
    EditMode = !EditMode;
    if (EditMode) {
        // Shown, the editor holds the whole file.
        AllEvents->ensureFilled();
        memoStack->setCurrentWidget(AllEvents);
        EventsLabel->setText(QStringLiteral("Events Editor"));
        // What the user types next goes into the editor he asked for.
        AllEvents->setFocus(Qt::OtherFocusReason);
    } else {
        // The editor going out of sight would hand its focus on to the day
        // view; a keyboard user comes back to the grid instead. Focus kept
        // elsewhere (a toolbar button, the date box) stays where it is.
        const bool editorHadFocus = !focusWidget() || focusWidget() == AllEvents;
        memoStack->setCurrentWidget(DayEvents);
        EventsLabel->setText(QStringLiteral("Events"));
        if (editorHadFocus)
            Cal->setFocus(Qt::OtherFocusReason);
    }
}

void TKalveroF::goSaveClick() {
    if (!EditMode)
        return;
    AllEvents->ensureFilled();
    // The text written is the text scanned: the editor is read once.
    const QString text = memoText(AllEvents);
    eventsDocument->save(text);

    tables.OnceEvents.clear();
    scanEventsText(text);
    // One reading of the clock, so that a save at midnight shows one day.
    const TDateTime now = clock().calendarNow();
    ShowMonth(now, now);
    Cal->setCol(grid.TodayCell.x());
    Cal->setRow(grid.TodayCell.y());
    CalClick();
    ydate->setText(DateToStr(DateOf(now), locale()));
    CurrentDate = DateOf(now);
}

void TKalveroF::InsertMessage1Click() {
    OpenDialog1.filterIndex = 1;
    if (!services_.dialogs->executeOpenDialog(OpenDialog1))
        return;
    const QString line = sayLine(OpenDialog1.fileName);
    AllEvents->ensureFilled();
    QTextCursor cursor = AllEvents->textCursor();
    cursor.insertText(toMemoChars(line));
    AllEvents->setTextCursor(cursor);
}

void TKalveroF::RecordMessage1Click() {
    for (const char* recorder : kSoundRecorders) {
        if (services_.launcher->startDetached(QString::fromLatin1(recorder), {}))
            return;
    }
    services_.dialogs->showErrorDialog(QStringLiteral("Failed to execute Soundrecorder"));
}

void TKalveroF::AppendEvents1Click() {
    OpenDialog1.filterIndex = 2;
    if (!services_.dialogs->executeOpenDialog(OpenDialog1))
        return;
    const QStringList lines = splitLines(decodeText(files().read(OpenDialog1.fileName)).text);
    if (lines.isEmpty())
        return;
    AllEvents->ensureFilled();
    const bool endsWithBreak = AllEvents->document()->lastBlock().text().isEmpty();
    const QString added = toMemoChars(appendedText(lines, endsWithBreak));

    QTextCursor cursor(AllEvents->document());
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(added);
    cursor.endEditBlock();
    AllEvents->setTextCursor(cursor);
    AllEvents->ensureCursorVisible();
}

void TKalveroF::Replace1Click() {
    if (!ReplaceDialog1) {
        ReplaceDialog1 = new ReplaceDialog(this);
        connect(ReplaceDialog1, &ReplaceDialog::replaceRequested, this,
                [this] { guarded([this] { ReplaceDialog1Replace(); }); });
    }
    ReplaceDialog1->show();
    ReplaceDialog1->raise();
    ReplaceDialog1->activateWindow();
}

void TKalveroF::ReplaceDialog1Replace() {
    if (!ReplaceDialog1)
        return;
    AllEvents->ensureFilled();
    MemoLines text = memoLines(AllEvents);
    const qsizetype start = startLineOf(lineStarts(AllEvents), selectionOf(AllEvents));
    replaceInLines(text.lines, start, ReplaceDialog1->findText(), ReplaceDialog1->replaceText());
    writeLinesBack(AllEvents, text.lines, start);
}

void TKalveroF::ReplaceChar1Click() {
    AllEvents->ensureFilled();
    MemoLines text = memoLines(AllEvents);
    const QList<qsizetype> starts = lineStarts(AllEvents);
    const EditorSelection selection = selectionOf(AllEvents);
    const qsizetype start = startLineOf(starts, selection);
    replaceCharDown(text.lines, start, columnOf(text.lines, starts, selection));
    writeLinesBack(AllEvents, text.lines, start);
}

void TKalveroF::connectEditorHandlers() {
    onTriggered(goSwitch, &TKalveroF::goSwitchClick);
    onTriggered(goSave, &TKalveroF::goSaveClick);
    onTriggered(InsertMessage1, &TKalveroF::InsertMessage1Click);
    onTriggered(RecordMessage1, &TKalveroF::RecordMessage1Click);
    onTriggered(AppendEvents1, &TKalveroF::AppendEvents1Click);
    onTriggered(Replace1, &TKalveroF::Replace1Click);
    onTriggered(ReplaceChar1, &TKalveroF::ReplaceChar1Click);
    AllEvents->installEventFilter(new PlainLineBreaks(AllEvents));
}

} // namespace kalvero
