#include "platform/picture/MetafileDrawing.h"

#include "platform/picture/Decoders.h"

#include "platform/Exceptions.h"

#include <QPainter>
#include <QSvgRenderer>
#include <cstdlib>
#include <memory>

#include <emf2svg.h>

namespace kalvero::pictures {

// libemf2svg turns the records into SVG, which Qt draws.
QImage drawEnhancedMetafile(const QByteArray& data) {
    const QSize size = enhancedMetafileSize(data);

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
