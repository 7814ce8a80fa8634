/*
 * Loads, saves and defaults the settings from one constant table, kKeys. Each entry names a
 * section, the key spellings, a type, and a function that returns a reference to the field in a
 * given Settings. The constructor, loadSettings, saveSettings and displayImageSettings walk the
 * table and reach the fields only through those functions. The type decides which function is set,
 * so a switch on the type comes before most calls. Table order is also the order in which
 * saveSettings hands over its keys before its single save.
 */
#include "Settings.h"

#include "platform/IniFile.h"

#include <QtGlobal>

namespace kalvero {

namespace {

// Loading compares with this string exactly, so "Yes" or "1" in the file counts as off.
const QString kYes = QStringLiteral("yes");
const QString kNo = QStringLiteral("no");

constexpr QStringView kWindow = u"Window";
constexpr QStringView kSettings = u"Settings";
constexpr QStringView kMonthImages = u"MonthImages";
constexpr QStringView kColors = kColorsSection;

using IntegerField = int& (*)(Settings&);
using SwitchField = bool& (*)(Settings&);
using TextField = QString& (*)(Settings&);

// The bounds are inclusive and go to qBound, so minimum must not exceed maximum. Keep the default
// between them: the constructor stores it as it stands, while loadSettings would clamp it, and the
// two would then disagree.
constexpr SettingKey integer(QStringView section, QStringView readKey, QStringView writeKey,
                             int defaultValue, int minimum, int maximum, int displayImage,
                             IntegerField field) {
    return {.section = section,
            .readKey = readKey,
            .writeKey = writeKey,
            .type = SettingType::Integer,
            .written = SettingWrite::Close,
            .defaultValue = defaultValue,
            .minimum = minimum,
            .maximum = maximum,
            .displayImage = displayImage,
            .integer = field};
}

// Any value is a colour: system colours and negative values are taken as they stand.
constexpr SettingKey colour(QStringView section, QStringView readKey, QStringView writeKey,
                            SettingWrite written, TColor defaultValue, IntegerField field) {
    // The bounds span every int so that a caller of settingKeys() sees no limit; loadSettings does
    // not clamp a colour at all. No display figure is given, so displayImageSettings leaves
    // colours at their defaults.
    return {.section = section,
            .readKey = readKey,
            .writeKey = writeKey,
            .type = SettingType::Colour,
            .written = written,
            .defaultValue = defaultValue,
            .minimum = INT_MIN,
            .maximum = INT_MAX,
            .integer = field};
}

// A writeKeyOff that is not empty replaces the key name when the switch is saved as off. The bool
// default is kept as 1 or 0 and turned back into a bool by the constructor.
constexpr SettingKey toggle(QStringView key, QStringView writeKeyOff, bool defaultValue,
                            SwitchField field) {
    return {.section = kSettings,
            .readKey = key,
            .writeKey = key,
            .writeKeyOff = writeKeyOff,
            .type = SettingType::Switch,
            .written = SettingWrite::Close,
            .defaultValue = int(defaultValue),
            .toggle = field};
}

// One name serves for reading and writing, so a text key cannot have two spellings as integers and
// colours can.
constexpr SettingKey text(QStringView section, QStringView key, SettingWrite written,
                          QStringView defaultText, TextField field) {
    return {.section = section,
            .readKey = key,
            .writeKey = key,
            .type = SettingType::Text,
            .written = written,
            .defaultText = defaultText,
            .text = field};
}

// The month is a template argument because the table holds plain function pointers, which cannot
// carry a captured index. Slot 0 of the 13 has no entry, so it stays a null string and is neither
// read nor written.
template <int Month> QString& monthImage(Settings& s) {
    return s.MonthImages[Month];
}

// -32767 - 1 = -32768, the lowest signed 16-bit value.
constexpr int kMinCoordinate = -kMaxCoordinate - 1;

// The constructor gives the number and switch fields of Settings their values from this table
// alone, so a new one declared like them but without an entry here would start out indeterminate.
// "Image" stands twice on purpose: a width under "Window" and a text under "Settings", told apart
// by the section.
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
    integer(kSettings, u"Fontsize", u"FontSize", 10, -kMaxFontSize, kMaxFontSize, kNoFigure,
            [](Settings& s) -> int& { return s.FontSize; }),
    colour(kSettings, u"Fontcolor", u"FontColor", SettingWrite::Close, clBlack,
           [](Settings& s) -> int& { return s.FontColor; }),
    toggle(u"FontBold", {}, false, [](Settings& s) -> bool& { return s.FontBold; }),
    toggle(u"FontItalic", {}, false, [](Settings& s) -> bool& { return s.FontItalic; }),
    toggle(u"ShowMonthImages", {}, true, [](Settings& s) -> bool& { return s.ShowMonthImages; }),
    toggle(u"AutoMessage", {}, false, [](Settings& s) -> bool& { return s.AutoMessage; }),
    // Written "Showlegend" when off; the reader finds it all the same.
    toggle(u"ShowLegend", u"Showlegend", true, [](Settings& s) -> bool& { return s.ShowLegend; }),
    toggle(u"RandomMessage", {}, false, [](Settings& s) -> bool& { return s.RandomMessage; }),
    integer(kWindow, u"Left", u"Left", 33, kMinCoordinate, kMaxCoordinate, 33,
            [](Settings& s) -> int& { return s.Left; }),
    integer(kWindow, u"Top", u"Top", 82, kMinCoordinate, kMaxCoordinate, 82,
            [](Settings& s) -> int& { return s.Top; }),
    integer(kWindow, u"Width", u"Width", 723, 0, kMaxCoordinate, 750,
            [](Settings& s) -> int& { return s.Width; }),
    integer(kWindow, u"Height", u"Height", 473, 0, kMaxCoordinate, 473,
            [](Settings& s) -> int& { return s.Height; }),
    integer(kWindow, u"Events", u"Events", 132, 0, kMaxCoordinate, 132,
            [](Settings& s) -> int& { return s.Events; }),
    integer(kWindow, u"Image", u"Image", 299, 0, kMaxCoordinate, 300,
            [](Settings& s) -> int& { return s.Image; }),

    // Written alone by the legend buttons.
    colour(kColors, kOnceEventKey, kOnceEventKey, SettingWrite::Legend, clRed,
           [](Settings& s) -> int& { return s.Colors.OnceEventColor; }),
    colour(kColors, kYearEventKey, kYearEventKey, SettingWrite::Legend, clLime,
           [](Settings& s) -> int& { return s.Colors.YearEventColor; }),
    colour(kColors, kMonthEventKey, kMonthEventKey, SettingWrite::Legend, clBlue,
           [](Settings& s) -> int& { return s.Colors.MonthEventColor; }),
    colour(kColors, kWeekEventKey, kWeekEventKey, SettingWrite::Legend, clFuchsia,
           [](Settings& s) -> int& { return s.Colors.WeekEventColor; }),
    colour(kColors, kBiEventKey, kBiEventKey, SettingWrite::Legend, clMaroon,
           [](Settings& s) -> int& { return s.Colors.BiEventColor; }),

    // The start picture: read, never written.
    text(kSettings, u"Image", SettingWrite::Never, {},
         [](Settings& s) -> QString& { return s.StartImage; }),
};

QString str(QStringView name) {
    return name.toString();
}

} // namespace

// The span points at a constant with static storage, so callers may keep it for the whole run.
std::span<const SettingKey> settingKeys() {
    return kKeys;
}

// Runs the table once, so defaults have one source. Each case calls the one function that its type
// guarantees to be set; calling another would go through a null pointer.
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

// Starts from the defaults and then replaces every field in the table, giving the reader the same
// default for each key, so a missing key ends as the constructor left it.
Settings loadSettings(const IniFile& ini) {
    Settings s;
    for (const SettingKey& k : kKeys) {
        const QString section = str(k.section);
        const QString key = str(k.readKey);
        switch (k.type) {
        case SettingType::Integer:
            // A Width read as 40000 becomes 32767 and one read as -5 becomes 0; a Fontsize of 5000
            // becomes 1638.
            k.integer(s) =
                qBound(k.minimum, ini.readInteger(section, key, k.defaultValue), k.maximum);
            break;
        case SettingType::Colour:
            k.integer(s) = ini.readInteger(section, key, k.defaultValue);
            break;
        case SettingType::Switch:
            // The default goes in as text so that it passes the same comparison as a stored value.
            // Text other than "yes" turns the switch off, even one whose default is on.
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
        // The event colours and the start picture are passed over here, so what `ini` holds for
        // them stays, even when `settings` carries other values.
        if (k.written != SettingWrite::Close)
            continue;
        const QString section = str(k.section);
        switch (k.type) {
        case SettingType::Integer:
        case SettingType::Colour:
            // Written without clamping: the bounds apply on loading only, so an out-of-range value
            // is stored as it is and limited at the next load.
            ini.setInteger(section, str(k.writeKey), k.integer(s));
            break;
        case SettingType::Switch: {
            const bool on = k.toggle(s);
            // ShowLegend is written as "ShowLegend" with "yes" when on, and as "Showlegend" with
            // "no" when off. The other switches have an empty writeKeyOff and keep one name.
            const QStringView key = !on && !k.writeKeyOff.isEmpty() ? k.writeKeyOff : k.writeKey;
            ini.setString(section, str(key), on ? kYes : kNo);
            break;
        }
        case SettingType::Text:
            ini.setString(section, str(k.writeKey), k.text(s));
            break;
        }
    }
    // One save after the last key. Saving inside the loop could leave only some of the keys
    // written if a later save failed.
    ini.save();
}

// Overwrites the defaults with the figures of those entries that have one: Width goes from 723 to
// 750 and Image from 299 to 300, while Left, Top, Height and Events have figures equal to their
// defaults. The type is not checked, so only an entry with an integer function may carry a figure.
// INT_MIN marks "none" and cannot be a figure itself.
Settings displayImageSettings() {
    Settings s;
    for (const SettingKey& k : kKeys)
        if (k.displayImage != kNoFigure)
            k.integer(s) = k.displayImage;
    return s;
}

} // namespace kalvero
