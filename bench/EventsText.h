#pragma once

#include <QString>
#include <QStringList>

// A generated events text of `lines` lines in a realistic mix: 40% once-only
// dates over 30 years, 20% yearly, 15% monthly, 15% weekly, 10% n-th weekday.
inline QString benchmarkEventsText(int lines) {
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    QString text;
    text.reserve(qsizetype(lines) * 32);
    quint32 seed = 12345;
    auto next = [&seed](quint32 n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int i = 0; i < lines; ++i) {
        const quint32 kind = next(100);
        if (kind < 40) {
            text += QStringLiteral("%1/%2/%3=Appointment %4")
                        .arg(next(12) + 1, 2, 10, QChar(u'0'))
                        .arg(next(28) + 1, 2, 10, QChar(u'0'))
                        .arg(2000 + next(30))
                        .arg(i);
        } else if (kind < 60) {
            text += QStringLiteral("%1/%2=Anniversary %3")
                        .arg(next(12) + 1, 2, 10, QChar(u'0'))
                        .arg(next(31) + 1, 2, 10, QChar(u'0'))
                        .arg(i);
        } else if (kind < 75) {
            text +=
                QStringLiteral("%1=Monthly bill %2").arg(next(31) + 1, 2, 10, QChar(u'0')).arg(i);
        } else if (kind < 90) {
            text += QStringLiteral("%1=Weekly class %2").arg(QLatin1String(days[next(7)])).arg(i);
        } else {
            text += QStringLiteral("%1%2=Club meeting %3")
                        .arg(next(4) + 1)
                        .arg(QLatin1String(days[next(7)]))
                        .arg(i);
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

// The 1,000-line text above followed by once-only events of the 20th century
// up to `lines` lines: the days of 2000 onwards read the same texts whatever
// the size of the file.
inline QString benchmarkEventsTextWithHistory(int lines) {
    QString text = benchmarkEventsText(1000);
    for (int i = 1000; i < lines; ++i) {
        text += QStringLiteral("%1/%2/%3=Diary entry %4\r\n")
                    .arg(i % 12 + 1, 2, 10, QChar(u'0'))
                    .arg(i % 28 + 1, 2, 10, QChar(u'0'))
                    .arg(1900 + i % 100)
                    .arg(i);
    }
    return text;
}
