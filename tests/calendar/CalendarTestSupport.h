#pragma once

#include "events/EventScanner.h"
#include "platform/DateTime.h"
#include "platform/Locale.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <memory>
#include <ostream>

// Readable failure output for the Qt types these tests compare.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QPoint& point, std::ostream* os) {
    *os << '(' << point.x() << ", " << point.y() << ')';
}

namespace kalvero {

// Event tables scanned from a few lines of events text with English day names.
inline std::unique_ptr<EventTables> scannedTables(const QStringList& lines) {
    auto tables = std::make_unique<EventTables>();
    QStringList scanList;
    ScanEvents(lines, scanList, *tables, Locale::english());
    return tables;
}

// The message of the exception of type E that `action` raises, or a marker
// text when it raises none.
template <class E, class F>
QString messageOf(F&& action) {
    try {
        action();
    } catch (const E& e) {
        return e.message();
    }
    return QStringLiteral("<no exception>");
}

} // namespace kalvero
