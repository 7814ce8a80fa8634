#include "FrameReport.h"

#include "window/TKalveroF.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QTimer>

#include <cstdio>

namespace kalvero {

namespace {

void say(const char* word) {
    std::fputs(word, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Waits for the first paint of the day view with text in it. The window's
// frame goes out to the display once that paint is over, back in the event
// loop.
class FirstListedFrame final : public QObject {
public:
    explicit FirstListedFrame(QPlainTextEdit* view) : QObject(view), view_(view) {
        view_->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !view_->document()->isEmpty()) {
            view_->viewport()->removeEventFilter(this);
            QTimer::singleShot(0, this, [] { say("frame"); });
        }
        return false;
    }

private:
    QPlainTextEdit* view_;
};

} // namespace

void reportFramesIfAsked(TKalveroF& window) {
    if (qEnvironmentVariableIsEmpty("KALVERO_REPORT_FRAMES"))
        return;
    new FirstListedFrame(window.DayEvents);
    if (window.AllEvents->isFilled())
        say("filled");
    else
        QObject::connect(window.AllEvents, &MemoEdit::filled, [] { say("filled"); });
}

} // namespace kalvero
