// Feeds arbitrary bytes to the events scanner as an events text and checks
// what every scan must leave behind, whether it ends early or not.
#include "events/EventScanner.h"
#include "platform/Exceptions.h"
#include "platform/Locale.h"
#include "platform/TextFile.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

using namespace kalvero;

void check(bool condition) {
    if (!condition)
        std::abort();
}

void checkTables(const EventTables& t) {
    for (int m = 0; m < 13; ++m)
        for (int d = 0; d < 32; ++d)
            check(t.YearEvents[m][d].isEmpty() ||
                  (m > 0 && d > 0 && t.YearEvents[m][d].endsWith(u'~')));
    for (int d = 0; d < 32; ++d)
        check(t.MonthEvents[d].isEmpty() || (d > 0 && t.MonthEvents[d].endsWith(u'~')));
    for (int n = 0; n < 5; ++n)
        for (int w = 0; w < 8; ++w)
            check(t.WeekEvents[n][w].isEmpty() || (w > 0 && t.WeekEvents[n][w].endsWith(u'~')));
    const QStringList& items = t.OnceEvents.items();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString& item = items[i];
        check(item.size() >= 12 && item[10] == u'=' && item.endsWith(u'~'));
        check(!item.left(10).contains(u'='));
        check(t.OnceEvents.indexOfName(item.left(10)) == i);
        check(t.OnceEvents.value(item.left(10)) == item.mid(11));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Locale locale = Locale::english();
    static const auto tables = std::make_unique<EventTables>();
    static QStringList scanList;

    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = splitLines(text);
    int callbacks = 0;
    try {
        ScanEvents(lines, scanList, *tables, locale, [&] { ++callbacks; });
    } catch (const EConvertError& e) {
        check(e.message().endsWith(QStringLiteral("' is not a valid integer value")));
    }
    check(callbacks == 1);
    check(scanList == lines);
    checkTables(*tables);
    return 0;
}
