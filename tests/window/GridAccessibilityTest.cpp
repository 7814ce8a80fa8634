#include "support/WindowFixture.h"

#include "window/CalGrid.h"

#include <QAccessible>
#include <QApplication>
#include <QtTest/QTest>

namespace kalvero {
namespace {

// The month grid as a screen reader finds it: a table of day cells under a
// row of column headers, read through Qt's accessibility interfaces.
class GridAccessibility : public WindowFixture {
protected:
    CalGrid& shownGrid() {
        TKalveroF& w = start();
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        auto* grid = w.findChild<CalGrid*>(QStringLiteral("Cal"));
        EXPECT_NE(grid, nullptr);
        return *grid;
    }

    static QAccessibleInterface* tableOf(CalGrid& grid) {
        return QAccessible::queryAccessibleInterface(&grid);
    }

    // A cell of the table: week row 0..5, column 0 (the margin) .. 7 (Saturday).
    static QAccessibleInterface* cell(CalGrid& grid, int row, int col) {
        return tableOf(grid)->tableInterface()->cellAt(row, col);
    }

    static QString name(QAccessibleInterface* i) { return i->text(QAccessible::Name); }
    static QString description(QAccessibleInterface* i) {
        return i->text(QAccessible::Description);
    }
};

TEST_F(GridAccessibility, TheGridIsATableOfSixWeeksUnderItsDayNames) {
    writeEvents("03/15/2024=Dentist\r\n01=Rent\r\n3Fri=Club\r\nWed=Gym\r\n04/06=Spring\r\n");
    CalGrid& grid = shownGrid();
    QAccessibleInterface* table = tableOf(grid);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(name(table), u"Month grid"_qs);
    EXPECT_EQ(description(table), u"March 2024"_qs);
    QAccessibleTableInterface* t = table->tableInterface();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rowCount(), 6);
    EXPECT_EQ(t->columnCount(), 8);
    EXPECT_EQ(table->childCount(), 8 * 7);
    EXPECT_EQ(t->cellAt(6, 0), nullptr);
    EXPECT_EQ(t->cellAt(0, 8), nullptr);

    // March 2024 starts on a Friday: the first week is 25 February to 2 March.
    struct Case {
        int row, col;
        const char* name;
        const char* description;
    };
    const Case cases[] = {
        {0, 1, "25 February 2024", "Other month"},
        {0, 4, "28 February 2024", "Weekly event, other month"},
        {0, 6, "1 March 2024", "Monthly event"},
        {2, 6, "15 March 2024", "Today, once only event"},
        {2, 4, "13 March 2024", "Weekly event"},
        {2, 5, "14 March 2024", ""},
        {5, 7, "6 April 2024", "Yearly event, other month"},
        {3, 0, "", ""}, // the margin
    };
    const QStringList days = {u""_qs,    u"Sun"_qs, u"Mon"_qs, u"Tue"_qs,
                              u"Wed"_qs, u"Thu"_qs, u"Fri"_qs, u"Sat"_qs};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " col " << c.col);
        QAccessibleInterface* i = t->cellAt(c.row, c.col);
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->role(), QAccessible::Cell);
        EXPECT_EQ(name(i), QString::fromUtf8(c.name));
        EXPECT_EQ(description(i), QString::fromUtf8(c.description));
        EXPECT_EQ(i->parent(), table);
        EXPECT_EQ(table->child(table->indexOfChild(i)), i);
        // The same object each time a reader comes back to the cell.
        EXPECT_EQ(t->cellAt(c.row, c.col), i);
        QAccessibleTableCellInterface* ci = i->tableCellInterface();
        ASSERT_NE(ci, nullptr);
        EXPECT_EQ(ci->rowIndex(), c.row);
        EXPECT_EQ(ci->columnIndex(), c.col);
        EXPECT_EQ(ci->table(), table);
        const QList<QAccessibleInterface*> headers = ci->columnHeaderCells();
        ASSERT_EQ(headers.size(), 1);
        EXPECT_EQ(headers[0]->role(), QAccessible::ColumnHeader);
        EXPECT_EQ(name(headers[0]), days[c.col]);
        EXPECT_EQ(t->columnDescription(c.col), days[c.col]);
        // The reader finds the cell under a point of the screen.
        const QRect r = i->rect();
        EXPECT_EQ(r, QRect(grid.mapToGlobal(grid.cellRect(c.col, c.row + 1).topLeft()),
                           grid.cellRect(c.col, c.row + 1).size()));
        EXPECT_EQ(table->childAt(r.center().x(), r.center().y()), i);
    }
}

// Today's cell has the focus at start; the focus and the selection follow the
// cursor, and the names follow the month shown.
TEST_F(GridAccessibility, TheCurrentCellIsTheFocusedAndSelectedOne) {
    CalGrid& grid = shownGrid();
    QAccessibleInterface* table = tableOf(grid);
    QAccessibleTableInterface* t = table->tableInterface();
    QAccessibleInterface* today = cell(grid, 2, 6); // Friday 15 March
    ASSERT_TRUE(grid.hasFocus());
    EXPECT_EQ(table->focusChild(), today);
    EXPECT_TRUE(today->state().focused);
    EXPECT_TRUE(today->state().selected);
    EXPECT_TRUE(today->tableCellInterface()->isSelected());
    EXPECT_EQ(t->selectedCellCount(), 1);
    EXPECT_EQ(t->selectedCells(), QList<QAccessibleInterface*>{today});

    QTest::keyClick(&grid, Qt::Key_Down);
    QAccessibleInterface* next = cell(grid, 3, 6);
    EXPECT_EQ(name(next), u"22 March 2024"_qs);
    EXPECT_EQ(table->focusChild(), next);
    EXPECT_TRUE(next->state().focused);
    EXPECT_TRUE(next->state().selected);
    EXPECT_FALSE(today->state().focused);
    EXPECT_FALSE(today->state().selected);
    EXPECT_EQ(t->selectedCells(), QList<QAccessibleInterface*>{next});

    // Every cell can take the focus; only the current one has it.
    for (int row = 0; row < t->rowCount(); ++row)
        for (int col = 0; col < t->columnCount(); ++col) {
            const QAccessible::State s = t->cellAt(row, col)->state();
            EXPECT_TRUE(s.focusable && s.selectable) << row << "," << col;
            EXPECT_EQ(s.focused, row == 3 && col == 6) << row << "," << col;
        }
    for (int col = 0; col < t->columnCount(); ++col)
        EXPECT_FALSE(table->child(col)->state().focusable) << col;

    // Without the focus the cell stays selected but is not focused.
    QWidget* dateBox = grid.window()->findChild<QWidget*>(QStringLiteral("ydate"));
    dateBox->setFocus();
    EXPECT_EQ(table->focusChild(), nullptr);
    EXPECT_FALSE(next->state().focused);
    EXPECT_TRUE(next->state().selected);

    // Another month renames the same cells.
    grid.setFocus();
    QTest::keySequence(&grid, QKeySequence(Qt::ALT | Qt::Key_PageDown));
    EXPECT_EQ(description(table), u"April 2024"_qs);
    EXPECT_EQ(name(next), u"26 April 2024"_qs);
    EXPECT_EQ(description(next), u""_qs);
    EXPECT_EQ(description(today), u""_qs); // 19 April is not today
    EXPECT_EQ(name(cell(grid, 0, 1)), u"31 March 2024"_qs);
    EXPECT_EQ(description(cell(grid, 0, 1)), u"Other month"_qs);
}

} // namespace
} // namespace kalvero
