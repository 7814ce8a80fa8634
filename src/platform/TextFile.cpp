#include "TextFile.h"

#include <QStringDecoder>

namespace kalvero {

namespace {

constexpr QByteArrayView kBom = "\xEF\xBB\xBF";

// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString decode1252(QByteArrayView bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* p = out.data();
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        *p++ = QChar(u >= 0x80 && u < 0xA0 ? kCp1252High[u - 0x80] : char16_t(u));
    }
    return out;
}

bool encode1252(const QString& text, QByteArray& out) {
    out.resize(text.size());
    char* p = out.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            *p++ = char(u);
            continue;
        }
        int found = -1;
        for (int i = 0; i < 32; ++i) {
            if (kCp1252High[i] == u) {
                found = i;
                break;
            }
        }
        if (found < 0)
            return false;
        *p++ = char(0x80 + found);
    }
    return true;
}

} // namespace

DecodedText decodeText(const QByteArray& bytes) {
    const bool bom = bytes.startsWith(kBom);
    const QByteArrayView body = QByteArrayView(bytes).sliced(bom ? kBom.size() : 0);
    // ConvertInitialBom: a second mark stays in the text as U+FEFF.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(body);
    if (!utf8.hasError())
        return {text, bom ? TextEncoding::Utf8WithBom : TextEncoding::Utf8};
    // Not UTF-8 after all: every byte is kept as a Windows-1252 character, so
    // writing it back gives the same bytes.
    return {decode1252(body), bom ? TextEncoding::Windows1252WithBom : TextEncoding::Windows1252};
}

QByteArray encodeText(const QString& text, TextEncoding& encoding) {
    const bool bom =
        encoding == TextEncoding::Utf8WithBom || encoding == TextEncoding::Windows1252WithBom;
    if (encoding == TextEncoding::Windows1252 || encoding == TextEncoding::Windows1252WithBom) {
        QByteArray out;
        if (encode1252(text, out)) {
            if (bom)
                out.prepend(kBom);
            // The next read guesses the encoding from the bytes: they must
            // give this text again, or the rest of the file would read
            // otherwise than the user saw it.
            if (decodeText(out).text == text)
                return out;
        }
        encoding = bom ? TextEncoding::Utf8WithBom : TextEncoding::Utf8;
    }
    // A text that begins with U+FEFF needs a mark before it, or the next
    // read would take its first character for one.
    if (encoding == TextEncoding::Utf8 && text.startsWith(QChar(0xFEFF)))
        encoding = TextEncoding::Utf8WithBom;
    QByteArray out = text.toUtf8();
    if (encoding == TextEncoding::Utf8WithBom)
        out.prepend(kBom);
    return out;
}

QStringList splitLines(QStringView text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    const QChar* data = text.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = data[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start).toString());
        if (c == u'\r' && i + 1 < n && data[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start).toString());
    return lines;
}

QString joinLines(const QStringList& lines, bool finalLineBreak) {
    QString out = lines.join(QStringLiteral("\r\n"));
    if (finalLineBreak && !lines.isEmpty())
        out += QStringLiteral("\r\n");
    return out;
}

} // namespace kalvero
