// Scanning generated events texts, and looking up every day of a year in the
// tables a scan filled.
#include "EventsText.h"
#include "events/EventScanner.h"
#include "platform/DateTime.h"
#include "platform/Locale.h"
#include "platform/TextFile.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

using namespace kalvero;

// Generates and splits the text once per line count and keeps it, so neither cost falls inside a
// timed loop. The returned reference stays valid when other sizes are added, because std::map does
// not move its elements.
const QStringList& eventsLines(int lines) {
    static std::map<int, QStringList> cache;
    auto found = cache.find(lines);
    if (found == cache.end())
        found = cache.emplace(lines, splitLines(benchmarkEventsText(lines))).first;
    return found->second;
}

void BM_ScanEvents(benchmark::State& state) {
    const QStringList& lines = eventsLines(int(state.range(0)));
    const Locale locale = Locale::english();
    auto tables = std::make_unique<EventTables>();
    QStringList scanList;
    for (auto _ : state) {
        // Every pass gets the same tables and scan list, so passes after the first start with
        // containers an earlier scan has used.
        ScanEvents(lines, scanList, *tables, locale);
        benchmark::DoNotOptimize(tables->OnceEvents.count());
    }
    state.counters["lines_per_second"] =
        benchmark::Counter(double(lines.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["once_items"] = double(tables->OnceEvents.count());
}
BENCHMARK(BM_ScanEvents)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// What showing and colouring a day reads: the three fixed tables and the
// once-only list by the day's date text.
void BM_LookUpEveryDayOfAYear(benchmark::State& state) {
    const QStringList& lines = eventsLines(int(state.range(0)));
    const Locale locale = Locale::english();
    auto tables = std::make_unique<EventTables>();
    QStringList scanList;
    ScanEvents(lines, scanList, *tables, locale);
    // 2015 lies within the years 2000 to 2029 that the generator gives its once-only events.
    const TDateTime first = EncodeDate(2015, 1, 1);
    const TDateTime last = EncodeDate(2015, 12, 31);
    qsizetype found = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter reports one year's total whatever the number of
        // iterations.
        found = 0;
        for (TDateTime date = first; date <= last; date += 1) {
            const YearMonthDay ymd = DecodeDate(date);
            const int weekday = DayOfWeek(date);
            // Which occurrence of its weekday the day is: day 7 gives 13 / 7 = 1, day 8 gives 14 /
            // 7 = 2, day 28 gives 4. Days 29 to 31 give 0 and skip the lookup below, which would
            // otherwise count row 0 a second time.
            const int nth = ymd.day <= 28 ? (ymd.day + 6) / 7 : 0;
            found += tables->YearEvents[ymd.month][ymd.day].size();
            found += tables->MonthEvents[ymd.day].size();
            found += tables->WeekEvents[0][weekday].size();
            if (nth > 0)
                found += tables->WeekEvents[nth][weekday].size();
            found += tables->OnceEvents.value(DateToStr(date, locale)).size();
        }
        benchmark::DoNotOptimize(found);
    }
    // Both ends count, so this is 365 days a pass.
    state.counters["days_per_second"] =
        benchmark::Counter(last - first + 1, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["characters_found"] = double(found);
}
BENCHMARK(BM_LookUpEveryDayOfAYear)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
