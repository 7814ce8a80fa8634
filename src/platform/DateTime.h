#pragma once

#include <QString>
#include <QStringView>

namespace kalvero {

struct Locale;

// A date and time as a count of days; the whole part 0 is 30 December 1899,
// the fraction is the time of day.
using TDateTime = double;

struct YearMonthDay {
    int year = 0;
    int month = 0;
    int day = 0;
};

struct HourMinSec {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
};

int DaysInMonth(int year, int month);
bool IsLeapYear(int year);

// Years 1..9999, months 1..12 and a day that exists; false otherwise.
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
// As TryEncodeDate; raises EConvertError "Invalid argument to date encode".
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int msec = 0);
// A whole day and a time of day as one value. Before day 0 the time of day
// counts away from zero, so that the whole part stays the day: 29 December
// 1899, 6:00 is -1.25, not -0.75.
TDateTime ComposeDateTime(TDateTime date, TDateTime timeOfDay);

// The first and last moments of the calendar's days, 1 January 1 0:00 and
// 31 December 9999 23:59:59.999.
TDateTime MinCalendarDateTime();
TDateTime MaxCalendarDateTime();
// `value` when its day lies in years 1..9999, else the nearer of those two.
TDateTime ClampToCalendar(TDateTime value);

// Splits the whole day on the proleptic Gregorian calendar (works outside
// years 1..9999 too: the day before 1 January 1 is 31 December 0).
YearMonthDay DecodeDate(TDateTime value);
HourMinSec DecodeTime(TDateTime value);

// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime value);
// The whole day, without time of day.
TDateTime DateOf(TDateTime value);

// Formats with d, dd, ddd, dddd, m, mm, mmm, mmmm, yy, yyyy, h, hh, n, nn,
// s, ss; "/" is the locale's date separator and ":" its time separator; text
// in quotes is copied; every other character stands for itself.
QString FormatDateTime(QStringView format, TDateTime value, const Locale& locale);

// The short date format of the program: "mm/dd/yyyy".
inline constexpr QStringView ShortDateFormat = u"mm/dd/yyyy";
QString DateToStr(TDateTime value, const Locale& locale);

// Reads month, day and year in this order, separated by the locale's date
// separator. Month and day alone take the year of `today`; a year of one or
// two digits is completed to the century that puts it within 50 years of
// `today`. Raises EConvertError "'%s' is not a valid date" for anything else.
TDateTime StrToDate(QStringView text, const Locale& locale, TDateTime today);

} // namespace kalvero
