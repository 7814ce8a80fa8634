#include "platform/picture/MetafileDrawing.h"

#include "platform/picture/Decoders.h"

#include "platform/Exceptions.h"

#include <libwmf/api.h>
#include <libwmf/gd.h>

namespace kalvero::pictures {
namespace {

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

struct Api {
    wmfAPI* api = nullptr;
    ~Api() {
        if (api)
            wmf_api_destroy(api);
    }
};

} // namespace

// libwmf renders through its gd device into a true-colour image, whose
// pixels are copied out: no PNG is written and read back.
QImage drawMetafile(const QByteArray& data) {
    const qsizetype records = metafileRecordCount(data);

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
        width == 0 || height == 0)
        raiseInvalidMetafile();
    if (!sizeAllowed(width, height))
        raiseTooLarge(width, height);

    wmf_gd_t* device = WMF_GD_GetData(wmf.api);
    device->type = wmf_gd_image;
    device->width = width;
    device->height = height;
    device->bbox = bbox;
    if (wmf_play(wmf.api, 0, &bbox) != wmf_E_None || !device->gd_image)
        raiseInvalidMetafile();
    const int* pixels = wmf_gd_image_pixels(device->gd_image);
    if (!pixels)
        raiseInvalidMetafile();

    // gd keeps 0xAARRGGBB with a 7-bit alpha that counts transparency: 0 is
    // opaque, 127 clear.
    QImage image(int(width), int(height), QImage::Format_ARGB32);
    if (image.isNull())
        raiseInvalidMetafile();
    for (unsigned int y = 0; y < height; ++y) {
        const int* from = pixels + qsizetype(y) * width;
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (unsigned int x = 0; x < width; ++x) {
            const auto pixel = quint32(from[x]);
            const quint32 clear = (pixel >> 24) & 0x7F;
            const quint32 alpha = clear == 0 ? 255 : 255 - (clear * 255 + 63) / 127;
            to[x] = (alpha << 24) | (pixel & 0xFFFFFF);
        }
    }
    wmf_mem_close(wmf.api);
    return image;
}

} // namespace kalvero::pictures
