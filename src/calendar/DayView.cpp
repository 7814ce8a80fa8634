#include "DayView.h"

#include "events/EventTables.h"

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
    // One pass over the texts: each line either goes into the view or, when
    // it begins with exactly "say ", its file name goes to the play list.
    for (const QString& entry : groups) {
        if (entry.isEmpty())
            continue;
        // Each text ends with "~", so the split's last, empty piece is the
        // blank line that closes the group.
        for (const QStringView line : QStringView(entry).tokenize(u'~')) {
            if (line.startsWith(u"say ")) {
                day.playList.append(line.sliced(4).toString());
            } else {
                day.text += line;
                day.text += QStringLiteral("\r\n");
            }
        }
    }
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
