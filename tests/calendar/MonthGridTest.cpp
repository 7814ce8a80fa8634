/*
 * Checks the month grid: which date, text, colours, nth marking and meaning a cell gets, where
 * today stands, and how cells and months are named. Most tests use a fixture that scans events,
 * runs ShowMonth and then reads the grid's arrays by column and row. Column 0 is the margin and
 * row 0 the header; the day cells run from 1,1 to 7,6. The grid keeps its state from one show to
 * the next within a test, and some tests use this to check what a second month overwrites and what
 * it leaves alone.
 */
#include "calendar/MonthGrid.h"

#include "calendar/CalendarTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace kalvero {
namespace {

// A plain aggregate, so the case tables can write a date as {2024, 3, 15} and the loops can still
// compare its month with a decoded one.
struct Ymd {
    int year, month, day;
};

// Gives a whole day without a time of day, which the exact date comparisons below depend on.
TDateTime dateOf(const Ymd& d) {
    return EncodeDate(d.year, d.month, d.day);
}

// Today far from every month these tests show, unless a test says otherwise.
const TDateTime kFarToday = EncodeDate(1990, 6, 15);

// Googletest builds a new fixture for each test, so colours changed in one test are back at their
// defaults in the next.
class MonthGridTest : public testing::Test {
protected:
    // May be called repeatedly in a test: the tables are replaced, while the grid is filled again
    // in place. Whatever ShowMonth does not write therefore survives from the call before.
    void show(TDateTime date, const QStringList& events = {}, TDateTime today = kFarToday) {
        tables = scannedTables(events);
        grid.ShowMonth(date, today, *tables, colors, locale);
    }

    // The column and row of the day cell showing `date`; nullopt when none does.
    std::optional<QPoint> cellOf(TDateTime date) const {
        // Starts at 1 to leave out the header and the margin, whose cells hold date 0; a search
        // for 30 December 1899 would otherwise find one of them. Dates are compared exactly, so
        // `date` must be a whole day.
        for (int row = 1; row < kGridRows; ++row)
            for (int col = 1; col < kGridCols; ++col)
                if (grid.CalCells[col][row].CellDate == date)
                    return QPoint(col, row);
        // Lets callers tell a date that is not on the grid from a real position; they assert on it
        // before using the point.
        return std::nullopt;
    }

    // The day names in the events text and the names expected from the grid both come from this
    // locale, so they agree.
    const Locale locale = Locale::english();
    CalendarColors colors; // the defaults, ten different colours
    // Null until the first show. Kept as a member so that the tables outlive the ShowMonth call
    // that was given them.
    std::unique_ptr<EventTables> tables;
    // Kept across calls of show, which the tests of TodayCell and of forgotten meanings need.
    MonthGrid grid;
};

// Checks the layout at its corners first and then walks all 42 day cells in date order. No events
// are given, so text colour depends on the month alone and no cell may carry an nth marking.
TEST_F(MonthGridTest, LaysOutSixWeeksFromTheSundayOnOrBeforeTheFirst) {
    struct Case {
        Ymd shown;
        Ymd firstCell;
        int firstDayCol;
        Ymd lastDay;   // the shown month's last day ...
        QPoint lastAt; // ... and where it stands
        Ymd lastCell;
    };
    // A position follows from the distance to the first cell. 29 February 2024 is 32 days after 28
    // January; 32 / 7 is 4 with 4 left over, and counting from 1 that is row 5, column 5.
    const Case cases[] = {
        // The 1st is a Sunday; February fills rows 1 to 4, rows 5 and 6 are 1 to 14 March.
        {{2015, 2, 10}, {2015, 2, 1}, 1, {2015, 2, 28}, {7, 4}, {2015, 3, 14}},
        // Leap February from a Thursday: the 29th is in column 5 of row 5.
        {{2024, 2, 29}, {2024, 1, 28}, 5, {2024, 2, 29}, {5, 5}, {2024, 3, 9}},
        // 31 days from a Saturday need all six rows.
        {{2025, 3, 1}, {2025, 2, 23}, 7, {2025, 3, 31}, {2, 6}, {2025, 4, 5}},
        // The 1st is a Saturday and 30 days fit in five rows and a day.
        {{2024, 6, 30}, {2024, 5, 26}, 7, {2024, 6, 30}, {1, 6}, {2024, 7, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shown.year << "-" << c.shown.month);
        show(dateOf(c.shown));
        // The column of the 1st, 1 for Sunday up to 7 for Saturday.
        EXPECT_EQ(grid.FirstDayCol, c.firstDayCol);
        EXPECT_EQ(grid.CalCells[1][1].CellDate, dateOf(c.firstCell));
        EXPECT_EQ(grid.CalCells[7][6].CellDate, dateOf(c.lastCell));
        EXPECT_EQ(cellOf(dateOf(c.lastDay)), c.lastAt);

        // Moves on one day per column and is not reset at a new row, so the test also proves that
        // each row continues where the one above ended.
        TDateTime expected = dateOf(c.firstCell);
        for (int row = 1; row < kGridRows; ++row) {
            for (int col = 1; col < kGridCols; ++col, expected += 1) {
                SCOPED_TRACE(testing::Message() << "col " << col << " row " << row);
                const TCalCell& cell = grid.CalCells[col][row];
                const YearMonthDay ymd = DecodeDate(expected);
                // The month alone is enough: six weeks cannot reach the same month of another
                // year.
                const bool inMonth = ymd.month == c.shown.month;
                EXPECT_EQ(cell.CellDate, expected);
                EXPECT_EQ(grid.CellTexts[col][row], QString::number(ymd.day));
                EXPECT_EQ(cell.CellTextColor,
                          inMonth ? colors.CalMonthColor : colors.CalNoMonthColor);
                EXPECT_EQ(cell.CellBackColor, colors.CalBackColor);
                EXPECT_FALSE(cell.IsNth);
                EXPECT_EQ(cell.Nth, 0);
            }
        }
    }
}

// With an n-th weekday event for every weekday and occurrence, exactly the
// shown month's days 1 to 28 carry it, each with its occurrence.
TEST_F(MonthGridTest, NthWeekdayMarksOnlyTheFirstToFourthOccurrenceInTheShownMonth) {
    // 4 occurrences times 7 day names give 28 lines, from "1Sun=x" to "4Sat=x". Whatever weekday a
    // day falls on, a missing mark is then the grid's decision and not a missing event.
    QStringList everyNth;
    for (int n = 1; n <= 4; ++n)
        for (const QString& name : locale.shortDayNames)
            everyNth << QString::number(n) + name + QStringLiteral("=x");
    // February 2015 has exactly 28 days, so the whole month is marked; the others have days 29 and
    // up, fifth occurrences that must stay unmarked.
    for (const Ymd shown : {Ymd{2015, 2, 1}, Ymd{2024, 2, 1}, Ymd{2025, 3, 1}, Ymd{2024, 5, 1}}) {
        SCOPED_TRACE(testing::Message() << shown.year << "-" << shown.month);
        show(dateOf(shown), everyNth);
        for (int row = 1; row < kGridRows; ++row) {
            for (int col = 1; col < kGridCols; ++col) {
                SCOPED_TRACE(testing::Message() << "col " << col << " row " << row);
                const TCalCell& cell = grid.CalCells[col][row];
                const YearMonthDay ymd = DecodeDate(cell.CellDate);
                // Both conditions matter: days of neighbouring months can match an nth event too,
                // but their occurrence belongs to a month that is not shown.
                const bool marked = ymd.month == shown.month && ymd.day <= 28;
                EXPECT_EQ(cell.IsNth, marked);
                // Days 1 to 7 are first occurrences, 8 to 14 second, and so on. Day 15 gives 14 /
                // 7 + 1 = 3, day 28 gives 27 / 7 + 1 = 4.
                EXPECT_EQ(cell.Nth, marked ? (ymd.day - 1) / 7 + 1 : 0);
                const TColor unmarked =
                    ymd.month == shown.month ? colors.CalMonthColor : colors.CalNoMonthColor;
                EXPECT_EQ(cell.CellTextColor, marked ? colors.BiEventColor : unmarked);
            }
        }
    }
}

// The ranking from high to low is once, yearly, monthly, nth weekday, weekly. The nth marking is
// independent of it: a day can take the once colour and still have IsNth set, because the day view
// lists its nth texts all the same.
TEST_F(MonthGridTest, TextColourTakesTheHighestRankingEvent) {
    struct Case {
        const char* what;
        Ymd shown;
        QStringList events;
        Ymd day;
        // Names the field instead of a value, so that a row says which role the colour plays; it
        // is looked up in the fixture's colours when compared.
        TColor CalendarColors::*colour;
        bool isNth;
        int nth;
    };
    using C = CalendarColors;
    const Case cases[] = {
        // 15 March 2024 is the third Friday.
        {"no event", {2024, 3, 1}, {}, {2024, 3, 15}, &C::CalMonthColor, false, 0},
        {"weekly", {2024, 3, 1}, {"Fri=Gym"}, {2024, 3, 15}, &C::WeekEventColor, false, 0},
        {"weekly and nth",
         {2024, 3, 1},
         {"Fri=Gym", "3Fri=Club"},
         {2024, 3, 15},
         &C::BiEventColor,
         true,
         3},
        {"nth and monthly",
         {2024, 3, 1},
         {"3Fri=Club", "15=Rent"},
         {2024, 3, 15},
         &C::MonthEventColor,
         true,
         3},
        {"weekly and yearly",
         {2024, 3, 1},
         {"03/15=Ides", "Fri=Gym"},
         {2024, 3, 15},
         &C::YearEventColor,
         false,
         0},
        {"weekly, yearly and once",
         {2024, 3, 1},
         {"03/15/2024=Dentist", "03/15=Ides", "Fri=Gym"},
         {2024, 3, 15},
         &C::OnceEventColor,
         false,
         0},
        {"everything",
         {2024, 3, 1},
         {"03/15/2024=D", "03/15=I", "15=R", "3Fri=C", "Fri=G"},
         {2024, 3, 15},
         &C::OnceEventColor,
         true,
         3},
        {"once of another year",
         {2024, 3, 1},
         {"03/15/2023=Dentist"},
         {2024, 3, 15},
         &C::CalMonthColor,
         false,
         0},
        {"nth of another weekday",
         {2024, 3, 1},
         {"3Thu=Club"},
         {2024, 3, 15},
         &C::CalMonthColor,
         false,
         0},
        // Neighbouring days of May 2024: row 1 holds 28 to 30 April, rows 5 and 6 hold 1 to 8 June.
        {"monthly on the previous month's 30th",
         {2024, 5, 1},
         {"30=Rent"},
         {2024, 4, 30},
         &C::MonthEventColor,
         false,
         0},
        {"weekly on a neighbour",
         {2024, 5, 1},
         {"Sun=Church"},
         {2024, 4, 28},
         &C::WeekEventColor,
         false,
         0},
        {"yearly on a neighbour",
         {2024, 5, 1},
         {"04/29=Ides"},
         {2024, 4, 29},
         &C::YearEventColor,
         false,
         0},
        {"once on a neighbour",
         {2024, 5, 1},
         {"06/08/2024=Trip"},
         {2024, 6, 8},
         &C::OnceEventColor,
         false,
         0},
        {"4th Sunday of April, shown in May",
         {2024, 5, 1},
         {"4Sun=Club"},
         {2024, 4, 28},
         &C::CalNoMonthColor,
         false,
         0},
        {"1st Saturday of June, shown in May",
         {2024, 5, 1},
         {"1Sat=Club"},
         {2024, 6, 1},
         &C::CalNoMonthColor,
         false,
         0},
        {"1st Saturday of May",
         {2024, 5, 1},
         {"1Sat=Club"},
         {2024, 5, 4},
         &C::BiEventColor,
         true,
         1},
        // February 2024: the 29th is the fifth Thursday, which no row holds.
        {"4th Thursday",
         {2024, 2, 1},
         {"4Thu=A", "1Thu=B"},
         {2024, 2, 22},
         &C::BiEventColor,
         true,
         4},
        {"1st Thursday",
         {2024, 2, 1},
         {"4Thu=A", "1Thu=B"},
         {2024, 2, 1},
         &C::BiEventColor,
         true,
         1},
        {"fifth Thursday",
         {2024, 2, 1},
         {"4Thu=A", "1Thu=B"},
         {2024, 2, 29},
         &C::CalMonthColor,
         false,
         0},
        {"1st Thursday of March, shown in February",
         {2024, 2, 1},
         {"4Thu=A", "1Thu=B"},
         {2024, 3, 7},
         &C::CalNoMonthColor,
         false,
         0},
        {"an empty text counts",
         {2024, 3, 1},
         {"15="},
         {2024, 3, 15},
         &C::MonthEventColor,
         false,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one grid, so this also checks that old markings are cleared: 15 March is
        // a third Friday with IsNth in the "nth and monthly" row and must have it off again in the
        // next.
        show(dateOf(c.shown), c.events);
        const std::optional<QPoint> at = cellOf(dateOf(c.day));
        // ASSERT rather than EXPECT, since the next line dereferences the optional and must not
        // run when it is empty.
        ASSERT_TRUE(at.has_value());
        const TCalCell& cell = grid.CalCells[at->x()][at->y()];
        EXPECT_EQ(cell.CellTextColor, colors.*c.colour);
        EXPECT_EQ(cell.IsNth, c.isNth);
        EXPECT_EQ(cell.Nth, c.nth);
    }
}

TEST_F(MonthGridTest, TodayCellFollowsTodayWhereverItIsShown) {
    // Today on a neighbouring month's day: 30 April 2024 in May's first row.
    const TDateTime today = EncodeDate(2024, 4, 30) + 0.75;
    // The 0.75 makes it 18:00, so the cell is found only if the time of day is dropped. May's grid
    // starts on Sunday 28 April, which puts Tuesday the 30th at column 3, row 1.
    show(EncodeDate(2024, 5, 1), {}, today);
    EXPECT_EQ(grid.TodayCell, QPoint(3, 1));
    for (int row = 1; row < kGridRows; ++row)
        for (int col = 1; col < kGridCols; ++col)
            EXPECT_EQ(grid.CalCells[col][row].CellBackColor,
                      QPoint(col, row) == QPoint(3, 1) ? colors.CalTodayColor : colors.CalBackColor)
                << "col " << col << " row " << row;

    // A month without today keeps the former TodayCell and marks no cell.
    show(EncodeDate(2024, 8, 1), {}, today);
    // The shown dates run from 28 July to 7 September 2024, without 30 April. TodayCell alone thus
    // does not tell whether today is visible; the back colours checked below do.
    EXPECT_EQ(grid.TodayCell, QPoint(3, 1));
    for (int row = 1; row < kGridRows; ++row)
        for (int col = 1; col < kGridCols; ++col)
            EXPECT_EQ(grid.CalCells[col][row].CellBackColor, colors.CalBackColor)
                << "col " << col << " row " << row;

    // The cell is found by its date, not by its colour.
    colors.CalTodayColor = colors.CalBackColor;
    // With both back colours equal, a search by colour would stop at some other cell. 15 May is 17
    // days after 28 April: two full rows and 3 days, so column 4, row 3.
    show(EncodeDate(2024, 5, 20), {}, EncodeDate(2024, 5, 15) + 0.1);
    EXPECT_EQ(grid.TodayCell, QPoint(4, 3));
}

TEST_F(MonthGridTest, ADateWithATimeOfDayCountsAsItsWholeDay) {
    // The last moment of 31 January still shows January, and today late in
    // the evening still marks its cell.
    show(EncodeDate(2024, 1, 31) + 0.99999, {}, EncodeDate(2024, 1, 17) + 0.99999);
    // Rounding the date up would show February, whose grid starts on 28 January 2024 instead.
    EXPECT_EQ(grid.CalCells[1][1].CellDate, EncodeDate(2023, 12, 31));
    EXPECT_EQ(grid.FirstDayCol, 2);
    // 17 January is 17 days after 31 December, hence column 4, row 3. If today were rounded up,
    // the mark would move to column 5.
    EXPECT_EQ(grid.TodayCell, QPoint(4, 3));
    EXPECT_EQ(grid.CalCells[4][3].CellDate, EncodeDate(2024, 1, 17));
    EXPECT_EQ(grid.CalCells[4][3].CellBackColor, colors.CalTodayColor);
}

// Covers the split of work between SetCalborders, which fills header and margin, and ShowMonth,
// which fills the day cells. Either one must leave the other's cells as they are.
TEST_F(MonthGridTest, BordersHoldTheDayNamesAndTheirColoursOnly) {
    colors.CalWeekDayColor = clTeal;
    colors.CalBackColor = clAqua;
    // Runs before show, so the checks below also prove that ShowMonth does not overwrite the
    // borders.
    grid.SetCalborders(colors, locale);
    // The margin's date 0 is Saturday, 30 December 1899. "30=Rent" and "Sat=Chess" would both
    // match it, so they would recolour the margin if it were treated as a column of days.
    show(EncodeDate(2024, 3, 1), {"3Fri=Club", "30=Rent", "Sat=Chess"});

    const QStringList names = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    EXPECT_TRUE(grid.CellTexts[0][0].isEmpty());
    for (int col = 0; col < kGridCols; ++col) {
        SCOPED_TRACE(testing::Message() << "header col " << col);
        if (col > 0) {
            // The names start with Sunday at index 0, but column 0 is the margin, hence the shift
            // by one.
            EXPECT_EQ(grid.CellTexts[col][0], names[col - 1]);
        }
        EXPECT_EQ(grid.CalCells[col][0].CellTextColor, clTeal);
        EXPECT_EQ(grid.CalCells[col][0].CellBackColor, clAqua);
    }
    for (int row = 0; row < kGridRows; ++row) {
        SCOPED_TRACE(testing::Message() << "margin row " << row);
        // Row 0 is the corner, which has the header's colours and was checked in the loop above.
        if (row > 0) {
            EXPECT_TRUE(grid.CellTexts[0][row].isEmpty());
            // The margin does not follow CalWeekDayColor, which is clTeal here.
            EXPECT_EQ(grid.CalCells[0][row].CellTextColor, 0x800000);
            EXPECT_EQ(grid.CalCells[0][row].CellBackColor, clAqua);
        }
        EXPECT_EQ(grid.CalCells[0][row].CellDate, 0);
        EXPECT_FALSE(grid.CalCells[0][row].IsNth);
        EXPECT_EQ(grid.CalCells[0][row].Nth, 0);
    }
    for (int col = 1; col < kGridCols; ++col) {
        EXPECT_EQ(grid.CalCells[col][0].CellDate, 0);
        EXPECT_FALSE(grid.CalCells[col][0].IsNth);
    }

    // Day cells keep what ShowMonth gave them.
    const TCalCell before = grid.CalCells[6][3]; // 15 March, the third Friday
    // A colour changed after the month was shown, so that a border repainted now can be told from
    // the first painting. `before` is a copy and keeps the values from ahead of this second call.
    colors.CalWeekDayColor = clOlive;
    grid.SetCalborders(colors, locale);
    EXPECT_EQ(grid.CalCells[6][3].CellDate, before.CellDate);
    EXPECT_EQ(grid.CalCells[6][3].CellTextColor, colors.BiEventColor);
    EXPECT_TRUE(grid.CalCells[6][3].IsNth);
    EXPECT_EQ(grid.CellTexts[6][3], "15");
    // The header takes the new colour without the month being shown again.
    EXPECT_EQ(grid.CalCells[3][0].CellTextColor, clOlive);
}

TEST_F(MonthGridTest, JanuaryOfYearOneStartsWithAnEmptyCell) {
    // 1 January 1 is a Monday; the Sunday before it is no date the tables know.
    show(EncodeDate(1, 1, 1), {"Sun=Church", "31=Rent", "12/31=Eve", "1Sun=Club"},
         EncodeDate(1, 1, 1));
    const TCalCell& first = grid.CalCells[1][1];
    // The cell still holds the date by plain subtraction; isShowableDay is what tells callers to
    // treat it as empty.
    EXPECT_EQ(first.CellDate, EncodeDate(1, 1, 1) - 1);
    EXPECT_TRUE(grid.CellTexts[1][1].isEmpty());
    // Sunday, 31 December: "Sun", "31" and "12/31" would each match it, so the plain colour shows
    // that the event tables were not asked.
    EXPECT_EQ(first.CellTextColor, colors.CalNoMonthColor);
    EXPECT_EQ(first.CellBackColor, colors.CalBackColor);
    EXPECT_FALSE(first.IsNth);
    EXPECT_FALSE(isShowableDay(first.CellDate));

    EXPECT_EQ(grid.FirstDayCol, 2);
    EXPECT_EQ(grid.TodayCell, QPoint(2, 1));
    EXPECT_EQ(grid.CellTexts[2][1], "1");
    // The weekly "Sun=Church" matches this day too, but the nth event ranks above it. A week later
    // only the weekly one is left.
    EXPECT_EQ(grid.CalCells[1][2].CellTextColor,
              colors.BiEventColor); // 7 January, the first Sunday
    EXPECT_EQ(grid.CalCells[1][2].Nth, 1);
    EXPECT_EQ(grid.CalCells[1][3].CellTextColor, colors.WeekEventColor);  // 14 January
    // 31 days after the first cell, that is four full rows and 3 days: column 4, row 5.
    EXPECT_EQ(grid.CalCells[4][5].CellTextColor, colors.MonthEventColor); // 31 January
    EXPECT_TRUE(isShowableDay(EncodeDate(1, 1, 1)));
}

TEST_F(MonthGridTest, DecemberOf9999RunsOnIntoJanuary10000) {
    // 1 December 9999 is a Wednesday; rows 5 and 6 end with 1 to 8 January 10000.
    show(EncodeDate(9999, 12, 24), {"01/08=Eighth", "Sat=Chess"}, EncodeDate(9999, 12, 31));
    EXPECT_EQ(grid.CalCells[1][1].CellDate, EncodeDate(9999, 11, 28));
    EXPECT_EQ(grid.FirstDayCol, 4);
    // 31 December is 33 days after 28 November: four full rows and 5 days, so column 6, row 5.
    EXPECT_EQ(grid.TodayCell, QPoint(6, 5));
    const TDateTime lastOf9999 = EncodeDate(9999, 12, 31);
    // The last cell of row 5 and then the whole of row 6, in date order.
    const QPoint january[] = {{7, 5}, {1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}, {7, 6}};
    for (int day = 1; day <= 8; ++day) {
        SCOPED_TRACE(testing::Message() << day << " January 10000");
        const QPoint at = january[day - 1];
        const TCalCell& cell = grid.CalCells[at.x()][at.y()];
        // The dates past the year 9999 are reached by adding days to its last one and do not go
        // through EncodeDate.
        EXPECT_EQ(cell.CellDate, lastOf9999 + day);
        EXPECT_EQ(grid.CellTexts[at.x()][at.y()], QString::number(day));
        // Days 1 and 8 are both Saturdays in column 7. The 8th matches the weekly event as well,
        // but its yearly event ranks higher.
        const TColor expected = day == 8      ? colors.YearEventColor
                                : at.x() == 7 ? colors.WeekEventColor
                                              : colors.CalNoMonthColor;
        EXPECT_EQ(cell.CellTextColor, expected);
        EXPECT_TRUE(isShowableDay(cell.CellDate));
    }
}

// What a screen reader hears of a cell: its day and month, and what its
// colours mean, taken from the tests that pick the colours. All colours are
// made equal here, so nothing can be read back from a colour.
TEST_F(MonthGridTest, CellsAreNamedAndTheirColoursSaidInWords) {
    for (TColor CalendarColors::*c :
         {&CalendarColors::CalMonthColor, &CalendarColors::CalNoMonthColor,
          &CalendarColors::WeekEventColor, &CalendarColors::BiEventColor,
          &CalendarColors::MonthEventColor, &CalendarColors::YearEventColor,
          &CalendarColors::OnceEventColor, &CalendarColors::CalTodayColor,
          &CalendarColors::CalBackColor})
        colors.*c = clBlack;
    // March 2024; today is Tuesday 12 March.
    show(EncodeDate(2024, 3, 1),
         {"3Fri=Club", "Wed=Gym", "29=Rent", "03/12/2024=Dentist", "03/20=Spring", "1Sat=Chess"},
         EncodeDate(2024, 3, 12) + 0.4);
    struct Case {
        Ymd day;
        const char* name;
        const char* description;
    };
    // The order of the words is fixed: today, then the event, then the other month, with a capital
    // only at the start. One event is named even where two match: the 20th is also a Wednesday but
    // is described by its yearly event.
    const Case cases[] = {
        {{2024, 3, 4}, "4 March 2024", ""},
        {{2024, 3, 12}, "12 March 2024", "Today, once only event"},
        {{2024, 3, 13}, "13 March 2024", "Weekly event"},
        {{2024, 3, 15}, "15 March 2024", "Nth weekday event"},
        {{2024, 3, 20}, "20 March 2024", "Yearly event"}, // a Wednesday too
        {{2024, 3, 29}, "29 March 2024", "Monthly event"},
        {{2024, 3, 2}, "2 March 2024", "Nth weekday event"},
        {{2024, 3, 30}, "30 March 2024", ""}, // the fifth Saturday
        {{2024, 2, 25}, "25 February 2024", "Other month"},
        {{2024, 2, 28}, "28 February 2024", "Weekly event, other month"},
        {{2024, 2, 29}, "29 February 2024", "Monthly event, other month"},
        {{2024, 4, 6}, "6 April 2024", "Other month"}, // April's first Saturday
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QPoint> at = cellOf(dateOf(c.day));
        ASSERT_TRUE(at.has_value());
        EXPECT_EQ(cellName(grid, at->x(), at->y(), locale), c.name);
        EXPECT_EQ(cellDescription(grid.CellMeanings[at->x()][at->y()]), c.description);
    }
    // The margin and the header show no day.
    for (const QPoint at : {QPoint(0, 0), QPoint(0, 3), QPoint(4, 0), QPoint(8, 1), QPoint(1, 7)}) {
        // Points 8,1 and 1,7 lie just outside the grid, so cellName has to check its arguments
        // before it looks at a cell.
        EXPECT_EQ(cellName(grid, at.x(), at.y(), locale), "") << at.x() << "," << at.y();
        // CellMeanings has no such cells; indexing it with those two points would read past the
        // array.
        if (at.x() < kGridCols && at.y() < kGridRows) {
            EXPECT_EQ(cellDescription(grid.CellMeanings[at.x()][at.y()]), "");
        }
    }
    // A later month forgets the former meanings.
    show(EncodeDate(2024, 5, 1));
    // This cell was 13 March before, with the meaning "Weekly event". May is shown without events,
    // so nothing of that may be left.
    EXPECT_EQ(cellDescription(grid.CellMeanings[4][3]), ""); // 15 May
}

TEST_F(MonthGridTest, TheCellBeforeJanuaryOfYearOneHasNoName) {
    show(EncodeDate(1, 1, 1), {"Sun=Church"}, EncodeDate(1, 1, 1));
    // The cell is a Sunday and "Sun=Church" is in the tables, yet name and description stay empty
    // because the date is not showable.
    EXPECT_EQ(cellName(grid, 1, 1, locale), "");
    EXPECT_EQ(cellDescription(grid.CellMeanings[1][1]), "");
    EXPECT_EQ(cellName(grid, 2, 1, locale), "1 January 1");
    EXPECT_EQ(cellDescription(grid.CellMeanings[2][1]), "Today");
}

// The name uses the month's form inside a date, as the clock does.
TEST(CellNameTest, UsesTheMonthNameAsItStandsInADate) {
    // A changed copy of the English locale; the fixture's own is const. Index 2 is March, and the
    // two forms must differ or the test could not tell which one was used.
    Locale polish = Locale::english();
    polish.longMonthNames[2] = QStringLiteral("marca");
    polish.standAloneMonthNames[2] = QStringLiteral("marzec");
    MonthGrid grid;
    EventTables tables;
    grid.ShowMonth(EncodeDate(2024, 3, 1), EncodeDate(1990, 1, 1), tables, CalendarColors{},
                   polish);
    // March 2024 starts its grid on 25 February, so column 6, row 3 is 19 days on: the 15th.
    EXPECT_EQ(cellName(grid, 6, 3, polish), QString::fromUtf8("15 marca 2024"));
}

TEST(MonthCaptionTest, NamesTheMonthAndYear) {
    const Locale locale = Locale::english();
    // Noon on the month's last day: rounding up would name April.
    EXPECT_EQ(monthCaption(EncodeDate(2024, 3, 31) + 0.5, locale), "March 2024");
    EXPECT_EQ(monthCaption(EncodeDate(1, 1, 1), locale), "January 1");
    // Date 0 is 30 December 1899, the value that border cells hold.
    EXPECT_EQ(monthCaption(0, locale), "December 1899");
}

// Bold is a matter of the colour alone: silver draws plain, whichever kind of
// day it colours, and every other colour draws bold.
TEST(CellTextBoldTest, AllButSilverIsBold) {
    const CalendarColors defaults;
    // The two values next to clSilver differ from it by one in the lowest or the highest byte, so
    // the comparison must be exact and cover the whole colour. The default colours of other-month
    // and shown-month days fall on different sides of it.
    const std::pair<TColor, bool> cases[] = {
        {clSilver, false},
        {0xC0C0C1, true},
        {0xC1C0C0, true},
        {clBlack, true},
        {clWhite, true},
        {defaults.CalNoMonthColor, false},
        {defaults.CalMonthColor, true},
        {defaults.OnceEventColor, true},
    };
    for (const auto& [color, bold] : cases)
        EXPECT_EQ(drawsCellTextBold(color), bold) << std::hex << color;
}

} // namespace
} // namespace kalvero
