/*
 * Loads the events text and blocks later saves when that load failed, so that events the editor
 * never received are not overwritten.
 */
#include "EventsDocument.h"

#include "platform/Exceptions.h"

namespace kalvero {

EventsDocument::EventsDocument(FileSystem& files, QString path) : file_(files, std::move(path)) {}

bool EventsDocument::load() {
    text_.clear();
    unread_ = false;
    if (!file_.exists())
        return false;
    // Until it is read, save() must not replace the file.
    unread_ = true;
    text_ = file_.read();
    // An exception from read() skips this line, so the flag stays set and save() keeps refusing.
    unread_ = false;
    return true;
}

void EventsDocument::save(const QString& text) {
    if (unread_)
        throw EFCreateError(path() +
                            QStringLiteral(": it could not be read when Kalvero "
                                           "started, and saving would replace its events"));
    file_.write(text);
}

} // namespace kalvero
