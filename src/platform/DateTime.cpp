/*
 * Converts between calendar dates, clock times and one floating-point day count, and formats and
 * parses dates on top of that. The whole part counts days from 30 December 1899, and the size of
 * the fraction is the time of day, for negative values too. Dates pass through days since 1970 on
 * the way in and out. Nothing here keeps state: the locale and today's date come in as arguments.
 */
#include "DateTime.h"

#include "Exceptions.h"
#include "Locale.h"

#include <cmath>

namespace kalvero {

namespace {

// Days between 1 January 1970 and 30 December 1899.
constexpr qint64 kEpochOffset = 25569;

// Howard Hinnant's conversions between civil dates and days since 1970-01-01.
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, which puts the leap day last,
    // where it shifts no other month.
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // Day of a year that starts in March: 1 March gives 0 and 1 January gives 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + qint64(doe) - 719468;
}

YearMonthDay civilFromDays(qint64 z) {
    z += 719468;
    // The adjustment makes the division round down for negative days, so doe always lies in 0 to
    // 146096.
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // The corrections take out leap days before dividing by 365. The last day of an era, 146096,
    // becomes 145999 and so stays in year 399 instead of spilling into 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 y = qint64(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {int(y + (m <= 2)), int(m), int(d)};
}

qint64 wholeDays(TDateTime value) {
    // Truncation goes towards zero, not down: -1.25 belongs to day -1, with 0.25 as its time.
    return qint64(std::trunc(value));
}

QString pad(int value, int width) {
    return QString::number(value).rightJustified(width, u'0');
}

} // namespace

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
    // The month is checked before DaysInMonth() is asked; on failure the result is left untouched.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month))
        return false;
    result = TDateTime(daysFromCivil(year, unsigned(month), unsigned(day)) + kEpochOffset);
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime result = 0;
    if (!TryEncodeDate(year, month, day, result))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return result;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
    // The sum is in milliseconds before the division, so 06:00 gives 21600000 / 86400000 = 0.25.
    // Ranges are not checked.
    return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + msec) / 86400000.0;
}

TDateTime ComposeDateTime(TDateTime date, TDateTime timeOfDay) {
    // The time moves away from zero on both sides. On day -1, 06:00 is -1.25 and 18:00 is -1.75,
    // so later moments of a negative day are smaller numbers.
    return date < 0 ? date - timeOfDay : date + timeOfDay;
}

TDateTime MinCalendarDateTime() {
    return EncodeDate(1, 1, 1);
}

TDateTime MaxCalendarDateTime() {
    return ComposeDateTime(EncodeDate(9999, 12, 31), EncodeTime(23, 59, 59, 999));
}

TDateTime ClampToCalendar(TDateTime value) {
    // Whole days compare in order on both sides of day 0; moments do not.
    const TDateTime day = DateOf(value);
    // Days outside the range become the very first or last moment of the calendar; times within
    // the boundary days pass unchanged.
    if (day < DateOf(MinCalendarDateTime()))
        return MinCalendarDateTime();
    if (day > DateOf(MaxCalendarDateTime()))
        return MaxCalendarDateTime();
    return value;
}

YearMonthDay DecodeDate(TDateTime value) {
    return civilFromDays(wholeDays(value) - kEpochOffset);
}

HourMinSec DecodeTime(TDateTime value) {
    double fraction = std::fabs(value - std::trunc(value));
    // Rounding, not truncating, recovers the millisecond when the stored fraction lies slightly
    // below it.
    qint64 ms = qint64(std::llround(fraction * 86400000.0));
    // A fraction just short of midnight can round up to a full day. It is held at 23:59:59.999,
    // because the date is decoded separately and would not move on with it.
    if (ms >= 86400000)
        ms = 86400000 - 1;
    HourMinSec t;
    t.msec = int(ms % 1000);
    ms /= 1000;
    t.second = int(ms % 60);
    ms /= 60;
    t.minute = int(ms % 60);
    t.hour = int(ms / 60);
    return t;
}

int DayOfWeek(TDateTime value) {
    // Day 0 was a Saturday.
    const qint64 r = ((wholeDays(value) % 7) + 7) % 7;
    // Remainder 0 is Saturday and gives 7; day 1 gives 1, Sunday. The double modulo above keeps
    // negative days in range: day -1 has remainder 6 and gives 6, Friday.
    return int((r + 6) % 7) + 1;
}

TDateTime DateOf(TDateTime value) {
    return std::trunc(value);
}

QString FormatDateTime(QStringView format, TDateTime value, const Locale& locale) {
    const YearMonthDay date = DecodeDate(value);
    const HourMinSec time = DecodeTime(value);
    QString out;
    qsizetype i = 0;
    const qsizetype n = format.size();
    // Length of the run of one letter from the current position, in either case; the argument must
    // be lower case.
    auto runOf = [&](char16_t c) {
        qsizetype k = i;
        while (k < n && format[k].toLower().unicode() == c)
            ++k;
        return k - i;
    };
    while (i < n) {
        const QChar c = format[i];
        const char16_t lower = c.toLower().unicode();
        if (c == u'"' || c == u'\'') {
            const qsizetype end = format.indexOf(c, i + 1);
            // An unclosed quote takes the rest of the format as literal text; i then ends up past
            // n, which ends the loop.
            const qsizetype stop = end < 0 ? n : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (c == u'/') {
            out += locale.dateSeparator;
            ++i;
            continue;
        }
        if (c == u':') {
            out += locale.timeSeparator;
            ++i;
            continue;
        }
        qsizetype run = 0;
        switch (lower) {
        case u'd':
            // Letters beyond four start a new run, so "ddddd" gives the long name followed by the
            // day number. A name missing from the locale's list adds nothing, as value() returns
            // an empty string for an index out of range.
            run = qMin<qsizetype>(runOf(u'd'), 4);
            if (run == 1)
                out += QString::number(date.day);
            else if (run == 2)
                out += pad(date.day, 2);
            else if (run == 3)
                out += locale.shortDayNames.value(DayOfWeek(value) - 1);
            else
                out += locale.longDayNames.value(DayOfWeek(value) - 1);
            break;
        // "m" is always the month; minutes are written with "n".
        case u'm':
            run = qMin<qsizetype>(runOf(u'm'), 4);
            if (run == 1)
                out += QString::number(date.month);
            else if (run == 2)
                out += pad(date.month, 2);
            else if (run == 3)
                out += locale.shortMonthNames.value(date.month - 1);
            else
                out += locale.longMonthNames.value(date.month - 1);
            break;
        case u'y':
            run = runOf(u'y');
            if (run <= 2) {
                // The second modulo keeps negative years from printing a sign: -5 gives 95.
                out += pad(((date.year % 100) + 100) % 100, 2);
            } else {
                run = qMin<qsizetype>(run, 4);
                out += pad(date.year, 4);
            }
            break;
        case u'h':
            run = qMin<qsizetype>(runOf(u'h'), 2);
            out += run == 1 ? QString::number(time.hour) : pad(time.hour, 2);
            break;
        case u'n':
            run = qMin<qsizetype>(runOf(u'n'), 2);
            out += run == 1 ? QString::number(time.minute) : pad(time.minute, 2);
            break;
        case u's':
            run = qMin<qsizetype>(runOf(u's'), 2);
            out += run == 1 ? QString::number(time.second) : pad(time.second, 2);
            break;
        default:
            out += c;
            run = 1;
            break;
        }
        i += run;
    }
    return out;
}

QString DateToStr(TDateTime value, const Locale& locale) {
    return FormatDateTime(ShortDateFormat, value, locale);
}

TDateTime StrToDate(QStringView text, const Locale& locale, TDateTime today) {
    // It always throws; the declared return type only lets callers write "return fail()".
    auto fail = [&]() -> TDateTime {
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    };
    // Numbers of at most four digits, separated by the date separator,
    // blanks allowed around each.
    int numbers[3] = {0, 0, 0};
    int digitsOfLast = 0;
    int count = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (true) {
        while (i < n && text[i] == u' ')
            ++i;
        int value = 0;
        int digits = 0;
        while (i < n && text[i] >= u'0' && text[i] <= u'9') {
            // The limit also keeps the value at 9999 or less, so it cannot overflow.
            if (++digits > 4)
                return fail();
            value = value * 10 + (text[i].unicode() - '0');
            ++i;
        }
        // No digits means empty text or a separator with no number beside it. A fourth number is
        // refused here, before it could be written past the array.
        if (digits == 0 || count == 3)
            return fail();
        numbers[count++] = value;
        digitsOfLast = digits;
        while (i < n && text[i] == u' ')
            ++i;
        if (i == n)
            break;
        if (text[i] != locale.dateSeparator)
            return fail();
        ++i;
    }
    if (count < 2)
        return fail();
    // With only two numbers, the year of `today` is used.
    const int thisYear = DecodeDate(today).year;
    int year = thisYear;
    if (count == 3) {
        year = numbers[2];
        // The count of digits decides, not the value: "30" is completed to a full year, while
        // "0030" stays year 30.
        if (digitsOfLast <= 2) {
            // The century that puts the year within 50 years of this year.
            const int windowStart = thisYear - 50;
            year += (windowStart / 100) * 100;
            // With 2024 as this year the window starts at 1974: 80 becomes 1980 and stays, 30
            // becomes 1930 and moves on to 2030.
            if (year < windowStart)
                year += 100;
        }
    }
    TDateTime result = 0;
    // The order is month, day, year whatever the locale; a date that does not exist, such as 2/30,
    // fails here.
    if (!TryEncodeDate(year, numbers[0], numbers[1], result))
        return fail();
    return result;
}

} // namespace kalvero
