#pragma once

#include <QAccessible>
#include <QPlainTextEdit>

class QTimer;

namespace kalvero {

// A memo of the window: a plain text editor whose clipboard carries the
// characters its document holds as stand-ins (see MemoLines.h) as themselves.
//
// The events editor can also be filled late: setPendingText() keeps the
// text, fillInSlices() fills the document a slice at a time from the event
// loop, and whatever needs the document whole calls ensureFilled() first.
// Showing the memo does so itself, and so does an assistive tool that starts
// listening; while one listens, the memo is filled at once.
class MemoEdit final : public QPlainTextEdit, private QAccessible::ActivationObserver {
    Q_OBJECT

public:
    explicit MemoEdit(const QString& text, QWidget* parent = nullptr);
    ~MemoEdit() override;

    // Empties the memo and keeps `fileText` (lines ended by CR, LF or CR LF)
    // to fill it with later, as setPlainText(toMemoText(fileText)) would.
    void setPendingText(QString fileText);
    bool isFilled() const { return !pendingFill_; }
    // Whether the fill has begun; from then on the document holds part of
    // the text, and pendingText() no longer holds it whole.
    bool fillBegun() const { return fillBegun_; }
    // The text to be filled in, as it was given, until the fill begins.
    const QString& pendingText() const { return pending_; }

    // A hidden memo takes its size and lays its document out for it now,
    // instead of when it is first shown. Qt lays a plain text document out
    // anew, a text layout for each line, when the memo first gets its width:
    // done before the text goes in, a million lines cost nothing there.
    void takeGeometry(const QRect& geometry);

    // Fills in the rest of the pending text now.
    void ensureFilled();
    // Fills the pending text in slices of about `sliceMs` milliseconds, one
    // per pass of the event loop, so that input is answered in between.
    void fillInSlices(int sliceMs);

signals:
    void filled();

protected:
    void showEvent(QShowEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void accessibilityActiveChanged(bool active) override;
    // Fills in pending text for about `budgetMs` milliseconds (all of it for
    // a negative budget). Returns whether the memo is filled.
    bool fillSome(int budgetMs);

    QString pending_;
    bool pendingFill_ = false;
    bool fillBegun_ = false;
    bool filling_ = false;    // a fill is under way further up the stack
    qsizetype splitUpTo_ = 0; // pending_ is cut into slices_ up to here
    QList<QString> slices_;   // the text as the memo holds it, a slice each
    qsizetype nextSlice_ = 0; // the first slice not yet in the document
    QTimer* fillTimer_ = nullptr;
    int sliceMs_ = 0;
};

} // namespace kalvero
