#pragma once

// Decoders for the picture kinds that Qt's image readers do not cover. Each
// takes a whole file's bytes and raises EInvalidGraphic with its kind's
// message when the contents cannot be read.

#include "platform/Exceptions.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QtEndian>

#include <optional>

namespace kalvero::pictures {

// One rule for every kind: a picture is shown when each side is at most
// kMaxSide (the window system's 16-bit coordinates) and it has at most
// kMaxPixels pixels (256 MiB at 32 bits a pixel, which the shown picture and
// its copy on screen need twice). A damaged header can declare any size, so
// the size is checked before anything is allocated for it.
constexpr qint64 kMaxSide = 32767;
constexpr qint64 kMaxPixels = qint64(64) * 1024 * 1024;

inline bool sizeAllowed(qint64 width, qint64 height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           width * height <= kMaxPixels;
}

// For sizes where 0 is allowed, as a GIF's screen that leaves its size to
// the frames.
inline bool tooLarge(qint64 width, qint64 height) {
    return width > kMaxSide || height > kMaxSide || width * height > kMaxPixels;
}

// A picture whose size the rule above refuses, whatever its kind: it may be
// whole, so the message says it is too large rather than damaged.
class EPictureTooLarge : public EInvalidGraphic {
public:
    EPictureTooLarge(qint64 width, qint64 height)
        : EInvalidGraphic(QStringLiteral("The picture is too large to show (%1 x %2 pixels)")
                              .arg(width)
                              .arg(height)),
          width_(width), height_(height) {}
    qint64 width() const { return width_; }
    qint64 height() const { return height_; }

private:
    qint64 width_;
    qint64 height_;
};

[[noreturn]] inline void raiseTooLarge(qint64 width, qint64 height) {
    throw EPictureTooLarge(width, height);
}

// Both metafile kinds report a damaged file alike.
[[noreturn]] inline void raiseInvalidMetafile() {
    throw EInvalidGraphic(QStringLiteral("Metafile is not valid"));
}

// A little-endian field of a file; the caller has checked that it fits.
template <class T> T littleEndian(const QByteArray& data, qsizetype at) {
    return qFromLittleEndian<T>(data.constData() + at);
}

inline quint16 u16(const QByteArray& data, qsizetype at) {
    return littleEndian<quint16>(data, at);
}

inline quint32 u32(const QByteArray& data, qsizetype at) {
    return littleEndian<quint32>(data, at);
}

inline qint32 i32(const QByteArray& data, qsizetype at) {
    return littleEndian<qint32>(data, at);
}

// Metafiles are shown at this resolution, the usual screen's.
constexpr int kScreenDpi = 96;

// What the header of a device-independent bitmap declares: the layout that
// bitmap files and the bitmaps inside metafiles share.
struct BitmapLayout {
    qint64 headerSize = 0;
    qint64 width = 0;
    qint64 height = 0;
    int bitCount = 0;
    quint32 compression = 0;
    qint64 tableBytes = 0; // colour table and colour masks after the header
    qint64 pixelBytes = 0;
};

// Reads the bitmap header at [at, end). None for a header that does not fit
// there, or that declares a bitmap we do not draw: an unknown depth or
// compression, too many colours, no pixels. The size is not checked here:
// pixelBytes counts only for a size that sizeAllowed takes.
std::optional<BitmapLayout> bitmapLayout(const QByteArray& data, qsizetype at, qsizetype end);

QImage decodeJpeg(const QByteArray& data);
// Raises the JPEG error for a file too large to be a picture we show.
[[noreturn]] void raiseJpegTooLarge();

// The structure checks that stand before a metafile is drawn: a header, whole
// records up to the end record, whole bitmaps inside the records that carry
// one. They keep the drawing libraries from most damaged files; what gets
// past them is drawn in the helper process (MetafileHelper.h).
//
// The enhanced metafile's size in screen pixels; raises the metafile message
// for a file that is not well formed, raiseTooLarge for one too large.
QSize enhancedMetafileSize(const QByteArray& data);
// Raises the metafile message for a metafile that is not well formed; returns
// the number of its records.
qsizetype metafileRecordCount(const QByteArray& data);

} // namespace kalvero::pictures
