#include "platform/picture/MetafileHelper.h"

#include "platform/Posix.h"
#include "platform/picture/Decoders.h"

#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kalvero::pictures {
namespace {

std::mutex limitsMutex;
HelperLimits currentLimits;

// Closes a descriptor when it goes.
struct Fd {
    int fd = -1;
    ~Fd() { reset(); }
    void reset() {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

QString besideExecutable(const char* name) {
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(self).absolutePath() + u'/' + QString::fromLatin1(name);
}

// The file's bytes in an anonymous file, which the helper gets as its
// standard input: it never sees a path, and nothing waits on a pipe.
int inputFile(const QByteArray& data) {
    Fd fd{::memfd_create("kalvero-metafile", MFD_CLOEXEC)};
    if (fd.fd < 0 || !writeFully(fd.fd, data.constData(), data.size()) ||
        ::lseek(fd.fd, 0, SEEK_SET) != 0)
        return -1;
    const int result = fd.fd;
    fd.fd = -1;
    return result;
}

// Starts the helper without a shell: standard input from `input`, standard
// output into `output`, standard error to /dev/null, no other descriptor,
// default signal handling, and only the environment it needs.
pid_t spawnHelper(const QString& program, const char* kind, const HelperLimits& limits, int input,
                  int output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigfillset(&all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    const QByteArray path = program.toLocal8Bit();
    const std::string addressSpace = std::to_string(limits.addressSpace);
    const std::string cpuSeconds = std::to_string(limits.timeoutMs / 1000 + 1);
    char* const argv[] = {const_cast<char*>(path.constData()), const_cast<char*>(kind),
                          const_cast<char*>(addressSpace.c_str()),
                          const_cast<char*>(cpuSeconds.c_str()), nullptr};
    // Qt draws text offscreen, without a display.
    std::vector<std::string> environment = {"QT_QPA_PLATFORM=offscreen"};
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (const char* value = std::getenv(name))
            environment.push_back(std::string(name) + '=' + value);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    pid_t pid = -1;
    const int failed =
        posix_spawn(&pid, path.constData(), &actions, &attributes, argv, envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

// Reads what the helper writes until it closes its output, the time is up or
// more comes than a picture can take. False for the last two; `complete`
// tells whether a whole picture came.
bool readOutput(int fd, std::chrono::steady_clock::time_point deadline, QByteArray& header,
                QImage& image, bool& complete) {
    qsizetype expected = kHelperHeaderSize;
    qsizetype got = 0;
    char* target = header.data();
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
            return false;
        pollfd waiting{fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return false;
        if (ready == 0)
            continue; // the deadline check above ends it
        char overflow;
        char* into = got < expected ? target + got : &overflow;
        const size_t room = got < expected ? size_t(expected - got) : 1;
        const ssize_t n = ::read(fd, into, room);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) { // the helper is done; its status says how
            complete = !image.isNull() && got == expected;
            return true;
        }
        if (into == &overflow)
            return false;
        got += n;
        if (got == kHelperHeaderSize && image.isNull() && expected == kHelperHeaderSize) {
            // The header names the size: the pixels go straight into the image.
            const qint64 width = u32(header, 4);
            const qint64 height = u32(header, 8);
            if (!header.startsWith(kHelperMagic) || !sizeAllowed(width, height))
                continue; // the status decides; more bytes than this are refused
            image = QImage(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
            if (image.isNull() || image.bytesPerLine() != width * 4)
                return false;
            target = reinterpret_cast<char*>(image.bits());
            expected = image.sizeInBytes();
            got = 0;
        }
    }
}

// The helper's wait status, once it has ended; killed at the deadline if it
// has not. It has closed its output by now, so it is on its way out.
int waitForExit(pid_t pid, std::chrono::steady_clock::time_point deadline) {
    bool killed = false;
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(pid, &status, killed ? 0 : WNOHANG);
        if (ended == pid)
            return status;
        if (ended < 0 && errno != EINTR)
            return W_EXITCODE(kHelperInvalid, 0);
        if (!killed && std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            killed = true;
        } else if (!killed) {
            ::usleep(500);
        }
    }
}

} // namespace

void setHelperLimits(const HelperLimits& limits) {
    const std::lock_guard lock(limitsMutex);
    currentLimits = limits;
}

HelperLimits helperLimits() {
    const std::lock_guard lock(limitsMutex);
    return currentLimits;
}

QImage drawInHelper(PictureKind kind, const QByteArray& data) {
    const HelperLimits limits = helperLimits();
    const QString program =
        limits.program.isEmpty() ? besideExecutable(kHelperName) : limits.program;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(qMax(limits.timeoutMs, 1));

    Fd input{inputFile(data)};
    int pipeEnds[2];
    if (input.fd < 0 || ::pipe2(pipeEnds, O_CLOEXEC) != 0)
        raiseInvalidMetafile();
    Fd output{pipeEnds[0]};
    Fd helperOutput{pipeEnds[1]};
    const char* kindName = kind == PictureKind::EnhancedMetafile ? "emf" : "wmf";
    const pid_t pid = spawnHelper(program, kindName, limits, input.fd, helperOutput.fd);
    input.reset();
    helperOutput.reset();
    if (pid < 0)
        raiseInvalidMetafile();

    QByteArray header(kHelperHeaderSize, '\0');
    QImage image;
    bool complete = false;
    const bool finished = readOutput(output.fd, deadline, header, image, complete);
    output.reset();
    const int status = waitForExit(pid, finished ? deadline : std::chrono::steady_clock::now());
    if (!WIFEXITED(status))
        raiseInvalidMetafile();
    if (WEXITSTATUS(status) == kHelperTooLarge && header.startsWith(kHelperMagic))
        raiseTooLarge(u32(header, 4), u32(header, 8));
    if (WEXITSTATUS(status) != kHelperDrawn || !complete)
        raiseInvalidMetafile();
    return image;
}

} // namespace kalvero::pictures
