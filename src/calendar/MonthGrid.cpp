/*
 * Lays out a month as six weeks of dated cells and puts the result into words. ShowMonth fills the
 * day cells' records, texts and meanings in one pass, choosing each colour and its meaning by the
 * same tests. cellName and cellDescription work from those records, so they hold for the month
 * last laid out. SetCalborders fills only the header row and the margin column, which ShowMonth
 * leaves alone, so the two can run in either order.
 */
#include "MonthGrid.h"

#include "events/EventTables.h"
#include "platform/Locale.h"

namespace kalvero {

bool isShowableDay(TDateTime date) {
    // December 9999 runs on into January 10000, whose days are shown like any
    // others; only the day before 1 January 1 (year 0) has no place.
    return DecodeDate(date).year >= 1;
}

QString monthCaption(TDateTime date, const Locale& locale) {
    const YearMonthDay ymd = DecodeDate(date);
    // Months count from 1 and the list from 0, so March (3) reads entry 2.
    return locale.standAloneMonthNames.value(ymd.month - 1) + u' ' + QString::number(ymd.year);
}

void MonthGrid::ShowMonth(TDateTime date, TDateTime today, const EventTables& tables,
                          const CalendarColors& colors, const Locale& locale) {
    const YearMonthDay shown = DecodeDate(date);
    // Going through a whole number drops any time of day, so the cell dates can be compared with
    // todayDay for equality.
    const TDateTime first = TDateTime(qint64(date) - (shown.day - 1));
    // Steps back to the Sunday on or before the 1st. 1 March 2024 is a Friday (6), so the grid
    // starts five days earlier, on 25 February.
    TDateTime d = first - (DayOfWeek(first) - 1);
    const TDateTime todayDay = DateOf(today);

    FirstDayCol = 0;
    int occurrence = 0;
    int dayCount = 0;
    for (int row = 1; row < kGridRows; ++row) {
        for (int col = 1; col < kGridCols; ++col, d += 1) {
            // Counts sevens from the 1st: days 1 to 7 are occurrence 1, and day 8 brings dayCount
            // to 8, which starts occurrence 2. The 15th is thus in occurrence 3, whatever its
            // weekday. Nothing counts before the 1st is met.
            if (occurrence > 0 && ++dayCount > 7) {
                ++occurrence;
                dayCount = 1;
            }
            TCalCell& cell = CalCells[col][row];
            // Clears what the month shown before left here, such as IsNth, which is only ever set
            // below.
            cell = TCalCell{};
            CellMeaning& meaning = CellMeanings[col][row];
            meaning = CellMeaning{};
            cell.CellDate = d;
            TColor text = colors.CalNoMonthColor;
            TColor back = colors.CalBackColor;

            if (!isShowableDay(d)) {
                // The day before 1 January 1 exists on no calendar the tables know.
                CellTexts[col][row].clear();
                // The continue skips the assignments at the loop's end, so the colours are stored
                // here.
                cell.CellTextColor = text;
                cell.CellBackColor = back;
                continue;
            }
            const YearMonthDay ymd = DecodeDate(d);
            const int weekday = DayOfWeek(d);
            const bool inMonth = ymd.year == shown.year && ymd.month == shown.month;
            CellTexts[col][row] = QString::number(ymd.day);
            meaning.day = true;
            meaning.shownMonth = inMonth;

            if (inMonth) {
                // Day columns start at 1, so 0 means the 1st has not been met yet.
                if (FirstDayCol == 0) {
                    FirstDayCol = col;
                    occurrence = 1;
                    dayCount = 1;
                }
                text = colors.CalMonthColor;
            }
            // From here on a later match replaces the text colour and the event kind, so the order
            // of the tests is the ranking: weekly is weakest, once-only strongest.
            if (!tables.WeekEvents[0][weekday].isEmpty()) {
                text = colors.WeekEventColor;
                meaning.event = CellEvent::Weekly;
            }
            // The count runs on past the month's end, hence the inMonth test; days 29 to 31 are
            // occurrence 5 and have no table row.
            if (occurrence >= 1 && occurrence <= 4 && inMonth &&
                !tables.WeekEvents[occurrence][weekday].isEmpty()) {
                text = colors.BiEventColor;
                meaning.event = CellEvent::NthWeekday;
                // These marks stay even when a stronger kind takes the colour, because composeDay
                // needs them to list the n-th weekday texts.
                cell.IsNth = true;
                cell.Nth = occurrence;
            }
            if (!tables.MonthEvents[ymd.day].isEmpty()) {
                text = colors.MonthEventColor;
                meaning.event = CellEvent::Monthly;
            }
            // Today changes only the background, so it shows together with an event's text colour.
            // TodayCell keeps its earlier value when today is not among the days laid out.
            if (d == todayDay) {
                back = colors.CalTodayColor;
                meaning.today = true;
                TodayCell = QPoint(col, row);
            }
            if (!tables.YearEvents[ymd.month][ymd.day].isEmpty()) {
                text = colors.YearEventColor;
                meaning.event = CellEvent::Yearly;
            }
            // The key is the date as DateToStr writes it in this locale, the same key composeDay
            // looks up.
            if (!tables.OnceEvents.isEmpty() &&
                tables.OnceEvents.indexOfName(DateToStr(d, locale)) >= 0) {
                text = colors.OnceEventColor;
                meaning.event = CellEvent::OnceOnly;
            }
            cell.CellTextColor = text;
            cell.CellBackColor = back;
        }
    }
}

QString cellName(const MonthGrid& grid, int col, int row, const Locale& locale) {
    // The range tests must come first, since they guard the array access after them.
    if (col < 1 || col >= kGridCols || row < 1 || row >= kGridRows ||
        !grid.CellMeanings[col][row].day)
        return {};
    const YearMonthDay ymd = DecodeDate(grid.CalCells[col][row].CellDate);
    return QString::number(ymd.day) + u' ' + locale.longMonthNames.value(ymd.month - 1) + u' ' +
           QString::number(ymd.year);
}

QString cellDescription(const CellMeaning& meaning) {
    if (!meaning.day)
        return {};
    QStringList parts;
    if (meaning.today)
        parts << QStringLiteral("Today");
    switch (meaning.event) {
    case CellEvent::None:
        break;
    case CellEvent::Weekly:
        parts << QStringLiteral("weekly event");
        break;
    case CellEvent::NthWeekday:
        parts << QStringLiteral("nth weekday event");
        break;
    case CellEvent::Monthly:
        parts << QStringLiteral("monthly event");
        break;
    case CellEvent::Yearly:
        parts << QStringLiteral("yearly event");
        break;
    case CellEvent::OnceOnly:
        parts << QStringLiteral("once only event");
        break;
    }
    if (!meaning.shownMonth)
        parts << QStringLiteral("other month");
    // Only the first letter of the joined text is raised: "weekly event, other month" becomes
    // "Weekly event, other month". A plain day of the month leaves no parts, and an empty text has
    // no first letter to change.
    QString text = parts.join(QStringLiteral(", "));
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

void MonthGrid::SetCalborders(const CalendarColors& colors, const Locale& locale) {
    for (int col = 1; col < kGridCols; ++col)
        CellTexts[col][0] = locale.shortDayNames.value(col - 1);
    // Starts at column 0, so the corner cell gets its colours here; the names above start at
    // column 1.
    for (int col = 0; col < kGridCols; ++col) {
        CalCells[col][0].CellTextColor = colors.CalWeekDayColor;
        CalCells[col][0].CellBackColor = colors.CalBackColor;
    }
    for (int row = 1; row < kGridRows; ++row) {
        CalCells[0][row].CellTextColor = clNavy;
        CalCells[0][row].CellBackColor = colors.CalBackColor;
    }
}

} // namespace kalvero
