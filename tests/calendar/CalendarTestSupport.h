#pragma once

#include "events/EventScanner.h"
#include "platform/DateTime.h"
#include "platform/Locale.h"
#include "support/QtPrinters.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <memory>
#include <ostream>

namespace kalvero {

// Event tables scanned from a few lines of events text with English day names.
inline std::unique_ptr<EventTables> scannedTables(const QStringList& lines) {
    auto tables = std::make_unique<EventTables>();
    QStringList scanList;
    ScanEvents(lines, scanList, *tables, Locale::english());
    return tables;
}

} // namespace kalvero
