#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace kalvero {

// The names and separators that dates are written with. The program reads them
// once from the process's LC_TIME locale; tests build one with fixed values.
struct Locale {
    QStringList shortDayNames;   // 7, Sunday first
    QStringList longDayNames;    // 7, Sunday first
    QStringList shortMonthNames; // 12, January first
    // 12, January first, in the form a month takes inside a date ("15 marca
    // 2024"): "mmmm" writes these.
    QStringList longMonthNames;
    // 12, January first, in the form a month takes when it is named alone, as
    // in a caption ("marzec 2024"). In most languages the same as above.
    QStringList standAloneMonthNames;
    QChar dateSeparator = u'/';
    QChar timeSeparator = u':';

    // English names with "/" and ":", whatever the process's locale says.
    static Locale english();
    // The process's LC_TIME locale; English when it cannot be read.
    static Locale fromSystem();
};

// Lower-cases the letters A to Z only and leaves every other character as it is.
QString lowerAsciiLetters(QStringView text);

// The key under which two texts compare equal regardless of letter case.
QString caseInsensitiveKey(QStringView text);

} // namespace kalvero
