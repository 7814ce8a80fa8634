#pragma once

// The floor programs of the process start-up benchmark report their first
// frame the way Kalvero7 does with KALVERO_REPORT_FRAMES set: "frame" on
// standard output once the first paint of `widget` is over.

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

class FirstFrame final : public QObject {
public:
    explicit FirstFrame(QWidget* widget) : QObject(widget), widget_(widget) {
        widget_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            widget_->removeEventFilter(this);
            QTimer::singleShot(0, this, [] {
                std::fputs("frame\n", stdout);
                std::fflush(stdout);
            });
        }
        return false;
    }

private:
    QWidget* widget_;
};
