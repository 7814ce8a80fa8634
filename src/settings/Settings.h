#pragma once

#include "platform/CalendarColors.h"

#include <QString>
#include <QStringView>
#include <climits>
#include <span>

namespace kalvero {

class IniFile;

// The values the settings file carries from one run to the next. A new
// object holds the defaults of the key table below.
struct Settings {
    Settings();

    int Left;
    int Top;
    int Width;
    int Height;
    int Events; // height of the events panel
    int Image;  // width of the picture panel
    bool ShowMonthImages;
    QString FontName;
    int FontSize; // points; a negative size is a height in pixels
    TColor FontColor;
    TColor Backcolor;
    bool FontBold;
    bool FontItalic;
    bool AutoMessage;
    bool ShowLegend;
    bool RandomMessage;
    QString StartImage;      // "Settings" "Image"; read, never written
    QString MonthImages[13]; // 1..12
    CalendarColors Colors;
};

// How a key's value stands in the file.
enum class SettingType {
    Integer, // signed decimal; read as decimal or as hexadecimal after "$", "0x" or "0X"
    Colour,  // an integer holding a colour value; any value is taken as it stands
    Switch,  // "yes" or "no"; only the exact "yes" is on
    Text,
};

// When the program writes a key.
enum class SettingWrite {
    Close,  // with every other close-time key when the window closes
    Legend, // alone, when its legend button gets a colour
    Never,
};

// One key of the settings file: where it stands, how it is read and
// written, its default, the values its use allows, and the field of
// `Settings` that holds it.
inline constexpr int kNoFigure = INT_MIN;

struct SettingKey {
    QStringView section;
    QStringView readKey;          // as the reader names it; names match in any letter case
    QStringView writeKey;         // as the writer names it
    QStringView writeKeyOff = {}; // a switch written under another name when off; else empty
    SettingType type = SettingType::Integer;
    SettingWrite written = SettingWrite::Close;
    int defaultValue = 0; // Integer and Colour; 1 or 0 for a Switch
    QStringView defaultText = {};
    // Integers: a value read beyond these is taken as the nearest one.
    int minimum = 0;
    int maximum = 0;
    // The figure that switching "&Display Image" on sets; `kNoFigure` for none.
    int displayImage = kNoFigure;
    // The field of the key's type; the others are null.
    int& (*integer)(Settings&) = nullptr;
    bool& (*toggle)(Settings&) = nullptr;
    QString& (*text)(Settings&) = nullptr;
};

// Window coordinates and sizes are 16-bit in the window system.
inline constexpr int kMaxCoordinate = 32767;
// A font larger than this (points, or pixels when negative) cannot show one
// line of the day view on any screen.
inline constexpr int kMaxFontSize = 1638;

// Every key, those written at close first in the order of their writes, so
// that a new file takes the sections "MonthImages", "Colors", "Settings",
// "Window"; then those written alone or never.
std::span<const SettingKey> settingKeys();

// Every key of the file, each missing or unreadable value taking its
// default and each integer held within what its use allows.
Settings loadSettings(const IniFile& ini);

// The close-time keys, written in one replacement of the whole file: the
// file holds either all of them or what it held before. A failing write
// raises.
void saveSettings(IniFile& ini, const Settings& settings);

// The window's figures that switching "&Display Image" on sets (Left, Top,
// Width, Height, Events, Image); the other fields hold their defaults.
Settings displayImageSettings();

// The section and keys of the event colours, each written alone when it is chosen.
inline constexpr QStringView kColorsSection = u"Colors";
inline constexpr QStringView kOnceEventKey = u"OnceEvent";
inline constexpr QStringView kYearEventKey = u"YearEvent";
inline constexpr QStringView kMonthEventKey = u"MonthEvent";
inline constexpr QStringView kWeekEventKey = u"WeekEvent";
inline constexpr QStringView kBiEventKey = u"BiEvent";

} // namespace kalvero
