#include "Locale.h"

#include <QStringDecoder>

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
    l.longMonthNames = {u"January"_qs,   u"February"_qs, u"March"_qs,    u"April"_qs,
                        u"May"_qs,       u"June"_qs,     u"July"_qs,     u"August"_qs,
                        u"September"_qs, u"October"_qs,  u"November"_qs, u"December"_qs};
    l.standAloneMonthNames = l.longMonthNames;
    return l;
}

namespace {

// The first character of a strftime format that is not part of a conversion,
// such as "." in "%-d.%-m.%Y". A conversion may carry flags, a width and an E
// or O modifier before its letter ("%-d", "%Oy"); %D, %F, %T and %R stand for
// formats with "/", "-", ":" and ":".
QChar separatorOf(const QString& format, QChar fallback) {
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = format[i];
        if (c != u'%') {
            if (!c.isSpace())
                return c;
            continue;
        }
        ++i;
        while (i < n && (QStringView(u"-_0^#").contains(format[i]) ||
                         (format[i] >= u'0' && format[i] <= u'9')))
            ++i;
        if (i < n && (format[i] == u'E' || format[i] == u'O'))
            ++i;
        if (i >= n)
            break;
        switch (format[i].unicode()) {
        case u'%':
            return u'%';
        case u'D':
            return u'/';
        case u'F':
            return u'-';
        case u'T':
        case u'R':
            return u':';
        default:
            break;
        }
    }
    return fallback;
}

} // namespace

Locale Locale::fromSystem() {
    Locale l = english();
    locale_t loc = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, "", locale_t(0));
    if (loc == locale_t(0))
        return l;
    // The names come in the locale's own character set, which need not be
    // UTF-8 (de_DE.ISO-8859-1 writes "M\xE4r").
    QStringDecoder decoder(nl_langinfo_l(CODESET, loc), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    auto text = [&](nl_item item) -> QString { return decoder(nl_langinfo_l(item, loc)); };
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
        // Locales without a stand-alone form use the one above.
        const QString alone = text(ALTMON_1 + i);
        l.standAloneMonthNames[i] = alone.isEmpty() ? l.longMonthNames[i] : alone;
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
