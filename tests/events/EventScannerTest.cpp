/*
 * Checks how the lines of an events file are sorted into the yearly, monthly, weekly and once-only
 * tables. ScanEvents picks the kind of a line by the position of its first =, converts the fields
 * before it and adds the text behind it, closed by a ~, to the matching entry. Most tests run
 * lines through the ScanEventsTest fixture and compare a flat listing of all the tables, so a
 * stray write shows as well as a missing one. Daytoint, which finds weekday names, and
 * OnceEventList, which holds the once-only entries, are also tested directly.
 */
#include "events/EventScanner.h"

#include "platform/DateTime.h"
#include "platform/Exceptions.h"
#include "platform/Locale.h"
#include "platform/TextFile.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <gtest/gtest.h>

namespace kalvero {
namespace {

using namespace Qt::StringLiterals;

// Every entry of the tables that holds something, index 0 rows included, so
// that a write anywhere outside the expected entry shows.
QStringList nonEmptyEntries(const EventTables& t) {
    // The listing goes by table, not by line order: yearly, monthly, weekly, then once-only.
    // Expected lists have to follow that order.
    QStringList out;
    // The event text is joined on after arg has run, so a percent sign in it is not taken for a
    // placeholder.
    for (int m = 0; m < 13; ++m)
        for (int d = 0; d < 32; ++d)
            if (!t.YearEvents[m][d].isEmpty())
                out << u"Year[%1][%2]="_s.arg(m).arg(d) + t.YearEvents[m][d];
    for (int d = 0; d < 32; ++d)
        if (!t.MonthEvents[d].isEmpty())
            out << u"Month[%1]="_s.arg(d) + t.MonthEvents[d];
    // Row 0 holds the plain weekly events and rows 1 to 4 the n-th weekdays of a month: mon= goes
    // to Week[0][2], 2Tue= to Week[2][3].
    for (int n = 0; n < 5; ++n)
        for (int w = 0; w < 8; ++w)
            if (!t.WeekEvents[n][w].isEmpty())
                out << u"Week[%1][%2]="_s.arg(n).arg(w) + t.WeekEvents[n][w];
    // These items already carry their key and = in front of the text.
    for (const QString& item : t.OnceEvents.items())
        out << u"Once "_s + item;
    return out;
}

// An English locale with other short day names. The first name stands for weekday 1, which is
// Sunday in the English list.
Locale localeWithDayNames(const QStringList& names) {
    Locale l = Locale::english();
    l.shortDayNames = names;
    return l;
}

struct ScanCase {
    QStringList lines;
    QStringList entries; // as nonEmptyEntries gives them
};

// The tables and scanList live through a whole test, so consecutive scans in one test also show
// whether anything of the previous one is left over.
class ScanEventsTest : public ::testing::Test {
protected:
    Locale locale = Locale::english();
    EventTables tables;
    QStringList scanList;

    QStringList scan(const QStringList& lines) {
        ScanEvents(lines, scanList, tables, locale);
        return nonEmptyEntries(tables);
    }
    // The message of the conversion error the scan raises.
    QString scanError(const QStringList& lines) {
        // The tables are left as the failed scan made them, so a test can look at them afterwards.
        return messageOf<EConvertError>([&] { ScanEvents(lines, scanList, tables, locale); });
    }
    // Scans each case's lines on its own and compares all entries it gives.
    void expectScans(const std::vector<ScanCase>& cases) {
        for (const ScanCase& c : cases)
            EXPECT_EQ(scan(c.lines), c.entries) << c.lines.join(u" | ").toStdString();
    }
};

// The text of the conversion error, with the field exactly as it stands in the line, blanks
// included.
QString notAnInteger(const QString& field) {
    return u"'%1' is not a valid integer value"_s.arg(field);
}

TEST_F(ScanEventsTest, ExampleLines) {
    // Counted from 1, an = at 3 makes a monthly key, at 4 a weekly one, at 5 an n-th weekday, at 6
    // a yearly one and at 11 a once-only one. At other positions, or with no =, the line is
    // skipped. Sund= has it at 5, so S is read as the number and und as the weekday, and nothing
    // is stored.
    const std::vector<ScanCase> cases = {
        {{u"05=Pay the rent"_s}, {u"Month[5]=Pay the rent~"_s}},
        {{u"mon=Swimming"_s}, {u"Week[0][2]=Swimming~"_s}},
        {{u"2Tue=Club evening"_s}, {u"Week[2][3]=Club evening~"_s}},
        {{u"12/25=Holiday"_s}, {u"Year[12][25]=Holiday~"_s}},
        {{u"12-25=Holiday"_s}, {u"Year[12][25]=Holiday~"_s}},
        {{u"07/04/2002=Picnic"_s}, {u"Once 07/04/2002=Picnic~"_s}},
        {{u"07/04/2002=Picnic"_s, u"07/04/2002=Bring chairs"_s},
         {u"Once 07/04/2002=Picnic~Bring chairs~"_s}},
        {{u"05="_s}, {u"Month[5]=~"_s}},
        {{u"5=Too short"_s}, {}},
        {{u"Call the plumber"_s}, {}},
        {{u"Sund=Rest"_s}, {}},
        {{}, {}},
        // "=" at positions 1, 7, 8, 9, 10, 12 and 13.
        {{u""_s, u"   "_s, u"="_s, u"=05"_s, u"123456=x"_s, u"1234567=x"_s, u"12345678=x"_s,
          u"123456789=x"_s, u"12345678901=x"_s, u"123456789012=x"_s},
         {}},
    };
    expectScans(cases);

    // Two characters before the = make a monthly key whatever they are, so this line raises
    // instead of being skipped like other plain text.
    EXPECT_EQ(scanError({u"ab=cd"_s}), notAnInteger(u"ab"_s));
}

TEST_F(ScanEventsTest, OnceEventFallsOnTheDateWrittenInTheShortDateFormat) {
    // Once-only keys are stored as text and not parsed. The same day written as 2002-07-04 makes
    // an entry of its own, which the lookup with DateToStr does not find.
    scan({u"07/04/2002=Picnic"_s, u"07/04/2002=Bring chairs"_s, u"2002-07-04=Other order"_s});
    EXPECT_EQ(tables.OnceEvents.value(DateToStr(EncodeDate(2002, 7, 4), locale)),
              u"Picnic~Bring chairs~"_s);
}

TEST_F(ScanEventsTest, LinesWithTheSameKeyAccumulateInLineOrder) {
    // Any ten characters before the = serve as a once-only key, so XMAS-2024! is one. Its later
    // spellings join the first regardless of case.
    const std::vector<ScanCase> cases = {
        {{u"05=a"_s, u"mon=x"_s, u"05=b"_s, u"MON=y"_s, u"Mon=z"_s, u"05=c"_s},
         {u"Month[5]=a~b~c~"_s, u"Week[0][2]=x~y~z~"_s}},
        // The third character of a yearly key is never read.
        {{u"12/25=a"_s, u"12-25=b"_s, u"12.25=c"_s, u"12 25=d"_s, u"12x25=e"_s},
         {u"Year[12][25]=a~b~c~d~e~"_s}},
        {{u"1Sun=a"_s, u"4Sat=b"_s, u"1sun=c"_s}, {u"Week[1][1]=a~c~"_s, u"Week[4][7]=b~"_s}},
        // Once-only items stand in the order their keys first appear, with the
        // key as typed on its first line.
        {{u"XMAS-2024!=a"_s, u"01/02/2003=b"_s, u"xmas-2024!=c"_s, u"Xmas-2024!=d"_s},
         {u"Once XMAS-2024!=a~c~d~"_s, u"Once 01/02/2003=b~"_s}},
    };
    expectScans(cases);
}

TEST_F(ScanEventsTest, TextsAreTakenAsTyped) {
    const QString nul(1, QChar(u'\0'));
    // The first = ends the key, and later ones belong to the text. In the third case the texts are
    // =, ~ and nothing; with a ~ after each they add up to =~~~~.
    const std::vector<ScanCase> cases = {
        {{u"05=  a = b ~ c  "_s}, {u"Month[5]=  a = b ~ c  ~"_s}},
        {{u"07/04/2002= x=y~ "_s}, {u"Once 07/04/2002= x=y~ ~"_s}},
        {{u"05=="_s, u"05=~"_s, u"05="_s}, {u"Month[5]==~~~~"_s}},
        {{u"05="_s + nul + u"a"_s + nul}, {u"Month[5]="_s + nul + u"a"_s + nul + u"~"_s}},
    };
    expectScans(cases);
    EXPECT_EQ(tables.MonthEvents[5].size(), 4); // NULs are kept, not a terminator
}

TEST_F(ScanEventsTest, DayAndMonthFieldsInEveryAcceptedSpelling) {
    // A leading blank or plus sign is accepted, and $ or x in either case starts a hexadecimal
    // number: $F and xf are both day 15.
    const std::vector<ScanCase> cases = {
        {{u" 5=a"_s, u"+5=b"_s, u"05=c"_s}, {u"Month[5]=a~b~c~"_s}},
        {{u"$F=a"_s, u"xf=b"_s, u"Xf=c"_s, u"$1=d"_s, u"31=e"_s},
         {u"Month[1]=d~"_s, u"Month[15]=a~b~c~"_s, u"Month[31]=e~"_s}},
        {{u" 1/ 2=a"_s, u"+1/+2=b"_s, u"$C/$1=c"_s, u"12/31=d"_s},
         {u"Year[1][2]=a~b~"_s, u"Year[12][1]=c~"_s, u"Year[12][31]=d~"_s}},
        // Dates that exist in no year are stored all the same.
        {{u"02/30=a"_s, u"04/31=b"_s}, {u"Year[2][30]=a~"_s, u"Year[4][31]=b~"_s}},
    };
    expectScans(cases);
}

TEST_F(ScanEventsTest, FieldsThatAreNoNumberRaiseNamingTheField) {
    struct Bad {
        QString line;
        QString field;
    };
    // The month is converted before the day, so ab/cd names ab. A month out of range does not stop
    // the day's conversion, so 13/cd still raises over cd.
    const Bad cases[] = {
        {u"ab=cd"_s, u"ab"_s},
        {u"5 =digit then blank"_s, u"5 "_s},
        {u"  =two blanks"_s, u"  "_s},
        {u"0x=x"_s, u"0x"_s},
        {u"ab/cd=bad month reported first"_s, u"ab"_s},
        {u"13/cd=month in range or not, the day is converted"_s, u"cd"_s},
        {u"12/2 =x"_s, u"2 "_s},
        // An n-th weekday key with a blank before "=" is read as a yearly key.
        {u"2Tue =x"_s, u"2T"_s},
        {u"\u0665\u0665=other digits"_s, u"\u0665\u0665"_s},
    };
    for (const Bad& c : cases)
        EXPECT_EQ(scanError({c.line}), notAnInteger(c.field)) << c.line.toStdString();
}

TEST_F(ScanEventsTest, WeekdayKeysThatNameNoWeekdayAreIgnored) {
    // Mon with a blank puts the = at 5, so M is taken as the number and "on " as the weekday. A
    // weekday key that fits nothing is skipped, whereas a bad day or month field raises.
    const std::vector<ScanCase> cases = {
        // A weekly key with a blank before "=" is read as an n-th weekday key.
        {{u"Mon =x"_s}, {}},
        {{u"Mo =x"_s, u"Mond=x"_s, u"Xyz=x"_s, u"1Xyz=x"_s, u" on=x"_s}, {}},
    };
    expectScans(cases);
}

// Values that no entry has are ignored: they must reach no other entry.
TEST_F(ScanEventsTest, FieldsOutOfRangeAreIgnored) {
    // 0Mon is the row to watch: a 0 used as an index would put the text among the weekly Monday
    // events. The number before a weekday is not converted like a day or month, so xMon is skipped
    // without an error.
    const QString lines[] = {
        u"00=x"_s,    u"-1=x"_s,    u"32=x"_s,        u"99=x"_s,    u"$0=x"_s,    u"-0=x"_s,
        u"-9=x"_s,    u"00/05=x"_s, u"13/05=x"_s,     u"-1/05=x"_s, u"$D/05=x"_s, u"99/05=x"_s,
        u"05/00=x"_s, u"05/32=x"_s, u"05/-1=x"_s,     u"05/$0=x"_s, u"0Mon=x"_s,  u"5Mon=x"_s,
        u"6Mon=x"_s,  u"7Mon=x"_s,  u"8Mon=x"_s,      u"9Mon=x"_s,  u"xMon=x"_s,  u" Mon=x"_s,
        u"-Mon=x"_s,  u"$Mon=x"_s,  u"\u0663Mon=x"_s,
    };
    for (const QString& line : lines) {
        EXPECT_EQ(scan({line}), QStringList()) << line.toStdString();
        // With good lines around it, the ignored line must neither alter their entries nor end the
        // scan.
        EXPECT_EQ(scan({u"05=keep"_s, line, u"mon=keep"_s}),
                  (QStringList{u"Month[5]=keep~"_s, u"Week[0][2]=keep~"_s}))
            << line.toStdString();
    }
}

TEST_F(ScanEventsTest, FailingLineEndsTheScanKeepingEarlierLines) {
    const QStringList lines = {
        u"05=before"_s, u"07/04/2002=once before"_s, u"ab=cd"_s,
        u"06=after"_s,  u"07/04/2002=once after"_s,  u"mon=after"_s,
    };
    EXPECT_EQ(scanError(lines), notAnInteger(u"ab"_s));
    // Lines before the bad one stay in the tables, and 06=after and the rest are not reached.
    EXPECT_EQ(nonEmptyEntries(tables),
              (QStringList{u"Month[5]=before~"_s, u"Once 07/04/2002=once before~"_s}));
    // scanList still holds the whole text, including the lines behind the one that failed.
    EXPECT_EQ(scanList, lines);
}

TEST_F(ScanEventsTest, RescanLeavesNothingOfTheOldText) {
    const QStringList old = {
        u"05=a"_s, u"12/25=b"_s, u"mon=c"_s, u"2Tue=d"_s, u"07/04/2002=e"_s, u"01/01/2000=f"_s,
    };
    scanList = {u"stale"_s};
    ASSERT_EQ(scan(old).size(), 6);
    EXPECT_EQ(scan({u"06=new"_s}), QStringList{u"Month[6]=new~"_s});
    EXPECT_EQ(scanList, QStringList{u"06=new"_s});
    // The lookup by name has to forget the old key too, not just the list of items.
    EXPECT_EQ(tables.OnceEvents.indexOfName(u"07/04/2002"), -1);

    // A scan that raised must not leave anything behind for the next one, so the empty scan that
    // follows has to give empty tables.
    scan(old);
    EXPECT_EQ(scanError({u"ab=x"_s}), notAnInteger(u"ab"_s));
    EXPECT_EQ(scan({}), QStringList());
}

TEST_F(ScanEventsTest, OnceListIsEmptiedBeforeTheCallback) {
    scan({u"07/04/2002=e"_s});
    int calls = 0;
    // The scanned line adds no once-only event, so an item seen in the callback could come just
    // from the scan before.
    ScanEvents({u"05=a"_s}, scanList, tables, locale, [&] {
        ++calls;
        EXPECT_TRUE(tables.OnceEvents.isEmpty());
    });
    // Without this count, a callback that was not run would let the test pass unchecked.
    EXPECT_EQ(calls, 1);
}

TEST_F(ScanEventsTest, OnlyTheFirst4096CharactersOfALineAreRead) {
    const auto repeat = [](char16_t c, qsizetype n) { return QString(n, QChar(c)); };
    // The cap covers the key and the =, so 05= leaves 4093 characters for the text and a
    // ten-character key leaves 4085. The closing ~ comes on top, and each line is cut on its own
    // before texts under one key are joined.
    const std::vector<ScanCase> cases = {
        {{u"05="_s + repeat(u'a', 4093)}, {u"Month[5]="_s + repeat(u'a', 4093) + u"~"_s}},
        {{u"05="_s + repeat(u'a', 4094)}, {u"Month[5]="_s + repeat(u'a', 4093) + u"~"_s}},
        {{u"05="_s + repeat(u'a', 100000)}, {u"Month[5]="_s + repeat(u'a', 4093) + u"~"_s}},
        {{u"07/04/2002="_s + repeat(u'b', 5000)},
         {u"Once 07/04/2002="_s + repeat(u'b', 4085) + u"~"_s}},
        {{u"07/04/2002="_s + repeat(u'b', 5000), u"07/04/2002=c"_s},
         {u"Once 07/04/2002="_s + repeat(u'b', 4085) + u"~c~"_s}},
        // An "=" beyond the cap is never seen.
        {{repeat(u'a', 4096) + u"05=x"_s}, {}},
        {{repeat(u'=', 100000)}, {}},
        {{u"05"_s + repeat(u'=', 100000)}, {u"Month[5]="_s + repeat(u'=', 4093) + u"~"_s}},
    };
    expectScans(cases);
}

// A character outside the Basic Multilingual Plane is one position, as any
// other character is, though it takes two UTF-16 units.
TEST_F(ScanEventsTest, PositionsCountCharactersNotUtf16Units) {
    const QString cake = u"\U0001F382"_s;
    const QString smile = u"\U0001F600"_s;
    // By UTF-16 units the = in the first line would stand at 3 and make it a monthly key, which
    // would raise over the cake. By characters it stands at 2 and the line is skipped.
    const std::vector<ScanCase> cases = {
        {{cake + u"=== Birthdays ==="_s}, {}}, // "=" at 2
        {{u"05="_s + cake + u" Ann"_s}, {u"Month[5]="_s + cake + u" Ann~"_s}},
        {{smile.repeated(3) + u"=x"_s}, {}}, // a weekly key naming no weekday
        {{u"1"_s + smile.repeated(3) + u"=x"_s}, {}},
        {{u"12"_s + smile + u"25=x"_s}, {u"Year[12][25]=x~"_s}}, // the third is never read
        {{u"07"_s + smile + u"04"_s + smile + u"2002="_s + smile},
         {u"Once 07"_s + smile + u"04"_s + smile + u"2002="_s + smile + u"~"_s}},
        // A surrogate that stands alone is one character too, whichever half.
        {{QString(1, QChar(0xDE00)) + u"=x"_s}, {}},
        {{QString(1, QChar(0xDE00)) + QChar(0xD83D) + u"/05/2002=y"_s},
         {u"Once "_s + QChar(0xDE00) + QChar(0xD83D) + u"/05/2002=y~"_s}},
    };
    expectScans(cases);

    struct Bad {
        QString line;
        QString field;
    };
    // Two emoji are two characters, so the = stands at 3 and the line raises as a monthly key.
    // Counted by units it would stand at 5 and be skipped as an n-th weekday.
    const Bad bad[] = {
        {smile + smile + u"=x"_s, smile + smile},
        {smile + u"2=x"_s, smile + u"2"_s},
        {u"1"_s + smile + u"/05=x"_s, u"1"_s + smile},
        {u"12/"_s + cake + cake + u"=x"_s, cake + cake},
        {QString(1, QChar(0xD800)) + u"5=x"_s, QChar(0xD800) + u"5"_s},
    };
    for (const Bad& c : bad)
        EXPECT_EQ(scanError({c.line}), notAnInteger(c.field)) << c.line.toStdString();
}

// The cap counts characters and never cuts one in two.
TEST_F(ScanEventsTest, TheCapKeepsWholeCharacters) {
    const QString smile = u"\U0001F600"_s;
    // In the second case the emoji is character 4096 and is kept although it ends beyond unit
    // 4096. In the third it is character 4097 and is dropped whole.
    const std::vector<ScanCase> cases = {
        {{u"05="_s + smile.repeated(5000)}, {u"Month[5]="_s + smile.repeated(4093) + u"~"_s}},
        {{u"05="_s + QString(4092, u'a') + smile + u"b"_s},
         {u"Month[5]="_s + QString(4092, u'a') + smile + u"~"_s}},
        {{u"05="_s + QString(4092, u'a') + u"b"_s + smile},
         {u"Month[5]="_s + QString(4092, u'a') + u"b~"_s}},
        // 4096 characters, more than 4096 units: all of them are read.
        {{smile.repeated(2) + u"/05/2002="_s + smile.repeated(4085)},
         {u"Once "_s + smile.repeated(2) + u"/05/2002="_s + smile.repeated(4085) + u"~"_s}},
    };
    expectScans(cases);
}

TEST_F(ScanEventsTest, HostileTextDoesNoHarm) {
    const QString nul(1, QChar(u'\0'));
    EXPECT_EQ(scan(QStringList(10000, u"="_s)), QStringList());
    EXPECT_EQ(scan(QStringList(10000, u"05=x"_s)).size(), 1);
    // Each of the 10,000 lines adds two characters, x and ~.
    EXPECT_EQ(tables.MonthEvents[5].size(), 20000);
    // Three NULs before the = make a weekly key that names no weekday, while ten make a once-only
    // key like any other ten characters.
    EXPECT_EQ(scan({nul + nul + nul + u"=x"_s, nul.repeated(10) + u"=x"_s}),
              QStringList{u"Once "_s + nul.repeated(10) + u"=x~"_s});
    EXPECT_EQ(scanError({nul + nul + u"=x"_s}), notAnInteger(nul + nul));
    // Lone surrogates are kept as they are.
    const QString lone(1, QChar(0xD800));
    EXPECT_EQ(
        scan({u"05="_s + lone, lone.repeated(10) + u"=y"_s}),
        (QStringList{u"Month[5]="_s + lone + u"~"_s, u"Once "_s + lone.repeated(10) + u"=y~"_s}));
}

TEST(DaytointTest, EnglishNamesFoldingOnlyAToZ) {
    const Locale english = Locale::english();
    struct Case {
        QString name;
        int weekday;
    };
    // The whole name has to match, so a blank before or after it, a shorter form or a longer one
    // gives 0.
    const Case cases[] = {
        {u"Sun"_s, 1},  {u"MON"_s, 2},    {u"mon"_s, 2}, {u"Mon"_s, 2},
        {u"tUe"_s, 3},  {u"SAT"_s, 7},    {u"Mo"_s, 0},  {u"Mon "_s, 0},
        {u" Mon"_s, 0}, {u"Monday"_s, 0}, {u""_s, 0},    {u"Xyz"_s, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Daytoint(c.name, english), c.weekday) << c.name.toStdString();

    const Locale swedish =
        localeWithDayNames({u"sön"_s, u"mån"_s, u"tis"_s, u"ons"_s, u"tor"_s, u"fre"_s, u"lör"_s});
    // Å and ö are compared as they are: Mån matches mån because just the m differs in case, but
    // MÅN does not.
    const Case swedishCases[] = {
        {u"sön"_s, 1}, {u"SöN"_s, 1}, {u"SÖN"_s, 0}, {u"MÅN"_s, 0}, {u"Mån"_s, 2}, {u"LÖR"_s, 0},
    };
    for (const Case& c : swedishCases)
        EXPECT_EQ(Daytoint(c.name, swedish), c.weekday) << c.name.toStdString();

    // Kelvin sign and dotted capital I fold to k and i elsewhere, not here.
    const Locale odd =
        localeWithDayNames({u"kab"_s, u"iab"_s, u"Sun"_s, u"Mon"_s, u"Tue"_s, u"Wed"_s, u"Thu"_s});
    EXPECT_EQ(Daytoint(u"\u212Aab", odd), 0);
    EXPECT_EQ(Daytoint(u"\u0130ab", odd), 0);
    // Shows that the first name can be found with plain letters, so the two zeros above come from
    // the special characters.
    EXPECT_EQ(Daytoint(u"KAB", odd), 1);
}

TEST(DaytointTest, HighestMatchingWeekdayWins) {
    // abc stands at weekdays 1, 3 and 5 once case is ignored, and the last of them, 5, must be
    // found.
    const Locale duplicates =
        localeWithDayNames({u"Abc"_s, u"Xyz"_s, u"ABC"_s, u"Qrs"_s, u"abc"_s, u"Xyz"_s, u"Tuv"_s});
    EXPECT_EQ(Daytoint(u"abc", duplicates), 5);
    EXPECT_EQ(Daytoint(u"XYZ", duplicates), 6);
    EXPECT_EQ(Daytoint(u"tuv", duplicates), 7);

    EventTables tables;
    QStringList scanList;
    ScanEvents({u"abc=x"_s, u"2xyz=y"_s}, scanList, tables, duplicates);
    EXPECT_EQ(nonEmptyEntries(tables), (QStringList{u"Week[0][5]=x~"_s, u"Week[2][6]=y~"_s}));
}

TEST(DaytointTest, DayNamesOfOtherLengthsServeNoWeekdayKey) {
    EventTables tables;
    QStringList scanList;

    const Locale twoLetters =
        localeWithDayNames({u"So"_s, u"Mo"_s, u"Di"_s, u"Mi"_s, u"Do"_s, u"Fr"_s, u"Sa"_s});
    // Daytoint itself knows the two-letter name, but in a file Mo= has its = at 3 and is read as a
    // monthly key.
    EXPECT_EQ(Daytoint(u"mo", twoLetters), 2);
    EXPECT_EQ(
        messageOf<EConvertError>([&] { ScanEvents({u"Mo=x"_s}, scanList, tables, twoLetters); }),
        notAnInteger(u"Mo"_s));

    const Locale fourLetters = localeWithDayNames(
        {u"Sonn"_s, u"Mont"_s, u"Dien"_s, u"Mitt"_s, u"Donn"_s, u"Frei"_s, u"Sams"_s});
    // Mont= is split into M and ont, and Mon= is not the four-letter name, so none of these lines
    // reaches an entry.
    ScanEvents({u"Mont=x"_s, u"Mon=x"_s, u"Son=x"_s, u"2Mon=x"_s}, scanList, tables, fourLetters);
    EXPECT_EQ(nonEmptyEntries(tables), QStringList());
}

TEST(OnceEventListTest, LookupRegardlessOfCaseAndValueAfterTheFirstEquals) {
    // addText closes each text with a ~, so a key with an empty text has the value ~ and differs
    // from a key that is not there. Unlike Daytoint, the lookup also ignores the case of letters
    // beyond A to Z, here the accented e.
    OnceEventList list;
    list.addText(u"Xmas-2024!", u"a=b");
    list.addText(u"01/02/2003", u"");
    list.addText(u"xMAS-2024!", u"c");
    list.addText(u"\u00C9t\u00E9/2024-x", u"summer");

    EXPECT_EQ(list.items(), (QStringList{u"Xmas-2024!=a=b~c~"_s, u"01/02/2003=~"_s,
                                         u"\u00C9t\u00E9/2024-x=summer~"_s}));
    EXPECT_EQ(list.indexOfName(u"XMAS-2024!"), 0);
    EXPECT_EQ(list.value(u"xmas-2024!"), u"a=b~c~"_s);
    EXPECT_EQ(list.value(u"01/02/2003"), u"~"_s);
    EXPECT_EQ(list.value(u"\u00E9T\u00C9/2024-X"), u"summer~"_s);
    // A shortened key, a key with its =, an empty name and a whole item must all miss, so a lookup
    // by prefix would fail here.
    for (const QString& missing :
         {u"01/02/200"_s, u"01/02/2003="_s, u""_s, u"Xmas-2024!=a=b~c~"_s}) {
        EXPECT_EQ(list.indexOfName(missing), -1) << missing.toStdString();
        EXPECT_EQ(list.value(missing), QString()) << missing.toStdString();
    }

    list.clear();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.indexOfName(u"Xmas-2024!"), -1);
    // After clear, a key used before starts again at index 0 with none of its old text.
    list.addText(u"01/02/2003", u"new");
    EXPECT_EQ(list.items(), QStringList{u"01/02/2003=new~"_s});
    EXPECT_EQ(list.indexOfName(u"01/02/2003"), 0);
}

// A realistic events file against the entries it must give, compared whole.
TEST(ScanEventsGoldenTest, SampleFile) {
    const auto read = [](const char* name) {
        QFile file(QStringLiteral(KALVERO_TEST_DATA "/events/") + QLatin1String(name));
        // ASSERT_TRUE needs a function returning void and cannot stand in this lambda, so a file
        // that does not open is reported and the test goes on with whatever the read gives.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return splitLines(QString::fromUtf8(file.readAll()));
    };
    EventTables tables;
    QStringList scanList;
    ScanEvents(read("sample.txt"), scanList, tables, Locale::english());
    // The expected file holds one entry per line in the form and order of nonEmptyEntries, so a
    // change to that listing means changing the file too.
    EXPECT_EQ(nonEmptyEntries(tables), read("sample.expected"));
}

} // namespace
} // namespace kalvero
