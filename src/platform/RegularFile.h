#pragma once

#include <QByteArray>
#include <QString>

namespace kalvero {

// Why a file could not be opened or read as a regular file.
enum class FileRefusal {
    None,
    Missing,    // nothing at the path
    NotRegular, // a directory, FIFO, device or socket (after following links)
    TooLarge,   // larger than the caller allows
    Unreadable, // permission denied, an I/O error, or a read that broke off
};

// An open regular file. The open never blocks: a FIFO or device is refused
// before anything waits on it or reads from it. Closes its descriptor when it goes.
class RegularFile {
public:
    RegularFile() = default;
    // Opens `path` for reading if it is a regular file of at most `maxBytes`
    // (a negative limit allows any size). On failure fd() is -1 and refusal() says why.
    RegularFile(const QString& path, qint64 maxBytes);
    ~RegularFile();
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    qint64 size() const { return size_; }
    FileRefusal refusal() const { return refusal_; }

    // Reads the whole file (its size as opened). Returns false, with
    // refusal() Unreadable, when a read fails or the file is cut short.
    bool readAll(QByteArray& out);
    // Hands the descriptor to the caller, who closes it.
    int release();

private:
    int fd_ = -1;
    qint64 size_ = 0;
    FileRefusal refusal_ = FileRefusal::None;
};

// Reads the whole regular file at `path` if it holds at most `maxBytes`.
// Returns false and sets `why` otherwise; never blocks on a FIFO or device.
bool readRegularFile(const QString& path, qint64 maxBytes, QByteArray& out,
                     FileRefusal* why = nullptr);

// Whether `path` names a regular file (after following links).
bool isRegularFile(const QString& path);

} // namespace kalvero
