#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace kalvero {

// A colour as the settings file stores it: red in the low byte, then green,
// then blue (0x00BBGGRR). Negative values are the platform's system colours.
using TColor = qint32;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;

inline constexpr int colorRed(TColor c) {
    return c & 0xFF;
}
inline constexpr int colorGreen(TColor c) {
    return (c >> 8) & 0xFF;
}
inline constexpr int colorBlue(TColor c) {
    return (c >> 16) & 0xFF;
}
inline constexpr TColor rgbColor(int r, int g, int b) {
    return TColor((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// The value of one of the sixteen colour names "clBlack" .. "clWhite".
std::optional<TColor> colorFromName(const QString& name);

} // namespace kalvero
