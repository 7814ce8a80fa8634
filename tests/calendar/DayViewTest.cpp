/*
 * Checks how a day cell becomes the day view's text and play list, how one line is appended to
 * such a text, and which indexes a fresh PickGenerator hands out. The day tests scan events text
 * into tables and pass them with a cell to composeDay. One test builds the cell by hand, so the
 * date stays fixed while the nth marking varies; the other takes it from a MonthGrid, so the
 * grid's own dates and markings decide what is listed. Texts are compared whole, so group order
 * and line breaks count.
 */
#include "calendar/DayView.h"

#include "calendar/CalendarTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace kalvero {
namespace {

// The colours are not set here, because the tests compare text and play list alone. One number
// drives both nth fields: 0 clears IsNth and Nth, 3 gives the cell of a third weekday.
TCalCell cellFor(TDateTime date, int nth = 0) {
    TCalCell cell;
    cell.CellDate = date;
    cell.IsNth = nth > 0;
    cell.Nth = nth;
    return cell;
}

// 15 March 2024 is the third Friday of its month.
const TDateTime kIdes = EncodeDate(2024, 3, 15);

// A group that has texts ends with a blank line, so a lone Birthday gives "Birthday\r\n\r\n". A
// say line leaves the text but its group still counts, which is why "say " alone yields one
// "\r\n".
TEST(DayViewTest, ListsTheGroupsAndMovesSayLinesToThePlayList) {
    // 300 characters and the suffix make 304, enough to expose a 255-character limit.
    const QString longName = QString(300, u'x') + QStringLiteral(".wav");
    struct Case {
        const char* what;
        QStringList events;
        int nth; // IsNth and Nth of the cell; 0 for none
        QString text;
        QStringList playList;
    };
    // Several rows give their events in the reverse of the view order, so the expected order
    // cannot be the input's. In the play list row n, w, m, o go in and o, m, w, n come out.
    const Case cases[] = {
        {"no texts", {"Mon=Gym", "16=Rent", "3Thu=Club"}, 3, "", {}},
        {"yearly, then monthly",
         {"15=Rent", "03/15=Birthday"},
         0,
         "Birthday\r\n\r\nRent\r\n\r\n",
         {}},
        {"once, then yearly",
         {"03/15=Birthday", "03/15/2024=Dentist"},
         0,
         "Dentist\r\n\r\nBirthday\r\n\r\n",
         {}},
        {"all five groups, in their order",
         {"3Fri=N", "Fri=W", "15=M", "03/15=Y", "03/15/2024=O"},
         3,
         "O\r\n\r\nY\r\n\r\nM\r\n\r\nW\r\n\r\nN\r\n\r\n",
         {}},
        {"texts of one entry in line order", {"Fri=a", "Fri=b"}, 0, "a\r\nb\r\n\r\n", {}},
        {"an empty text", {"15="}, 0, "\r\n\r\n", {}},
        {"weekly Gym~say gym.wav~", {"Fri=Gym", "Fri=say gym.wav"}, 0, "Gym\r\n\r\n", {"gym.wav"}},
        {"only exactly \"say \" counts",
         {"Fri=Say gym.wav", "Fri= say gym.wav", "Fri=say", "Fri=say\tgym.wav"},
         0,
         "Say gym.wav\r\n say gym.wav\r\nsay\r\nsay\tgym.wav\r\n\r\n",
         {}},
        {"\"say \" alone queues an empty name", {"Fri=say "}, 0, "\r\n", {""}},
        {"the name is taken untrimmed", {"Fri=say  a b.wav "}, 0, "\r\n", {" a b.wav "}},
        {"two say lines in a row",
         {"Fri=say a.wav", "Fri=say b.wav", "Fri=Gym"},
         0,
         "Gym\r\n\r\n",
         {"a.wav", "b.wav"}},
        {"a group of one say line leaves its blank line",
         {"15=say rent.wav", "03/15=Birthday"},
         0,
         "Birthday\r\n\r\n\r\n",
         {"rent.wav"}},
        {"play list in view order",
         {"3Fri=say n.wav", "Fri=say w.wav", "15=say m.wav", "03/15/2024=say o.wav"},
         3,
         "\r\n\r\n\r\n\r\n",
         {"o.wav", "m.wav", "w.wav", "n.wav"}},
        {"duplicates are kept",
         {"15=say a.wav", "Fri=say a.wav"},
         0,
         "\r\n\r\n",
         {"a.wav", "a.wav"}},
        {"a ~ in a file name splits the line",
         {"Fri=say my~file.wav"},
         0,
         "file.wav\r\n\r\n",
         {"my"}},
        {"a ~ before say starts a say line",
         {"Fri=Gym~say gym.wav"},
         0,
         "Gym\r\n\r\n",
         {"gym.wav"}},
        {"say lines between text lines",
         {"15=t~say a.wav", "15=u~say b.wav", "15=v"},
         0,
         "t\r\nu\r\nv\r\n\r\n",
         {"a.wav", "b.wav"}},
        {"a long file name is queued whole", {"Fri=say " + longName}, 0, "\r\n", {longName}},
        {"nth group without IsNth", {"3Fri=Club"}, 0, "", {}},
        {"nth group with IsNth", {"3Fri=Club"}, 3, "Club\r\n\r\n", {}},
        {"nth group of the cell's row", {"2Fri=Second", "3Fri=Third"}, 2, "Second\r\n\r\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto tables = scannedTables(c.events);
        // The date is kIdes in every row and c.nth says which nth list applies: with 2 the "2Fri"
        // text is listed, although the 15th is a third Friday.
        const ShownDay day = composeDay(cellFor(kIdes, c.nth), *tables, Locale::english());
        EXPECT_EQ(day.text, c.text);
        EXPECT_EQ(day.playList, c.playList);
    }
}

TEST(DayViewTest, TheGridsCellsListTheirOwnDates) {
    const Locale locale = Locale::english();
    const CalendarColors colors;
    struct Case {
        const char* what;
        TDateTime shown;
        QPoint cell;
        QStringList events;
        QString text;
    };
    // Cells are given as column, row. With February 2024 shown, row 6 starts on 3 March, so column
    // 5 is the 7th; with March shown, the same date stands in row 2.
    const Case cases[] = {
        // The margin column holds 30 December 1899, a fifth Saturday, in every month.
        {"margin column",
         EncodeDate(2024, 3, 1),
         {0, 3},
         {"4Sat=N4", "Sat=W", "30=M", "12/30=Y", "12/30/1899=O", "3Fri=Club"},
         "O\r\n\r\nY\r\n\r\nM\r\n\r\nW\r\n\r\n"},
        // 7 March 2024 is the first Thursday of March, shown in February's last row.
        {"a neighbour's day never lists nth texts",
         EncodeDate(2024, 2, 1),
         {5, 6},
         {"1Thu=Club", "07=Rent"},
         "Rent\r\n\r\n"},
        {"the shown month's day does",
         EncodeDate(2024, 3, 1),
         {5, 2},
         {"1Thu=Club", "07=Rent"},
         "Rent\r\n\r\nClub\r\n\r\n"},
        {"the day before 1 January 1 lists nothing",
         EncodeDate(1, 1, 1),
         {1, 1},
         {"Sun=Church", "31=Rent", "12/31=Eve", "12/31/0000=Once"},
         ""},
        {"8 January 10000 lists its texts",
         EncodeDate(9999, 12, 1),
         {7, 6},
         {"Sat=Chess", "08=Rent", "01/08=Eighth"},
         "Eighth\r\n\r\nRent\r\n\r\nChess\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto tables = scannedTables(c.events);
        MonthGrid grid;
        // Has to come before composeDay, which reads the date and nth marking that ShowMonth
        // leaves in the cell.
        grid.ShowMonth(c.shown, EncodeDate(1990, 1, 1), *tables, colors, locale);
        const ShownDay day = composeDay(grid.CalCells[c.cell.x()][c.cell.y()], *tables, locale);
        EXPECT_EQ(day.text, c.text);
        EXPECT_TRUE(day.playList.isEmpty());
    }
}

TEST(DayViewTest, AppendViewLineAddsALineAndItsBreak) {
    struct Case {
        QString before, line, after;
    };
    // A line starting with "say " is added like any other text here; moving such lines to the play
    // list is composeDay's work.
    const Case cases[] = {
        {"", "Call home", "Call home\r\n"},
        {"", "", "\r\n"},
        {"Gym\r\n\r\n", "Call home", "Gym\r\n\r\nCall home\r\n"},
        {"Gym\r\n\r\n", "say gym.wav", "Gym\r\n\r\nsay gym.wav\r\n"},
        {"Gym\r\n\r\n", "", "Gym\r\n\r\n\r\n"},
        {"Gym", "Call home",
         "Gym\r\nCall home\r\n"}, // a text without its final break gets one first
    };
    for (const Case& c : cases) {
        QString text = c.before;
        appendViewLine(text, c.line);
        EXPECT_EQ(text, c.after) << "appending " << c.line.toStdString() << " to "
                                 << c.before.toStdString();
    }
}

TEST(PickGeneratorTest, FreshGeneratorsMakeTheSamePicks) {
    struct Case {
        int count;
        std::vector<int> picks;
    };
    // The rows for 10 and 32 fit the same fractions scaled by the count: 0.85 would give the third
    // picks, 8 of 10 and 27 of 32. A count of 1 leaves index 0 as the one choice.
    const Case cases[] = {
        {10, {0, 0, 8, 2, 2}},
        {32, {0, 1, 27, 6, 8}},
        {1, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // One generator per row, since earlier picks would move the sequence on.
        PickGenerator generator;
        std::vector<int> picks;
        for (std::size_t i = 0; i < c.picks.size(); ++i)
            picks.push_back(generator.pick(c.count));
        EXPECT_EQ(picks, c.picks) << c.count << " entries";
    }
}

TEST(PickGeneratorTest, PicksStayBelowTheCountForLargeLists) {
    PickGenerator generator;
    for (int i = 0; i < 1000; ++i) {
        // With the largest int as count, a product worked out in int would overflow. ASSERT ends
        // the test at the first bad pick instead of reporting up to a thousand.
        const int k = generator.pick(std::numeric_limits<int>::max());
        ASSERT_GE(k, 0);
        ASSERT_LT(k, std::numeric_limits<int>::max());
    }
}

} // namespace
} // namespace kalvero
