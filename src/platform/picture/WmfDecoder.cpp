#include "platform/picture/Decoders.h"

#include "platform/Exceptions.h"

#include <libwmf/api.h>
#include <libwmf/gd.h>

namespace kalvero::pictures {
namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr qsizetype kPlaceableSize = 22;
constexpr qsizetype kHeaderSize = 18;
constexpr quint16 kHeaderWords = 9;

// Whether the device-independent bitmap at [at, end) is whole: header,
// colour table and pixels inside the record. libwmf's bitmap reader takes the
// header's word for it and can spin for half a minute over a size read from
// the wrong bytes.
bool bitmapFits(const QByteArray& data, qsizetype at, qsizetype end) {
    const std::optional<BitmapLayout> layout = bitmapLayout(data, at, end);
    if (!layout)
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

// libwmf is kept from a truncated or garbled file: an optional placeable
// header, the metafile header, then whole records up to the end record, and
// whole bitmaps in the records that carry one.
// Returns the number of records, 0 when the file is not well formed.
qsizetype recordCount(const QByteArray& data) {
    qsizetype at = 0;
    if (data.size() >= 4 && u32(data, 0) == kPlaceableKey) {
        if (data.size() < kPlaceableSize || u16(data, 14) == 0) // units per inch
            return 0;
        at = kPlaceableSize;
    }
    if (data.size() - at < kHeaderSize)
        return 0;
    const quint16 type = u16(data, at);
    if ((type != 1 && type != 2) || u16(data, at + 2) != kHeaderWords)
        return 0;
    at += kHeaderSize;
    for (qsizetype count = 1;; ++count) {
        if (data.size() - at < 6)
            return 0;
        const quint32 words = u32(data, at);
        if (words < 3 || words > quint64(data.size() - at) / 2)
            return 0;
        const quint16 function = u16(data, at + 4);
        if (function == 0) // the end record
            return count;
        const qsizetype end = at + qsizetype(words) * 2;
        if (const qsizetype bitmap = bitmapOffset(function, words);
            bitmap != 0 && !bitmapFits(data, at + bitmap, end))
            return 0;
        at = end;
    }
}

// libwmf reports after each record it reads. Some damaged records make it
// read the same records over and over; more reports than the file has
// records (in its scan and its play) stop it.
struct RecordBudget {
    qsizetype left;
};

int countRecord(void* context, float) {
    auto* budget = static_cast<RecordBudget*>(context);
    return --budget->left < 0 ? 1 : 0;
}

int collect(void* context, char* buffer, int length) {
    static_cast<QByteArray*>(context)->append(buffer, length);
    return length;
}

struct Api {
    wmfAPI* api = nullptr;
    ~Api() {
        if (api)
            wmf_api_destroy(api);
    }
};

} // namespace

// libwmf renders through its gd device, which writes a PNG into our sink.
QImage decodeMetafile(const QByteArray& data) {
    const qsizetype records = recordCount(data);
    if (records == 0)
        raiseInvalidMetafile();

    wmfAPI_Options options{};
    options.function = wmf_gd_function;
    const unsigned long flags =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    Api wmf;
    if (wmf_api_create(&wmf.api, flags, &options) != wmf_E_None)
        raiseInvalidMetafile();
    RecordBudget budget{2 * records + 16};
    wmf_status_function(wmf.api, &budget, countRecord);

    QByteArray input = data; // libwmf takes a mutable buffer
    if (wmf_mem_open(wmf.api, reinterpret_cast<unsigned char*>(input.data()), long(input.size())) !=
        wmf_E_None)
        raiseInvalidMetafile();
    wmfD_Rect bbox{};
    if (wmf_scan(wmf.api, 0, &bbox) != wmf_E_None)
        raiseInvalidMetafile();
    unsigned int width = 0;
    unsigned int height = 0;
    if (wmf_display_size(wmf.api, &width, &height, kScreenDpi, kScreenDpi) != wmf_E_None ||
        !sizeAllowed(width, height))
        raiseInvalidMetafile();

    QByteArray png;
    wmf_gd_t* device = WMF_GD_GetData(wmf.api);
    device->type = wmf_gd_png;
    device->flags |= WMF_GD_OUTPUT_MEMORY | WMF_GD_OWN_BUFFER;
    device->sink.context = &png;
    device->sink.function = collect;
    device->width = width;
    device->height = height;
    device->bbox = bbox;
    if (wmf_play(wmf.api, 0, &bbox) != wmf_E_None)
        raiseInvalidMetafile();
    wmf_mem_close(wmf.api);

    QImage image = QImage::fromData(png, "PNG");
    if (image.isNull() || image.size() != QSize(int(width), int(height)))
        raiseInvalidMetafile();
    return image;
}

} // namespace kalvero::pictures
