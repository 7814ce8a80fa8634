#include "ColorConvert.h"

namespace kalvero {

QColor toQColor(TColor color, const QPalette& palette) {
    if (color >= 0)
        return QColor(colorRed(color), colorGreen(color), colorBlue(color));
    // The low byte numbers the system colour.
    switch (color & 0xFF) {
    case 5: // window
        return palette.color(QPalette::Base);
    case 8: // window text
        return palette.color(QPalette::Text);
    case 13: // highlight
        return palette.color(QPalette::Highlight);
    case 14: // highlight text
        return palette.color(QPalette::HighlightedText);
    case 18: // button text
        return palette.color(QPalette::ButtonText);
    case 15: // button face
    default:
        return palette.color(QPalette::Button);
    }
}

TColor fromQColor(const QColor& color) {
    return rgbColor(color.red(), color.green(), color.blue());
}

} // namespace kalvero
