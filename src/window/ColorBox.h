#pragma once

#include <QComboBox>
#include <functional>

namespace kalvero {

// A drop-down list whose items the owner draws, both in the open list and
// in the closed box (for the selected item).
class ColorBox : public QComboBox {
    Q_OBJECT

public:
    using DrawItemHandler = std::function<void(QPainter&, int index, const QRect&)>;

    ColorBox(int itemHeight, QWidget* parent = nullptr);
    void setDrawItemHandler(DrawItemHandler handler) { drawItem_ = std::move(handler); }
    const DrawItemHandler& drawItemHandler() const { return drawItem_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DrawItemHandler drawItem_;
};

} // namespace kalvero
