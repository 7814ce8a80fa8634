#pragma once

#include "StoredText.h"

#include <QStringList>
#include <optional>

namespace kalvero {

// The random-events file: one random event per line, blank lines included;
// a line break after the last line adds no entry.
class RandomEventsDocument {
public:
    RandomEventsDocument(FileSystem& files, QString path);

    const QString& path() const { return file_.path(); }
    TextEncoding encoding() const { return file_.encoding(); }

    // The file's text, line ends as it has them; nothing when there is no
    // file. Raises EFOpenError when it cannot be read.
    std::optional<QString> loadText();
    // The file's entries; none when there is no file.
    QStringList loadLines();
    // Writes `text` (lines joined by CR LF) and returns its entries, the same
    // that reading the written file gives. Any failed write raises EFCreateError.
    QStringList save(const QString& text);

private:
    StoredText file_;
};

} // namespace kalvero
