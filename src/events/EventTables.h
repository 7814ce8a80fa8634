#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace kalvero {

// The once-only events: items "key=texts" in the order their keys first
// appeared, the key as first typed. Names (the part before the first "=")
// are looked up regardless of letter case, in constant time.
class OnceEventList {
public:
    void clear();
    qsizetype count() const { return items_.size(); }
    bool isEmpty() const { return items_.isEmpty(); }
    const QStringList& items() const { return items_; }

    // Index of the item with that name, -1 when there is none.
    qsizetype indexOfName(QStringView name) const;
    // Everything after the first "=" of the item with that name; empty when none.
    QString value(QStringView name) const;

    // Adds `text` and "~" to the item named `key`, making the item when it is new.
    void addText(QStringView key, QStringView text);

private:
    QStringList items_;
    QHash<QString, qsizetype> index_;
};

// The event tables that a scan fills from the events text. Each entry holds
// its texts in line order, each followed by "~"; empty means no event.
struct EventTables {
    QString YearEvents[13][32]; // [month 1..12][day 1..31]
    QString MonthEvents[32];    // [day 1..31]
    QString WeekEvents[5][8];   // [0 every week, 1..4 n-th in a month][weekday 1..7, Sunday 1]
    OnceEventList OnceEvents;

    void ClearEventArrays();
};

} // namespace kalvero
