#include "MemoEdit.h"

#include "MemoLines.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QMimeData>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

namespace kalvero {

namespace {

// About this many characters go into the document at a time; a slice ends at
// a line end, so no CR LF is cut in two.
constexpr qsizetype kChunkChars = 64 * 1024;

qsizetype chunkEnd(QStringView text, qsizetype from) {
    qsizetype end = std::min(text.size(), from + kChunkChars);
    while (end < text.size() && text[end - 1] != u'\n' && text[end - 1] != u'\r')
        ++end;
    if (end < text.size() && text[end - 1] == u'\r' && text[end] == u'\n')
        ++end;
    return end;
}

} // namespace

MemoEdit::MemoEdit(const QString& text, QWidget* parent) : QPlainTextEdit(text, parent) {
    QAccessible::installActivationObserver(this);
}

MemoEdit::~MemoEdit() {
    QAccessible::removeActivationObserver(this);
}

void MemoEdit::accessibilityActiveChanged(bool active) {
    if (active)
        ensureFilled();
}

void MemoEdit::setPendingText(QString fileText) {
    clear();
    pending_ = std::move(fileText);
    pendingFill_ = true;
    fillBegun_ = false;
    splitUpTo_ = 0;
    slices_.clear();
    nextSlice_ = 0;
    // Filling is no edit the user could undo.
    document()->setUndoRedoEnabled(false);
    // An assistive tool reads the document whenever it likes: while one
    // listens, the memo holds its whole text.
    if (QAccessible::isActive())
        ensureFilled();
}

void MemoEdit::takeGeometry(const QRect& geometry) {
    if (isVisible())
        return;
    setGeometry(geometry);
    // A hidden widget is told of its new size when it is shown: the memo
    // first, which places its viewport, then the viewport, whose size the
    // document is laid out for.
    for (QWidget* widget : {static_cast<QWidget*>(this), viewport()}) {
        if (!widget->testAttribute(Qt::WA_PendingResizeEvent))
            continue;
        QResizeEvent resized(widget->size(), QSize());
        QCoreApplication::sendEvent(widget, &resized);
        widget->setAttribute(Qt::WA_PendingResizeEvent, false);
    }
}

void MemoEdit::ensureFilled() {
    fillSome(-1);
}

void MemoEdit::fillInSlices(int sliceMs) {
    if (isFilled())
        return;
    sliceMs_ = sliceMs;
    if (!fillTimer_) {
        fillTimer_ = new QTimer(this);
        fillTimer_->setInterval(0);
        connect(fillTimer_, &QTimer::timeout, this, [this] { fillSome(sliceMs_); });
    }
    fillTimer_->start();
}

bool MemoEdit::fillSome(int budgetMs) {
    if (isFilled())
        return true;
    // Filling tells assistive tools of the new text, which can ask for the
    // memo's interface and so for a fill again: this one goes on.
    if (filling_)
        return false;
    const QScopedValueRollback<bool> filling(filling_, true);
    fillBegun_ = true;
    // The rest filled at once can take a while: the pointer says so.
    const bool wait = budgetMs < 0 && (pending_.size() - splitUpTo_ > kChunkChars * 16 ||
                                       slices_.size() - nextSlice_ > 16);
    if (wait)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([wait] {
        if (wait)
            QApplication::restoreOverrideCursor();
    });
    QElapsedTimer clock;
    clock.start();
    const auto outOfTime = [&] { return budgetMs >= 0 && clock.elapsed() >= budgetMs; };
    // First the text is cut into slices as the memo holds them, so that the
    // text as read can go at once, and each slice as soon as it is in.
    while (splitUpTo_ < pending_.size()) {
        const qsizetype to = chunkEnd(pending_, splitUpTo_);
        slices_.append(toMemoText(QStringView(pending_).sliced(splitUpTo_, to - splitUpTo_)));
        splitUpTo_ = to;
        if (outOfTime())
            return false;
    }
    pending_ = QString();
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    while (nextSlice_ < slices_.size()) {
        end.insertText(std::exchange(slices_[nextSlice_++], QString()));
        if (outOfTime())
            return false;
    }
    // Filled: as setPlainText leaves a memo, caret and view at the start.
    slices_.clear();
    pendingFill_ = false;
    if (fillTimer_)
        fillTimer_->stop();
    document()->setUndoRedoEnabled(true);
    document()->setModified(false);
    setTextCursor(QTextCursor(document()));
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    emit filled();
    return true;
}

void MemoEdit::showEvent(QShowEvent* event) {
    ensureFilled();
    QPlainTextEdit::showEvent(event);
}

QMimeData* MemoEdit::createMimeDataFromSelection() const {
    QMimeData* data = QPlainTextEdit::createMimeDataFromSelection();
    if (data && data->hasText())
        data->setText(fromMemoChars(data->text()));
    return data;
}

void MemoEdit::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText() || isReadOnly())
        return QPlainTextEdit::insertFromMimeData(source);
    // Line ends of any kind become line breaks; the three characters their
    // stand-ins.
    QTextCursor cursor = textCursor();
    cursor.insertText(toMemoText(source->text()));
    setTextCursor(cursor);
    ensureCursorVisible();
}

} // namespace kalvero
