#include "EventScanner.h"

#include "Characters.h"

#include "platform/Convert.h"
#include "platform/Locale.h"

namespace kalvero {

namespace {

char16_t lowerAsciiLetter(QChar c) {
    const char16_t u = c.unicode();
    return u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u;
}

// Equal once the letters A to Z are lower-cased, as lowerAsciiLetters would
// give them, without building the lowered copies.
bool equalFoldingAsciiLetters(QStringView a, QStringView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (lowerAsciiLetter(a[i]) != lowerAsciiLetter(b[i]))
            return false;
    }
    return true;
}

} // namespace

int Daytoint(QStringView dayName, const Locale& locale) {
    const QStringList& names = locale.shortDayNames;
    int result = 0;
    for (int i = 1; i <= 7; ++i) {
        const QStringView name = i <= names.size() ? QStringView(names[i - 1]) : QStringView();
        if (equalFoldingAsciiLetters(name, dayName))
            result = i;
    }
    return result;
}

namespace {

void addText(QString& entry, QStringView text) {
    entry += text;
    entry += u'~';
}

bool inRange(int value, int low, int high) {
    return value >= low && value <= high;
}

// Positions count characters, so a character outside the Basic Multilingual
// Plane is one position like any other. The key is everything before the
// first "=", its length in characters telling its form; the text is
// everything after it.
void scanLine(QStringView line, EventTables& t, const Locale& locale) {
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return;
    const QStringView key = line.first(eq);
    const QStringView text = line.sliced(eq + 1);
    switch (charCount(key) + 1) { // the position of the "="
    case 3: {                     // dd=text: every month
        const int day = StrToInt(key);
        if (inRange(day, 1, 31))
            addText(t.MonthEvents[day], text);
        break;
    }
    case 4: { // ddd=text: every week
        const int weekday = Daytoint(key, locale);
        if (weekday >= 1)
            addText(t.WeekEvents[0][weekday], text);
        break;
    }
    case 5: { // nddd=text: the n-th such weekday of every month
        const int weekday = Daytoint(midChars(key, 1), locale);
        const int n = StrToIntDef(firstChars(key, 1), 0);
        if (weekday < 1 || n < 1 || n > 4)
            break;
        addText(t.WeekEvents[n][weekday], text);
        break;
    }
    case 6: { // mm?dd=text: every year; the third character is never read
        const int month = StrToInt(firstChars(key, 2));
        const int day = StrToInt(midChars(key, 3));
        if (inRange(month, 1, 12) && inRange(day, 1, 31))
            addText(t.YearEvents[month][day], text);
        break;
    }
    case 11: // a ten-character date key: once
        t.OnceEvents.addText(key, text);
        break;
    default:
        break;
    }
}

} // namespace

namespace {

// Every scan starts from empty tables.
void startScan(EventTables& tables, const std::function<void()>& afterOnceCleared) {
    tables.OnceEvents.clear();
    if (afterOnceCleared)
        afterOnceCleared();
    tables.ClearEventArrays();
}

} // namespace

void ScanEvents(const QStringList& editorLines, QStringList& scanList, EventTables& tables,
                const Locale& locale, const std::function<void()>& afterOnceCleared) {
    startScan(tables, afterOnceCleared);
    scanList = editorLines;
    // Read through a const list: the copy shares the editor's lines, and a
    // non-const access would copy the whole list.
    const QStringList& lines = scanList;
    const qsizetype count = lines.size();
    for (qsizetype i = 0; i < count; ++i)
        scanLine(firstChars(lines[i], kMaxScannedLineLength), tables, locale);
}

void ScanEventsText(QStringView text, EventTables& tables, const Locale& locale,
                    const std::function<void()>& afterOnceCleared) {
    startScan(tables, afterOnceCleared);
    const QChar* data = text.data();
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = data[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        scanLine(firstChars(text.sliced(start, i - start), kMaxScannedLineLength), tables, locale);
        if (c == u'\r' && i + 1 < n && data[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        scanLine(firstChars(text.sliced(start), kMaxScannedLineLength), tables, locale);
}

} // namespace kalvero
