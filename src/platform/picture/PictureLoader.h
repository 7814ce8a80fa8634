#pragma once

#include "platform/picture/Picture.h"

#include <QByteArray>
#include <QString>

namespace kalvero {

// The picture kind for a file name, by its extension in any letter case.
// Raises EInvalidGraphic "Unknown picture file extension (.%1)" for any other
// extension, given as written and without its dot.
PictureKind pictureKindOf(const QString& path);

// Loads a picture file. The kind follows the extension and is checked before
// the file is opened. Raises EInvalidGraphic for an unknown extension, for
// contents the kind cannot read (a damaged or truncated picture, or a file
// larger than any picture shown: "GIF image is not valid", "JPEG error #%d",
// "Bitmap image is not valid", "Icon image is not valid", "Metafile is not
// valid"), and for a picture of any kind above the one size rule (each side
// at most 32767 pixels, at most 64 Mi pixels): "The picture is too large to
// show (W x H pixels)". Raises EFOpenError when the file cannot be opened.
// Never returns a null picture.
Picture loadPicture(const QString& path);

// Decodes a whole picture file already in memory; the same errors as above
// for its contents.
Picture decodePicture(PictureKind kind, const QByteArray& data);

} // namespace kalvero
