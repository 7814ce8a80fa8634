#pragma once

#include <QByteArray>
#include <QString>

namespace kalvero {

// The program's reads and writes of the user's files. Tests replace it to make
// a write fail, which permission bits cannot do for root.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    // Whether anything is at `path` (after following links): a missing file
    // is skipped, while a folder, FIFO or device there is reported by read().
    virtual bool exists(const QString& path) const = 0;
    // Raises EFOpenError when the file is not a regular file or cannot be
    // read; a FIFO or device is refused without waiting on it or reading it.
    virtual QByteArray read(const QString& path) const = 0;
    // Replaces the file whole or not at all; on any failure the file keeps
    // its old bytes. A file without its owner's write permission is not
    // replaced. Raises EFCreateError when the file cannot be created or
    // replaced, EWriteError when writing fails part-way.
    virtual void writeWhole(const QString& path, const QByteArray& data) = 0;
};

// The real file system.
//
// A write goes to a temporary file beside the target ("<name>.<pid>-XXXXXX.kalvero-tmp"),
// which gets the target's owner, group, mode and extended attributes (ACLs
// included; those the process may not set are left out), is synced, and is
// renamed over the target; the folder is synced after. These are written in
// place instead:
// - a file with several hard links, so that every name sees the new text, and
//   a file whose owner and group the process may not give to a new file, so
//   that it keeps them. A synced backup copy ("....kalvero-bak") holds the old
//   bytes until the new ones are whole and synced;
// - a writable file in a folder that cannot take a new file. The old bytes
//   are kept in memory and put back if the write fails.
// A save holds a lock on its temporary file or backup while it runs. Leftovers
// of a save that was killed (no lock held, and the process gone or the file
// untouched for some seconds) are cleared when the file is next read, written
// or found missing: a temporary file is removed; a backup is copied back over
// its file, which may hold a part of the new text, and removed.
class LocalFileSystem final : public FileSystem {
public:
    bool exists(const QString& path) const override;
    QByteArray read(const QString& path) const override;
    void writeWhole(const QString& path, const QByteArray& data) override;
};

} // namespace kalvero
