/*
 * Reads and writes one text file through the file system, remembering the encoding between the
 * two.
 */
#include "StoredText.h"

#include "platform/FileSystem.h"

namespace kalvero {

StoredText::StoredText(FileSystem& files, QString path) : files_(files), path_(std::move(path)) {}

bool StoredText::exists() const {
    return files_.exists(path_);
}

QString StoredText::read() {
    DecodedText decoded = decodeText(files_.read(path_));
    encoding_ = decoded.encoding;
    return std::move(decoded.text);
}

void StoredText::write(const QString& text) {
    // encodeText() may change this copy; encoding_ follows only after the write, so a write that
    // throws leaves it as it was.
    TextEncoding encoding = encoding_;
    files_.writeWhole(path_, encodeText(text, encoding));
    encoding_ = encoding;
}

} // namespace kalvero
