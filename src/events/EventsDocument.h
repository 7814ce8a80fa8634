#pragma once

#include "StoredText.h"

namespace kalvero {

// The events file: read at start-up, written by Save. Until the editor takes
// it over, the document holds the text as read, which the start-up scan reads.
class EventsDocument {
public:
    EventsDocument(FileSystem& files, QString path);

    const QString& path() const { return file_.path(); }
    TextEncoding encoding() const { return file_.encoding(); }

    // Reads the file if there is one; false when there is none. Raises
    // EFOpenError when it exists but cannot be read; save() then refuses to
    // replace it, since the editor does not hold its events.
    bool load();
    // The text as read, with the file's own line ends; empty after takeText().
    const QString& text() const { return text_; }
    QString takeText() { return std::exchange(text_, QString()); }

    // Writes `text` (lines joined by CR LF) in the encoding the file was read
    // in. Raises EFCreateError when the file could not be read at start-up,
    // else what the write raises.
    void save(const QString& text);

private:
    StoredText file_;
    QString text_;
    bool unread_ = false;
};

} // namespace kalvero
