#include "Picture.h"

#include <QBuffer>
#include <QMovie>

namespace kalvero {

// The movie reads its frames from the buffer, which reads from data, so
// they are declared (and destroyed) in that order.
struct Picture::Animation {
    explicit Animation(QByteArray bytes)
        : data(std::move(bytes)), buffer(&data), movie(&buffer, "gif") {}

    QByteArray data;
    QBuffer buffer;
    QMovie movie;
};

Picture Picture::still(PictureKind kind, QImage image) {
    Picture picture;
    picture.kind_ = kind;
    picture.image_ = std::move(image);
    return picture;
}

Picture Picture::animated(QByteArray gifData, QImage firstFrame) {
    Picture picture;
    picture.kind_ = PictureKind::Gif;
    picture.image_ = std::move(firstFrame);
    picture.animation_ = std::make_shared<Animation>(std::move(gifData));
    return picture;
}

QMovie* Picture::movie() const {
    return animation_ ? &animation_->movie : nullptr;
}

} // namespace kalvero
