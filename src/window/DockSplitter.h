#pragma once

#include <QWidget>

namespace kalvero {

// A splitter bar that sizes one docked neighbour: dragging it changes the
// neighbour's fixed width (vertical bar) or fixed height (horizontal bar).
class DockSplitter : public QWidget {
    Q_OBJECT

public:
    // `target` is docked right of a vertical bar or below a horizontal one.
    DockSplitter(Qt::Orientation orientation, QWidget* target, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Qt::Orientation orientation_;
    QWidget* target_;
    int pressPos_ = 0;
    int pressSize_ = 0;
    bool dragging_ = false;
};

} // namespace kalvero
