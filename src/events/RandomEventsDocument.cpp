#include "RandomEventsDocument.h"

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
    file_.write(text);
    return splitLines(text);
}

} // namespace kalvero
