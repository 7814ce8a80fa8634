#pragma once

#include "platform/CalendarColors.h"
#include "platform/DateTime.h"

#include <QPoint>
#include <QString>

namespace kalvero {

struct EventTables;
struct Locale;

// What one grid cell shows.
struct TCalCell {
    TDateTime CellDate = 0;
    TColor CellTextColor = 0;
    TColor CellBackColor = 0;
    bool IsNth = false; // an n-th weekday event of the shown month falls here
    int Nth = 0;        // its occurrence 1..4 while IsNth
};

// What a day cell's colours stand for, found by the tests that pick them, so
// that it holds whatever the colours are (two kinds can share a colour).
enum class CellEvent { None, Weekly, NthWeekday, Monthly, Yearly, OnceOnly };
struct CellMeaning {
    bool day = false;        // the cell shows a day (not the margin, the header or no date)
    bool shownMonth = false; // the day belongs to the month on display
    bool today = false;
    CellEvent event = CellEvent::None; // the kind whose colour the text has
};

inline constexpr int kGridCols = 8; // the margin column 0, then Sunday .. Saturday
inline constexpr int kGridRows = 7; // the weekday header row 0, then six weeks

// The one text colour that the grid draws without bold: silver, the default
// no-month colour. The rule looks at the colour drawn, never at that setting:
// any kind of day coloured silver draws plain, and a no-month colour set to
// anything else draws bold.
inline constexpr TColor kPlainCellTextColor = clSilver;

constexpr bool drawsCellTextBold(TColor textColor) {
    return textColor != kPlainCellTextColor;
}

// The month grid without its widget: the cell records and texts, and which
// cell shows today.
class MonthGrid {
public:
    TCalCell CalCells[kGridCols][kGridRows];
    QString CellTexts[kGridCols][kGridRows];
    CellMeaning CellMeanings[kGridCols][kGridRows];
    QPoint TodayCell{0, 0};
    int FirstDayCol = 0;

    // Lays out the month of `date` in rows 1..6: dates, day numbers, colours,
    // n-th weekday marks, and TodayCell when today is among the days shown.
    void ShowMonth(TDateTime date, TDateTime today, const EventTables& tables,
                   const CalendarColors& colors, const Locale& locale);

    // The weekday header and the colours of the header row and margin column.
    void SetCalborders(const CalendarColors& colors, const Locale& locale);
};

// The month's full name as it stands alone, a blank and the year: "March
// 2024", "marzec 2024" (not "marca", the form inside a date).
QString monthCaption(TDateTime date, const Locale& locale);

// A day cell as a screen reader names it: the day number, the month's name
// as it stands inside a date, and the year ("15 March 2024"). Empty for a cell
// that shows no day.
QString cellName(const MonthGrid& grid, int col, int row, const Locale& locale);

// What a day cell's colours mean, in words: "Today", the event kind, "other
// month", joined by commas ("Today, yearly event"); empty for a plain day of
// the month on display and for a cell that shows no day.
QString cellDescription(const CellMeaning& meaning);

// Whether a cell date is a day the grid shows with its number and events: every
// day from 1 January 1 on, the days of January 10000 after December 9999
// included. The one day before 1 January 1 that January of year 1 puts in its
// first cell is not.
bool isShowableDay(TDateTime date);

} // namespace kalvero
