#pragma once

#include "platform/Color.h"

#include <QColor>
#include <QPalette>

namespace kalvero {

// A stored colour as Qt draws it. System colours (negative values) take the
// matching role of the palette.
QColor toQColor(TColor color, const QPalette& palette = QPalette());

// The stored form of a colour.
TColor fromQColor(const QColor& color);

} // namespace kalvero
