#pragma once

#include "EventTables.h"

#include <functional>

namespace kalvero {

struct Locale;

// The longest part of a line that the scan reads, in characters.
inline constexpr qsizetype kMaxScannedLineLength = 4096;

// The weekday 1 (Sunday) .. 7 of an abbreviated day name, comparing with the
// letters A to Z folded to lower case; 0 when it names no weekday. When
// several names match, the highest weekday wins.
int Daytoint(QStringView dayName, const Locale& locale);

// Rebuilds the tables from the editor's lines. `scanList` becomes the scan's
// copy of them. `afterOnceCleared` runs right after the once-only list is
// emptied (the window empties its day view there). Raises EConvertError at the
// first line whose day or month is not a number; the tables then hold what the
// lines before it gave.
void ScanEvents(const QStringList& editorLines, QStringList& scanList, EventTables& tables,
                const Locale& locale, const std::function<void()>& afterOnceCleared = {});

// The same scan over the lines of one text, each ended by CR, LF or CR LF (a
// line end after the last line adds no line), read in place without a copy.
void ScanEventsText(QStringView text, EventTables& tables, const Locale& locale,
                    const std::function<void()>& afterOnceCleared = {});

} // namespace kalvero
