#pragma once

// Drawing metafiles with libemf2svg and libwmf. These libraries trust their
// input more than a damaged file deserves, so the program never calls them
// itself: they run in the helper process (MetafileHelper.h), and tests and
// fuzzers reach them here. Each raises EInvalidGraphic as the loader does.

#include <QByteArray>
#include <QImage>

namespace kalvero::pictures {

QImage drawEnhancedMetafile(const QByteArray& data);
QImage drawMetafile(const QByteArray& data);

} // namespace kalvero::pictures
