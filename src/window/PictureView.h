#pragma once

#include "platform/picture/Picture.h"

#include <QLabel>

namespace kalvero {

// The picture control: shows a still picture or plays an animated one, and
// takes the size of its picture. Load the picture first and set it only when
// the load succeeded, so that a failed load leaves the shown picture as it is.
class PictureView : public QLabel {
    Q_OBJECT

public:
    explicit PictureView(QWidget* parent = nullptr);
    ~PictureView() override;

    // A null picture clears the control and keeps its size.
    void setPicture(const Picture& picture);
    const Picture& picture() const { return picture_; }

private:
    void stopAnimation();

    Picture picture_;
};

} // namespace kalvero
