#include "Locale.h"

#include <clocale>
#include <langinfo.h>
#include <locale.h>

namespace kalvero {

Locale Locale::english() {
    Locale l;
    l.shortDayNames = {u"Sun"_qs, u"Mon"_qs, u"Tue"_qs, u"Wed"_qs, u"Thu"_qs, u"Fri"_qs, u"Sat"_qs};
    l.longDayNames = {u"Sunday"_qs,   u"Monday"_qs, u"Tuesday"_qs, u"Wednesday"_qs,
                      u"Thursday"_qs, u"Friday"_qs, u"Saturday"_qs};
    l.shortMonthNames = {u"Jan"_qs, u"Feb"_qs, u"Mar"_qs, u"Apr"_qs, u"May"_qs, u"Jun"_qs,
                         u"Jul"_qs, u"Aug"_qs, u"Sep"_qs, u"Oct"_qs, u"Nov"_qs, u"Dec"_qs};
    l.longMonthNames = {u"January"_qs, u"February"_qs, u"March"_qs,     u"April"_qs,
                        u"May"_qs,     u"June"_qs,     u"July"_qs,      u"August"_qs,
                        u"September"_qs, u"October"_qs, u"November"_qs, u"December"_qs};
    return l;
}

namespace {

// The first character of a strftime format that is not part of a conversion.
QChar separatorOf(const QString& format, QChar fallback) {
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == u'%') {
            ++i;
            continue;
        }
        if (!format[i].isSpace())
            return format[i];
    }
    return fallback;
}

} // namespace

Locale Locale::fromSystem() {
    Locale l = english();
    locale_t loc = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, "", locale_t(0));
    if (loc == locale_t(0))
        return l;
    const bool utf8 = QByteArray(nl_langinfo_l(CODESET, loc)).toUpper().replace("-", "") == "UTF8";
    auto text = [&](nl_item item) {
        const char* s = nl_langinfo_l(item, loc);
        return utf8 ? QString::fromUtf8(s) : QString::fromLocal8Bit(s);
    };
    for (int i = 0; i < 7; ++i) {
        const QString abbr = text(ABDAY_1 + i);
        const QString full = text(DAY_1 + i);
        if (!abbr.isEmpty())
            l.shortDayNames[i] = abbr;
        if (!full.isEmpty())
            l.longDayNames[i] = full;
    }
    for (int i = 0; i < 12; ++i) {
        const QString abbr = text(ABMON_1 + i);
        const QString full = text(MON_1 + i);
        if (!abbr.isEmpty())
            l.shortMonthNames[i] = abbr;
        if (!full.isEmpty())
            l.longMonthNames[i] = full;
    }
    l.dateSeparator = separatorOf(text(D_FMT), u'/');
    l.timeSeparator = separatorOf(text(T_FMT), u':');
    freelocale(loc);
    return l;
}

QString lowerAsciiLetters(QStringView text) {
    QString out = text.toString();
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= 'A' && u <= 'Z')
            c = QChar(char16_t(u + ('a' - 'A')));
    }
    return out;
}

QString caseInsensitiveKey(QStringView text) {
    return text.toString().toCaseFolded();
}

} // namespace kalvero
