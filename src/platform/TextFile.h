#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace kalvero {

// How a text file's bytes stand for its characters. A file is written back in
// the encoding it was read in.
enum class TextEncoding {
    Utf8, // also the encoding of files the program creates
    Utf8WithBom,
    Windows1252, // files that are not valid UTF-8, as the Windows program wrote them
};

struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

DecodedText decodeText(const QByteArray& bytes);

// Encodes `text`. A legacy file whose new text holds a character its encoding
// cannot carry is written as UTF-8 instead, so that no character is lost;
// `encoding` then tells what was used.
QByteArray encodeText(const QString& text, TextEncoding& encoding);

// The lines of a text: CR, LF and CR LF each end a line; a line end after the
// last line adds no empty line.
QStringList splitLines(QStringView text);

// The text of lines joined with CR LF, as the editor and day view hold them.
QString joinLines(const QStringList& lines, bool finalLineBreak);

} // namespace kalvero
