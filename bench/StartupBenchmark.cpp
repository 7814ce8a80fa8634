// Start-up of the main window up to its first painted frame, with events
// files of several sizes; then, at a million events, what comes after it:
// filling the editor, the first and later switches to it, Save, showing a
// day and closing. The process as a whole, launched on a real X server, is
// process_startup_benchmark's.
#include "EventsText.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "window/CalGrid.h"
#include "window/HelpSystem.h"
#include "window/TKalveroF.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <memory>

namespace {

using namespace kalvero;

class FixedClock final : public Clock {
public:
    TDateTime now() const override { return EncodeDate(2024, 3, 15) + EncodeTime(10, 30, 0); }
};

class SilentDialogs final : public Dialogs {
public:
    void showError(const QString&) override {}
    void showMessage(const QString&) override {}
    void showErrorDialog(const QString&) override {}
    bool executeOpenDialog(OpenDialogState&) override { return false; }
    bool executeColorDialog(TColor&) override { return false; }
    bool executeFontDialog(QFont&, TColor&) override { return false; }
};

class NoHelp final : public HelpSystem {
public:
    void showTopic(const QString&, const QString&) override {}
};

struct ProgramFolder {
    QTemporaryDir dir;
    FixedClock clock;
    SilentDialogs dialogs;
    NoHelp help;

    explicit ProgramFolder(const QString& eventsText) {
        QFile file(dir.filePath(QStringLiteral("Kalvero.txt")));
        file.open(QIODevice::WriteOnly);
        file.write(eventsText.toUtf8());
    }
    WindowServices services() {
        WindowServices s;
        s.programPath = dir.filePath(QStringLiteral("Kalvero7"));
        s.clock = &clock;
        s.dialogs = &dialogs;
        s.help = &help;
        return s;
    }
};

long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double residentMiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1048576.0 : 0;
}

// One events file of a million lines for all the benchmarks below.
ProgramFolder& millionEvents() {
    static ProgramFolder folder(benchmarkEventsText(1000000));
    return folder;
}

// The first activation shows today and starts the fill, which is then done
// as the event loop does it.
void fillInTheEventLoop(TKalveroF& window) {
    window.FormActivate();
    while (!window.AllEvents->isFilled())
        QCoreApplication::processEvents();
}

void BM_StartupToFirstPaint(benchmark::State& state) {
    ProgramFolder folder(benchmarkEventsText(int(state.range(0))));
    for (auto _ : state) {
        TKalveroF window(folder.services());
        window.show();
        window.FormActivate();
        // Painting the whole window once is the first frame a user sees.
        benchmark::DoNotOptimize(window.grab());
    }
    state.counters["peak_RSS_MiB"] = double(peakResidentKiB()) / 1024.0;
}
BENCHMARK(BM_StartupToFirstPaint)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The day shown has the same texts whatever the size of the file, so the cost
// of finding them is what is measured.
void BM_ShowOneDay(benchmark::State& state) {
    ProgramFolder folder(benchmarkEventsTextWithHistory(int(state.range(0))));
    TKalveroF window(folder.services());
    for (auto _ : state) {
        window.CalClick();
        benchmark::DoNotOptimize(window.PlayList.size());
    }
}
BENCHMARK(BM_ShowOneDay)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Times `step` on a new window over the million events, and counts what it
// adds to the resident memory.
template <class Step> void timeOnANewWindow(benchmark::State& state, Step step) {
    double added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<TKalveroF>(millionEvents().services());
        const double before = residentMiB();
        state.ResumeTiming();
        step(*window);
        state.PauseTiming();
        added = residentMiB() - before;
        window.reset();
        state.ResumeTiming();
    }
    state.counters["added_MiB"] = added;
}

// The editor's fill after the first paint, in slices from the event loop,
// and what the editor's document then takes.
void BM_FillTheEditor(benchmark::State& state) {
    timeOnANewWindow(state, [](TKalveroF& window) { fillInTheEventLoop(window); });
}
BENCHMARK(BM_FillTheEditor)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first switch, before the fill has begun: the user waits for all of it.
void BM_FirstSwitchBeforeTheFill(benchmark::State& state) {
    timeOnANewWindow(state, [](TKalveroF& window) { window.goSwitchClick(); });
}
BENCHMARK(BM_FirstSwitchBeforeTheFill)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first switch once the fill is over, and every later one, each up to
// its frame painted.
void BM_SwitchAfterTheFill(benchmark::State& state) {
    TKalveroF window(millionEvents().services());
    window.show();
    fillInTheEventLoop(window);
    bool first = true;
    for (auto _ : state) {
        const double before = residentMiB();
        QElapsedTimer clock;
        clock.start();
        window.goSwitchClick();
        benchmark::DoNotOptimize(window.grab());
        if (std::exchange(first, false)) {
            state.counters["first_ms"] = double(clock.nsecsElapsed()) / 1e6;
            state.counters["first_added_MiB"] = residentMiB() - before;
        }
    }
}
BENCHMARK(BM_SwitchAfterTheFill)->Unit(benchmark::kMillisecond);

// Save: write the file, scan it, show today.
void BM_Save(benchmark::State& state) {
    TKalveroF window(millionEvents().services());
    window.goSwitchClick();
    for (auto _ : state)
        window.goSaveClick();
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->Iterations(3);

// Closing: the settings written and the window gone from the screen, which
// is what the user waits for; freeing the window with its million lines
// follows, counted apart.
void BM_Close(benchmark::State& state) {
    double freedMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<TKalveroF>(millionEvents().services());
        window->show();
        fillInTheEventLoop(*window);
        state.ResumeTiming();
        benchmark::DoNotOptimize(window->close());
        state.PauseTiming();
        QElapsedTimer freeing;
        freeing.start();
        window.reset();
        freedMs = double(freeing.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    state.counters["then_freed_ms"] = freedMs;
}
BENCHMARK(BM_Close)->Unit(benchmark::kMillisecond)->Iterations(3);

// The settings write of a close alone.
void BM_CloseSettingsOnly(benchmark::State& state) {
    TKalveroF window(millionEvents().services());
    for (auto _ : state)
        benchmark::DoNotOptimize(window.FormClose());
}
BENCHMARK(BM_CloseSettingsOnly)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
