/*
 * Turns a left-button drag on the bar into a fixed size for its target, computing each move from
 * the position and size recorded at the press, so clamped moves do not add up to an offset.
 */
#include "DockSplitter.h"

#include <QMouseEvent>

namespace kalvero {

DockSplitter::DockSplitter(Qt::Orientation orientation, QWidget* target, QWidget* parent)
    : QWidget(parent), orientation_(orientation), target_(target) {
    setCursor(orientation == Qt::Vertical ? Qt::SizeHorCursor : Qt::SizeVerCursor);
}

void DockSplitter::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    // Global coordinates, because the bar itself can shift as the target resizes.
    const QPoint p = event->globalPosition().toPoint();
    pressPos_ = orientation_ == Qt::Vertical ? p.x() : p.y();
    pressSize_ = orientation_ == Qt::Vertical ? target_->width() : target_->height();
}

void DockSplitter::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_)
        return;
    const QPoint p = event->globalPosition().toPoint();
    // The target lies after the bar, so moving the bar forward shrinks it.
    const int delta = (orientation_ == Qt::Vertical ? p.x() : p.y()) - pressPos_;
    const QWidget* area = parentWidget();
    const int room = area ? (orientation_ == Qt::Vertical ? area->width() : area->height()) : 10000;
    // Pressed at 200 and dragged 50 forward gives 150; a parent of 400 limits the size to 1 to
    // 370. The inner qMax keeps the upper bound from dropping below 1.
    const int size = qBound(1, pressSize_ - delta, qMax(1, room - 30));
    if (orientation_ == Qt::Vertical)
        target_->setFixedWidth(size);
    else
        target_->setFixedHeight(size);
}

void DockSplitter::mouseReleaseEvent(QMouseEvent*) {
    dragging_ = false;
}

} // namespace kalvero
