#include "platform/picture/PictureLoader.h"

#include "platform/Exceptions.h"
#include "platform/RegularFile.h"
#include "platform/picture/Decoders.h"
#include "platform/picture/MetafileHelper.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

namespace kalvero {
namespace {

using pictures::raiseTooLarge;
using pictures::sizeAllowed;
using pictures::tooLarge;
using pictures::u16;
using pictures::u32;

// No picture we show needs a larger file (the largest bitmap of 32-bit pixels
// is 256 MiB); a larger one is refused before a byte of it is read.
constexpr qint64 kMaxFileSize = qint64(320) * 1024 * 1024;

// Qt's readers refuse to allocate more than this (in MiB). Our own size rule
// stands before them; this leaves it room for the reader's working copies.
constexpr int kReaderAllocationLimit = 1024;

// The kind's message for contents it cannot read. JPEG errors carry libjpeg's
// code, which for a file refused before decoding is the one for "too big".
[[noreturn]] void raiseInvalid(PictureKind kind) {
    switch (kind) {
    case PictureKind::Gif:
        throw EInvalidGraphic(QStringLiteral("GIF image is not valid"));
    case PictureKind::Jpeg:
        pictures::raiseJpegTooLarge();
    case PictureKind::Bitmap:
        throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid"));
    case PictureKind::Icon:
        throw EInvalidGraphic(QStringLiteral("Icon image is not valid"));
    case PictureKind::EnhancedMetafile:
    case PictureKind::Metafile:
        break;
    }
    throw EInvalidGraphic(QStringLiteral("Metafile is not valid"));
}

// Walks the blocks of a GIF file and counts its frames; 0 when the file is
// not whole. Qt's reader shows a frame cut short as if it were complete, so a
// truncated file is caught here. A missing trailer is accepted after a whole
// block, as other viewers do. Raises for a screen or frame too large.
int gifFrameCount(const QByteArray& data) {
    const auto byte = [&data](qsizetype at) { return quint8(data[at]); };
    const qsizetype size = data.size();
    if (size < 13 || !(data.startsWith("GIF87a") || data.startsWith("GIF89a")))
        return 0;
    if (tooLarge(u16(data, 6), u16(data, 8)))
        raiseTooLarge(u16(data, 6), u16(data, 8));
    qsizetype at = 13;
    if (byte(10) & 0x80)
        at += 3 * (qsizetype(2) << (byte(10) & 7));
    const auto skipSubBlocks = [&]() {
        for (;;) {
            if (at >= size)
                return false;
            const int length = byte(at++);
            if (length == 0)
                return true;
            if (size - at < length)
                return false;
            at += length;
        }
    };
    int frames = 0;
    while (at <= size) {
        if (at == size)
            return frames;
        switch (byte(at++)) {
        case 0x3B: // trailer
            return frames;
        case 0x21: // extension: label, then sub-blocks
            if (at >= size)
                return 0;
            ++at;
            if (!skipSubBlocks())
                return 0;
            break;
        case 0x2C: { // image: descriptor, local colour table, code size, data
            if (size - at < 9)
                return 0;
            if (tooLarge(u16(data, at + 4), u16(data, at + 6)))
                raiseTooLarge(u16(data, at + 4), u16(data, at + 6));
            const int flags = byte(at + 8);
            at += 9;
            if (flags & 0x80)
                at += 3 * (qsizetype(2) << (flags & 7));
            if (at >= size)
                return 0;
            const int codeSize = byte(at++);
            if (codeSize < 1 || codeSize > 11)
                return 0;
            if (!skipSubBlocks())
                return 0;
            ++frames;
            break;
        }
        default:
            return 0;
        }
    }
    return 0;
}

// Whether a bitmap file holds all the pixels its header declares. Qt's reader
// shows a bitmap cut short with its missing rows filled in. Raises for a
// bitmap too large.
bool bitmapFileWhole(const QByteArray& data) {
    constexpr qsizetype kFileHeaderSize = 14;
    if (data.size() < kFileHeaderSize || !data.startsWith("BM"))
        return false;
    const std::optional<pictures::BitmapLayout> layout =
        pictures::bitmapLayout(data, kFileHeaderSize, data.size());
    if (!layout)
        return false;
    if (!sizeAllowed(layout->width, layout->height))
        raiseTooLarge(layout->width, layout->height);
    const qint64 tableEnd = kFileHeaderSize + layout->headerSize + layout->tableBytes;
    qint64 pixels = u32(data, 10);
    if (pixels == 0) // some writers leave it out
        pixels = tableEnd;
    return pixels >= kFileHeaderSize + layout->headerSize && pixels <= data.size() &&
           layout->pixelBytes <= data.size() - pixels;
}

// GIF, bitmap and icon pictures come through Qt's own readers, each held to
// its format whatever the contents look like.
Picture decodeWithQt(PictureKind kind, const QByteArray& data) {
    int frames = 1;
    if (kind == PictureKind::Gif) {
        frames = gifFrameCount(data);
        if (frames == 0)
            raiseInvalid(kind);
    } else if (kind == PictureKind::Bitmap && !bitmapFileWhole(data)) {
        raiseInvalid(kind);
    }
    const char* format = kind == PictureKind::Gif      ? "gif"
                         : kind == PictureKind::Bitmap ? "bmp"
                                                       : "ico";
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(kReaderAllocationLimit);
    if (!reader.canRead())
        raiseInvalid(kind);
    const QSize declared = reader.size();
    if (declared.isValid() && !sizeAllowed(declared.width(), declared.height()))
        raiseTooLarge(declared.width(), declared.height());
    const QImage first = reader.read();
    if (first.isNull())
        raiseInvalid(kind);
    if (!sizeAllowed(first.width(), first.height()))
        raiseTooLarge(first.width(), first.height());
    // Every frame is decoded once, so that a damaged one fails the load
    // rather than the animation later.
    for (int i = 1; i < frames; ++i) {
        if (reader.read().isNull())
            raiseInvalid(kind);
    }
    if (frames > 1)
        return Picture::animated(data, first);
    return Picture::still(kind, first);
}

} // namespace

PictureKind pictureKindOf(const QString& path) {
    const QString extension = QFileInfo(path).suffix();
    const QString lower = extension.toLower();
    if (lower == u"gif")
        return PictureKind::Gif;
    if (lower == u"jpg" || lower == u"jpeg")
        return PictureKind::Jpeg;
    if (lower == u"bmp")
        return PictureKind::Bitmap;
    if (lower == u"ico")
        return PictureKind::Icon;
    if (lower == u"emf")
        return PictureKind::EnhancedMetafile;
    if (lower == u"wmf")
        return PictureKind::Metafile;
    throw EInvalidGraphic(QStringLiteral("Unknown picture file extension (.%1)").arg(extension));
}

Picture decodePicture(PictureKind kind, const QByteArray& data) {
    switch (kind) {
    case PictureKind::Jpeg:
        return Picture::still(kind, pictures::decodeJpeg(data));
    // Metafiles are checked here and drawn in the helper process, where a
    // fault of the drawing libraries cannot reach the program.
    case PictureKind::EnhancedMetafile: {
        const QSize size = pictures::enhancedMetafileSize(data);
        QImage image = pictures::drawInHelper(kind, data);
        if (image.size() != size)
            pictures::raiseInvalidMetafile();
        return Picture::still(kind, std::move(image));
    }
    case PictureKind::Metafile:
        pictures::metafileRecordCount(data);
        return Picture::still(kind, pictures::drawInHelper(kind, data));
    case PictureKind::Gif:
    case PictureKind::Bitmap:
    case PictureKind::Icon:
        break;
    }
    return decodeWithQt(kind, data);
}

Picture loadPicture(const QString& path) {
    const PictureKind kind = pictureKindOf(path);
    // Opened without blocking and only as a regular file: a device or a FIFO
    // would block or never end. A file above the limit is refused unread.
    RegularFile file(path, kMaxFileSize);
    if (file.refusal() == FileRefusal::TooLarge)
        raiseInvalid(kind);
    QByteArray data;
    if (!file.isOpen() || !file.readAll(data))
        throw EFOpenError(path);
    return decodePicture(kind, data);
}

} // namespace kalvero
