#pragma once

#include <QString>

namespace kalvero {

// The folder of a program file with its trailing "/".
QString folderOf(const QString& programPath);

// The program file's path with ".ini" in place of its extension, or appended
// when its name has none.
QString iniNameFor(const QString& programPath);

} // namespace kalvero
