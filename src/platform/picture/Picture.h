#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <memory>

class QMovie;

namespace kalvero {

// The kinds of picture file the program reads, chosen by file extension.
enum class PictureKind { Gif, Jpeg, Bitmap, Icon, EnhancedMetafile, Metafile };

// A loaded picture: a still image, or an animated GIF that plays through a
// QMovie. An animation keeps its own copy of the file's bytes, so the file
// may change or vanish once it is loaded. Copies share the same animation.
class Picture {
public:
    Picture() = default;

    static Picture still(PictureKind kind, QImage image);
    // gifData is the whole file; firstFrame its first decoded frame, whose
    // size is the picture's size.
    static Picture animated(QByteArray gifData, QImage firstFrame);

    bool isNull() const { return image_.isNull(); }
    PictureKind kind() const { return kind_; }
    QSize size() const { return image_.size(); }
    // The still image, or the first frame of an animation.
    const QImage& image() const { return image_; }
    bool isAnimated() const { return animation_ != nullptr; }
    // The animation's player, or null for a still picture.
    QMovie* movie() const;

private:
    struct Animation;

    PictureKind kind_ = PictureKind::Bitmap;
    QImage image_;
    std::shared_ptr<Animation> animation_;
};

} // namespace kalvero
