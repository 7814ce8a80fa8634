#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace kalvero {

// The month grid's widget: a small string grid of 8 columns by 7 rows whose
// row 0 is a fixed header. Every column has one width and every row one
// height, laid from the top-left corner; what is left at the right and at the
// foot stays empty in the grid's colour. The owner draws each cell over the
// grid's own plain drawing; a dotted frame marks the current cell while the
// grid has the focus. There are no grid lines, no editing and no sizing of
// rows or columns by the user.
class CalGrid : public QWidget {
    Q_OBJECT

public:
    using DrawCellHandler = std::function<void(QPainter&, int col, int row, const QRect&)>;

    explicit CalGrid(QWidget* parent = nullptr);

    int colCount() const { return colCount_; }
    int rowCount() const { return rowCount_; }
    int fixedRows() const { return fixedRows_; }

    int defaultColWidth() const { return colWidth_; }
    void setDefaultColWidth(int width);
    int defaultRowHeight() const { return rowHeight_; }
    void setDefaultRowHeight(int height);

    // Texts outside the grid read as empty; writes outside it are dropped.
    QString cellText(int col, int row) const;
    // Repaints the cell, also when the text does not change.
    void setCellText(int col, int row, const QString& text);

    // What a screen reader says of a cell: its name (the cell's text when it
    // has none of its own) and what it means. The grid tells the reader when
    // either changes.
    QString cellAccessibleName(int col, int row) const;
    QString cellAccessibleDescription(int col, int row) const;
    void setCellAccessibleText(int col, int row, const QString& name, const QString& description);

    // The fill of the non-fixed cells and of the empty strip, and of row 0.
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    QColor fixedColor() const { return fixedColor_; }
    void setFixedColor(const QColor& color);

    // The current cell: column 0..7, row 1..6. Values outside are brought
    // into that range, so the header row never becomes current.
    int col() const { return col_; }
    int row() const { return row_; }
    void setCol(int col);
    void setRow(int row);

    // Called for every cell painted, header row and margin column included,
    // after the grid's own drawing of the cell, clipped to the cell and with
    // the painter's font set to the grid's.
    void setDrawCellHandler(DrawCellHandler handler);

    // An empty rectangle for a cell outside the grid.
    QRect cellRect(int col, int row) const;
    // The cell (x = column, y = row) under a point, if any.
    std::optional<QPoint> cellAt(QPoint pos) const;

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    QSize sizeHint() const override;

signals:
    void currentCellChanged(int col, int row);
    // Return, Enter or Space on the grid: the keyboard's way to choose the
    // current cell, as a click chooses the cell under the mouse.
    void cellChosen(int col, int row);
    // Every release of any mouse button on the grid, after the press has
    // moved the current cell.
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool contains(int col, int row) const;
    int cellIndex(int col, int row) const { return row * colCount_ + col; }
    // Moves the current cell to (col, row), brought into the selectable range.
    void moveCurrent(int col, int row);
    // The columns and the non-fixed rows that are wholly visible (at least 1).
    int pageCols() const;
    int pageRows() const;
    void paintCell(QPainter& painter, int col, int row, const QRect& rect);
    // Tells a screen reader that the current cell has the focus (while the
    // grid has it) and is the one selected.
    void announceCurrentCell();
    void announceCell(int col, int row, int eventType);

    const int colCount_ = 8;
    const int rowCount_ = 7;
    const int fixedRows_ = 1;
    int colWidth_ = 40;
    int rowHeight_ = 24;
    std::vector<QString> texts_;
    struct AccessibleText {
        QString name; // null: the cell's text
        QString description;
    };
    std::vector<AccessibleText> accessibleTexts_;
    QColor color_ = Qt::white;
    QColor fixedColor_ = Qt::white;
    int col_ = 0;
    int row_ = 1;
    DrawCellHandler drawCell_;
    int tag_ = 0;
};

} // namespace kalvero
