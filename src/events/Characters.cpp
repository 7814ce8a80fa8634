#include "Characters.h"

namespace kalvero {

namespace {

// Whether a character begins at `i` and takes two units.
bool pairAt(QStringView s, qsizetype i) {
    return i + 1 < s.size() && s[i].isHighSurrogate() && s[i + 1].isLowSurrogate();
}

} // namespace

qsizetype charCount(QStringView s) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < s.size(); i += pairAt(s, i) ? 2 : 1)
        ++count;
    return count;
}

qsizetype unitsOfChars(QStringView s, qsizetype count) {
    // Every character takes one or two units: a text of no more units than
    // characters wanted is wanted whole.
    if (count >= s.size())
        return s.size();
    qsizetype i = 0;
    for (; count > 0 && i < s.size(); --count)
        i += pairAt(s, i) ? 2 : 1;
    return i;
}

} // namespace kalvero
