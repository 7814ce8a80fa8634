#include "platform/picture/MetafileDrawing.h"

#include "platform/picture/Decoders.h"

#include "platform/Exceptions.h"

#include <QBuffer>
#include <QImageReader>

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

    // The size rule has been applied; Qt's own allocation limit would refuse
    // a picture it allows.
    QBuffer buffer(&png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setAllocationLimit(0);
    QImage image = reader.read();
    if (image.isNull() || image.size() != QSize(int(width), int(height)))
        raiseInvalidMetafile();
    return image;
}

} // namespace kalvero::pictures
