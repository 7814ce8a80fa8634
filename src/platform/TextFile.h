#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace kalvero {

// How a text file's bytes stand for its characters. A file is written back in
// the encoding it was read in, its byte-order mark included.
enum class TextEncoding {
    Utf8, // also the encoding of files the program creates
    Utf8WithBom,
    Windows1252, // files that are not valid UTF-8, as the Windows program wrote them
    // A UTF-8 byte-order mark before bytes that are not UTF-8: the mark is
    // kept out of the text and the rest read as Windows-1252.
    Windows1252WithBom,
};

struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

// The text of a file's bytes. One byte-order mark is taken off; a second one
// is a character of the text.
DecodedText decodeText(const QByteArray& bytes);

// Encodes `text` so that decodeText gives it back. Where `encoding` cannot
// (a legacy file whose new text holds a character Windows-1252 lacks, or
// whose bytes would now read as UTF-8 or begin with a byte-order mark) the
// text is written as UTF-8 instead, with a mark where the file had one or the
// text begins with U+FEFF; `encoding` then tells what was used.
QByteArray encodeText(const QString& text, TextEncoding& encoding);

// The lines of a text: CR, LF and CR LF each end a line; a line end after the
// last line adds no empty line.
QStringList splitLines(QStringView text);

// The text of lines joined with CR LF, as the editor and day view hold them.
QString joinLines(const QStringList& lines, bool finalLineBreak);

} // namespace kalvero
