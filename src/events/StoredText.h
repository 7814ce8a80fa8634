#pragma once

#include "platform/TextFile.h"

#include <QString>

namespace kalvero {

class FileSystem;

// A text file of the user's, written back in the encoding it was read in.
class StoredText {
public:
    StoredText(FileSystem& files, QString path);

    const QString& path() const { return path_; }
    TextEncoding encoding() const { return encoding_; }
    bool exists() const;

    // The file's text, line ends as the file has them. Raises EFOpenError
    // when the file cannot be read.
    QString read();
    // Replaces the file with `text` whole or not at all; raises what
    // FileSystem::writeWhole raises. A legacy encoding that cannot carry a
    // character of the text gives way to UTF-8 once the write succeeded.
    void write(const QString& text);

private:
    FileSystem& files_;
    QString path_;
    TextEncoding encoding_ = TextEncoding::Utf8;
};

} // namespace kalvero
