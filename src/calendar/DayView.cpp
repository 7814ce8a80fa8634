#include "DayView.h"

#include "events/EventTables.h"
#include "platform/TextFile.h"

namespace kalvero {

ShownDay composeDay(const TCalCell& cell, const EventTables& tables, const Locale& locale) {
    ShownDay day;
    if (!isShowableDay(cell.CellDate))
        return day;
    const YearMonthDay ymd = DecodeDate(cell.CellDate);
    const int weekday = DayOfWeek(cell.CellDate);
    const QString groups[] = {
        tables.OnceEvents.isEmpty() ? QString()
                                    : tables.OnceEvents.value(DateToStr(cell.CellDate, locale)),
        tables.YearEvents[ymd.month][ymd.day],
        tables.MonthEvents[ymd.day],
        tables.WeekEvents[0][weekday],
        cell.IsNth && cell.Nth >= 1 && cell.Nth <= 4 ? tables.WeekEvents[cell.Nth][weekday]
                                                     : QString(),
    };
    QStringList lines;
    for (const QString& entry : groups) {
        if (entry.isEmpty())
            continue;
        // Each text ends with "~", so the split's last, empty piece is the
        // blank line that closes the group.
        lines += entry.split(u'~');
    }
    for (qsizetype i = 0; i < lines.size();) {
        if (lines[i].startsWith(u"say ")) {
            day.playList.append(lines[i].mid(4));
            lines.removeAt(i);
        } else {
            ++i;
        }
    }
    day.text = joinLines(lines, true);
    return day;
}

void appendViewLine(QString& viewText, const QString& line) {
    if (!viewText.isEmpty() && !viewText.endsWith(u'\n') && !viewText.endsWith(u'\r'))
        viewText += QStringLiteral("\r\n");
    viewText += line;
    viewText += QStringLiteral("\r\n");
}

int PickGenerator::pick(int count) {
    state_ = state_ * 134775813u + 1u;
    return int((quint64(quint32(count)) * state_) >> 32);
}

} // namespace kalvero
