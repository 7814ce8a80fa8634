#include "support/WindowFixture.h"
#include "support/WindowWidgets.h"

#include "calendar/MonthGrid.h"
#include "window/CalGrid.h"

#include <QByteArray>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>

#include <locale.h>

// The month caption and the clock in the caption bar: in real locales, and at
// the ends of the calendar through the system clock's own conversion.

namespace kalvero {
namespace {

const QString kTitlePrefix = QStringLiteral("Kalvero 7         ");

// The process's locale for the life of the object, read by Locale::fromSystem.
class ScopedLcAll {
public:
    explicit ScopedLcAll(const char* value)
        : had_(qEnvironmentVariableIsSet("LC_ALL")), old_(qgetenv("LC_ALL")) {
        qputenv("LC_ALL", value);
    }
    ~ScopedLcAll() {
        if (had_)
            qputenv("LC_ALL", old_);
        else
            qunsetenv("LC_ALL");
    }

private:
    bool had_;
    QByteArray old_;
};

bool localeInstalled(const char* name) {
    locale_t loc = newlocale(LC_ALL_MASK, name, locale_t(0));
    if (loc == locale_t(0))
        return false;
    freelocale(loc);
    return true;
}

using ClockInLocales = WindowFixture;

// The caption names the month alone; the clock names it inside a date, next
// to its day. Languages that decline month names use two forms.
TEST_F(ClockInLocales, CaptionUsesTheStandAloneNameAndTheClockTheFormInADate) {
    const struct {
        const char* name;
        int month;
        const char16_t* caption;
        const char16_t* clock;
    } cases[] = {
        {"C.UTF-8", 3, u"March 2024", u"15-Mar-2024  10:30:00"},
        {"pl_PL.UTF-8", 3, u"marzec 2024", u"15-mar-2024  10:30:00"},
        {"ru_RU.UTF-8", 3, u"Март 2024", u"15-мар-2024  10:30:00"},
        {"ru_RU.UTF-8", 5, u"Май 2024", u"15-мая-2024  10:30:00"},
        {"cs_CZ.UTF-8", 3, u"březen 2024", u"15-bře-2024  10:30:00"},
        {"uk_UA.UTF-8", 3, u"березень 2024", u"15-бер-2024  10:30:00"},
        {"el_GR.UTF-8", 3, u"Μάρτιος 2024", u"15-Μαρ-2024  10:30:00"},
        {"de_DE.UTF-8", 3, u"März 2024", u"15-Mär-2024  10:30:00"},
        {"fr_FR.UTF-8", 3, u"mars 2024", u"15-mars-2024  10:30:00"},
    };
    QStringList missing;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!localeInstalled(c.name)) {
            missing.append(QString::fromLatin1(c.name));
            continue;
        }
        {
            const ScopedLcAll lcAll(c.name);
            locale = Locale::fromSystem();
        }
        clock.set(ComposeDateTime(EncodeDate(2024, c.month, 15), EncodeTime(10, 30, 0)));
        TKalveroF& w = start();
        EXPECT_EQ(captionShown(w), QString::fromUtf16(c.caption));
        tickTimer(w);
        EXPECT_EQ(w.windowTitle(), kTitlePrefix + QString::fromUtf16(c.clock));
        EXPECT_TRUE(dialogs.errors.isEmpty());
    }
    if (!missing.isEmpty())
        GTEST_SKIP() << "locales not installed: " << missing.join(u' ').toStdString()
                     << " (bash scripts/test-locales builds them as root)";
}

// The system clock read through a fixed local time: the same conversion as
// the running program's, at any moment.
class ClockAtTheCalendarsEnds : public WindowFixture {
protected:
    void startAt(const QDateTime& moment) {
        local = moment;
        systemClock = &system;
        start();
    }
    void tick(int seconds = 1) {
        local = local.addSecs(seconds);
        tickTimer(*window);
    }
    QString clockText() const { return window->windowTitle().mid(kTitlePrefix.size()); }
    TDateTime todayCellDate() const {
        const QPoint today = window->grid.TodayCell;
        return window->grid.CalCells[today.x()][today.y()].CellDate;
    }
    // Today's cell, the grid's current cell, CurrentDate and the date box all
    // tell the same day.
    void expectToday(int year, int month, int day, const char* dateBox) {
        const TDateTime date = EncodeDate(year, month, day);
        EXPECT_EQ(todayCellDate(), date);
        EXPECT_EQ(monthGrid(*window).col(), window->grid.TodayCell.x());
        EXPECT_EQ(monthGrid(*window).row(), window->grid.TodayCell.y());
        EXPECT_EQ(window->CurrentDate, date);
        EXPECT_EQ(dateBoxText(*window), QString::fromLatin1(dateBox));
    }

    QDateTime local;
    SystemClock system{[this] { return local; }};
};

TEST_F(ClockAtTheCalendarsEnds, PastTheLastDayTheClockRunsOnAndTheCalendarStaysOnIt) {
    startAt(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 58)));
    EXPECT_EQ(captionShown(*window), u"December 9999"_qs);
    expectToday(9999, 12, 31, "12/31/9999");
    tick();
    EXPECT_EQ(clockText(), u"31-Dec-9999  23:59:59"_qs);
    tick();
    EXPECT_EQ(clockText(), u"1-Jan-10000  0:00:00"_qs);
    tick(3600);
    EXPECT_EQ(clockText(), u"1-Jan-10000  1:00:00"_qs);
    // "Today" past the end shows the last day the calendar has.
    trigger(*window, u"goNow"_qs);
    EXPECT_EQ(captionShown(*window), u"December 9999"_qs);
    expectToday(9999, 12, 31, "12/31/9999");
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(ClockAtTheCalendarsEnds, AStartPastTheLastDayOpensOnIt) {
    startAt(QDateTime(QDate(10000, 1, 1), QTime(0, 0, 5)));
    EXPECT_EQ(captionShown(*window), u"December 9999"_qs);
    expectToday(9999, 12, 31, "12/31/9999");
    tick();
    EXPECT_EQ(clockText(), u"1-Jan-10000  0:00:06"_qs);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// Before 30 December 1899 the day is the day and the clock runs forward.
TEST_F(ClockAtTheCalendarsEnds, BeforeDayZeroTodayIsTodayAndTheClockRunsForward) {
    const struct {
        QDateTime start;
        const char* caption;
        const char* clock;      // one second after the start
        const char* clockLater; // two seconds after
        int year, month, day;
        const char* dateBox;
    } cases[] = {
        {QDateTime(QDate(1, 1, 1), QTime(9, 59, 59)), "January 1", "1-Jan-0001  10:00:00",
         "1-Jan-0001  10:00:01", 1, 1, 1, "01/01/0001"},
        {QDateTime(QDate(1850, 6, 15), QTime(13, 59, 57)), "June 1850", "15-Jun-1850  13:59:58",
         "15-Jun-1850  13:59:59", 1850, 6, 15, "06/15/1850"},
        {QDateTime(QDate(1899, 12, 29), QTime(23, 59, 58)), "December 1899",
         "29-Dec-1899  23:59:59", "30-Dec-1899  0:00:00", 1899, 12, 29, "12/29/1899"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        startAt(c.start);
        EXPECT_EQ(captionShown(*window), QString::fromLatin1(c.caption));
        expectToday(c.year, c.month, c.day, c.dateBox);
        tick();
        EXPECT_EQ(clockText(), QString::fromLatin1(c.clock));
        tick();
        EXPECT_EQ(clockText(), QString::fromLatin1(c.clockLater));
    }
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// 1 January 1 is a Monday; the Sunday before it has no day in the calendar.
TEST_F(ClockAtTheCalendarsEnds, JanuaryOfYearOneStartsOnItsMonday) {
    startAt(QDateTime(QDate(1, 1, 1), QTime(10, 0)));
    EXPECT_EQ(window->grid.TodayCell, QPoint(2, 1));
    EXPECT_TRUE(monthGrid(*window).cellText(1, 1).isEmpty());
    EXPECT_EQ(monthGrid(*window).cellText(2, 1), u"1"_qs);
}

// Start-up takes one reading of the clock for the month, today's cell, the
// date box and CurrentDate, so a start at midnight shows one day throughout.
TEST_F(ClockAtTheCalendarsEnds, StartUpReadsTheClockOnce) {
    int reads = 0;
    const SystemClock midnight([&reads] {
        // The first reading is the last moment of 2024, every later one is 2025.
        return ++reads == 1 ? QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999))
                            : QDateTime(QDate(2025, 1, 1), QTime(0, 0));
    });
    systemClock = &midnight;
    start();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(captionShown(*window), u"December 2024"_qs);
    expectToday(2024, 12, 31, "12/31/2024");
}

} // namespace
} // namespace kalvero
