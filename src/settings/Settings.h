#pragma once

#include "calendar/CalendarColors.h"

#include <QString>

namespace kalvero {

// The values the settings file carries from one run to the next, with the
// defaults that hold when it has none.
struct Settings {
    int Left = 33;
    int Top = 82;
    int Width = 723;
    int Height = 473;
    int Events = 132; // height of the events panel
    int Image = 299;  // width of the picture panel
    bool ShowMonthImages = true;
    QString FontName = QStringLiteral("MS Sans Serif");
    int FontSize = 10; // points
    TColor FontColor = clBlack;
    TColor Backcolor = clWhite;
    bool FontBold = false;
    bool FontItalic = false;
    bool AutoMessage = false;
    bool ShowLegend = true;
    bool RandomMessage = false;
    QString StartImage; // "Settings" "Image"
    QString MonthImages[13]; // 1..12
    CalendarColors Colors;
};

} // namespace kalvero
