/*
 * Repeats the write system call until a buffer is used up.
 */
#include "platform/Posix.h"

#include <cerrno>
#include <unistd.h>

namespace kalvero {

bool writeFully(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        // Zero also counts as failure, since retrying without progress could loop forever.
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

} // namespace kalvero
