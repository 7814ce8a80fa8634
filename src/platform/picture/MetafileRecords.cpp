#include "platform/picture/Decoders.h"

#include <cmath>

#include <uemf_safe.h>

namespace kalvero::pictures {
namespace {

// ---- Enhanced metafiles ---------------------------------------------------

constexpr quint32 kEmfRecordHeader = 1;
constexpr quint32 kEmfRecordEof = 14;
constexpr quint32 kEmfSignature = 0x464D4520; // " EMF"
constexpr qsizetype kEmfHeaderSize = 88;
constexpr double kHundredthMmPerInch = 2540.0;

// The header's description (UTF-16 text) lies inside the header record; the
// converter reads it wherever its offset points.
bool descriptionInside(const QByteArray& data, quint32 headerSize) {
    const quint32 characters = u32(data, 60);
    const quint32 offset = u32(data, 64);
    if (characters == 0 && offset == 0)
        return true;
    return offset >= kEmfHeaderSize && offset <= headerSize &&
           quint64(characters) * 2 <= headerSize - offset;
}

// A header record, every record whole and inside the file, an end record.
// Inside each record, libUEMF's own check holds the counts and offsets to the
// record's size.
bool emfWellFormed(const QByteArray& data) {
    if (data.size() < kEmfHeaderSize || u32(data, 0) != kEmfRecordHeader ||
        u32(data, 40) != kEmfSignature)
        return false;
    qsizetype at = 0;
    for (;;) {
        if (data.size() - at < 8)
            return false;
        const quint32 type = u32(data, at);
        const quint32 size = u32(data, at + 4);
        if (size < 8 || size % 4 != 0 || size > quint64(data.size() - at))
            return false;
        if (at == 0 && (size < kEmfHeaderSize || !descriptionInside(data, size)))
            return false;
        if (!U_emf_record_safe(data.constData() + at))
            return false;
        if (type == kEmfRecordEof)
            return true;
        at += size;
    }
}

// ---- Metafiles ------------------------------------------------------------

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr qsizetype kPlaceableSize = 22;
constexpr qsizetype kWmfHeaderSize = 18;
constexpr quint16 kWmfHeaderWords = 9;

// Whether the device-independent bitmap at [at, end) is whole: header,
// colour table and pixels inside the record. libwmf's bitmap reader takes the
// header's word for it and can spin for half a minute over a size read from
// the wrong bytes.
bool bitmapFits(const QByteArray& data, qsizetype at, qsizetype end) {
    const std::optional<BitmapLayout> layout = bitmapLayout(data, at, end);
    if (!layout || !sizeAllowed(layout->width, layout->height))
        return false;
    const qint64 pixels = at + layout->headerSize + layout->tableBytes;
    return pixels <= end && layout->pixelBytes <= end - pixels;
}

// Where the bitmap starts in the records that carry one, counted from the
// record's start; 0 for the other records. The blit records also come
// without a bitmap, at a fixed length.
qsizetype bitmapOffset(quint16 function, quint32 words) {
    switch (function) {
    case 0x0142: // DIBCREATEPATTERNBRUSH
        return 10;
    case 0x0940: // DIBBITBLT
        return words == 12 ? 0 : 22;
    case 0x0B41: // DIBSTRETCHBLT
        return words == 14 ? 0 : 26;
    case 0x0D33: // SETDIBTODEV
        return 24;
    case 0x0F43: // STRETCHDIB
        return 28;
    default:
        return 0;
    }
}

} // namespace

QSize enhancedMetafileSize(const QByteArray& data) {
    if (!emfWellFormed(data))
        raiseInvalidMetafile();
    // Its frame (in 0.01 mm), or its bounds (in device pixels, both edges
    // inside) when the frame is empty.
    const qint64 frameWidth = qint64(i32(data, 32)) - i32(data, 24);
    const qint64 frameHeight = qint64(i32(data, 36)) - i32(data, 28);
    qint64 width = qint64(i32(data, 16)) - i32(data, 8) + 1;
    qint64 height = qint64(i32(data, 20)) - i32(data, 12) + 1;
    if (frameWidth > 0 && frameHeight > 0) {
        width = qint64(std::round(double(frameWidth) * kScreenDpi / kHundredthMmPerInch));
        height = qint64(std::round(double(frameHeight) * kScreenDpi / kHundredthMmPerInch));
    }
    if (width <= 0 || height <= 0)
        raiseInvalidMetafile();
    if (!sizeAllowed(width, height))
        raiseTooLarge(width, height);
    return {int(width), int(height)};
}

// An optional placeable header, the metafile header, then whole records up to
// the end record, and whole bitmaps in the records that carry one.
qsizetype metafileRecordCount(const QByteArray& data) {
    qsizetype at = 0;
    if (data.size() >= 4 && u32(data, 0) == kPlaceableKey) {
        if (data.size() < kPlaceableSize || u16(data, 14) == 0) // units per inch
            raiseInvalidMetafile();
        at = kPlaceableSize;
    }
    if (data.size() - at < kWmfHeaderSize)
        raiseInvalidMetafile();
    const quint16 type = u16(data, at);
    if ((type != 1 && type != 2) || u16(data, at + 2) != kWmfHeaderWords)
        raiseInvalidMetafile();
    at += kWmfHeaderSize;
    for (qsizetype count = 1;; ++count) {
        if (data.size() - at < 6)
            raiseInvalidMetafile();
        const quint32 words = u32(data, at);
        if (words < 3 || words > quint64(data.size() - at) / 2)
            raiseInvalidMetafile();
        const quint16 function = u16(data, at + 4);
        if (function == 0) // the end record
            return count;
        const qsizetype end = at + qsizetype(words) * 2;
        if (const qsizetype bitmap = bitmapOffset(function, words);
            bitmap != 0 && !bitmapFits(data, at + bitmap, end))
            raiseInvalidMetafile();
        at = end;
    }
}

} // namespace kalvero::pictures
