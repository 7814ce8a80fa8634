/*
 * Checks the arithmetic between calendar dates, times of day and TDateTime values, the texts made
 * from and read into them, and the system clock built on top. A value's whole part counts days
 * from 30 December 1899 and the size of its fraction is the time of day, so before day 0 the two
 * cannot simply be added, and tests there compose them instead. Known dates serve both the
 * encoding tests and the text round trip. Parsing tests pass in a fixed today, and clock tests
 * pass in a fake source of local time, so their results do not depend on when they run.
 */
#include "platform/DateTime.h"

#include "platform/Clock.h"

#include "platform/Exceptions.h"
#include "platform/Locale.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace kalvero {
namespace {

struct KnownDate {
    int year, month, day;
    TDateTime serial;
    int dayOfWeek; // 1 = Sunday
};

// Plain addition goes wrong before day 0: day -1 at 6:00 is -1.25, while -1 + 0.25 gives -0.75,
// which is 18:00 on day 0.
TDateTime at(TDateTime date, TDateTime timeOfDay) {
    return ComposeDateTime(date, timeOfDay);
}

// The rows sit at the calendar's two ends, around day 0 and around leap days, where an error in
// the day count shows first. Years divisible by 100 are leap years only when 400 divides them as
// well.
const KnownDate kKnownDates[] = {
    {1, 1, 1, -693593, 2},      // the first day that encodes, a Monday
    {9999, 12, 31, 2958465, 6}, // the last one
    {1899, 12, 30, 0, 7},       // day 0, a Saturday
    {1899, 12, 31, 1, 1},       {1899, 12, 29, -1, 6},
    {1900, 3, 1, 61, 5},       // 1900 was no leap year
    {1600, 2, 29, -109512, 3}, // 1600 was one
    {2024, 2, 29, 45351, 5},    {2025, 7, 4, 45842, 6},
};

TEST(DateTimeTest, EncodeAndDecodeKnownDates) {
    for (const KnownDate& k : kKnownDates) {
        SCOPED_TRACE(testing::Message() << k.year << "-" << k.month << "-" << k.day);
        EXPECT_EQ(EncodeDate(k.year, k.month, k.day), k.serial);
        const YearMonthDay d = DecodeDate(k.serial);
        EXPECT_EQ(d.year, k.year);
        EXPECT_EQ(d.month, k.month);
        EXPECT_EQ(d.day, k.day);
        EXPECT_EQ(DayOfWeek(k.serial), k.dayOfWeek);
    }
}

TEST(DateTimeTest, EveryDayOfFourHundredYearsRoundTrips) {
    // Counted up by one per day, independently of EncodeDate, so a skipped or doubled day, or a
    // wrong month length, shows at the first date after it. The range crosses day 0 at the end of
    // 1899.
    TDateTime expected = EncodeDate(1800, 1, 1);
    for (int year = 1800; year < 2200; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= DaysInMonth(year, month); ++day) {
                ASSERT_EQ(EncodeDate(year, month, day), expected)
                    << year << "-" << month << "-" << day;
                // The time of 18:00 must not shift the date. On day -1 the value is -1.75, which
                // rounding down would turn into day -2.
                const YearMonthDay d = DecodeDate(at(expected, 0.75));
                ASSERT_TRUE(d.year == year && d.month == month && d.day == day)
                    << year << "-" << month << "-" << day;
                expected += 1;
            }
        }
    }
}

TEST(DateTimeTest, DatesThatCannotBeBuiltRaise) {
    struct Case {
        int year, month, day;
    };
    const Case cases[] = {
        {0, 12, 31},   {10000, 1, 1}, {-1, 1, 1},   {2023, 2, 29}, {1900, 2, 29}, {2024, 2, 30},
        {2024, 4, 31}, {2024, 13, 1}, {2024, 0, 1}, {2024, 1, 0},  {2024, 1, 32}, {2024, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(messageOf<EConvertError>([&] { EncodeDate(c.year, c.month, c.day); }),
                  u"Invalid argument to date encode"_qs);
        // A recognisable value that must survive, since a failed TryEncodeDate may not write to
        // its result.
        TDateTime untouched = 12345;
        EXPECT_FALSE(TryEncodeDate(c.year, c.month, c.day, untouched));
        EXPECT_EQ(untouched, 12345);
    }
    TDateTime result = 0;
    EXPECT_TRUE(TryEncodeDate(2000, 2, 29, result));
}

TEST(DateTimeTest, TimeOfDayOnBothSidesOfDayZero) {
    // The whole part is cut toward zero and the fraction is taken without its sign: -1.25 is day
    // -1, 29 December 1899, at 6:00. For the same reason -0.5 and 0.5 both lie on day 0, at noon.
    const HourMinSec before = DecodeTime(-1.25);
    EXPECT_EQ(before.hour, 6);
    EXPECT_EQ(before.minute, 0);
    const YearMonthDay d = DecodeDate(-1.25);
    EXPECT_EQ(d.day, 29);
    EXPECT_EQ(DayOfWeek(-1.25), 6);
    EXPECT_EQ(DayOfWeek(-0.5), 7); // still 30 December 1899
    EXPECT_EQ(DayOfWeek(0.99), 7);
    EXPECT_EQ(DateOf(45351.75), 45351);
    EXPECT_EQ(DateOf(-1.25), -1);

    // With 45351 in front, fewer bits are left for the fraction, so decoding has to absorb a tiny
    // rounding error to give back exactly 250 milliseconds.
    const HourMinSec t = DecodeTime(45351 + EncodeTime(9, 7, 3, 250));
    EXPECT_EQ(t.hour, 9);
    EXPECT_EQ(t.minute, 7);
    EXPECT_EQ(t.second, 3);
    EXPECT_EQ(t.msec, 250);
}

// Only the separators differ from the English locale, so expected texts can use English month
// names.
Locale localeWithSeparators(QChar date, QChar time) {
    Locale l = Locale::english();
    l.dateSeparator = date;
    l.timeSeparator = time;
    return l;
}

// The window caption's clock.
TEST(DateTimeTest, ClockCaptionFormat) {
    // Minutes are written "n" because "m" stands for the month, and ":" stands for the locale's
    // time separator, as the second row shows with a dot.
    const QStringView format = u"d-mmm-yyyy  h:nn:ss";
    struct Case {
        TDateTime value;
        QChar timeSeparator;
        const char16_t* expected;
    };
    // Rows after day 0 may add the time to the date, but the one in year 1 has to compose them:
    // -693593 + 0.5 would be noon on 2 January. The value 0.9999999999 is about 9 microseconds
    // short of midnight, so the seconds must be cut off and not rounded up.
    const Case cases[] = {
        {EncodeDate(2024, 3, 5) + EncodeTime(9, 7, 3), u':', u"5-Mar-2024  9:07:03"},
        {EncodeDate(2024, 3, 5) + EncodeTime(9, 7, 3), u'.', u"5-Mar-2024  9.07.03"},
        {EncodeDate(2024, 12, 31) + EncodeTime(23, 59, 59), u':', u"31-Dec-2024  23:59:59"},
        {EncodeDate(2025, 1, 10), u':', u"10-Jan-2025  0:00:00"},
        {at(EncodeDate(1, 1, 1), EncodeTime(12, 0, 0)), u':', u"1-Jan-0001  12:00:00"},
        {EncodeDate(9999, 12, 31) + EncodeTime(23, 59, 59, 999), u':', u"31-Dec-9999  23:59:59"},
        // A hair before midnight neither shows 24 o'clock nor the next day.
        {EncodeDate(2024, 2, 29) + 0.9999999999, u':', u"29-Feb-2024  23:59:59"},
        {-1.25, u':', u"29-Dec-1899  6:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatDateTime(format, c.value, localeWithSeparators(u'/', c.timeSeparator)),
                  QString::fromUtf16(c.expected));
    }
}

TEST(DateTimeTest, FormatUsesTheLocaleNames) {
    // Both name lists start at index 0, so index 2 is March among the months but Tuesday among the
    // days, which start with Sunday. 5 March 2024 is a Tuesday.
    Locale german = Locale::english();
    german.shortMonthNames[2] = u"Mär"_qs;
    german.longMonthNames[2] = u"März"_qs;
    german.shortDayNames[2] = u"Di"_qs;
    german.longDayNames[2] = u"Dienstag"_qs;
    german.dateSeparator = u'.';
    const TDateTime value = EncodeDate(2024, 3, 5);
    EXPECT_EQ(FormatDateTime(u"d-mmm-yyyy", value, german), u"5-Mär-2024"_qs);
    EXPECT_EQ(FormatDateTime(u"dddd, d. mmmm yyyy", value, german), u"Dienstag, 5. März 2024"_qs);
    // A slash in the format stands for the locale's date separator, here a dot.
    EXPECT_EQ(FormatDateTime(u"ddd dd/mm/yy", value, german), u"Di 05.03.24"_qs);
    // Text in quotes is copied as it stands, so only the second "d" becomes the day.
    EXPECT_EQ(FormatDateTime(u"'d' d", value, german), u"d 5"_qs);
}

// The order is month, day, year whatever the separator, and a time of day in the value is ignored.
TEST(DateTimeTest, DateToStrWritesTwoDigitMonthAndDayAndFourDigitYear) {
    const TDateTime july4 = EncodeDate(2025, 7, 4);
    EXPECT_EQ(DateToStr(july4, localeWithSeparators(u'/', u':')), u"07/04/2025"_qs);
    EXPECT_EQ(DateToStr(july4 + 0.5, localeWithSeparators(u'.', u':')), u"07.04.2025"_qs);
    EXPECT_EQ(DateToStr(EncodeDate(1, 1, 1), localeWithSeparators(u'-', u':')), u"01-01-0001"_qs);
    EXPECT_EQ(DateToStr(EncodeDate(9999, 12, 31), Locale::english()), u"12/31/9999"_qs);
}

class StrToDateTest : public testing::Test {
protected:
    const Locale slash = localeWithSeparators(u'/', u':');
    const Locale dot = localeWithSeparators(u'.', u':');
    // Fixed so that default years and the two-digit window stay the same on every run. The time of
    // day is there to show that it has no effect on the date read.
    const TDateTime today = EncodeDate(2025, 6, 15) + EncodeTime(14, 30, 0);
};

TEST_F(StrToDateTest, AcceptedTexts) {
    struct Case {
        const char16_t* text;
        int year, month, day;
    };
    // With today in 2025 a two-digit year falls in 1975 to 2074, so 74 becomes 2074 and 75 becomes
    // 1975. A single digit goes through the same window, so 5 becomes 2005.
    const Case cases[] = {
        {u"07/04/2025", 2025, 7, 4},
        {u"7/4/2025", 2025, 7, 4},
        {u" 07 / 04 / 2025 ", 2025, 7, 4},
        {u"12/31/9999", 9999, 12, 31},
        {u"01/01/0001", 1, 1, 1},
        {u"02/29/2024", 2024, 2, 29},
        {u"7/4", 2025, 7, 4},    // month and day alone: the year of today
        {u"7/4/25", 2025, 7, 4}, // two-digit years fall within 50 years of today
        {u"7/4/74", 2074, 7, 4},
        {u"7/4/75", 1975, 7, 4},
        {u"7/4/99", 1999, 7, 4},
        {u"7/4/00", 2000, 7, 4},
        {u"7/4/5", 2005, 7, 4},
        {u"7/4/125", 125, 7, 4}, // three digits are taken as they stand
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(StrToDate(text, slash, today), EncodeDate(c.year, c.month, c.day))
            << text.toStdString();
    }
}

TEST_F(StrToDateTest, RejectedTextsNameTheText) {
    // Besides impossible dates, these fail on form: a missing or extra field, a sign, a tab, a
    // space inside a number, or too many digits, as in "00007", although its value would be 7. The
    // message quotes the text untrimmed, blanks included.
    const char16_t* cases[] = {
        u"13/01/2025",   u"02/29/2025",   u"00/10/2025",  u"10/00/2025",
        u"04/31/2025",   u"07/04/0000",   u"07/04/10000", u"",
        u"   ",          u"garbage",      u"07-04-2025",  u"07.04.2025",
        u"07/04/2025x",  u"x07/04/2025",  u"7/",          u"/4/2025",
        u"7//4",         u"7/4/",         u"7",           u"7/4/2025/1",
        u"7 4 2025",     u"7/4/20 25",    u"-7/4/2025",   u"+7/4/2025",
        u"07/04/2025\t", u"00007/4/2025",
    };
    for (const char16_t* raw : cases) {
        const QString text = QString::fromUtf16(raw);
        EXPECT_EQ(messageOf<EConvertError>([&] { StrToDate(text, slash, today); }),
                  QStringLiteral("'%1' is not a valid date").arg(text));
    }
}

TEST_F(StrToDateTest, TheLocaleSeparatorDecides) {
    EXPECT_EQ(StrToDate(u"07.04.2025", dot, today), EncodeDate(2025, 7, 4));
    EXPECT_EQ(messageOf<EConvertError>([&] { StrToDate(u"07/04/2025", dot, today); }),
              u"'07/04/2025' is not a valid date"_qs);
}

// Moving today to 2030 moves the window to 1980 to 2079, so 79 becomes 2079 and 80 becomes 1980.
TEST_F(StrToDateTest, TheYearOfTodayAndItsWindowFollowToday) {
    const TDateTime in2030 = EncodeDate(2030, 1, 1);
    EXPECT_EQ(StrToDate(u"7/4", slash, in2030), EncodeDate(2030, 7, 4));
    EXPECT_EQ(StrToDate(u"7/4/79", slash, in2030), EncodeDate(2079, 7, 4));
    EXPECT_EQ(StrToDate(u"7/4/80", slash, in2030), EncodeDate(1980, 7, 4));
    // 29 February alone exists only when today's year is a leap year.
    EXPECT_EQ(StrToDate(u"2/29", slash, EncodeDate(2024, 5, 1)), EncodeDate(2024, 2, 29));
    // Here today lies in 2025, which has no 29 February.
    EXPECT_THROW(StrToDate(u"2/29", slash, today), EConvertError);
}

TEST_F(StrToDateTest, DateToStrReadsBack) {
    for (const KnownDate& k : kKnownDates) {
        const TDateTime date = EncodeDate(k.year, k.month, k.day);
        // Noon is added to show that the time is dropped. Year 1 reads back only because it is
        // written with four digits: "0001" is taken as it stands, while "1" would be read as 2001.
        for (const Locale* l : {&slash, &dot})
            EXPECT_EQ(StrToDate(DateToStr(at(date, 0.5), *l), *l, today), date) << k.year;
    }
}

// ---- Moments on both sides of day 0, and the calendar's ends ----

TEST(DateTimeTest, BeforeDayZeroTheTimeOfDayCountsAwayFromZero) {
    // The times are quarters and halves of a day, which a double holds exactly, so the values can
    // be compared for equality without a tolerance.
    const struct {
        TDateTime date, timeOfDay, expected;
    } cases[] = {
        {-1, 0.25, -1.25},                  // 29 December 1899, 6:00
        {-1, 0, -1},       {0, 0.25, 0.25}, // day 0 counts up
        {1, 0.75, 1.75},   {EncodeDate(1, 1, 1), 0.5, -693593.5},
    };
    for (const auto& c : cases) {
        const TDateTime moment = ComposeDateTime(c.date, c.timeOfDay);
        EXPECT_EQ(moment, c.expected) << c.date;
        // The date must come back by cutting toward zero; rounding -1.25 down would give -2.
        EXPECT_EQ(DateOf(moment), c.date) << c.date;
        const HourMinSec t = DecodeTime(moment);
        EXPECT_EQ(EncodeTime(t.hour, t.minute, t.second, t.msec), c.timeOfDay) << c.date;
    }
}

TDateTime fixed(int year, int month, int day) {
    return at(EncodeDate(year, month, day), EncodeTime(10, 30, 0));
}

// A value before the calendar becomes midnight at the start of its first day and loses its time,
// while one beyond it becomes the last moment of 31 December 9999, not that day's midnight. Values
// inside come back unchanged, negative ones included.
TEST(DateTimeTest, ClampToCalendarKeepsYearsOneTo9999) {
    const TDateTime first = EncodeDate(1, 1, 1);
    const TDateTime last = EncodeDate(9999, 12, 31);
    const TDateTime lastMoment = MaxCalendarDateTime();
    const struct {
        TDateTime value, expected;
    } cases[] = {
        {at(first, 0.5), at(first, 0.5)},
        {at(first - 1, 0.5), first},
        {at(first - 400000, 0.1), first},
        {at(last, 0.5), at(last, 0.5)},
        {last + 1, lastMoment},
        {at(last + 1000, 0.3), lastMoment},
        {-1.25, -1.25},
        {fixed(2024, 3, 15), fixed(2024, 3, 15)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClampToCalendar(c.value), c.expected) << c.value;
    EXPECT_EQ(MinCalendarDateTime(), first);
    EXPECT_EQ(FormatDateTime(u"d-mmm-yyyy  h:nn:ss", lastMoment, Locale::english()),
              u"31-Dec-9999  23:59:59"_qs);
}

// The system clock's reading, through the conversion the running program
// uses, at the calendar's ends and on both sides of day 0: the caption it
// gives, and the same a second later (the clock runs forward everywhere).
TEST(ClockTest, SystemClockConvertsTheLocalTimeInEveryYear) {
    // The caption follows the local time even outside the calendar, while the last three columns
    // are held within it, so the two differ in the final rows. From 29 to 30 December 1899 one
    // second takes the value from just above -2 to 0, so a clock that merely added a fraction of a
    // day would go wrong there.
    const struct {
        QDateTime local;
        const char* caption;
        const char* secondLater;
        int year, month, day; // the calendar's today
    } cases[] = {
        {QDateTime(QDate(1, 1, 1), QTime(10, 0)), "1-Jan-0001  10:00:00", "1-Jan-0001  10:00:01", 1,
         1, 1},
        {QDateTime(QDate(1850, 6, 15), QTime(13, 59, 58)), "15-Jun-1850  13:59:58",
         "15-Jun-1850  13:59:59", 1850, 6, 15},
        {QDateTime(QDate(1899, 12, 29), QTime(23, 59, 59)), "29-Dec-1899  23:59:59",
         "30-Dec-1899  0:00:00", 1899, 12, 29},
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), "30-Dec-1899  0:00:00",
         "30-Dec-1899  0:00:01", 1899, 12, 30},
        {QDateTime(QDate(2024, 3, 15), QTime(10, 30)), "15-Mar-2024  10:30:00",
         "15-Mar-2024  10:30:01", 2024, 3, 15},
        {QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)), "31-Dec-9999  23:59:59",
         "1-Jan-10000  0:00:00", 9999, 12, 31},
        // Past the calendar's last day the clock still tells the time; the
        // calendar stays on 31 December 9999.
        {QDateTime(QDate(10000, 1, 1), QTime(0, 0)), "1-Jan-10000  0:00:00", "1-Jan-10000  0:00:01",
         9999, 12, 31},
        // Before its first day the calendar stays on 1 January 1. Qt calls
        // the year before 1 year -1; the day count calls it 0.
        {QDateTime(QDate(-1, 12, 31), QTime(12, 0)), "31-Dec-0000  12:00:00",
         "31-Dec-0000  12:00:01", 1, 1, 1},
    };
    const Locale english = Locale::english();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        QDateTime local = c.local;
        // The clock calls back for the time and sees local by reference, so changing local moves
        // the clock. The variable has to outlive the clock.
        const SystemClock clock([&local] { return local; });
        EXPECT_EQ(FormatDateTime(u"d-mmm-yyyy  h:nn:ss", clock.now(), english),
                  QString::fromLatin1(c.caption));
        const YearMonthDay today = DecodeDate(clock.today());
        EXPECT_EQ(today.year, c.year);
        EXPECT_EQ(today.month, c.month);
        EXPECT_EQ(today.day, c.day);
        // The date comes from the clamped reading, not from now, which on 1 January 10000 already
        // lies past the calendar.
        EXPECT_EQ(clock.today(), DateOf(clock.calendarNow()));
        local = local.addSecs(1);
        EXPECT_EQ(FormatDateTime(u"d-mmm-yyyy  h:nn:ss", clock.now(), english),
                  QString::fromLatin1(c.secondLater));
    }
}

TEST(ClockTest, SystemClockReadsTheSystemTime) {
    // Built without a time source, so it reads the system's own time.
    const SystemClock clock;
    const QDateTime before = QDateTime::currentDateTime();
    const TDateTime now = clock.now();
    const QDateTime after = QDateTime::currentDateTime();
    // The reading must fall between two taken around it. Both limits go through DateTimeFromLocal
    // so that like is compared with like, and equality is allowed because all three may fall in
    // the same millisecond.
    EXPECT_GE(now, DateTimeFromLocal(before));
    EXPECT_LE(now, DateTimeFromLocal(after));
}

} // namespace
} // namespace kalvero
