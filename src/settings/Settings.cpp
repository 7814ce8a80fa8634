#include "Settings.h"

#include "platform/IniFile.h"

namespace kalvero {

namespace {

const QString kWindow = QStringLiteral("Window");
const QString kSettings = QStringLiteral("Settings");
const QString kMonthImages = QStringLiteral("MonthImages");

const QString kYes = QStringLiteral("yes");
const QString kNo = QStringLiteral("no");

// Only the exact "yes" is on.
bool readSwitch(const IniFile& ini, const QString& section, const QString& key, bool defaultValue) {
    return ini.readString(section, key, defaultValue ? kYes : kNo) == kYes;
}

void writeSwitch(IniFile& ini, const QString& section, const QString& key, bool on) {
    ini.writeString(section, key, on ? kYes : kNo);
}

} // namespace

Settings loadSettings(const IniFile& ini) {
    Settings s;
    const Settings d;
    s.Left = ini.readInteger(kWindow, u"Left"_qs, d.Left);
    s.Top = ini.readInteger(kWindow, u"Top"_qs, d.Top);
    s.Width = ini.readInteger(kWindow, u"Width"_qs, d.Width);
    s.Height = ini.readInteger(kWindow, u"Height"_qs, d.Height);
    s.Events = ini.readInteger(kWindow, u"Events"_qs, d.Events);
    s.ShowMonthImages = readSwitch(ini, kSettings, u"ShowMonthImages"_qs, d.ShowMonthImages);
    s.Image = ini.readInteger(kWindow, u"Image"_qs, d.Image);
    s.FontName = ini.readString(kSettings, u"FontName"_qs, d.FontName);
    s.FontSize = ini.readInteger(kSettings, u"Fontsize"_qs, d.FontSize);
    s.FontColor = ini.readInteger(kSettings, u"Fontcolor"_qs, d.FontColor);
    s.Backcolor = ini.readInteger(kSettings, u"Backcolor"_qs, d.Backcolor);
    s.FontBold = readSwitch(ini, kSettings, u"FontBold"_qs, d.FontBold);
    s.FontItalic = readSwitch(ini, kSettings, u"FontItalic"_qs, d.FontItalic);
    s.AutoMessage = readSwitch(ini, kSettings, u"AutoMessage"_qs, d.AutoMessage);
    s.ShowLegend = readSwitch(ini, kSettings, u"ShowLegend"_qs, d.ShowLegend);
    s.RandomMessage = readSwitch(ini, kSettings, u"RandomMessage"_qs, d.RandomMessage);
    s.StartImage = ini.readString(kSettings, u"Image"_qs, d.StartImage);
    for (int i = 1; i <= 12; ++i)
        s.MonthImages[i] = ini.readString(kMonthImages, QString::number(i), d.MonthImages[i]);

    CalendarColors& c = s.Colors;
    c.OnceEventColor = ini.readInteger(kColorsSection, kOnceEventKey, d.Colors.OnceEventColor);
    c.YearEventColor = ini.readInteger(kColorsSection, kYearEventKey, d.Colors.YearEventColor);
    c.MonthEventColor = ini.readInteger(kColorsSection, kMonthEventKey, d.Colors.MonthEventColor);
    c.WeekEventColor = ini.readInteger(kColorsSection, kWeekEventKey, d.Colors.WeekEventColor);
    c.BiEventColor = ini.readInteger(kColorsSection, kBiEventKey, d.Colors.BiEventColor);
    c.CalMonthColor = ini.readInteger(kColorsSection, u"CalMonthCol"_qs, d.Colors.CalMonthColor);
    c.CalNoMonthColor =
        ini.readInteger(kColorsSection, u"CalNoMonthCol"_qs, d.Colors.CalNoMonthColor);
    c.CalBackColor = ini.readInteger(kColorsSection, u"CalBackCol"_qs, d.Colors.CalBackColor);
    c.CalWeekDayColor =
        ini.readInteger(kColorsSection, u"CalWeekDayCol"_qs, d.Colors.CalWeekDayColor);
    c.CalTodayColor = ini.readInteger(kColorsSection, u"CalToDayCol"_qs, d.Colors.CalTodayColor);
    return s;
}

void saveSettings(IniFile& ini, const Settings& s) {
    for (int i = 1; i <= 12; ++i)
        ini.writeString(kMonthImages, QString::number(i), s.MonthImages[i]);

    const CalendarColors& c = s.Colors;
    ini.writeInteger(kColorsSection, u"CalBackcol"_qs, c.CalBackColor);
    ini.writeInteger(kColorsSection, u"CalMonthcol"_qs, c.CalMonthColor);
    ini.writeInteger(kColorsSection, u"CalNoMonthcol"_qs, c.CalNoMonthColor);
    ini.writeInteger(kColorsSection, u"CalToDaycol"_qs, c.CalTodayColor);
    ini.writeInteger(kColorsSection, u"CalWeekDaycol"_qs, c.CalWeekDayColor);

    ini.writeInteger(kSettings, u"Backcolor"_qs, s.Backcolor);
    ini.writeString(kSettings, u"FontName"_qs, s.FontName);
    ini.writeInteger(kSettings, u"FontSize"_qs, s.FontSize);
    ini.writeInteger(kSettings, u"FontColor"_qs, s.FontColor);
    writeSwitch(ini, kSettings, u"FontBold"_qs, s.FontBold);
    writeSwitch(ini, kSettings, u"FontItalic"_qs, s.FontItalic);
    writeSwitch(ini, kSettings, u"ShowMonthImages"_qs, s.ShowMonthImages);
    writeSwitch(ini, kSettings, u"AutoMessage"_qs, s.AutoMessage);
    // The reader finds "Showlegend" under "ShowLegend": names match in any letter case.
    if (s.ShowLegend)
        ini.writeString(kSettings, u"ShowLegend"_qs, kYes);
    else
        ini.writeString(kSettings, u"Showlegend"_qs, kNo);
    writeSwitch(ini, kSettings, u"RandomMessage"_qs, s.RandomMessage);

    ini.writeInteger(kWindow, u"Left"_qs, s.Left);
    ini.writeInteger(kWindow, u"Top"_qs, s.Top);
    ini.writeInteger(kWindow, u"Width"_qs, s.Width);
    ini.writeInteger(kWindow, u"Height"_qs, s.Height);
    ini.writeInteger(kWindow, u"Events"_qs, s.Events);
    ini.writeInteger(kWindow, u"Image"_qs, s.Image);
}

} // namespace kalvero
