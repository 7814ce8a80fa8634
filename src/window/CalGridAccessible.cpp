/*
 * Shows the month grid to screen readers as a table with cells. The factory gives a CalGrid its
 * GridAccessible, which makes a CellAccessible when a child is first asked for and keeps its id
 * for later calls. Cells hold a position and a guarded pointer, and read names, geometry and the
 * current cell from the grid at each call, so there is no copy to keep in step. Two row numberings
 * meet here: child indices include the header row, table rows do not.
 */
#include "window/CalGridAccessible.h"

#include "window/CalGrid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <vector>

namespace kalvero {
namespace {

// Children are the cells row by row, the header row first: child index
// row * columns + column. The table's own rows are the six weeks, so its row r
// is the grid's row r + 1.
int childIndex(const CalGrid& grid, int col, int row) {
    // Must give the same number as CalGrid::cellIndex, which the grid puts in its events;
    // otherwise a reader would be sent to the wrong cell. Grid column 3, row 2 is 2 * 8 + 3 = 19.
    return row * grid.colCount() + col;
}

// One cell of the grid as a reader sees it. It inherits both the general and the table cell
// interface, and answers with empty values in text, rect and state once the grid is gone.
class CellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    CellAccessible(CalGrid* grid, int col, int row) : grid_(grid), col_(col), row_(row) {}

    bool isValid() const override { return !grid_.isNull(); }
    // A cell is not a QObject, so there is none to return; it is reached through its parent or its
    // registered id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return table() ? table()->window() : nullptr; }

    QAccessibleInterface* parent() const override { return table(); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!grid_)
            return {};
        switch (t) {
        case QAccessible::Name:
            return grid_->cellAccessibleName(col_, row_);
        case QAccessible::Description:
            return grid_->cellAccessibleDescription(col_, row_);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!grid_)
            return {};
        // Cut to the part inside the widget, then moved to screen coordinates, which is what Qt
        // expects here. A cell wholly outside gives an empty rectangle.
        const QRect cell = grid_->cellRect(col_, row_) & grid_->rect();
        return cell.isEmpty() ? QRect() : QRect(grid_->mapToGlobal(cell.topLeft()), cell.size());
    }

    QAccessible::Role role() const override {
        return header() ? QAccessible::ColumnHeader : QAccessible::Cell;
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!grid_)
            return s;
        // A cell of zero size or one beyond the widget's edge counts as invisible, as do all cells
        // of a hidden grid.
        if ((grid_->cellRect(col_, row_) & grid_->rect()).isEmpty() || !grid_->isVisible())
            s.invisible = true;
        // Header cells get none of these flags, in line with CalGrid, which never makes row 0
        // current.
        if (!header()) {
            s.focusable = true;
            s.selectable = true;
            if (current()) {
                s.selected = true;
                s.focused = grid_->hasFocus();
            }
        }
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast matters: with two base classes the table cell part lies at another address, and
        // a void pointer to the whole object would be misread by Qt.
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    // The table cell.
    bool isSelected() const override { return !header() && current(); }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        QAccessibleInterface* t = table();
        if (header() || !t)
            return {};
        // Row 0 makes the child index equal to the column, so a cell in column 3 names child 3 as
        // its header.
        QAccessibleInterface* h = t->child(childIndex(*grid_, col_, 0));
        return h ? QList<QAccessibleInterface*>{h} : QList<QAccessibleInterface*>{};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return col_; }
    int rowIndex() const override { return header() ? -1 : row_ - grid_->fixedRows(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override {
        // Looked up through the grid each time instead of stored, so a cell keeps no pointer to an
        // interface that Qt may delete.
        return grid_ ? QAccessible::queryAccessibleInterface(grid_.data()) : nullptr;
    }

private:
    bool header() const { return grid_ && row_ < grid_->fixedRows(); }
    bool current() const { return grid_ && grid_->col() == col_ && grid_->row() == row_; }

    // Becomes null when the grid is destroyed; this is what isValid() and the guards above test.
    QPointer<CalGrid> grid_;
    const int col_;
    const int row_;
};

// The grid as a table. It decides which cell objects exist and for how long; the cells find their
// way back to it through the grid.
class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridAccessible(CalGrid* grid)
        : QAccessibleWidget(grid, QAccessible::Table),
          ids_(static_cast<std::size_t>(grid->colCount() * grid->rowCount()), 0) {}

    // The cell interfaces are registered with Qt by id and would stay registered after the table,
    // so each one that was made is deleted here. An id of 0 means the cell was never asked for.
    ~GridAccessible() override {
        for (const QAccessible::Id id : ids_)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        // Other interfaces are left to the base class, so what a plain widget offers stays
        // available.
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override { return int(ids_.size()); }

    // One interface per cell for the grid's whole life, so that a screen
    // reader sees the same object each time it comes back to a cell.
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        QAccessible::Id& id = ids_[static_cast<std::size_t>(index)];
        // Made on first use. The index is split back into a position: 19 % 8 = 3 is the column and
        // 19 / 8 = 2 the grid row.
        if (!id)
            id = QAccessible::registerAccessibleInterface(
                new CellAccessible(grid(), index % grid()->colCount(), index / grid()->colCount()));
        return QAccessible::accessibleInterface(id);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        // uniqueId takes a pointer that is not const, hence the cast. Valid ids are never 0, so
        // slots of cells not yet made cannot match.
        const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
        for (std::size_t i = 0; i < ids_.size(); ++i)
            if (ids_[i] == id)
                return int(i);
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        // The point arrives in screen coordinates. Header cells can be found this way too; the
        // empty strip and points outside the cells give null.
        const std::optional<QPoint> cell = grid()->cellAt(grid()->mapFromGlobal(QPoint(x, y)));
        return cell ? child(childIndex(*grid(), cell->x(), cell->y())) : nullptr;
    }

    QAccessibleInterface* focusChild() const override {
        return grid()->hasFocus() ? current() : nullptr;
    }

    // The table: the six weeks by the margin column and the seven days.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return nullptr;
        // `row` is a table row, so the header is added back: row 2, column 3 is grid row 3 and
        // child 3 * 8 + 3 = 27. Row 0 is the first week, and the header cannot be reached through
        // this call.
        return child(childIndex(*grid(), column, row + grid()->fixedRows()));
    }
    // Constant because CalGrid always has exactly one current cell, kept within the selectable
    // range; selectedCells() returns that same cell.
    int selectedCellCount() const override { return 1; }
    QList<QAccessibleInterface*> selectedCells() const override { return {current()}; }
    QString columnDescription(int column) const override {
        // Takes the accessible name of the header cell. A column outside the grid gives an empty
        // string, as CalGrid checks the range.
        return grid()->cellAccessibleName(column, 0);
    }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return grid()->colCount(); }
    int rowCount() const override { return grid()->rowCount() - grid()->fixedRows(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    // One cell is selected at a time: whole rows and columns cannot be.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    // The plain cast holds because the constructor accepts nothing but a CalGrid.
    CalGrid* grid() const { return static_cast<CalGrid*>(widget()); }
    QAccessibleInterface* current() const {
        return child(childIndex(*grid(), grid()->col(), grid()->row()));
    }

    // Indexed by child index. Mutable because child() is const yet fills in an id on first use.
    mutable std::vector<QAccessible::Id> ids_;
};

// Qt offers objects of every kind to its factories; null for anything but a CalGrid lets it go on
// to the others.
QAccessibleInterface* gridFactory(const QString&, QObject* object) {
    if (auto* grid = qobject_cast<CalGrid*>(object))
        return new GridAccessible(grid);
    return nullptr;
}

} // namespace

void installCalGridAccessibleFactory() {
    // Every CalGrid constructor calls this, and the static local makes the installation run once,
    // with the first grid.
    static const bool installed = [] {
        QAccessible::installFactory(gridFactory);
        return true;
    }();
    (void)installed;
}

} // namespace kalvero
