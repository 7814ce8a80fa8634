#include "RandomEventsDocument.h"

#include "platform/Exceptions.h"

namespace kalvero {

RandomEventsDocument::RandomEventsDocument(FileSystem& files, QString path)
    : file_(files, std::move(path)) {}

std::optional<QString> RandomEventsDocument::loadText() {
    if (!file_.exists())
        return std::nullopt;
    return file_.read();
}

QStringList RandomEventsDocument::loadLines() {
    const std::optional<QString> text = loadText();
    return text ? splitLines(*text) : QStringList();
}

QStringList RandomEventsDocument::save(const QString& text) {
    try {
        file_.write(text);
    } catch (const EWriteError&) {
        // "Save Random" reports every failed write as the file it could not create.
        throw EFCreateError(file_.path());
    }
    return splitLines(text);
}

} // namespace kalvero
