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
    case TextEncoding::Windows1252WithBom:
        return "Windows1252WithBom";
    }
    return "?";
}

// QString::fromUtf16 would take a leading U+FEFF for a byte-order mark and
// drop it: the texts of these tables are taken as they stand.
QString textOf(const char16_t* text) {
    return QStringView(text).toString();
}

// Each file reads as its characters and, with nothing changed, is written
// back byte for byte.
TEST(TextFileTest, DecodeTellsTheEncodingAndEncodeGivesTheBytesBack) {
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
         "01=x",
         u"\uFEFF01=x", TextEncoding::Utf8WithBom}, // only the first is taken off
        {"\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF", u"\uFEFF\uFEFF", TextEncoding::Utf8WithBom},
        {"a\xEF\xBB\xBF", u"a\uFEFF", TextEncoding::Utf8}, // not at the start: a character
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
        // A BOM before bytes that are not UTF-8: the mark stays out of the
        // text, the rest is Windows-1252.
        {"\xEF\xBB\xBF"
         "caf\xE9",
         u"café", TextEncoding::Windows1252WithBom},
        {"\xEF\xBB\xBF"
         "05=\xE9t\xE9\r\n07/04/2002=Picnic\r\n",
         u"05=été\r\n07/04/2002=Picnic\r\n", TextEncoding::Windows1252WithBom},
        {"\xEF\xBB\xBF\xEF\xBB\xBF\xE9", u"ï»¿é", TextEncoding::Windows1252WithBom},
        // Marks in a legacy file are its characters.
        {"\xE9\xEF\xBB\xBF", u"éï»¿", TextEncoding::Windows1252},
    };
    for (const Case& c : cases) {
        const std::string hex = c.bytes.toHex(' ').toStdString();
        const DecodedText d = decodeText(c.bytes);
        EXPECT_EQ(d.text, textOf(c.text)) << hex;
        EXPECT_EQ(d.encoding, c.encoding) << hex << " gave " << nameOf(d.encoding);
        TextEncoding used = d.encoding;
        EXPECT_EQ(encodeText(d.text, used), c.bytes) << hex;
        EXPECT_EQ(used, d.encoding) << hex << " written as " << nameOf(used);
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
        {TextEncoding::Windows1252WithBom, "\xEF\xBB\xBF"
                                           "Caf\xE9 \x93\x80\x94 \x99 \xFF\x81\r\nline 2\r\n"},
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

// The encoding is guessed from the bytes at every read: where an edit leaves
// legacy bytes that would read otherwise next time, the text is written in
// UTF-8, so that the next start shows what was saved.
TEST(TextFileTest, WhatIsWrittenReadsBackAsTheSameText) {
    struct Case {
        const char* what;
        TextEncoding encoding; // as read
        const char16_t* text;  // as saved
        QByteArray bytes;
        TextEncoding written;
    };
    const Case cases[] = {
        {"legacy bytes still not UTF-8", TextEncoding::Windows1252, u"01=Noël\r\n02=Ã©tÃ©\r\n",
         "01=No\xEBl\r\n02=\xC3\xA9t\xC3\xA9\r\n", TextEncoding::Windows1252},
        {"legacy bytes that would read as UTF-8", TextEncoding::Windows1252, u"02=Ã©tÃ©\r\n",
         "02=\xC3\x83\xC2\xA9t\xC3\x83\xC2\xA9\r\n", TextEncoding::Utf8},
        {"the same after a mark", TextEncoding::Windows1252WithBom, u"02=Ã©tÃ©",
         "\xEF\xBB\xBF"
         "02=\xC3\x83\xC2\xA9t\xC3\x83\xC2\xA9",
         TextEncoding::Utf8WithBom},
        {"legacy bytes that would begin with a mark", TextEncoding::Windows1252, u"ï»¿05=x",
         "\xC3\xAF\xC2\xBB\xC2\xBF"
         "05=x",
         TextEncoding::Utf8},
        {"plain ASCII stays as it is", TextEncoding::Windows1252, u"05=x\r\n", "05=x\r\n",
         TextEncoding::Windows1252},
        {"UTF-8 text beginning with U+FEFF", TextEncoding::Utf8, u"\uFEFF01=x",
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "01=x",
         TextEncoding::Utf8WithBom},
        {"legacy text beginning with U+FEFF", TextEncoding::Windows1252, u"\uFEFFcaf\u00E9",
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "caf\xC3\xA9",
         TextEncoding::Utf8WithBom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = textOf(c.text);
        TextEncoding used = c.encoding;
        const QByteArray bytes = encodeText(text, used);
        EXPECT_EQ(bytes, c.bytes) << bytes.toHex(' ').toStdString();
        EXPECT_EQ(used, c.written) << nameOf(used);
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
        const QString text = textOf(c.text);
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
