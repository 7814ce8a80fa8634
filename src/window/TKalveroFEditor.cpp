#include "TKalveroF.h"

#include "MemoLines.h"

#include "CalGrid.h"
#include "events/EditorCommands.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/ProcessLauncher.h"

#include <QAction>
#include <QBoxLayout>
#include <QDialog>
#include <QFormLayout>
#include <QKeyEvent>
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
    cursor.insertText(lines.mid(first).join(u'\n'));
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

void TKalveroF::LauncherDeleter::operator()(ProcessLauncher* launcher) const {
    delete launcher;
}

ProcessLauncher& TKalveroF::launcher() {
    if (!services_.launcher) {
        ownLauncher_.reset(new DetachedProcessLauncher);
        services_.launcher = ownLauncher_.get();
    }
    return *services_.launcher;
}

void TKalveroF::goSwitchClick() {
    EditMode = !EditMode;
    if (EditMode) {
        memoStack->setCurrentWidget(AllEvents);
        EventsLabel->setText(QStringLiteral("Events Editor"));
    } else {
        memoStack->setCurrentWidget(DayEvents);
        EventsLabel->setText(QStringLiteral("Events"));
    }
}

void TKalveroF::goSaveClick() {
    if (!EditMode)
        return;
    // The editor does not hold the events of a file it could not read.
    if (eventsUnread)
        throw Exception(QStringLiteral("Cannot create file %1: it could not be read when "
                                       "Kalvero started, and saving would replace its events")
                            .arg(EventsFile));
    const MemoLines text = memoLines(AllEvents);
    TextEncoding encoding = eventsEncoding;
    files().writeWhole(EventsFile, encodeText(text.text(), encoding));
    eventsEncoding = encoding;

    ScanList.clear();
    tables.OnceEvents.clear();
    ScanEvents();
    // One reading of the clock, so that a save at midnight shows one day.
    const TDateTime now = clock().now();
    ShowMonth(now);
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
    QTextCursor cursor = AllEvents->textCursor();
    cursor.insertText(line);
    AllEvents->setTextCursor(cursor);
}

void TKalveroF::RecordMessage1Click() {
    ProcessLauncher& starter = launcher();
    for (const char* recorder : kSoundRecorders) {
        if (starter.startDetached(QString::fromLatin1(recorder), {}))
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
    // After a final line break (or into an empty editor) each new line brings
    // its own break; otherwise the last line is ended first and the text
    // goes on without a final break, as before.
    const bool endsWithBreak = AllEvents->document()->lastBlock().text().isEmpty();
    QString added = lines.join(u'\n');
    if (endsWithBreak)
        added += u'\n';
    else
        added.prepend(u'\n');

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
        ReplaceDialog1 = new QDialog(this);
        ReplaceDialog1->setObjectName(QStringLiteral("ReplaceDialog1"));
        ReplaceDialog1->setWindowTitle(QStringLiteral("Replace"));
        ReplaceDialog1->setModal(false);

        ReplaceFindText = new QLineEdit(ReplaceDialog1);
        ReplaceFindText->setObjectName(QStringLiteral("FindText"));
        ReplaceReplaceText = new QLineEdit(ReplaceDialog1);
        ReplaceReplaceText->setObjectName(QStringLiteral("ReplaceText"));
        auto* texts = new QFormLayout;
        texts->addRow(QStringLiteral("Fi&nd what:"), ReplaceFindText);
        texts->addRow(QStringLiteral("Re&place with:"), ReplaceReplaceText);

        auto button = [this](const char* name, const char* caption) {
            auto* b = new QPushButton(QString::fromLatin1(caption), ReplaceDialog1);
            b->setObjectName(QString::fromLatin1(name));
            return b;
        };
        QPushButton* findNext = button("FindNext", "&Find Next");
        QPushButton* replace = button("Replace", "&Replace");
        QPushButton* replaceAll = button("ReplaceAll", "Replace &All");
        QPushButton* cancel = button("Cancel", "Cancel");
        findNext->setDefault(true);
        auto* buttons = new QVBoxLayout;
        for (QPushButton* b : {findNext, replace, replaceAll, cancel})
            buttons->addWidget(b);
        buttons->addStretch(1);

        auto* layout = new QHBoxLayout(ReplaceDialog1);
        layout->addLayout(texts, 1);
        layout->addLayout(buttons);

        // Nothing searches: Find Next has no handler. Both replace buttons
        // replace everywhere from the caret's line down.
        onClicked(replace, &TKalveroF::ReplaceDialog1Replace);
        onClicked(replaceAll, &TKalveroF::ReplaceDialog1Replace);
        connect(cancel, &QPushButton::clicked, ReplaceDialog1, &QDialog::reject);
        // With nothing to find the buttons are of no use.
        auto enable = [=](const QString& find) {
            for (QPushButton* b : {findNext, replace, replaceAll})
                b->setEnabled(!find.isEmpty());
        };
        connect(ReplaceFindText, &QLineEdit::textChanged, ReplaceDialog1, enable);
        enable(QString());
    }
    ReplaceDialog1->show();
    ReplaceDialog1->raise();
    ReplaceDialog1->activateWindow();
}

void TKalveroF::ReplaceDialog1Replace() {
    if (!ReplaceDialog1)
        return;
    const QString find = ReplaceFindText->text();
    const QString repl = ReplaceReplaceText->text();
    MemoLines text = memoLines(AllEvents);
    const qsizetype start = startLineOf(lineStarts(AllEvents), selectionOf(AllEvents));
    replaceInLines(text.lines, start, find, repl);
    writeLinesBack(AllEvents, text.lines, start);
}

void TKalveroF::ReplaceChar1Click() {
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
