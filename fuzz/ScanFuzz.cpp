// Feeds arbitrary bytes to the events scanner as an events text and checks
// what every scan must leave behind, whether it ends early or not.
#include "FuzzCheck.h"
#include "events/Characters.h"
#include "events/EventScanner.h"
#include "platform/Exceptions.h"
#include "platform/Locale.h"
#include "platform/TextFile.h"

#include <cstdint>
#include <memory>

namespace {

using namespace kalvero;
using kalvero::fuzz::check;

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
        // The key is ten characters, which may be more than ten UTF-16 units.
        const QString& item = items[i];
        const qsizetype eq = item.indexOf(u'=');
        check(eq > 0 && charCount(QStringView(item).first(eq)) == 10 && item.endsWith(u'~'));
        const QString key = item.left(eq);
        check(t.OnceEvents.indexOfName(key) == i);
        check(t.OnceEvents.value(key) == item.mid(eq + 1));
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
