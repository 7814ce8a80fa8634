#include "FileSystem.h"

#include "Exceptions.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kalvero {

bool LocalFileSystem::exists(const QString& path) const {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QByteArray LocalFileSystem::read(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(path);
    QByteArray data = file.readAll();
    // A read that breaks off part-way must not pass for the whole file.
    if (file.error() != QFileDevice::NoError)
        throw EFOpenError(path);
    return data;
}

void LocalFileSystem::writeWhole(const QString& path, const QByteArray& data) {
    const QFileInfo info(path);
    // The owner's write bit counts even for root, who may write anything.
    if (info.exists() && (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner)))
        throw EFCreateError(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EFCreateError(path);
    // The temporary file is always readable by its owner; give it the exact
    // bits of the file it replaces. The "user" flags describe the current
    // process, not the file, and would set the owner's bits.
    if (info.exists()) {
        const QFileDevice::Permissions bits =
            info.permissions() &
            ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
        if (!file.setPermissions(bits)) {
            file.cancelWriting();
            throw EFCreateError(path);
        }
    }
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        throw EWriteError();
    }
    if (!file.commit())
        throw EWriteError();
}

} // namespace kalvero
