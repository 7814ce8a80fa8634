/*
 * Paints a combo box through one owner-supplied handler that takes a painter, an item index and a
 * rectangle. Rows of the open list reach it through the delegate, which asks the box for the
 * handler at each paint, so one set after construction still applies. The closed box calls it from
 * paintEvent for the current item.
 */
#include "ColorBox.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace kalvero {

namespace {

class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    OwnerDrawDelegate(ColorBox* box, int height)
        : QStyledItemDelegate(box), box_(box), height_(height) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The handler may change pen, brush or font; the restore below keeps that from leaking
        // into the next row.
        painter->save();
        painter->fillRect(option.rect, option.palette.base());
        if (box_->drawItemHandler())
            box_->drawItemHandler()(*painter, index.row(), option.rect);
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.rect = option.rect;
            focus.state = option.state;
            box_->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }

private:
    ColorBox* box_;
    int height_;
};

} // namespace

ColorBox::ColorBox(int itemHeight, QWidget* parent) : QComboBox(parent) {
    setItemDelegate(new OwnerDrawDelegate(this, itemHeight));
}

void ColorBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // With nothing selected the index is -1: the frame is drawn empty and the handler is not
    // called.
    if (currentIndex() < 0 || !drawItem_)
        return;
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    drawItem_(painter, currentIndex(), field);
}

} // namespace kalvero
