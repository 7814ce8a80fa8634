#pragma once

#include <QByteArray>
#include <QString>

namespace kalvero {

// The program's reads and writes of the user's files. Tests replace it to make
// a write fail, which permission bits cannot do for root.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual bool exists(const QString& path) const = 0;
    // Raises EFOpenError when the file cannot be read.
    virtual QByteArray read(const QString& path) const = 0;
    // Replaces the file whole or not at all: the data goes to a temporary file
    // beside it, which is then renamed over it. A file without write
    // permission is not replaced. Raises EFCreateError when the file cannot be
    // created or replaced, EWriteError when writing fails part-way.
    virtual void writeWhole(const QString& path, const QByteArray& data) = 0;
};

class LocalFileSystem final : public FileSystem {
public:
    bool exists(const QString& path) const override;
    QByteArray read(const QString& path) const override;
    void writeWhole(const QString& path, const QByteArray& data) override;
};

} // namespace kalvero
