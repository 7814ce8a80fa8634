/*
 * Checks what the year and month buttons do, first as date arithmetic and then through a grid with
 * a selected cell. steppedMonth is compared directly over tables of dates, up to the limits of
 * years 1 and 9999, past which it raises. Navigator then joins it to a MonthGrid: a step gives the
 * month to show, the grid is refilled, and the date now in the selected cell is where the next
 * step starts. The outcome of a press therefore depends on the presses before it.
 */
#include "calendar/Navigation.h"

#include "calendar/CalendarTestSupport.h"
#include "calendar/MonthGrid.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace kalvero {
namespace {

// Puts a readable step into failure messages. The switch has no default, so a compiler that warns
// about unhandled enumerators can point here when MonthStep grows.
const char* nameOf(MonthStep step) {
    switch (step) {
    case MonthStep::PreviousYear:
        return "PreviousYear";
    case MonthStep::PreviousMonth:
        return "PreviousMonth";
    case MonthStep::NextMonth:
        return "NextMonth";
    case MonthStep::NextYear:
        return "NextYear";
    }
    return "?";
}

TEST(NavigationTest, StepsToTheFirstOfTheNeighbouringMonthOrYear) {
    struct Case {
        TDateTime from;
        MonthStep step;
        TDateTime to;
    };
    // Landing on the 1st is what lets 31 January step to February and 29 February step to a year
    // without that day. The row with 0.99 added shows that a time of day in the start date is
    // dropped.
    const Case cases[] = {
        {EncodeDate(2024, 1, 20), MonthStep::PreviousMonth, EncodeDate(2023, 12, 1)},
        {EncodeDate(2024, 12, 20), MonthStep::NextMonth, EncodeDate(2025, 1, 1)},
        {EncodeDate(2024, 1, 31), MonthStep::NextMonth, EncodeDate(2024, 2, 1)},
        {EncodeDate(2024, 3, 31), MonthStep::PreviousMonth, EncodeDate(2024, 2, 1)},
        {EncodeDate(2024, 2, 29), MonthStep::PreviousYear, EncodeDate(2023, 2, 1)},
        {EncodeDate(2024, 2, 29), MonthStep::NextYear, EncodeDate(2025, 2, 1)},
        {EncodeDate(2024, 3, 31) + 0.99, MonthStep::NextMonth, EncodeDate(2024, 4, 1)},
        // Date 0, the margin column's 30 December 1899.
        {0, MonthStep::PreviousMonth, EncodeDate(1899, 11, 1)},
        {0, MonthStep::NextMonth, EncodeDate(1900, 1, 1)},
        {0, MonthStep::PreviousYear, EncodeDate(1898, 12, 1)},
        {0, MonthStep::NextYear, EncodeDate(1900, 12, 1)},
        // The edges of the years that dates can be built for.
        {EncodeDate(1, 2, 10), MonthStep::PreviousMonth, EncodeDate(1, 1, 1)},
        {EncodeDate(2, 1, 10), MonthStep::PreviousYear, EncodeDate(1, 1, 1)},
        {EncodeDate(9999, 11, 10), MonthStep::NextMonth, EncodeDate(9999, 12, 1)},
        {EncodeDate(9998, 12, 10), MonthStep::NextYear, EncodeDate(9999, 12, 1)},
        // Days the grid shows beyond them: 31 December 0 and 8 January 10000.
        {EncodeDate(1, 1, 1) - 1, MonthStep::NextMonth, EncodeDate(1, 1, 1)},
        {EncodeDate(9999, 12, 31) + 8, MonthStep::PreviousMonth, EncodeDate(9999, 12, 1)},
    };
    for (const Case& c : cases) {
        const YearMonthDay from = DecodeDate(c.from);
        EXPECT_EQ(steppedMonth(c.from, c.step), c.to)
            << nameOf(c.step) << " from " << from.year << "-" << from.month << "-" << from.day;
    }
}

TEST(NavigationTest, YearsOutsideOneTo9999CannotBeBuilt) {
    struct Case {
        TDateTime from;
        MonthStep step;
    };
    // Each row would reach year 0 or year 10000. July of year 1 and January of 9999 show that the
    // year reached decides, not being next to the first or last month. The last two rows start
    // outside the range and step within the outer year.
    const Case cases[] = {
        {EncodeDate(1, 1, 15), MonthStep::PreviousMonth},
        {EncodeDate(1, 1, 15), MonthStep::PreviousYear},
        {EncodeDate(1, 7, 15), MonthStep::PreviousYear},
        {EncodeDate(9999, 12, 15), MonthStep::NextMonth},
        {EncodeDate(9999, 12, 15), MonthStep::NextYear},
        {EncodeDate(9999, 1, 15), MonthStep::NextYear},
        {EncodeDate(1, 1, 1) - 1, MonthStep::PreviousMonth},
        {EncodeDate(9999, 12, 31) + 8, MonthStep::NextMonth},
    };
    for (const Case& c : cases) {
        const YearMonthDay from = DecodeDate(c.from);
        EXPECT_EQ(messageOf<EConvertError>([&] { steppedMonth(c.from, c.step); }),
                  "Invalid argument to date encode")
            << nameOf(c.step) << " from " << from.year << "-" << from.month << "-" << from.day;
    }
}

// The month and year buttons without the window: the grid shows the stepped
// month, its selection stays where it is, and the selected cell's day becomes
// the date the next press starts from.
class Navigator {
public:
    // The grid has to be filled before click, which reads the selected cell's date out of it.
    Navigator(TDateTime shown, QPoint selected) : tables_(scannedTables({})), selected_(selected) {
        grid_.ShowMonth(shown, today_, *tables_, colors_, locale_);
        click();
    }

    void press(MonthStep step) {
        // The step starts from current_, not from the month on display. With March 2024 shown and
        // 6 April selected, NextMonth gives May.
        grid_.ShowMonth(steppedMonth(current_, step), today_, *tables_, colors_, locale_);
        click();
    }

    TDateTime current() const { return current_; }
    // The 1st of the month on display.
    TDateTime shownFirst() const { return grid_.CalCells[grid_.FirstDayCol][1].CellDate; }

private:
    // Cells are indexed by column, then row; column 0 is the margin, and the days start at column
    // 1, row 1.
    void click() { current_ = grid_.CalCells[selected_.x()][selected_.y()].CellDate; }

    // A fixed date keeps the run independent of the day it happens on, and lies outside the months
    // shown below.
    const TDateTime today_ = EncodeDate(1990, 1, 1);
    const Locale locale_ = Locale::english();
    const CalendarColors colors_;
    std::unique_ptr<EventTables> tables_;
    MonthGrid grid_;
    QPoint selected_;
    TDateTime current_ = 0;
};

TEST(NavigationTest, SelectedCellCarriesTheNextStepIntoNeighbouringMonths) {
    struct Press {
        MonthStep step;
        TDateTime shownFirst; // the month on display afterwards
        TDateTime current;    // the selected cell's day afterwards
    };
    struct Sequence {
        const char* what;
        QPoint selected;
        std::vector<Press> presses;
    };
    const TDateTime march2024 = EncodeDate(2024, 3, 1);
    // From 25 February, NextMonth gives March, whose first cell is 25 February again, so further
    // presses change nothing. PreviousMonth from the same cell shows January, whose first cell is
    // 31 December; the second press starts there and lands on November, passing over December.
    const Sequence sequences[] = {
        {"15 March, third row, sixth column",
         {6, 3},
         {{MonthStep::NextMonth, EncodeDate(2024, 4, 1), EncodeDate(2024, 4, 19)}}},
        {"the first cell, 25 February, and Next Month",
         {1, 1},
         {{MonthStep::NextMonth, march2024, EncodeDate(2024, 2, 25)},
          {MonthStep::NextMonth, march2024, EncodeDate(2024, 2, 25)},
          {MonthStep::NextMonth, march2024, EncodeDate(2024, 2, 25)}}},
        {"the first cell, 25 February, and Previous Month",
         {1, 1},
         {{MonthStep::PreviousMonth, EncodeDate(2024, 1, 1), EncodeDate(2023, 12, 31)},
          {MonthStep::PreviousMonth, EncodeDate(2023, 11, 1), EncodeDate(2023, 10, 29)}}},
        {"the last cell, 6 April, and Next Month",
         {7, 6},
         {{MonthStep::NextMonth, EncodeDate(2024, 5, 1), EncodeDate(2024, 6, 8)},
          {MonthStep::NextMonth, EncodeDate(2024, 7, 1), EncodeDate(2024, 8, 10)}}},
        {"the last cell, 6 April, and Previous Month",
         {7, 6},
         {{MonthStep::PreviousMonth, march2024, EncodeDate(2024, 4, 6)}}},
        {"the first cell, 25 February, and Next Year",
         {1, 1},
         {{MonthStep::NextYear, EncodeDate(2025, 2, 1), EncodeDate(2025, 1, 26)},
          {MonthStep::NextYear, EncodeDate(2026, 1, 1), EncodeDate(2025, 12, 28)}}},
        {"the margin column stays on 30 December 1899",
         {0, 4},
         {{MonthStep::NextMonth, EncodeDate(1900, 1, 1), 0},
          {MonthStep::NextMonth, EncodeDate(1900, 1, 1), 0},
          {MonthStep::PreviousYear, EncodeDate(1898, 12, 1), 0}}},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.what);
        // A new Navigator for each sequence starts over from March 2024, so no selection or date
        // carries over from the sequence before.
        Navigator nav(march2024, s.selected);
        for (std::size_t i = 0; i < s.presses.size(); ++i) {
            const Press& p = s.presses[i];
            SCOPED_TRACE(testing::Message() << "press " << i + 1 << ", " << nameOf(p.step));
            nav.press(p.step);
            EXPECT_EQ(nav.shownFirst(), p.shownFirst);
            EXPECT_EQ(nav.current(), p.current);
        }
    }
}

} // namespace
} // namespace kalvero
