#include "Paths.h"

namespace kalvero {

QString folderOf(const QString& programPath) {
    return programPath.left(programPath.lastIndexOf(u'/') + 1);
}

QString iniNameFor(const QString& programPath) {
    const qsizetype slash = programPath.lastIndexOf(u'/');
    const qsizetype dot = programPath.lastIndexOf(u'.');
    if (dot > slash)
        return programPath.left(dot) + QStringLiteral(".ini");
    return programPath + QStringLiteral(".ini");
}

QString pathBeside(const QString& folder, const QString& name) {
    // Only "/" starts an absolute name: a leading ":" is a file name here,
    // not one of Qt's resources.
    if (name.isEmpty() || name.startsWith(u'/'))
        return name;
    return folder + name;
}

} // namespace kalvero
