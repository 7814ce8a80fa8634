/*
 * Drives a real, shown CalGrid with simulated clicks, key presses and forced paints, then checks
 * the selection, the signals sent and the pixels drawn. The shared fixture installs a cell handler
 * that logs each call, so paint tests compare that log with what the grid should have asked for.
 * Tests place the current cell first and create their signal spies afterwards where the placing
 * itself must not be counted. Row 0 is the header throughout: it can be painted and given text,
 * but the selection keeps to rows 1 to 6.
 */
#include "window/CalGrid.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace kalvero {
namespace {

using Cell = std::pair<int, int>; // column, row

class CalGridTest : public ::testing::Test {
protected:
    // The widget is 333 x 179 pixels while the cells cover 320 x 168, so x from 320 and y from 168
    // belong to no cell. A failed ASSERT in here makes GoogleTest skip the test body.
    void SetUp() override {
        // Room for the 8 x 7 cells of 40 x 24 and a free strip at the right and foot.
        grid.resize(8 * 40 + 13, 7 * 24 + 11);
        grid.setDrawCellHandler([this](QPainter& painter, int col, int row, const QRect& rect) {
            painted.push_back({col, row});
            if (rect != grid.cellRect(col, row))
                wrongRects.push_back({col, row});
            // Compared before the handler alters the painter, so a mismatch means the previous
            // cell's larger bold font leaked into this one.
            if (painter.font() != grid.font())
                staleFonts.push_back({col, row});
            // Leave a changed font behind; the grid must reset it for the next cell.
            QFont big = painter.font();
            big.setPointSize(big.pointSize() + 20);
            big.setBold(true);
            painter.setFont(big);
            // Read at each paint, so a test can set the colour long after the handler was
            // installed.
            if (fill.isValid())
                painter.fillRect(rect, fill);
        });
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        settle();
    }

    // Lets pending paints happen, then forgets what was painted.
    void settle() {
        // Clears only the list of painted cells; wrongRects and staleFonts go on collecting from
        // SetUp onwards unless a test empties them.
        QCoreApplication::processEvents();
        painted.clear();
    }

    QPoint centre(int col, int row) const { return grid.cellRect(col, row).center(); }

    // Works only for selectable cells: a header row such as (2, 0) would be moved to row 1 and
    // fail the check. The ASSERT leaves just this helper, so the calling test still runs on.
    void select(int col, int row) {
        grid.setCol(col);
        grid.setRow(row);
        ASSERT_EQ(Cell(grid.col(), grid.row()), Cell(col, row));
    }

    CalGrid grid;
    QColor fill; // when valid, the handler covers each cell with it
    // In call order and with repeats, which lets a test tell one paint of a cell from two.
    std::vector<Cell> painted;
    std::vector<Cell> wrongRects;
    std::vector<Cell> staleFonts;
};

TEST_F(CalGridTest, StartsAtTheFirstBodyCellWithDesignSizes) {
    EXPECT_EQ(grid.colCount(), 8);
    EXPECT_EQ(grid.rowCount(), 7);
    EXPECT_EQ(Cell(grid.col(), grid.row()), Cell(0, 1));
    EXPECT_EQ(grid.defaultColWidth(), 40);
    EXPECT_EQ(grid.defaultRowHeight(), 24);
    EXPECT_EQ(grid.color(), QColor(Qt::white));
    EXPECT_EQ(grid.fixedColor(), QColor(Qt::white));
    EXPECT_EQ(grid.tag(), 0);
    EXPECT_EQ(grid.focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(grid.accessibleName(), QStringLiteral("Month grid"));
}

TEST_F(CalGridTest, CellGeometryFollowsTheCellSize) {
    grid.setDefaultColWidth(45);
    grid.setDefaultRowHeight(27);
    EXPECT_EQ(grid.cellRect(0, 0), QRect(0, 0, 45, 27));
    // 7 * 45 = 315 and 6 * 27 = 162.
    EXPECT_EQ(grid.cellRect(7, 6), QRect(315, 162, 45, 27));
    EXPECT_TRUE(grid.cellRect(8, 0).isEmpty());
    EXPECT_TRUE(grid.cellRect(0, -1).isEmpty());

    // The pairs sit on both sides of each boundary: with 45 x 27 cells the last pixel inside is (8
    // * 45 - 1, 7 * 27 - 1) = (359, 188). That point lies outside the 333 x 179 widget, so the hit
    // test must go by the cell sizes and not by the widget's.
    const std::pair<QPoint, std::optional<QPoint>> hits[] = {
        {QPoint(0, 0), QPoint(0, 0)},    {QPoint(44, 26), QPoint(0, 0)},
        {QPoint(45, 27), QPoint(1, 1)},  {QPoint(359, 188), QPoint(7, 6)},
        {QPoint(360, 10), std::nullopt}, // the free strip at the right
        {QPoint(10, 189), std::nullopt}, // and at the foot
        {QPoint(-1, 10), std::nullopt},
    };
    for (const auto& [pos, cell] : hits)
        EXPECT_EQ(grid.cellAt(pos), cell) << pos.x() << "," << pos.y();

    // Columns without width contain no pixel, so even the origin hits nothing.
    grid.setDefaultColWidth(0);
    EXPECT_EQ(grid.cellAt(QPoint(0, 0)), std::nullopt);
}

TEST_F(CalGridTest, LeftClickSelectsTheCellBeforeTheReleaseIsSignalled) {
    // Each target differs from the start cell (0, 1) and from the one before it, so each click
    // must send exactly one change signal.
    const Cell targets[] = {{3, 2}, {0, 6}, {7, 1}};
    for (const Cell& target : targets) {
        QSignalSpy released(&grid, &CalGrid::mouseReleased);
        QSignalSpy changed(&grid, &CalGrid::currentCellChanged);
        // No cell has these numbers, so a slot that never ran cannot pass for a correct one.
        Cell seenOnRelease{-1, -1};
        auto connection = QObject::connect(&grid, &CalGrid::mouseReleased, &grid, [&] {
            seenOnRelease = {grid.col(), grid.row()};
        });

        const QPoint pos = centre(target.first, target.second);
        QTest::mouseClick(&grid, Qt::LeftButton, Qt::ShiftModifier, pos);
        // The slot writes to a variable of this loop pass by reference, so it must be gone before
        // the next pass.
        QObject::disconnect(connection);

        EXPECT_EQ(Cell(grid.col(), grid.row()), target);
        EXPECT_EQ(seenOnRelease, target);
        ASSERT_EQ(released.count(), 1);
        EXPECT_EQ(released[0][0].value<Qt::MouseButton>(), Qt::LeftButton);
        EXPECT_EQ(released[0][1].value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
        EXPECT_EQ(released[0][2].toPoint(), pos);
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(Cell(changed[0][0].toInt(), changed[0][1].toInt()), target);
    }
}

TEST_F(CalGridTest, ReleasesThatDoNotMoveTheSelectionAreStillSignalled) {
    struct Case {
        const char* what;
        Qt::MouseButton button;
        QPoint pos;
    };
    // The points lie in columns other than 5 or off the cells, so a selection that wrongly
    // followed the click would show. The last one is at x = 325, past the cells' edge at 320.
    const Case cases[] = {
        {"right button on a day", Qt::RightButton, QPoint(3 * 40 + 5, 4 * 24 + 5)},
        {"middle button on a day", Qt::MiddleButton, QPoint(6 * 40 + 5, 5 * 24 + 5)},
        {"left button on the header", Qt::LeftButton, QPoint(3 * 40 + 5, 5)},
        {"left button in the free strip", Qt::LeftButton, QPoint(8 * 40 + 5, 3 * 24 + 5)},
    };
    for (const Case& c : cases) {
        // Done before the spies exist, so the signals from placing the cell are not counted.
        select(5, 3);
        QSignalSpy released(&grid, &CalGrid::mouseReleased);
        QSignalSpy changed(&grid, &CalGrid::currentCellChanged);
        QTest::mouseClick(&grid, c.button, Qt::NoModifier, c.pos);
        EXPECT_EQ(Cell(grid.col(), grid.row()), Cell(5, 3)) << c.what;
        EXPECT_EQ(changed.count(), 0) << c.what;
        ASSERT_EQ(released.count(), 1) << c.what;
        EXPECT_EQ(released[0][0].value<Qt::MouseButton>(), c.button) << c.what;
    }
}

TEST_F(CalGridTest, KeysMoveWithinTheBodyAndStopAtItsEdges) {
    struct Case {
        Cell from;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        Cell to;
    };
    // Home and End stay in the row, and with Ctrl go to the body's first and last cell. Page Up
    // and Page Down keep the column and go to row 1 or 6. Shift does not stop an arrow from
    // moving, but Ctrl does.
    const Case cases[] = {
        {{3, 3}, Qt::Key_Left, {}, {2, 3}},
        {{3, 3}, Qt::Key_Right, {}, {4, 3}},
        {{3, 3}, Qt::Key_Up, {}, {3, 2}},
        {{3, 3}, Qt::Key_Down, {}, {3, 4}},
        {{3, 3}, Qt::Key_Down, Qt::ShiftModifier, {3, 4}},
        {{0, 3}, Qt::Key_Left, {}, {0, 3}},
        {{7, 3}, Qt::Key_Right, {}, {7, 3}},
        {{3, 1}, Qt::Key_Up, {}, {3, 1}}, // never into the header row
        {{3, 6}, Qt::Key_Down, {}, {3, 6}},
        {{3, 3}, Qt::Key_Home, {}, {0, 3}},
        {{3, 3}, Qt::Key_End, {}, {7, 3}},
        {{3, 3}, Qt::Key_Home, Qt::ControlModifier, {0, 1}},
        {{3, 3}, Qt::Key_End, Qt::ControlModifier, {7, 6}},
        {{3, 3}, Qt::Key_PageUp, {}, {3, 1}},
        {{3, 3}, Qt::Key_PageDown, {}, {3, 6}},
        {{3, 3}, Qt::Key_Up, Qt::ControlModifier, {3, 3}},
    };
    for (const Case& c : cases) {
        select(c.from.first, c.from.second);
        QTest::keyClick(&grid, c.key, c.mods);
        EXPECT_EQ(Cell(grid.col(), grid.row()), c.to)
            << "key " << c.key << " from " << c.from.first << "," << c.from.second;
    }

    select(4, 6);
    // Five presses reach row 1 from row 6; the other five push against the edge.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(Cell(grid.col(), grid.row()), Cell(4, 1));
}

// Return, Enter and Space choose the current cell without moving it; with a
// modifier they are left to others.
TEST_F(CalGridTest, ReturnEnterAndSpaceChooseTheCurrentCell) {
    QSignalSpy chosen(&grid, &CalGrid::cellChosen);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool chooses;
    };
    // Keypad Enter arrives with KeypadModifier set, so that flag must not count as a modifier the
    // way Ctrl and Shift do.
    const Case cases[] = {
        {Qt::Key_Return, {}, true},
        {Qt::Key_Enter, Qt::KeypadModifier, true},
        {Qt::Key_Space, {}, true},
        {Qt::Key_Return, Qt::ControlModifier, false},
        {Qt::Key_Space, Qt::ShiftModifier, false},
        {Qt::Key_A, {}, false},
    };
    for (const Case& c : cases) {
        select(5, 4);
        chosen.clear();
        QTest::keyClick(&grid, c.key, c.mods);
        EXPECT_EQ(Cell(grid.col(), grid.row()), Cell(5, 4)) << c.key;
        // Has to be an ASSERT, since the lines below index the first signal.
        ASSERT_EQ(chosen.size(), c.chooses ? 1 : 0) << c.key;
        if (c.chooses) {
            EXPECT_EQ(chosen[0][0].toInt(), 5);
            EXPECT_EQ(chosen[0][1].toInt(), 4);
        }
    }
}

TEST_F(CalGridTest, SettingColAndRowStaysInTheSelectableRange) {
    select(2, 3);
    QSignalSpy changed(&grid, &CalGrid::currentCellChanged);
    grid.setRow(0);
    EXPECT_EQ(grid.row(), 1);
    grid.setCol(8);
    EXPECT_EQ(grid.col(), 7);
    grid.setCol(-1);
    EXPECT_EQ(grid.col(), 0);
    grid.setRow(7);
    EXPECT_EQ(grid.row(), 6);
    // Each of the four calls moved the cell even though its value was out of range: row 3 to 1,
    // column 2 to 7, column 7 to 0, row 1 to 6.
    EXPECT_EQ(changed.count(), 4);
    grid.setRow(6);
    EXPECT_EQ(changed.count(), 4); // no change, no signal
}

TEST_F(CalGridTest, WritingATextRepaintsJustThatCellEvenWhenUnchanged) {
    grid.setCellText(4, 3, QStringLiteral("17"));
    EXPECT_EQ(grid.cellText(4, 3), QStringLiteral("17"));
    EXPECT_EQ(grid.cellText(8, 3), QString());
    // Drains the paint caused by the first write, so what is logged next comes from the second,
    // identical one.
    settle();

    grid.setCellText(4, 3, QStringLiteral("17"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !painted.empty(); }, 1000));
    // The set folds repeated paints of the cell together; only a paint of some other cell fails.
    EXPECT_EQ(std::set<Cell>(painted.begin(), painted.end()), (std::set<Cell>{{4, 3}}));
}

TEST_F(CalGridTest, FullPaintCallsTheHandlerOnceForEveryCellWithTheGridFont) {
    QFont font = grid.font();
    font.setPointSize(11);
    grid.setFont(font);
    settle();
    // Drops entries from paints before this point, leaving the check below to judge the grab
    // alone.
    staleFonts.clear();

    grid.grab();
    std::set<Cell> cells;
    for (int col = 0; col < 8; ++col)
        for (int row = 0; row < 7; ++row)
            cells.insert({col, row});
    // 8 * 7 = 56 calls, and together with the equal sets below this means no cell was painted
    // twice or left out.
    EXPECT_EQ(painted.size(), 56u);
    EXPECT_EQ(std::set<Cell>(painted.begin(), painted.end()), cells);
    EXPECT_TRUE(wrongRects.empty());
    EXPECT_TRUE(staleFonts.empty());
}

TEST_F(CalGridTest, OwnDrawingFillsCellsAndTheFreeStrip) {
    // An empty handler hands the drawing back to the grid itself.
    grid.setDrawCellHandler({});
    grid.setColor(Qt::blue);
    grid.setFixedColor(Qt::green);
    grid.setCellText(2, 0, QStringLiteral("Mon"));
    const QImage image = grid.grab().toImage();

    const QRect header = grid.cellRect(2, 0);
    // Corner pixels are sampled to stay clear of the text and of the current cell (0, 1). Column 0
    // shows the body colour below the header, so only row 0 counts as fixed.
    EXPECT_EQ(image.pixelColor(header.bottomRight()), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(grid.cellRect(0, 0).bottomRight()), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(grid.cellRect(0, 3).bottomRight()), QColor(Qt::blue));
    // At header height, yet the strip beside the cells takes the body colour.
    EXPECT_EQ(image.pixelColor(QPoint(grid.width() - 1, 10)), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(QPoint(10, grid.height() - 1)), QColor(Qt::blue));

    bool hasText = false;
    for (int x = header.left(); x <= header.right(); ++x)
        for (int y = header.top(); y <= header.bottom(); ++y)
            hasText = hasText || image.pixelColor(x, y) != QColor(Qt::green);
    EXPECT_TRUE(hasText);
}

TEST_F(CalGridTest, FocusFrameMarksTheCurrentCellOverTheOwnerDrawing) {
    // The handler covers whole cells, so any other colour must have been drawn after it ran.
    fill = Qt::red;
    select(3, 2);
    grid.activateWindow();
    // A widget gets the keyboard focus only in an active window, so this wait must come before
    // hasFocus is checked.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    grid.setFocus();
    ASSERT_TRUE(grid.hasFocus());

    // The cells that show anything but the handler's red.
    auto marked = [&] {
        const QImage image = grid.grab().toImage();
        std::set<Cell> cells;
        for (int col = 0; col < 8; ++col)
            for (int row = 0; row < 7; ++row) {
                const QRect r = grid.cellRect(col, row);
                for (int x = r.left(); x <= r.right(); ++x)
                    for (int y = r.top(); y <= r.bottom(); ++y)
                        if (image.pixelColor(x, y) != QColor(Qt::red))
                            cells.insert({col, row});
            }
        return cells;
    };
    EXPECT_EQ(marked(), (std::set<Cell>{{3, 2}}));

    grid.clearFocus();
    // The selection is still (3, 2); the frame goes with the focus.
    EXPECT_TRUE(marked().empty());
}

} // namespace
} // namespace kalvero
