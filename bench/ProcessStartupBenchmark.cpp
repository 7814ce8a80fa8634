// Start-up as the user waits for it: the program is launched as a process of
// its own on the X server of DISPLAY (with a window manager running) and timed
// from the launch to its first frame that lists today's day. Two floors run
// in the same run on the same file: a minimal Qt window, and a bare Qt editor
// that holds the file, hidden, before its window is shown.
//
// Each program runs from a folder of its own that holds a copy of it and the
// events file, as the program keeps its files beside itself. Peak RSS is the
// process's high-water mark when the frame is out; for Kalvero7 also once its
// editor holds the whole file. Run it through bench/run-startup-benchmark,
// which starts Xvfb and openbox for it.
#include "EventsText.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

enum Program { Kalvero, MinimalWindow, BareEditor };

const char* programPath(Program p) {
    switch (p) {
    case Kalvero:
        return KALVERO_PROGRAM;
    case MinimalWindow:
        return MINIMAL_WINDOW_PROGRAM;
    case BareEditor:
        return BARE_EDITOR_PROGRAM;
    }
    return "";
}

using Clock = std::chrono::steady_clock;

// The folder a program runs from: a copy of it beside an events file of
// `events` lines, the first of them an event of today's day of the month.
struct ProgramFolder {
    QTemporaryDir dir;
    std::string program;

    ProgramFolder(Program p, int events) {
        const QString copy = dir.filePath(QFileInfo(QString::fromUtf8(programPath(p))).fileName());
        QFile::copy(QString::fromUtf8(programPath(p)), copy);
        program = copy.toStdString();
        const QString today = QStringLiteral("%1=Benchmark day\r\n")
                                  .arg(QDate::currentDate().day(), 2, 10, QChar(u'0'));
        QFile file(dir.filePath(QStringLiteral("Kalvero.txt")));
        if (file.open(QIODevice::WriteOnly))
            file.write((today + benchmarkEventsText(events - 1)).toUtf8());
    }
};

double highWaterMiB(pid_t pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// A launched program, its standard output read line by line.
class Launched {
public:
    explicit Launched(const std::string& program) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0)
                env.emplace_back(*e);
        }
        env.emplace_back("KALVERO_REPORT_FRAMES=1");
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        start_ = Clock::now();
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fds[0];
    }
    ~Launched() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0)
            close(out_);
    }

    pid_t pid() const { return pid_; }
    Clock::time_point start() const { return start_; }

    // Waits up to `timeoutMs` for the line `word`, and returns the seconds
    // from the launch to when it was read; a negative number when it never
    // comes. Lines read while waiting for another are kept.
    double waitFor(const std::string& word, int timeoutMs = 120000) {
        const Clock::time_point until = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            if (const auto seen = read_.find(word); seen != read_.end())
                return std::chrono::duration<double>(seen->second - start_).count();
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            if (left.count() <= 0 || out_ < 0)
                return -1;
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, int(left.count())) <= 0)
                return -1;
            char chunk[256];
            const ssize_t n = read(out_, chunk, sizeof chunk);
            if (n <= 0)
                return -1;
            const Clock::time_point now = Clock::now();
            buffer_.append(chunk, std::size_t(n));
            for (std::size_t end; (end = buffer_.find('\n')) != std::string::npos;) {
                read_.emplace(buffer_.substr(0, end), now);
                buffer_.erase(0, end + 1);
            }
        }
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    Clock::time_point start_;
    std::string buffer_;
    std::map<std::string, Clock::time_point> read_;
};

void BM_LaunchToFirstFrame(benchmark::State& state) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run bench/run-startup-benchmark");
        return;
    }
    const auto program = Program(state.range(0));
    // One folder for all repetitions.
    static std::map<std::pair<int, int>, std::unique_ptr<ProgramFolder>> folders;
    auto& made = folders[{program, int(state.range(1))}];
    if (!made)
        made = std::make_unique<ProgramFolder>(program, int(state.range(1)));
    const ProgramFolder& folder = *made;
    double rss = 0, filled = 0, filledRss = 0;
    for (auto _ : state) {
        Launched launched(folder.program);
        const double frame = launched.pid() > 0 ? launched.waitFor("frame") : -1;
        if (frame < 0) {
            state.SkipWithError("the program showed no frame");
            return;
        }
        state.SetIterationTime(frame);
        rss = highWaterMiB(launched.pid());
        if (program == Kalvero) {
            filled = launched.waitFor("filled");
            if (filled < 0) {
                state.SkipWithError("the editor was never filled");
                return;
            }
            filledRss = highWaterMiB(launched.pid());
        }
    }
    state.counters["peak_RSS_MiB"] = rss;
    if (program == Kalvero) {
        state.counters["filled_s"] = filled;
        state.counters["filled_peak_RSS_MiB"] = filledRss;
    }
}

void launchArguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"program", "events"});
    for (int events : {1000, 100000, 1000000})
        for (Program p : {Kalvero, MinimalWindow, BareEditor})
            b->Args({p, events});
}
BENCHMARK(BM_LaunchToFirstFrame)
    ->Apply(launchArguments)
    ->UseManualTime()
    ->Iterations(1) // one launch a repetition; the script asks for 7 and their median
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
