#include "platform/picture/Decoders.h"

#include "platform/Exceptions.h"

#include <QtEndian>

#include <libwmf/api.h>
#include <libwmf/gd.h>

namespace kalvero::pictures {
namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr qsizetype kPlaceableSize = 22;
constexpr qsizetype kHeaderSize = 18;
constexpr quint16 kHeaderWords = 9;

[[noreturn]] void raise() {
    throw EInvalidGraphic(QStringLiteral("Metafile is not valid"));
}

quint16 u16(const QByteArray& data, qsizetype at) {
    return qFromLittleEndian<quint16>(data.constData() + at);
}

quint32 u32(const QByteArray& data, qsizetype at) {
    return qFromLittleEndian<quint32>(data.constData() + at);
}

// libwmf is checked against a truncated or garbled file first: an optional
// placeable header, the metafile header, then whole records up to the end
// record.
bool wellFormed(const QByteArray& data) {
    qsizetype at = 0;
    if (data.size() >= 4 && u32(data, 0) == kPlaceableKey) {
        if (data.size() < kPlaceableSize || u16(data, 14) == 0) // units per inch
            return false;
        at = kPlaceableSize;
    }
    if (data.size() - at < kHeaderSize)
        return false;
    const quint16 type = u16(data, at);
    if ((type != 1 && type != 2) || u16(data, at + 2) != kHeaderWords)
        return false;
    at += kHeaderSize;
    for (;;) {
        if (data.size() - at < 6)
            return false;
        const quint32 words = u32(data, at);
        if (words < 3 || words > quint64(data.size() - at) / 2)
            return false;
        if (u16(data, at + 4) == 0) // the end record
            return true;
        at += qsizetype(words) * 2;
    }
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
    if (!wellFormed(data))
        raise();

    wmfAPI_Options options{};
    options.function = wmf_gd_function;
    const unsigned long flags =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    Api wmf;
    if (wmf_api_create(&wmf.api, flags, &options) != wmf_E_None)
        raise();

    QByteArray input = data; // libwmf takes a mutable buffer
    if (wmf_mem_open(wmf.api, reinterpret_cast<unsigned char*>(input.data()), long(input.size())) !=
        wmf_E_None)
        raise();
    wmfD_Rect bbox{};
    if (wmf_scan(wmf.api, 0, &bbox) != wmf_E_None)
        raise();
    unsigned int width = 0;
    unsigned int height = 0;
    if (wmf_display_size(wmf.api, &width, &height, kScreenDpi, kScreenDpi) != wmf_E_None ||
        !sizeAllowed(width, height))
        raise();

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
        raise();
    wmf_mem_close(wmf.api);

    QImage image = QImage::fromData(png, "PNG");
    if (image.isNull() || image.size() != QSize(int(width), int(height)))
        raise();
    return image;
}

} // namespace kalvero::pictures
