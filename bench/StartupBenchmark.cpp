// Start-up of the main window up to its first painted frame, with events
// files of several sizes, and showing one day of a large events text.
#include "EventsText.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "window/CalGrid.h"
#include "window/HelpSystem.h"
#include "window/TKalveroF.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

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
