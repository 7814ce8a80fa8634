#pragma once

#include <QString>

namespace kalvero {

// The folder of a program file with its trailing "/".
QString folderOf(const QString& programPath);

// The program file's path with ".ini" in place of its extension, or appended
// when its name has none.
QString iniNameFor(const QString& programPath);

// A file that the user named in the events or settings (a sound, a picture),
// as it is opened: a relative name is taken from `folder`, the program's
// folder with its trailing "/", whatever the current folder; an absolute or
// empty name is left as it is.
QString pathBeside(const QString& folder, const QString& name);

} // namespace kalvero
