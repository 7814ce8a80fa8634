#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace kalvero {

// Integer conversion as the events text and the settings file know it:
// optional leading blanks, an optional sign, then decimal digits, or
// hexadecimal digits after "$", "x", "X", "0x" or "0X" (up to eight
// significant digits; the top bit set gives a negative value). Nothing may
// follow the digits. Returns nothing for any other text or a value beyond
// 32 bits.
std::optional<int> tryStrToInt(QStringView text);

// As tryStrToInt; raises EConvertError "'%s' is not a valid integer value".
int StrToInt(QStringView text);

// As tryStrToInt, with a default for text that does not convert.
int StrToIntDef(QStringView text, int defaultValue);

} // namespace kalvero
