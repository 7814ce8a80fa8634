#include "platform/picture/MetafileHelper.h"

#include "platform/Posix.h"
#include "platform/picture/Decoders.h"
#include "platform/picture/MetafileDrawing.h"

#include <QGuiApplication>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kalvero::pictures {
namespace {

// No metafile the loader passes on is larger than this.
constexpr qsizetype kMaxInput = qint64(320) * 1024 * 1024;

void limit(int resource, rlim_t value) {
    const rlimit limits{value, value};
    ::setrlimit(resource, &limits);
}

// Limits itself before it reads a byte: memory, processor time, no files
// written or opened beyond a few, no core dump, and an end with the program.
void applyLimits(long long addressSpace, long long cpuSeconds) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    if (kAddressSpaceLimited && addressSpace > 0)
        limit(RLIMIT_AS, rlim_t(addressSpace));
    if (cpuSeconds > 0)
        limit(RLIMIT_CPU, rlim_t(cpuSeconds));
    limit(RLIMIT_CORE, 0);
    limit(RLIMIT_FSIZE, 0);
    limit(RLIMIT_NOFILE, 32);
    // A write past the file size limit fails rather than ending the helper.
    ::signal(SIGXFSZ, SIG_IGN);
}

// The kernel's ruleset as its later versions take it: file system rights,
// then network rights (version 4), then scopes (version 6). Older headers
// know the first field only, so the layout is written out here.
struct LandlockRuleset {
    std::uint64_t handledAccessFs;
    std::uint64_t handledAccessNet;
    std::uint64_t scoped;
};

constexpr std::uint64_t kFsRightsVersion1 = (std::uint64_t(1) << 13) - 1;
constexpr std::uint64_t kFsRefer = std::uint64_t(1) << 13;    // version 2
constexpr std::uint64_t kFsTruncate = std::uint64_t(1) << 14; // version 3
constexpr std::uint64_t kFsIoctlDev = std::uint64_t(1) << 15; // version 5
constexpr std::uint64_t kNetBindTcp = std::uint64_t(1) << 0;
constexpr std::uint64_t kNetConnectTcp = std::uint64_t(1) << 1;
constexpr std::uint64_t kScopeAbstractUnixSocket = std::uint64_t(1) << 0;
constexpr std::uint64_t kScopeSignal = std::uint64_t(1) << 1;

// Where the drawing reads: the libraries and Qt's plugins, fonts and their
// configuration and caches. Nothing the user owns is among them.
constexpr const char* kReadable[] = {"/usr", "/etc/fonts", "/var/cache/fontconfig",
                                     "/var/lib/ghostscript/fonts", "/proc/self"};

void allowReading(int ruleset, const char* path) {
    const int fd = ::open(path, O_PATH | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    landlock_path_beneath_attr rule{};
    rule.allowed_access = LANDLOCK_ACCESS_FS_READ_FILE;
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode))
        rule.allowed_access |= LANDLOCK_ACCESS_FS_READ_DIR;
    rule.parent_fd = fd;
    ::syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0);
    ::close(fd);
}

bool readInput(QByteArray& data) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (data.size() + n > kMaxInput)
            return false;
        data.append(buffer, n);
    }
}

bool writeAll(const char* data, qint64 size) {
    return writeFully(STDOUT_FILENO, data, size);
}

bool writeHeader(qint64 width, qint64 height) {
    char header[kHelperHeaderSize];
    std::memcpy(header, kHelperMagic, 4);
    qToLittleEndian(quint32(width), header + 4);
    qToLittleEndian(quint32(height), header + 8);
    return writeAll(header, kHelperHeaderSize);
}

} // namespace

bool confineHelper() {
    const long version =
        ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (version < 1)
        return false;
    LandlockRuleset attributes{};
    attributes.handledAccessFs = kFsRightsVersion1;
    if (version >= 2)
        attributes.handledAccessFs |= kFsRefer;
    if (version >= 3)
        attributes.handledAccessFs |= kFsTruncate;
    if (version >= 5)
        attributes.handledAccessFs |= kFsIoctlDev;
    size_t size = sizeof attributes.handledAccessFs;
    if (version >= 4) {
        attributes.handledAccessNet = kNetBindTcp | kNetConnectTcp;
        size = offsetof(LandlockRuleset, scoped);
    }
    if (version >= 6) {
        attributes.scoped = kScopeAbstractUnixSocket | kScopeSignal;
        size = sizeof attributes;
    }
    const int ruleset = int(::syscall(SYS_landlock_create_ruleset, &attributes, size, 0));
    if (ruleset < 0)
        return false;
    for (const char* path : kReadable)
        allowReading(ruleset, path);
    ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    const bool confined = ::syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    ::close(ruleset);
    return confined;
}

int runMetafileHelper(int argc, char** argv) {
    if (argc != 4)
        return kHelperInvalid;
    applyLimits(std::atoll(argv[2]), std::atoll(argv[3]));
    // Where the kernel cannot confine it, the limits above still hold.
    confineHelper();
    const bool enhanced = std::strcmp(argv[1], "emf") == 0;
    if (!enhanced && std::strcmp(argv[1], "wmf") != 0)
        return kHelperInvalid;
    QByteArray data;
    if (!readInput(data))
        return kHelperInvalid;
    try {
        QImage image;
        if (enhanced) {
            // Text in the drawing needs fonts, which need the application.
            int appArgc = 1;
            const auto app = std::make_unique<QGuiApplication>(appArgc, argv);
            image = drawEnhancedMetafile(data);
        } else {
            image = drawMetafile(data);
        }
        image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (image.isNull() || !sizeAllowed(image.width(), image.height()))
            return kHelperInvalid;
        if (!writeHeader(image.width(), image.height()))
            return kHelperInvalid;
        for (int y = 0; y < image.height(); ++y) {
            if (!writeAll(reinterpret_cast<const char*>(image.constScanLine(y)),
                          qint64(image.width()) * 4))
                return kHelperInvalid;
        }
        return kHelperDrawn;
    } catch (const EPictureTooLarge& e) {
        writeHeader(e.width(), e.height());
        return kHelperTooLarge;
    } catch (const std::exception&) {
        return kHelperInvalid;
    }
}

} // namespace kalvero::pictures
