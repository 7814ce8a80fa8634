#pragma once

#include "MonthGrid.h"

#include <QString>
#include <QStringList>

namespace kalvero {

// A day as the day view lists it: its texts, and the voice-message files
// taken out of them.
struct ShownDay {
    QString text;         // lines joined with CR LF, ending with a line break
    QStringList playList; // file names of the "say " lines, in view order
};

// The texts of a cell's day, group by group (once-only, yearly, monthly,
// weekly, n-th weekday), each "~" a line break and each group ended by a blank
// line; every line that begins with exactly "say " moves to the play list.
ShownDay composeDay(const TCalCell& cell, const EventTables& tables, const Locale& locale);

// Appends one line and its line break to a day view's text.
void appendViewLine(QString& viewText, const QString& line);

// The random pick: a linear congruential generator that starts at 0 in every
// run and is never seeded, so each run makes the same picks.
class PickGenerator {
public:
    // An index 0 <= k < count; count must be at least 1.
    int pick(int count);

private:
    quint32 state_ = 0;
};

} // namespace kalvero
