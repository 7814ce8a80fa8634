#pragma once

#include "platform/TextFile.h"

#include <QString>
#include <optional>
#include <vector>

namespace kalvero {

class FileSystem;

// An initialization file: "[Section]" lines, each followed by "key=value"
// lines. Section and key names match regardless of letter case; blanks
// around names and values are not part of them. Lines whose first non-blank
// character is ";" or "#" are comments.
//
// The file is read at the first read or write and kept for the life of the
// object. A write touches one key: an existing key keeps its own letter case
// and the text up to its value; a missing key goes after the last key of its
// section, a missing section at the end of the file, and a missing file is
// created (UTF-8, CR LF). Every other line stays as it was, in the file's own
// encoding and line ends. A file that starts with a UTF-16 byte-order mark is
// read and written in UTF-16 of its byte order.
//
// `writeString` replaces the file at once. `setString` only changes the
// text held, and `save` then replaces the file once with every change: the
// same bytes as those writes made one by one, whole or not at all.
class IniFile {
public:
    // Values longer than this are cut when read.
    static constexpr qsizetype kMaxValueLength = 2047;

    IniFile(QString path, FileSystem& files);

    const QString& fileName() const { return path_; }
    // Whether the file is there but could not be read (a folder, a FIFO, a
    // device, no permission): reads give their defaults, writes raise.
    bool unreadable() const {
        load();
        return unreadable_;
    }

    // The value of the key, or `defaultValue` when the key, its section or
    // the file is missing.
    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue) const;
    // A decimal or hexadecimal ("$", "0x", "0X") 32-bit value; anything else
    // gives `defaultValue`.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;

    // Raise Exception "Unable to write to <full path>" when the file cannot
    // be written; the file then keeps what it held, and so does this object.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);

    // Change a key in the text held, for a later `save`. Raise as the writes
    // do when the file is there but could not be read.
    void setString(const QString& section, const QString& key, const QString& value);
    void setInteger(const QString& section, const QString& key, int value);
    // Replace the file with the text held, when a key was set since the last
    // write. Raises as the writes do; the changes are then still held, and a
    // later save tries again.
    void save();

private:
    struct Line {
        QString text;
        QString end; // the line's own line break; empty for an unended last line
    };
    struct Position {
        qsizetype section = -1; // index of the section's header line
        qsizetype lastKey = -1; // index of the section's last key line
        qsizetype key = -1;     // index of the key's line
    };

    void load() const;
    Position find(const QString& section, const QString& key) const;
    std::optional<QString> value(const QString& section, const QString& key) const;
    QString wholeText() const;
    QByteArray encoded(TextEncoding& encoding) const;
    [[noreturn]] void raiseUnableToWrite() const;

    QString path_;
    FileSystem& files_;
    mutable bool loaded_ = false;
    mutable bool unreadable_ = false; // present but not readable: never overwritten
    mutable std::vector<Line> lines_;
    mutable TextEncoding encoding_ = TextEncoding::Utf8;
    // UTF-16 files, told by their byte-order mark; the encoding above is then unused.
    enum class Utf16 { None, LittleEndian, BigEndian };
    mutable Utf16 utf16_ = Utf16::None;
    mutable QByteArray oddByte_; // a last byte of a UTF-16 file that makes no unit, kept
    bool changed_ = false;       // keys set since the file was last written
    mutable QString lineEnd_ = QStringLiteral("\r\n"); // for the lines we add
};

} // namespace kalvero
