/*
 * Checks the conversion of text to a 32-bit integer through three functions that differ in how
 * they report bad text: StrToInt raises an error quoting it, tryStrToInt gives no value, and
 * StrToIntDef gives the caller's default. Tables of texts are run through them, first
 * two-character fields, then longer settings values, then single characters.
 */
#include "platform/Convert.h"

#include "platform/Exceptions.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <climits>

namespace kalvero {
namespace {

struct Accepted {
    const char16_t* text;
    int value;
};

// A day or month field of the events text is two characters wide.
TEST(ConvertTest, TwoCharacterFieldsThatConvert) {
    // Leading spaces and one sign are allowed, and a bare "x" marks hexadecimal just as "$" does,
    // so "xF" is 15 while "x0" is 0.
    const Accepted cases[] = {
        {u"05", 5},  {u"31", 31}, {u"00", 0},  {u" 5", 5}, {u"+5", 5}, {u"-5", -5}, {u"$F", 15},
        {u"xF", 15}, {u"XF", 15}, {u"$a", 10}, {u"x0", 0}, {u"X9", 9}, {u" 0", 0},  {u"-0", 0},
    };
    for (const Accepted& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(StrToInt(text), c.value) << '"' << text.toStdString() << '"';
    }
}

TEST(ConvertTest, TwoCharacterFieldsThatRaiseNamingTheFieldAsWritten) {
    // Spaces may lead but not trail, and a tab is not accepted on either side. A prefix or sign
    // needs a digit after it. The two U+0663 characters are Arabic-Indic digits, which Unicode
    // classes as digits but which must not convert.
    const char16_t* cases[] = {
        u"5 ", u"  ", u"ab", u"0x", u"0X", u"+ ",  u"- ",  u"$G",           u"xG",
        u"$ ", u"x ", u"+x", u"5-", u"1.", u"5\t", u"\t5", u"\u0663\u0663", u"",
    };
    for (const char16_t* raw : cases) {
        const QString text = QString::fromUtf16(raw);
        EXPECT_EQ(messageOf<EConvertError>([&] { StrToInt(text); }),
                  QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
}

// The settings file's integers: decimal with a sign, or up to eight
// significant hexadecimal digits after "$", "0x" or "0X".
TEST(ConvertTest, SettingsValuesThatConvert) {
    // Hexadecimal fills all 32 bits and is read as two's complement, so $FFFFFFFF is -1 and
    // $80000000 is INT_MIN, whereas decimal text must lie within the signed range.
    const Accepted cases[] = {
        {u"0x2D3", 723},
        {u"0X2d3", 723},
        {u"$2D3", 723},
        {u"-5", -5},
        {u"  42", 42},
        {u"0005", 5},
        {u"2147483647", INT_MAX},
        {u"-2147483648", INT_MIN},
        {u"+2147483647", INT_MAX},
        {u"$7FFFFFFF", INT_MAX},
        {u"$FFFFFFFF", -1},
        {u"0xFFFFFFFE", -2},
        {u"$80000000", INT_MIN},
        {u"$000000001", 1}, // leading zeros are not significant
        {u"0x00000000FF", 255},
    };
    for (const Accepted& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(tryStrToInt(text), std::optional<int>(c.value)) << text.toStdString();
        // No row expects 99, so a fallback to the default cannot pass for a conversion.
        EXPECT_EQ(StrToIntDef(text, 99), c.value) << text.toStdString();
    }
}

TEST(ConvertTest, SettingsValuesBeyondThirtyTwoBitsOrMalformedGiveTheDefault) {
    // Values out of range must not wrap: 4294967296 is 2 to the power 32 and would otherwise come
    // out as 0. $100000000 has nine significant digits, one too many.
    const char16_t* cases[] = {
        u"2147483648", u"-2147483649", u"4294967296", u"99999999999999999999999",
        u"$100000000", u"0x123456789", u"$FFFFFFFFF", u"12abc",
        u"0x",         u"$",           u"-",          u"",
        u"12 ",        u"1 2",         u"0x-5",       u"yes",
    };
    for (const char16_t* raw : cases) {
        const QString text = QString::fromUtf16(raw);
        EXPECT_EQ(tryStrToInt(text), std::nullopt) << text.toStdString();
        EXPECT_EQ(StrToIntDef(text, -77), -77) << text.toStdString();
    }
}

TEST(ConvertTest, OneCharacterValuesWithADefault) {
    EXPECT_EQ(StrToIntDef(u"7", 0), 7);
    // A converted 0 must not be mistaken for a failure, which would give 9.
    EXPECT_EQ(StrToIntDef(u"0", 9), 0);
    EXPECT_EQ(StrToIntDef(u"F", 9), 9);
    EXPECT_EQ(StrToIntDef(u"x", 9), 9);
    EXPECT_EQ(StrToIntDef(u"$", 9), 9);
    EXPECT_EQ(StrToIntDef(u"+", 9), 9);
    EXPECT_EQ(StrToIntDef(u" ", 9), 9);
}

} // namespace
} // namespace kalvero
