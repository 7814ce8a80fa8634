#pragma once

#include <QStringView>

// Counting text by characters rather than by UTF-16 units: a surrogate pair
// (any character outside the Basic Multilingual Plane, such as an emoji) is
// one character, and so is a surrogate that stands alone. Nothing here ever
// cuts a pair in two.

namespace kalvero {

// The number of characters in `s`.
qsizetype charCount(QStringView s);

// The UTF-16 length of the first `count` characters of `s`; all of `s` when
// it has fewer, none when `count` is below 1.
qsizetype unitsOfChars(QStringView s, qsizetype count);

// The first `count` characters of `s`.
inline QStringView firstChars(QStringView s, qsizetype count) {
    return s.first(unitsOfChars(s, count));
}

// `count` characters of `s` after the first `skip` ones; to its end when
// `count` is negative.
inline QStringView midChars(QStringView s, qsizetype skip, qsizetype count = -1) {
    const QStringView rest = s.sliced(unitsOfChars(s, skip));
    return count < 0 ? rest : firstChars(rest, count);
}

} // namespace kalvero
