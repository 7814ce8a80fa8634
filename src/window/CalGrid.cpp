/*
 * Keeps, draws and steers a small grid of texts with one current cell. Setters store state and ask
 * for a repaint; paintEvent later draws the cells touched, first plainly and then through the
 * owner's handler. Mouse presses and movement keys meet in moveCurrent, which limits the target,
 * repaints both cells, tells the accessibility layer and emits the signal. One index, row *
 * columns + column, serves the texts, the accessible texts and the child numbers in accessibility
 * events, so all three must keep the same order.
 */
#include "window/CalGrid.h"

#include "window/CalGridAccessible.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QtDebug>

#include <algorithm>
#include <exception>

namespace kalvero {

// The sizes rely on the order of declaration in the class: the column and row counts come before
// texts_, giving 8 * 7 = 56 entries, and texts_ comes before accessibleTexts_, which copies its
// size.
CalGrid::CalGrid(QWidget* parent)
    : QWidget(parent), texts_(static_cast<std::size_t>(colCount_ * rowCount_)),
      accessibleTexts_(texts_.size()) {
    // Must come before anything asks for this grid's accessible interface, which would otherwise
    // be that of a plain widget.
    installCalGridAccessibleFactory();
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Month grid"));
    // Every pixel is painted: the cells and the empty strip beside them.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CalGrid::setDefaultColWidth(int width) {
    // Zero is allowed: the cells are then empty rectangles, none is painted and cellAt finds none.
    width = std::max(width, 0);
    if (width == colWidth_)
        return;
    colWidth_ = width;
    update();
}

void CalGrid::setDefaultRowHeight(int height) {
    height = std::max(height, 0);
    if (height == rowHeight_)
        return;
    rowHeight_ = height;
    update();
}

bool CalGrid::contains(int col, int row) const {
    return col >= 0 && col < colCount_ && row >= 0 && row < rowCount_;
}

QString CalGrid::cellText(int col, int row) const {
    return contains(col, row) ? texts_[static_cast<std::size_t>(cellIndex(col, row))] : QString();
}

void CalGrid::setCellText(int col, int row, const QString& text) {
    if (!contains(col, row))
        return;
    QString& stored = texts_[static_cast<std::size_t>(cellIndex(col, row))];
    // Worked out before the text is replaced, as it compares old with new. A cell with an
    // accessible name of its own does not change name with its text, so no event is sent for it.
    const bool renamed =
        stored != text &&
        accessibleTexts_[static_cast<std::size_t>(cellIndex(col, row))].name.isNull();
    stored = text;
    update(cellRect(col, row));
    if (renamed)
        announceCell(col, row, QAccessible::NameChanged);
}

QString CalGrid::cellAccessibleName(int col, int row) const {
    if (!contains(col, row))
        return {};
    const QString& name = accessibleTexts_[static_cast<std::size_t>(cellIndex(col, row))].name;
    // Only a null name falls back to the text; an empty name that is not null is used as it
    // stands.
    return name.isNull() ? cellText(col, row) : name;
}

QString CalGrid::cellAccessibleDescription(int col, int row) const {
    if (!contains(col, row))
        return {};
    return accessibleTexts_[static_cast<std::size_t>(cellIndex(col, row))].description;
}

void CalGrid::setCellAccessibleText(int col, int row, const QString& name,
                                    const QString& description) {
    if (!contains(col, row))
        return;
    // The effective name is kept so that an event is sent only when it differs afterwards. Giving
    // the name "5" to a cell that had none and whose text is "5" announces nothing.
    const QString before = cellAccessibleName(col, row);
    AccessibleText& stored = accessibleTexts_[static_cast<std::size_t>(cellIndex(col, row))];
    const bool described = stored.description != description;
    stored.name = name;
    stored.description = description;
    if (before != cellAccessibleName(col, row))
        announceCell(col, row, QAccessible::NameChanged);
    if (described)
        announceCell(col, row, QAccessible::DescriptionChanged);
}

// `eventType` is a QAccessible::Event held as an int. The child number must match the order in
// GridAccessible: column 3, row 2 is 2 * 8 + 3 = 19.
void CalGrid::announceCell(int col, int row, int eventType) {
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(this, QAccessible::Event(eventType));
    event.setChild(cellIndex(col, row));
    QAccessible::updateAccessibility(&event);
}

void CalGrid::announceCurrentCell() {
    if (hasFocus())
        announceCell(col_, row_, QAccessible::Focus);
    announceCell(col_, row_, QAccessible::Selection);
}

void CalGrid::setColor(const QColor& color) {
    color_ = color;
    update();
}

void CalGrid::setFixedColor(const QColor& color) {
    fixedColor_ = color;
    update();
}

void CalGrid::setCol(int col) {
    moveCurrent(col, row_);
}

void CalGrid::setRow(int row) {
    moveCurrent(col_, row);
}

// Every change of the current cell passes here. Targets may lie outside: column -1 becomes 0, row
// 0 becomes 1 and row 9 becomes 6. If the cell stays the same, nothing is repainted, announced or
// emitted.
void CalGrid::moveCurrent(int col, int row) {
    col = std::clamp(col, 0, colCount_ - 1);
    row = std::clamp(row, fixedRows_, rowCount_ - 1);
    if (col == col_ && row == row_)
        return;
    // The old rectangle has to be marked before col_ and row_ change, or the old focus frame would
    // stay on screen.
    update(cellRect(col_, row_));
    col_ = col;
    row_ = row;
    update(cellRect(col_, row_));
    // Both members are set by now, so a listener that asks col() or row() gets the new cell.
    announceCurrentCell();
    emit currentCellChanged(col_, row_);
}

void CalGrid::setDrawCellHandler(DrawCellHandler handler) {
    drawCell_ = std::move(handler);
    update();
}

QRect CalGrid::cellRect(int col, int row) const {
    if (!contains(col, row))
        return {};
    return {col * colWidth_, row * rowHeight_, colWidth_, rowHeight_};
}

std::optional<QPoint> CalGrid::cellAt(QPoint pos) const {
    // Besides avoiding a division by zero, this rejects negative points, since -5 / 40 is 0 and
    // would count as column 0. With cells of 40 by 24, the point (85, 30) gives column 2, row 1.
    if (colWidth_ <= 0 || rowHeight_ <= 0 || pos.x() < 0 || pos.y() < 0)
        return std::nullopt;
    const int col = pos.x() / colWidth_;
    const int row = pos.y() / rowHeight_;
    if (!contains(col, row))
        return std::nullopt;
    return QPoint(col, row);
}

QSize CalGrid::sizeHint() const {
    // The size at the default cell size; it does not follow the cell size,
    // which the owner derives from the grid's own size.
    return {colCount_ * 40, rowCount_ * 24};
}

int CalGrid::pageCols() const {
    if (colWidth_ <= 0)
        return colCount_;
    return std::clamp(width() / colWidth_, 1, colCount_);
}

int CalGrid::pageRows() const {
    const int bodyRows = rowCount_ - fixedRows_;
    if (rowHeight_ <= 0)
        return bodyRows;
    // The header's height is taken off first. At height 100 with rows of 24, (100 - 24) / 24 gives
    // 3 rows; a very low grid still gives 1, so a page key always moves.
    return std::clamp((height() - fixedRows_ * rowHeight_) / rowHeight_, 1, bodyRows);
}

void CalGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRegion& dirty = event->region();

    const QRect cells(0, 0, colCount_ * colWidth_, rowCount_ * rowHeight_);
    // The widget is declared opaque, so Qt does not clear it first; the area beside and below the
    // cells has to be filled here.
    for (const QRect& strip : dirty.subtracted(QRegion(cells)))
        painter.fillRect(strip, color_);

    for (int row = 0; row < rowCount_; ++row) {
        for (int col = 0; col < colCount_; ++col) {
            const QRect rect = cellRect(col, row);
            if (!rect.isEmpty() && dirty.intersects(rect))
                paintCell(painter, col, row, rect);
        }
    }
}

// Draws in three layers: the plain cell, the owner's drawing, the focus frame. Each layer has its
// own save and restore, so pen, brush, font and clip do not carry over.
void CalGrid::paintCell(QPainter& painter, int col, int row, const QRect& rect) {
    const QColor fill = row < fixedRows_ ? fixedColor_ : color_;
    const QColor text = palette().color(QPalette::Text);

    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setFont(font());
    painter.fillRect(rect, fill);
    painter.setPen(text);
    painter.drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     texts_[static_cast<std::size_t>(cellIndex(col, row))]);
    painter.restore();

    if (drawCell_) {
        // The restore below takes back one level only, so a handler must balance its own save and
        // restore calls.
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
        painter.setFont(font());
        painter.setPen(text);
        painter.setBrush(fill);
        // An exception must not leave the paint event: the cell keeps the
        // grid's own drawing and the others are still drawn.
        try {
            drawCell_(painter, col, row, rect);
        } catch (const std::exception& e) {
            qWarning("Month grid: drawing cell %d,%d failed: %s", col, row, e.what());
        } catch (...) {
            qWarning("Month grid: drawing cell %d,%d failed", col, row);
        }
        painter.restore();
    }

    // Drawn last so that the owner's drawing cannot cover it. The rectangle is one pixel smaller
    // because a thin outline covers width + 1 pixels: 39 wide paints 40.
    if (col == col_ && row == row_ && hasFocus()) {
        // A dotted frame in black over white shows on any cell colour.
        const QRect frame = rect.adjusted(0, 0, -1, -1);
        painter.save();
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 0));
        painter.drawRect(frame);
        painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
        painter.drawRect(frame);
        painter.restore();
    }
}

void CalGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const std::optional<QPoint> cell = cellAt(event->position().toPoint());
        // Without the row check, a press on the header would select row 1, because moveCurrent
        // limits the row instead of refusing it.
        if (cell && cell->y() >= fixedRows_)
            moveCurrent(cell->x(), cell->y());
    }
    event->accept();
}

void CalGrid::mouseReleaseEvent(QMouseEvent* event) {
    // The release goes to the grid that had the press, wherever the pointer is.
    emit mouseReleased(event->button(), event->modifiers(), event->position().toPoint());
    event->accept();
}

// The keys only work out a target, which may run past the edge; moveCurrent limits it, so Left in
// column 0 stays there and does not wrap to another row.
void CalGrid::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    int col = col_;
    int row = row_;
    switch (event->key()) {
    case Qt::Key_Left:
        col -= ctrl ? pageCols() : 1;
        break;
    case Qt::Key_Right:
        col += ctrl ? pageCols() : 1;
        break;
    case Qt::Key_Up:
        if (!ctrl) // Ctrl+Up and Ctrl+Down only scroll, and nothing scrolls here
            --row;
        break;
    case Qt::Key_Down:
        if (!ctrl)
            ++row;
        break;
    case Qt::Key_PageUp:
        row = ctrl ? fixedRows_ : row - pageRows();
        break;
    case Qt::Key_PageDown:
        // The last row of the first page: 1 + 6 - 1 = 6 when all rows fit, 1 + 3 - 1 = 3 when
        // three do.
        row = ctrl ? fixedRows_ + pageRows() - 1 : row + pageRows();
        break;
    case Qt::Key_Home:
        col = 0;
        if (ctrl)
            row = fixedRows_;
        break;
    case Qt::Key_End:
        col = colCount_ - 1;
        if (ctrl)
            row = rowCount_ - 1;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // The keypad's Enter arrives with KeypadModifier set, so that modifier is masked out and
        // the key still chooses the cell.
        if (event->modifiers() & ~Qt::KeypadModifier) {
            QWidget::keyPressEvent(event);
            return;
        }
        event->accept();
        emit cellChosen(col_, row_);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    moveCurrent(col, row);
    // Accepted even when the cell did not move, so a movement key at the edge does not travel on
    // to the parent widget.
    event->accept();
}

void CalGrid::focusInEvent(QFocusEvent* event) {
    // The frame depends on hasFocus(), so the current cell is repainted when focus comes and, in
    // focusOutEvent, when it goes.
    update(cellRect(col_, row_));
    QWidget::focusInEvent(event);
    // The focus moves on from the grid to its current cell once the grid's
    // own focus has been told.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Asked again because the focus may have left before the queued call runs. With `this`
            // as context, Qt drops the call if the grid is destroyed first.
            if (hasFocus())
                announceCell(col_, row_, QAccessible::Focus);
        },
        Qt::QueuedConnection);
}

void CalGrid::focusOutEvent(QFocusEvent* event) {
    update(cellRect(col_, row_));
    QWidget::focusOutEvent(event);
}

} // namespace kalvero
