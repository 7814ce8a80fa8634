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

} // namespace kalvero
