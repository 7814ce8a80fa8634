#pragma once

#include <QIcon>

namespace kalvero {

// The glyph of the toolbar's image list at `imageIndex`, drawn in code at
// 16 x 16 pixels (for device-pixel-ratio 1 and 2) and at 24 and 32 pixels.
// The indices in use:
//   0 Today (a house)             6 Next Year (a right arrow ending at a bar)
//   1 Previous Month (left arrow)  7 Previous Year (a left arrow ending at a bar)
//   2 Next Month (right arrow)     8 Show Help (a book with a question mark)
//   3 Save All Events (diskette)  10 Kalvero Settings (a key)
//   4 Switch editor / viewer      14 Stop Playing Message (a yellow button)
//     (a red circular arrow around an exclamation mark)
// Any other index gives a null icon.
QIcon toolbarGlyph(int imageIndex);

// The program's icon, a clock face with a red hand, at 16, 32 and 48 pixels.
QIcon applicationIcon();

} // namespace kalvero
