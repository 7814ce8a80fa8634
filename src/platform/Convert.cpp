/*
 * Parses integers strictly from text in one pass: blanks, sign, prefix, digits. The throwing and
 * the defaulting variants both rest on tryStrToInt(), so all three accept the same texts.
 */
#include "Convert.h"

#include "Exceptions.h"

namespace kalvero {

namespace {

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

std::optional<int> tryStrToInt(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool hex = false;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // Catches empty text as well as a sign or prefix with no digits after it, such as "-" or "0x".
    if (i >= n)
        return std::nullopt;

    quint64 value = 0;
    if (hex) {
        int significant = 0;
        for (; i < n; ++i) {
            const int d = hexValue(text[i]);
            if (d < 0)
                return std::nullopt;
            // Leading zeros do not count towards the eight digits, so "$000000001" is still 1.
            if (value != 0 || d != 0)
                ++significant;
            if (significant > 8)
                return std::nullopt;
            value = value * 16 + quint64(d);
        }
        // Eight hexadecimal digits fill 32 bits; the top bit makes it negative.
        qint32 result = qint32(quint32(value));
        // Negating as unsigned avoids signed overflow: "-$80000000" wraps to -2147483648 and
        // "-$FFFFFFFF" gives 1.
        if (negative)
            result = qint32(0u - quint32(result));
        return result;
    }
    for (; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u < '0' || u > '9')
            return std::nullopt;
        value = value * 10 + (u - '0');
        // Checking after each digit keeps the 64-bit value from overflowing on long input.
        // 2147483648 itself passes, since it is valid after a minus sign; the check below the loop
        // rejects it without one.
        if (value > 2147483648ull)
            return std::nullopt;
    }
    if (!negative && value > 2147483647ull)
        return std::nullopt;
    // The negation is done in 64 bits because int cannot hold 2147483648.
    return negative ? int(-qint64(value)) : int(value);
}

int StrToInt(QStringView text) {
    if (const auto v = tryStrToInt(text))
        return *v;
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

int StrToIntDef(QStringView text, int defaultValue) {
    return tryStrToInt(text).value_or(defaultValue);
}

} // namespace kalvero
