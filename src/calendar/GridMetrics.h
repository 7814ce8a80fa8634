#pragma once

#include <QPoint>
#include <QRect>

namespace kalvero {

// The size that every column and every row of the month grid takes.
struct CellSize {
    int colWidth;
    int rowHeight;
};

// Column width and row height for a grid of the given outer size. The width
// is shared by nine and the height by eight, one more than the eight columns
// and seven rows, so a strip stays empty at the right and at the foot.
constexpr CellSize cellSizeForGrid(int gridWidth, int gridHeight) {
    return {gridWidth / 9, gridHeight / 8};
}

// Where a text of the given size starts inside `cell`, relative to the cell's
// top-left corner, so that it stands centred. The cell's right and bottom
// edges are taken as exclusive (right = left + width), and the halving
// truncates toward zero: a text 5 pixels wider than its cell starts 2 pixels
// to the left of it, not 3.
constexpr QPoint centredTextOffset(const QRect& cell, int textWidth, int textHeight) {
    const int right = cell.left() + cell.width();
    const int bottom = cell.top() + cell.height();
    return {(right - cell.left() - textWidth) / 2, (bottom - cell.top() - textHeight) / 2};
}

} // namespace kalvero
