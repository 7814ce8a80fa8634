#include "calendar/GridMetrics.h"

#include <gtest/gtest.h>

namespace kalvero {
namespace {

TEST(GridMetricsTest, CellSizeLeavesOneColumnAndOneRowOfSpace) {
    struct Case {
        int width, height, colWidth, rowHeight;
    };
    const Case cases[] = {
        {413, 222, 45, 27}, // 8 x 45 = 360 of 413 wide, 7 x 27 = 189 of 222 high
        {360, 192, 40, 24}, // exact multiples of nine and eight
        {359, 191, 39, 23}, // one pixel short of them
        {8, 7, 0, 0},       // a grid too small for a pixel per cell
    };
    for (const Case& c : cases) {
        const CellSize size = cellSizeForGrid(c.width, c.height);
        EXPECT_EQ(size.colWidth, c.colWidth) << c.width << " x " << c.height;
        EXPECT_EQ(size.rowHeight, c.rowHeight) << c.width << " x " << c.height;
    }
}

TEST(GridMetricsTest, TextOffsetCentresAndTruncatesTowardZero) {
    struct Case {
        QRect cell;
        int textWidth, textHeight;
        QPoint offset;
    };
    const Case cases[] = {
        {QRect(0, 0, 45, 27), 14, 13, QPoint(15, 7)},
        {QRect(90, 54, 45, 27), 14, 13, QPoint(15, 7)}, // the cell's place does not count
        {QRect(0, 0, 45, 27), 45, 27, QPoint(0, 0)},
        {QRect(0, 0, 45, 27), 50, 32, QPoint(-2, -2)}, // 5 wider and higher: -2, not -3
        {QRect(0, 0, 45, 27), 46, 28, QPoint(0, 0)},   // -1 / 2 is 0
        {QRect(0, 0, 0, 0), 7, 0, QPoint(-3, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(centredTextOffset(c.cell, c.textWidth, c.textHeight), c.offset)
            << "cell " << c.cell.x() << "," << c.cell.y() << " " << c.cell.width() << "x"
            << c.cell.height() << ", text " << c.textWidth << "x" << c.textHeight;
    }
}

} // namespace
} // namespace kalvero
