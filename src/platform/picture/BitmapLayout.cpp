#include "platform/picture/Decoders.h"

namespace kalvero::pictures {
namespace {

constexpr quint32 kRgb = 0;
constexpr quint32 kRle8 = 1;
constexpr quint32 kRle4 = 2;
constexpr quint32 kBitfields = 3;

} // namespace

std::optional<BitmapLayout> bitmapLayout(const QByteArray& data, qsizetype at, qsizetype end) {
    if (at < 0 || end > data.size() || end - at < 4)
        return std::nullopt;
    BitmapLayout layout;
    layout.headerSize = u32(data, at);
    quint32 imageSize = 0;
    qint64 colours = 0;
    int colourSize = 4;
    if (layout.headerSize == 12) { // the old core header
        if (end - at < 12)
            return std::nullopt;
        layout.width = u16(data, at + 4);
        layout.height = u16(data, at + 6);
        layout.bitCount = u16(data, at + 10);
        colourSize = 3;
    } else {
        if (layout.headerSize < 40 || layout.headerSize > end - at)
            return std::nullopt;
        layout.width = i32(data, at + 4);
        layout.height = qAbs(qint64(i32(data, at + 8))); // negative: rows from the top
        layout.bitCount = u16(data, at + 14);
        layout.compression = u32(data, at + 16);
        imageSize = u32(data, at + 20);
        colours = u32(data, at + 32);
    }
    if (layout.width <= 0 || layout.height <= 0)
        return std::nullopt;
    const int bits = layout.bitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return std::nullopt;
    if (colours == 0 && bits <= 8)
        colours = qint64(1) << bits;
    if (colours > 256)
        return std::nullopt;
    layout.tableBytes = colours * colourSize;
    if (layout.compression == kBitfields && layout.headerSize == 40)
        layout.tableBytes += 12; // the three colour masks
    // The pixels of a bitmap too large to show are not counted: its sides
    // could make the product overflow. Callers refuse it by its size.
    if (layout.compression == kRgb || layout.compression == kBitfields)
        layout.pixelBytes = sizeAllowed(layout.width, layout.height)
                                ? (layout.width * bits + 31) / 32 * 4 * layout.height
                                : 0;
    else if ((layout.compression == kRle8 && bits == 8) ||
             (layout.compression == kRle4 && bits == 4))
        layout.pixelBytes = imageSize; // run-length data: as long as the header says
    else
        return std::nullopt;
    return layout;
}

} // namespace kalvero::pictures
