// Feeds arbitrary bytes to one picture kind's loader (KALVERO_FUZZ_KIND): it
// gives a picture within the size rule, or its kind's message; nothing else
// escapes. Metafiles go the program's way, through the helper process.
#include "FuzzCheck.h"
#include "platform/Exceptions.h"
#include "platform/picture/Decoders.h"
#include "platform/picture/MetafileHelper.h"
#include "platform/picture/PictureLoader.h"

#include <QGuiApplication>
#include <QString>

#include <cstdint>
#include <cstdio>

using namespace kalvero;
using kalvero::fuzz::check;

namespace {

constexpr PictureKind kKind = PictureKind::KALVERO_FUZZ_KIND;

bool kindsMessage(const QString& message) {
    if (message.startsWith(QStringLiteral("The picture is too large to show (")))
        return true;
    switch (kKind) {
    case PictureKind::Gif:
        return message == QStringLiteral("GIF image is not valid");
    case PictureKind::Jpeg:
        return message.startsWith(QStringLiteral("JPEG error #"));
    case PictureKind::Bitmap:
        return message == QStringLiteral("Bitmap image is not valid");
    case PictureKind::Icon:
        return message == QStringLiteral("Icon image is not valid");
    case PictureKind::EnhancedMetafile:
    case PictureKind::Metafile:
        return message == QStringLiteral("Metafile is not valid");
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Qt's own readers warn about every damaged file; only what is worse
    // than a warning is let through, so the fuzzer's report stays readable.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    // An animated GIF plays through QMovie, which needs the application;
    // nothing is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
#ifdef KALVERO_METAFILE_HELPER
    pictures::HelperLimits limits;
    limits.program = QStringLiteral(KALVERO_METAFILE_HELPER);
    // A metafile that keeps the drawing busy ends as the program's would, at
    // the time limit; a short one keeps the fuzzer going.
    limits.timeoutMs = 500;
    pictures::setHelperLimits(limits);
#endif
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const Picture picture = decodePicture(kKind, bytes);
        check(!picture.isNull());
        check(pictures::sizeAllowed(picture.size().width(), picture.size().height()));
        check(picture.kind() == kKind);
    } catch (const EInvalidGraphic& e) {
        check(kindsMessage(e.message()));
    }
    return 0;
}
