#include "PictureView.h"

#include <QMovie>
#include <QPixmap>

namespace kalvero {

PictureView::PictureView(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMargin(0);
    setContentsMargins(0, 0, 0, 0);
}

PictureView::~PictureView() {
    stopAnimation();
}

void PictureView::setPicture(const Picture& picture) {
    stopAnimation();
    picture_ = picture;
    if (picture_.isNull()) {
        clear();
        return;
    }
    if (QMovie* movie = picture_.movie()) {
        setMovie(movie);
        movie->start();
    } else {
        setPixmap(QPixmap::fromImage(picture_.image()));
    }
    setFixedSize(picture_.size());
}

// Copies of the picture may outlive this control; its animation need not run
// for them.
void PictureView::stopAnimation() {
    if (QMovie* movie = picture_.movie())
        movie->stop();
}

} // namespace kalvero
