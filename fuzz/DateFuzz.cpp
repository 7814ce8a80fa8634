// Feeds arbitrary text to the date reader and arbitrary formats and days to
// the date writer. A date read back from its own text is the same day; text
// that is no date raises the conversion error and nothing else.
#include "FuzzCheck.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"
#include "platform/Locale.h"

#include <QRegularExpression>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstring>

using namespace kalvero;
using kalvero::fuzz::check;

namespace {

// The first and last days the calendar encodes: 1 January 1, 31 December 9999.
constexpr double kFirstDay = -693593;
constexpr double kLastDay = 2958465;

// A day in the calendar's range from the input's first bytes, with a time of day.
double dayFrom(const uint8_t* data, size_t size) {
    uint32_t whole = 0;
    uint16_t fraction = 0;
    std::memcpy(&whole, data, std::min<size_t>(size, 4));
    if (size > 4)
        std::memcpy(&fraction, data + 4, std::min<size_t>(size - 4, 2));
    return kFirstDay + double(whole % uint32_t(kLastDay - kFirstDay + 1)) + fraction / 65536.0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Locale english = Locale::english();
    static Locale dotted = [] {
        Locale l = Locale::english();
        l.dateSeparator = u'.';
        l.timeSeparator = u'.';
        return l;
    }();
    if (size < 6)
        return 0;
    const double day = dayFrom(data, size);
    const Locale& locale = (data[5] & 1) ? dotted : english;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 6), qsizetype(size - 6));

    // A day's own text reads back as that day, whatever "today" is.
    const QString own = DateToStr(day, locale);
    check(StrToDate(own, locale, day) == std::trunc(day));
    check(StrToDate(own, locale, kFirstDay) == std::trunc(day));

    // Any text: a day in range, or the conversion error with the text in it.
    try {
        const double read = StrToDate(text, locale, day);
        check(read >= kFirstDay && read <= kLastDay && read == std::trunc(read));
        check(StrToDate(DateToStr(read, locale), locale, day) == read);
    } catch (const EConvertError& e) {
        check(e.message() == QStringLiteral("'%1' is not a valid date").arg(text));
    }

    // The day written in the other forms the reader takes reads back as the
    // day: one-digit fields, a two-digit year near "today", no year at all.
    for (const char16_t* format : {u"m/d/yyyy", u"mm/dd/yy", u" m / d ", u"m/dd"})
        check(StrToDate(FormatDateTime(format, day, locale), locale, day) == std::trunc(day));
    const YearMonthDay ymd = DecodeDate(day);
    check(EncodeDate(ymd.year, ymd.month, ymd.day) == std::trunc(day));
    const auto padded = [](int value, int width) {
        return QString::number(value).rightJustified(width, u'0');
    };
    check(FormatDateTime(u"yyyy/mm/dd", day, locale) ==
          padded(ymd.year, 4) + locale.dateSeparator + padded(ymd.month, 2) + locale.dateSeparator +
              padded(ymd.day, 2));

    // Any format is written without failing; one without field letters,
    // quotes or separators is copied as it is.
    const QString formatted = FormatDateTime(text, day, locale);
    static const QRegularExpression special(QStringLiteral("[dmyhnsDMYHNS'\"/:]"));
    if (!text.contains(special))
        check(formatted == text);
    return 0;
}
