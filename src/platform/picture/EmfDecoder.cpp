#include "platform/picture/Decoders.h"

#include "platform/Exceptions.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <cstdlib>
#include <memory>

#include <emf2svg.h>
#include <uemf_safe.h>

namespace kalvero::pictures {
namespace {

constexpr quint32 kRecordHeader = 1;
constexpr quint32 kRecordEof = 14;
constexpr quint32 kSignature = 0x464D4520; // " EMF"
constexpr qsizetype kHeaderSize = 88;
constexpr double kHundredthMmPerInch = 2540.0;

// The converter trusts the file, so it is checked first: a header record,
// every record whole and inside the file, an end record. Inside each record,
// libUEMF's own check holds the counts and offsets to the record's size: the
// converter reads past short bitmap and text records without it.
bool wellFormed(const QByteArray& data) {
    if (data.size() < kHeaderSize || u32(data, 0) != kRecordHeader || u32(data, 40) != kSignature)
        return false;
    qsizetype at = 0;
    for (;;) {
        if (data.size() - at < 8)
            return false;
        const quint32 type = u32(data, at);
        const quint32 size = u32(data, at + 4);
        if (size < 8 || size % 4 != 0 || size > quint64(data.size() - at))
            return false;
        if (at == 0 && size < kHeaderSize)
            return false;
        if (!U_emf_record_safe(data.constData() + at))
            return false;
        if (type == kRecordEof)
            return true;
        at += size;
    }
}

// The picture's size in screen pixels: its frame (in 0.01 mm), or its
// bounds (in device pixels, both edges inside) when the frame is empty.
QSize pictureSize(const QByteArray& data) {
    const qint64 frameWidth = qint64(i32(data, 32)) - i32(data, 24);
    const qint64 frameHeight = qint64(i32(data, 36)) - i32(data, 28);
    if (frameWidth > 0 && frameHeight > 0) {
        const double width = std::round(double(frameWidth) * kScreenDpi / kHundredthMmPerInch);
        const double height = std::round(double(frameHeight) * kScreenDpi / kHundredthMmPerInch);
        if (!sizeAllowed(qint64(width), qint64(height)))
            raiseInvalidMetafile();
        return {int(width), int(height)};
    }
    const qint64 width = qint64(i32(data, 16)) - i32(data, 8) + 1;
    const qint64 height = qint64(i32(data, 20)) - i32(data, 12) + 1;
    if (!sizeAllowed(width, height))
        raiseInvalidMetafile();
    return {int(width), int(height)};
}

} // namespace

QImage decodeEnhancedMetafile(const QByteArray& data) {
    if (!wellFormed(data))
        raiseInvalidMetafile();
    const QSize size = pictureSize(data);

    generatorOptions options{};
    options.nameSpace = nullptr;
    options.verbose = false;
    options.emfplus = false; // draw the plain records, which every EMF+ file also carries
    options.svgDelimiter = true;
    options.imgWidth = size.width();
    options.imgHeight = size.height();
    QByteArray input = data; // the converter takes a mutable buffer
    char* svg = nullptr;
    size_t svgLength = 0;
    const int converted = emf2svg(input.data(), size_t(input.size()), &svg, &svgLength, &options);
    const std::unique_ptr<char, decltype(&std::free)> owner(svg, &std::free);
    if (!converted || !svg)
        raiseInvalidMetafile();

    QSvgRenderer renderer(QByteArray(svg, qsizetype(svgLength)));
    if (!renderer.isValid())
        raiseInvalidMetafile();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        raiseInvalidMetafile();
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
    painter.end();
    return image;
}

} // namespace kalvero::pictures
