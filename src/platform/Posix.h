#pragma once

#include <QtGlobal>

namespace kalvero {

// Writes all `size` bytes to `fd` at its current position, going on after a
// short write or an interrupted call. False on any other failure.
bool writeFully(int fd, const char* data, qint64 size);

} // namespace kalvero
