#include "platform/TextFile.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace kalvero {
namespace {

const char* nameOf(TextEncoding e) {
    switch (e) {
    case TextEncoding::Utf8:
        return "Utf8";
    case TextEncoding::Utf8WithBom:
        return "Utf8WithBom";
    case TextEncoding::Windows1252:
        return "Windows1252";
    }
    return "?";
}

TEST(TextFileTest, DecodeTellsTheEncoding) {
    struct Case {
        QByteArray bytes;
        const char16_t* text;
        TextEncoding encoding;
    };
    const Case cases[] = {
        {"", u"", TextEncoding::Utf8},
        {"plain\r\n", u"plain\r\n", TextEncoding::Utf8},
        {"caf\xC3\xA9 \xE2\x82\xAC", u"café €", TextEncoding::Utf8},
        {"\xF0\x9F\x98\x80", u"😀", TextEncoding::Utf8},
        {"\xEF\xBB\xBF", u"", TextEncoding::Utf8WithBom},
        {"\xEF\xBB\xBF"
         "caf\xC3\xA9",
         u"café", TextEncoding::Utf8WithBom},
        {"\xEF\xBB\xBF\xEF\xBB\xBF"
         "a",
         u"\uFEFFa", TextEncoding::Utf8WithBom}, // only the first is dropped
        // Bytes that are not UTF-8 are read as Windows-1252.
        {"\x80", u"€", TextEncoding::Windows1252},
        {"caf\xE9", u"café", TextEncoding::Windows1252},
        {"\x93quoted\x94 \x96 \x99", u"“quoted” – ™", TextEncoding::Windows1252},
        {"\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D", TextEncoding::Windows1252},
        {"\xA0\xFF", u"\u00A0ÿ", TextEncoding::Windows1252},
        {"abc\xC3", u"abcÃ", TextEncoding::Windows1252},          // cut-off sequence at the end
        {"\xC0\xAF", u"À¯", TextEncoding::Windows1252},           // overlong form
        {"\xED\xA0\x80", u"í\u00A0€", TextEncoding::Windows1252}, // encoded surrogate
        {"caf\xC3\xA9 caf\xE9", u"cafÃ© café", TextEncoding::Windows1252}, // mixed: all legacy
        // A BOM before bytes that are not UTF-8: every byte kept, the BOM's too.
        {"\xEF\xBB\xBF"
         "caf\xE9",
         u"ï»¿café", TextEncoding::Windows1252},
    };
    for (const Case& c : cases) {
        const DecodedText d = decodeText(c.bytes);
        EXPECT_EQ(d.text, QString::fromUtf16(c.text)) << c.bytes.toHex(' ').toStdString();
        EXPECT_EQ(d.encoding, c.encoding)
            << c.bytes.toHex(' ').toStdString() << " gave " << nameOf(d.encoding);
    }
}

TEST(TextFileTest, EncodeRoundTripsEachEncoding) {
    const QString text = u"Café “€” ™ ÿ\u0081\r\nline 2\r\n"_qs;
    struct Case {
        TextEncoding encoding;
        QByteArray bytes;
    };
    const Case cases[] = {
        {TextEncoding::Utf8, text.toUtf8()},
        {TextEncoding::Utf8WithBom, "\xEF\xBB\xBF" + text.toUtf8()},
        {TextEncoding::Windows1252, "Caf\xE9 \x93\x80\x94 \x99 \xFF\x81\r\nline 2\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.encoding));
        TextEncoding used = c.encoding;
        const QByteArray bytes = encodeText(text, used);
        EXPECT_EQ(used, c.encoding);
        EXPECT_EQ(bytes, c.bytes);
        const DecodedText back = decodeText(bytes);
        EXPECT_EQ(back.text, text);
        EXPECT_EQ(back.encoding, c.encoding);
    }
}

TEST(TextFileTest, LegacyTextWithACharacterOutsideWindows1252BecomesUtf8) {
    for (const QString& text : {u"café Ω"_qs, u"€ 😀"_qs, u"\u0080"_qs, u"é\u0100"_qs}) {
        SCOPED_TRACE(text.toStdString());
        TextEncoding used = TextEncoding::Windows1252;
        const QByteArray bytes = encodeText(text, used);
        EXPECT_EQ(used, TextEncoding::Utf8);
        EXPECT_EQ(bytes, text.toUtf8());
        EXPECT_EQ(decodeText(bytes).text, text);
    }
}

TEST(TextFileTest, SplitLines) {
    struct Case {
        const char16_t* text;
        QStringList lines;
    };
    const Case cases[] = {
        {u"", {}},
        {u"a", {u"a"_qs}},
        {u"a\r\nb", {u"a"_qs, u"b"_qs}},
        {u"a\nb", {u"a"_qs, u"b"_qs}},
        {u"a\rb", {u"a"_qs, u"b"_qs}},
        {u"a\r\n", {u"a"_qs}}, // a final line break adds no line
        {u"a\n", {u"a"_qs}},
        {u"a\r", {u"a"_qs}},
        {u"\n\n", {u""_qs, u""_qs}},
        {u"\r\n", {u""_qs}},
        {u"\n\r", {u""_qs, u""_qs}}, // LF CR is two line ends
        {u"a\r\r\nb", {u"a"_qs, u""_qs, u"b"_qs}},
        {u"a\n\r\nb\rc\n", {u"a"_qs, u""_qs, u"b"_qs, u"c"_qs}},
        {u"a\r\n\r\n", {u"a"_qs, u""_qs}},
        {u" \t \r\n", {u" \t "_qs}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(splitLines(text), c.lines)
            << QString(text).replace(u'\r', u"\\r"_qs).replace(u'\n', u"\\n"_qs).toStdString();
    }
}

TEST(TextFileTest, JoinLines) {
    const QStringList two{u"a"_qs, u"b"_qs};
    EXPECT_EQ(joinLines(two, false), u"a\r\nb"_qs);
    EXPECT_EQ(joinLines(two, true), u"a\r\nb\r\n"_qs);
    EXPECT_EQ(joinLines({}, true), u""_qs);
    EXPECT_EQ(joinLines({}, false), u""_qs);
    EXPECT_EQ(joinLines({u""_qs}, true), u"\r\n"_qs);

    for (const QStringList& lines :
         {QStringList{}, QStringList{u""_qs}, QStringList{u""_qs, u""_qs},
          QStringList{u"x"_qs, u""_qs}, QStringList{u"a"_qs, u""_qs, u"b"_qs}})
        EXPECT_EQ(splitLines(joinLines(lines, true)), lines);
}

} // namespace
} // namespace kalvero
