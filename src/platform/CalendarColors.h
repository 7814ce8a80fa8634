#pragma once

#include "platform/Color.h"

namespace kalvero {

// The ten colours of the month grid, with their defaults.
struct CalendarColors {
    TColor OnceEventColor = clRed;
    TColor YearEventColor = clLime;
    TColor MonthEventColor = clBlue;
    TColor WeekEventColor = clFuchsia;
    TColor BiEventColor = clMaroon;
    TColor CalMonthColor = clBlack;
    TColor CalNoMonthColor = clSilver;
    TColor CalBackColor = clWhite;
    TColor CalWeekDayColor = clNavy;
    TColor CalTodayColor = clYellow;
};

} // namespace kalvero
