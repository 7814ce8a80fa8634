#include "Settings.h"

#include "platform/IniFile.h"

#include <QtGlobal>

namespace kalvero {

namespace {

const QString kYes = QStringLiteral("yes");
const QString kNo = QStringLiteral("no");

constexpr QStringView kWindow = u"Window";
constexpr QStringView kSettings = u"Settings";
constexpr QStringView kMonthImages = u"MonthImages";
constexpr QStringView kColors = u"Colors";

using IntegerField = int& (*)(Settings&);
using SwitchField = bool& (*)(Settings&);
using TextField = QString& (*)(Settings&);

constexpr SettingKey integer(QStringView section, QStringView key, int defaultValue, int minimum,
                             int maximum, int displayImage, IntegerField field) {
    return {section,      key,    key,     {},      SettingType::Integer, SettingWrite::Close,
            defaultValue, {},     minimum, maximum, displayImage,         field,
            nullptr,      nullptr};
}

constexpr SettingKey colour(QStringView section, QStringView readKey, QStringView writeKey,
                            SettingWrite written, TColor defaultValue, IntegerField field) {
    return {section,   readKey,      writeKey, {},      SettingType::Colour,
            written,   defaultValue, {},       INT_MIN, INT_MAX,
            kNoFigure, field,        nullptr,  nullptr};
}

constexpr SettingKey toggle(QStringView key, QStringView writeKeyOff, bool defaultValue,
                            SwitchField field) {
    return {kSettings,
            key,
            key,
            writeKeyOff,
            SettingType::Switch,
            SettingWrite::Close,
            int(defaultValue),
            {},
            0,
            1,
            kNoFigure,
            nullptr,
            field,
            nullptr};
}

constexpr SettingKey text(QStringView section, QStringView key, SettingWrite written,
                          QStringView defaultText, TextField field) {
    return {section,     key, key, {},        SettingType::Text, written, 0,
            defaultText, 0,   0,   kNoFigure, nullptr,           nullptr, field};
}

template <int Month> QString& monthImage(Settings& s) {
    return s.MonthImages[Month];
}

constexpr int kMinCoordinate = -kMaxCoordinate - 1;

constexpr SettingKey kKeys[] = {
    // Written at close, in this order.
    text(kMonthImages, u"1", SettingWrite::Close, {}, &monthImage<1>),
    text(kMonthImages, u"2", SettingWrite::Close, {}, &monthImage<2>),
    text(kMonthImages, u"3", SettingWrite::Close, {}, &monthImage<3>),
    text(kMonthImages, u"4", SettingWrite::Close, {}, &monthImage<4>),
    text(kMonthImages, u"5", SettingWrite::Close, {}, &monthImage<5>),
    text(kMonthImages, u"6", SettingWrite::Close, {}, &monthImage<6>),
    text(kMonthImages, u"7", SettingWrite::Close, {}, &monthImage<7>),
    text(kMonthImages, u"8", SettingWrite::Close, {}, &monthImage<8>),
    text(kMonthImages, u"9", SettingWrite::Close, {}, &monthImage<9>),
    text(kMonthImages, u"10", SettingWrite::Close, {}, &monthImage<10>),
    text(kMonthImages, u"11", SettingWrite::Close, {}, &monthImage<11>),
    text(kMonthImages, u"12", SettingWrite::Close, {}, &monthImage<12>),
    colour(kColors, u"CalBackCol", u"CalBackcol", SettingWrite::Close, clWhite,
           [](Settings& s) -> int& { return s.Colors.CalBackColor; }),
    colour(kColors, u"CalMonthCol", u"CalMonthcol", SettingWrite::Close, clBlack,
           [](Settings& s) -> int& { return s.Colors.CalMonthColor; }),
    colour(kColors, u"CalNoMonthCol", u"CalNoMonthcol", SettingWrite::Close, clSilver,
           [](Settings& s) -> int& { return s.Colors.CalNoMonthColor; }),
    colour(kColors, u"CalToDayCol", u"CalToDaycol", SettingWrite::Close, clYellow,
           [](Settings& s) -> int& { return s.Colors.CalTodayColor; }),
    colour(kColors, u"CalWeekDayCol", u"CalWeekDaycol", SettingWrite::Close, clNavy,
           [](Settings& s) -> int& { return s.Colors.CalWeekDayColor; }),
    colour(kSettings, u"Backcolor", u"Backcolor", SettingWrite::Close, clWhite,
           [](Settings& s) -> int& { return s.Backcolor; }),
    text(kSettings, u"FontName", SettingWrite::Close, u"MS Sans Serif",
         [](Settings& s) -> QString& { return s.FontName; }),
    {kSettings,
     u"Fontsize",
     u"FontSize",
     {},
     SettingType::Integer,
     SettingWrite::Close,
     10,
     {},
     -kMaxFontSize,
     kMaxFontSize,
     kNoFigure,
     [](Settings& s) -> int& { return s.FontSize; },
     nullptr,
     nullptr},
    colour(kSettings, u"Fontcolor", u"FontColor", SettingWrite::Close, clBlack,
           [](Settings& s) -> int& { return s.FontColor; }),
    toggle(u"FontBold", {}, false, [](Settings& s) -> bool& { return s.FontBold; }),
    toggle(u"FontItalic", {}, false, [](Settings& s) -> bool& { return s.FontItalic; }),
    toggle(u"ShowMonthImages", {}, true, [](Settings& s) -> bool& { return s.ShowMonthImages; }),
    toggle(u"AutoMessage", {}, false, [](Settings& s) -> bool& { return s.AutoMessage; }),
    // Written "Showlegend" when off; the reader finds it all the same.
    toggle(u"ShowLegend", u"Showlegend", true, [](Settings& s) -> bool& { return s.ShowLegend; }),
    toggle(u"RandomMessage", {}, false, [](Settings& s) -> bool& { return s.RandomMessage; }),
    integer(kWindow, u"Left", 33, kMinCoordinate, kMaxCoordinate, 33,
            [](Settings& s) -> int& { return s.Left; }),
    integer(kWindow, u"Top", 82, kMinCoordinate, kMaxCoordinate, 82,
            [](Settings& s) -> int& { return s.Top; }),
    integer(kWindow, u"Width", 723, 0, kMaxCoordinate, 750,
            [](Settings& s) -> int& { return s.Width; }),
    integer(kWindow, u"Height", 473, 0, kMaxCoordinate, 473,
            [](Settings& s) -> int& { return s.Height; }),
    integer(kWindow, u"Events", 132, 0, kMaxCoordinate, 132,
            [](Settings& s) -> int& { return s.Events; }),
    integer(kWindow, u"Image", 299, 0, kMaxCoordinate, 300,
            [](Settings& s) -> int& { return s.Image; }),

    // Written alone by the legend buttons.
    colour(kColors, u"OnceEvent", u"OnceEvent", SettingWrite::Legend, clRed,
           [](Settings& s) -> int& { return s.Colors.OnceEventColor; }),
    colour(kColors, u"YearEvent", u"YearEvent", SettingWrite::Legend, clLime,
           [](Settings& s) -> int& { return s.Colors.YearEventColor; }),
    colour(kColors, u"MonthEvent", u"MonthEvent", SettingWrite::Legend, clBlue,
           [](Settings& s) -> int& { return s.Colors.MonthEventColor; }),
    colour(kColors, u"WeekEvent", u"WeekEvent", SettingWrite::Legend, clFuchsia,
           [](Settings& s) -> int& { return s.Colors.WeekEventColor; }),
    colour(kColors, u"BiEvent", u"BiEvent", SettingWrite::Legend, clMaroon,
           [](Settings& s) -> int& { return s.Colors.BiEventColor; }),

    // The start picture: read, never written.
    text(kSettings, u"Image", SettingWrite::Never, {},
         [](Settings& s) -> QString& { return s.StartImage; }),
};

QString str(QStringView name) {
    return name.toString();
}

} // namespace

std::span<const SettingKey> settingKeys() {
    return kKeys;
}

Settings::Settings() {
    for (const SettingKey& k : kKeys) {
        switch (k.type) {
        case SettingType::Integer:
        case SettingType::Colour:
            k.integer(*this) = k.defaultValue;
            break;
        case SettingType::Switch:
            k.toggle(*this) = k.defaultValue != 0;
            break;
        case SettingType::Text:
            k.text(*this) = k.defaultText.toString();
            break;
        }
    }
}

Settings loadSettings(const IniFile& ini) {
    Settings s;
    for (const SettingKey& k : kKeys) {
        const QString section = str(k.section);
        const QString key = str(k.readKey);
        switch (k.type) {
        case SettingType::Integer:
            k.integer(s) =
                qBound(k.minimum, ini.readInteger(section, key, k.defaultValue), k.maximum);
            break;
        case SettingType::Colour:
            k.integer(s) = ini.readInteger(section, key, k.defaultValue);
            break;
        case SettingType::Switch:
            k.toggle(s) = ini.readString(section, key, k.defaultValue ? kYes : kNo) == kYes;
            break;
        case SettingType::Text:
            k.text(s) = ini.readString(section, key, k.defaultText.toString());
            break;
        }
    }
    return s;
}

void saveSettings(IniFile& ini, const Settings& settings) {
    Settings s = settings; // the fields are reached through accessors that can change them
    for (const SettingKey& k : kKeys) {
        if (k.written != SettingWrite::Close)
            continue;
        const QString section = str(k.section);
        switch (k.type) {
        case SettingType::Integer:
        case SettingType::Colour:
            ini.setInteger(section, str(k.writeKey), k.integer(s));
            break;
        case SettingType::Switch: {
            const bool on = k.toggle(s);
            const QStringView key = !on && !k.writeKeyOff.isEmpty() ? k.writeKeyOff : k.writeKey;
            ini.setString(section, str(key), on ? kYes : kNo);
            break;
        }
        case SettingType::Text:
            ini.setString(section, str(k.writeKey), k.text(s));
            break;
        }
    }
    ini.save();
}

Settings displayImageSettings() {
    Settings s;
    for (const SettingKey& k : kKeys)
        if (k.displayImage != kNoFigure)
            k.integer(s) = k.displayImage;
    return s;
}

} // namespace kalvero
