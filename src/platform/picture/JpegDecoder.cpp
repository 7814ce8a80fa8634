#include "platform/picture/Decoders.h"

#include "platform/Exceptions.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
// jerror.h after jpeglib.h: it uses its types.
#include <jerror.h>

namespace kalvero::pictures {
namespace {

// Progressive files with more scans than this are damaged or hostile: each
// scan can cost a full pass over the image.
constexpr int kMaxScans = 500;
// Enough for the coefficient buffers of the largest picture allowed.
constexpr long kMaxDecoderMemory = 512L * 1024 * 1024;

// libjpeg's default error handler prints and exits; ours jumps back into the
// step that failed, keeping the message code.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    int code;
};

[[noreturn]] void fail(j_common_ptr cinfo, int code) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    err->code = code;
    std::longjmp(err->jump, 1);
}

void errorExit(j_common_ptr cinfo) {
    fail(cinfo, cinfo->err->msg_code);
}

// Warnings that mean image data is missing end the load; the others (stray
// bytes between markers and the like) leave the picture whole.
void emitMessage(j_common_ptr cinfo, int level) {
    if (level >= 0)
        return;
    const int code = cinfo->err->msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)
        fail(cinfo, code);
    ++cinfo->err->num_warnings;
}

void outputMessage(j_common_ptr) {}

void progressMonitor(j_common_ptr cinfo) {
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans)
        fail(cinfo, JERR_BAD_PROGRESSION);
}

// Runs one libjpeg step and tells whether it finished. An error jumps back to
// this frame; the frames it skips hold nothing that needs destroying.
template <typename Step> bool guarded(ErrorManager& err, Step step) {
    if (setjmp(err.jump))
        return false;
    step();
    return true;
}

[[noreturn]] void raise(int code) {
    throw EInvalidGraphic(QStringLiteral("JPEG error #%1").arg(code));
}

// Converts, in place, a row of four-byte CMYK pixels to RGB32. Files with an
// Adobe marker store the inks inverted, as Photoshop writes them.
void cmykRowToRgb(uchar* row, int width, bool inverted) {
    auto* out = reinterpret_cast<QRgb*>(row);
    for (int x = 0; x < width; ++x) {
        const uchar* p = row + 4 * x;
        int c = p[0], m = p[1], y = p[2], k = p[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        out[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
    }
}

} // namespace

QImage decodeJpeg(const QByteArray& data) {
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = errorExit;
    err.pub.emit_message = emitMessage;
    err.pub.output_message = outputMessage;

    // Destroying is safe at any stage, also after a failed create.
    struct Destroyer {
        jpeg_decompress_struct* cinfo;
        ~Destroyer() { jpeg_destroy_decompress(cinfo); }
    } destroyer{&cinfo};

    if (!guarded(err, [&] { jpeg_create_decompress(&cinfo); }))
        raise(err.code);
    cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = progressMonitor;
    cinfo.progress = &progress;

    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    const auto length = static_cast<unsigned long>(data.size());
    if (!guarded(err, [&] {
            jpeg_mem_src(&cinfo, bytes, length);
            jpeg_read_header(&cinfo, TRUE);
        }))
        raise(err.code);

    if (cinfo.image_width == 0 || cinfo.image_height == 0)
        raise(JERR_EMPTY_IMAGE);
    if (!sizeAllowed(cinfo.image_width, cinfo.image_height))
        raiseTooLarge(cinfo.image_width, cinfo.image_height);
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    if (cmyk)
        cinfo.out_color_space = JCS_CMYK;
    else
        // The byte order of QImage::Format_RGB32 in memory.
        cinfo.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;

    if (!guarded(err, [&] { jpeg_start_decompress(&cinfo); }))
        raise(err.code);
    if (cinfo.output_components != 4 || cinfo.output_width != cinfo.image_width ||
        cinfo.output_height != cinfo.image_height)
        raise(JERR_CONVERSION_NOTIMPL);

    QImage image(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
    if (image.isNull())
        raise(JERR_OUT_OF_MEMORY);
    uchar* const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    bool complete = true;
    if (!guarded(err, [&] {
            while (cinfo.output_scanline < cinfo.output_height) {
                JSAMPROW row = bits + bytesPerLine * cinfo.output_scanline;
                // The memory source never suspends; no row means no data.
                if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
                    complete = false;
                    return;
                }
            }
        }))
        raise(err.code);
    if (!complete)
        raise(JWRN_JPEG_EOF);

    if (cmyk) {
        const bool inverted = cinfo.saw_Adobe_marker;
        for (int y = 0; y < image.height(); ++y)
            cmykRowToRgb(bits + bytesPerLine * y, image.width(), inverted);
    }
    return image;
}

void raiseJpegTooLarge() {
    raise(JERR_IMAGE_TOO_BIG);
}

} // namespace kalvero::pictures
