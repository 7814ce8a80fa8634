#pragma once

#include "platform/CalendarColors.h"

#include <QString>

namespace kalvero {

class IniFile;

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
    QString StartImage;      // "Settings" "Image"; read, never written
    QString MonthImages[13]; // 1..12
    CalendarColors Colors;
};

// Every key of the file, each missing or unreadable value taking its default.
Settings loadSettings(const IniFile& ini);

// The keys written at close, one write each, in the order that a new file
// takes: "MonthImages", "Colors" (the five calendar colours), "Settings",
// "Window". The five event colours and the start picture are not written.
// A failing write raises; the writes before it stay in the file.
void saveSettings(IniFile& ini, const Settings& settings);

// The section and key of an event colour, written alone when it is chosen.
inline const QString kColorsSection = QStringLiteral("Colors");
inline const QString kOnceEventKey = QStringLiteral("OnceEvent");
inline const QString kYearEventKey = QStringLiteral("YearEvent");
inline const QString kMonthEventKey = QStringLiteral("MonthEvent");
inline const QString kWeekEventKey = QStringLiteral("WeekEvent");
inline const QString kBiEventKey = QStringLiteral("BiEvent");

} // namespace kalvero
