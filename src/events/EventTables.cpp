/*
 * Keeps the event texts that a scan collects and empties them for the next one. The once-only list
 * stores its items in order, while a hash from folded key to position serves the lookups, so the
 * two must change together.
 */
#include "EventTables.h"

#include "platform/Locale.h"

namespace kalvero {

void OnceEventList::clear() {
    items_.clear();
    index_.clear();
}

qsizetype OnceEventList::indexOfName(QStringView name) const {
    return index_.value(caseInsensitiveKey(name), -1);
}

QString OnceEventList::value(QStringView name) const {
    const qsizetype i = indexOfName(name);
    if (i < 0)
        return {};
    // Only the first "=" ends the name, so a text such as "a=b" comes back whole.
    const QString& item = items_[i];
    return item.mid(item.indexOf(u'=') + 1);
}

void OnceEventList::addText(QStringView key, QStringView text) {
    QString folded = caseInsensitiveKey(key);
    const auto found = index_.constFind(folded);
    if (found == index_.cend()) {
        // The size before the append is the position the new item is about to take.
        index_.insert(std::move(folded), items_.size());
        QString item;
        item.reserve(key.size() + text.size() + 2);
        item += key;
        item += u'=';
        item += text;
        item += u'~';
        items_.append(std::move(item));
        return;
    }
    QString& item = items_[*found];
    item += text;
    item += u'~';
}

// OnceEvents is left alone here; it is emptied by its own clear().
void EventTables::ClearEventArrays() {
    for (auto& month : YearEvents)
        for (QString& entry : month)
            entry.clear();
    for (QString& entry : MonthEvents)
        entry.clear();
    for (auto& row : WeekEvents)
        for (QString& entry : row)
            entry.clear();
}

} // namespace kalvero
