// Showing a day whose texts hold many voice-message lines between text lines,
// as `n` lines "15=t~say x.wav" give them: the time grows with n, not with
// its square.
#include "calendar/DayView.h"
#include "events/EventTables.h"
#include "platform/DateTime.h"
#include "platform/Locale.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace kalvero;

void BM_ComposeDayWithVoiceLines(benchmark::State& state) {
    const auto lines = qsizetype(state.range(0));
    auto tables = std::make_unique<EventTables>();
    tables->MonthEvents[15] = QStringLiteral("t~say x.wav~").repeated(lines);
    const Locale locale = Locale::english();
    TCalCell cell;
    cell.CellDate = EncodeDate(2024, 3, 15);
    qsizetype queued = 0;
    for (auto _ : state) {
        const ShownDay day = composeDay(cell, *tables, locale);
        queued = day.playList.size();
        benchmark::DoNotOptimize(day.text.size());
    }
    state.counters["queued"] = double(queued);
    state.counters["lines_per_second"] =
        benchmark::Counter(double(2 * lines), benchmark::Counter::kIsIterationInvariantRate);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ComposeDayWithVoiceLines)
    ->Arg(100000)
    ->Arg(1000000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
