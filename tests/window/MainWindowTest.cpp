/*
 * Drives the calendar's main window as a user would and compares what it then shows and holds with
 * fixed expectations. A test writes its events or random file first, because start() reads both,
 * then triggers commands by object name, presses keys or clicks cells, and reads back the caption,
 * the selection, the day view, the event tables and the recorded errors. The clock stands at 15
 * March 2024, 10:30, until a test sets it, which makes column 6, row 3 today's cell. Cells are
 * addressed by column, then row: row 0 holds the weekday names and column 0 is a margin. Cases in
 * a loop may share one window, so they first put back the state they depend on.
 */
#include "support/WindowFixture.h"
#include "support/WindowWidgets.h"

#include "calendar/GridMetrics.h"
#include "calendar/MonthGrid.h"
#include "platform/Color.h"
#include "window/CalGrid.h"
#include "window/PictureView.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <optional>
#include <utility>

namespace kalvero {
namespace {

using Cell = std::pair<int, int>; // column, row

// The gap between the program's title and the date in the ticking caption; the clock test needs
// exactly nine blanks there.
const QString kBlanks9(9, u' ');

// Column comes first, as in CalCells[col][row], so a result can be compared directly with the
// cells written in the case tables.
Cell selected(const TKalveroF& w) {
    return {monthGrid(w).col(), monthGrid(w).row()};
}

// What a plain click on a day cell does: the grid moves its selection, then
// the release shows the day.
void click(TKalveroF& w, int col, int row) {
    chooseCell(w, col, row);
}

// Index 0 is checked as well, although months and days count from 1, so a text filed under a stray
// index also makes the tables count as filled. RandomList is not covered; callers check it
// themselves.
bool tablesEmpty(const EventTables& t) {
    for (int m = 0; m < 13; ++m)
        for (int d = 0; d < 32; ++d)
            if (!t.YearEvents[m][d].isEmpty())
                return false;
    for (const QString& e : t.MonthEvents)
        if (!e.isEmpty())
            return false;
    for (int r = 0; r < 5; ++r)
        for (int d = 0; d < 8; ++d)
            if (!t.WeekEvents[r][d].isEmpty())
                return false;
    return t.OnceEvents.isEmpty();
}

// One monthly event for every day of the month, "Day 01" .. "Day 31", so the
// day view tells which day it shows.
QByteArray everyDayOfTheMonth() {
    QByteArray text;
    // One arg() call replaces both %1 marks, with the number padded to two digits: d = 5 gives
    // "05=Day 05" and a CR LF.
    for (int d = 1; d <= 31; ++d)
        text += QStringLiteral("%1=Day %1\r\n").arg(d, 2, 10, QChar(u'0')).toLatin1();
    return text;
}

// The day view's text for a day whose one event comes from everyDayOfTheMonth(). The second line
// break is the empty line that closes a group of events, so day 4 reads "Day 04", then a blank
// line.
QString dayText(int day) {
    return QStringLiteral("Day %1\r\n\r\n").arg(day, 2, 10, QChar(u'0'));
}

// ---- Start-up ----

using MainWindowStartup = WindowFixture;

// The line ends vary while the expected editor text stays the same, with LF alone. A final break
// is neither added nor dropped. The line "x" has no "=" and must pass without an error. With no
// file the editor keeps its design text "AllEvents", while an empty file clears it, so the two
// cases must stay apart.
TEST_F(MainWindowStartup, LoadsTheEventsFileWhateverItsLineEnds) {
    struct Case {
        const char* what;
        // nullopt writes no file at all; an empty QByteArray writes a file of zero bytes.
        std::optional<QByteArray> file;
        QString editor;
        bool scanned; // the two events below are in the tables
    };
    const Case cases[] = {
        {"no file", std::nullopt, QStringLiteral("AllEvents"), false},
        {"empty file", QByteArray(), QString(), false},
        {"LF", QByteArray("03/15=A\n05=B\nx\n"), QStringLiteral("03/15=A\n05=B\nx\n"), true},
        {"CR", QByteArray("03/15=A\r05=B\rx\r"), QStringLiteral("03/15=A\n05=B\nx\n"), true},
        {"CR LF", QByteArray("03/15=A\r\n05=B\r\nx\r\n"), QStringLiteral("03/15=A\n05=B\nx\n"),
         true},
        {"mixed, no final break", QByteArray("03/15=A\r05=B\r\nx"),
         QStringLiteral("03/15=A\n05=B\nx"), true},
    };
    for (const Case& c : cases) {
        // The folder outlives a case, so the file of the case before has to go, or a case without
        // a file would read the old one.
        QFile::remove(path(QStringLiteral("Kalvero.txt")));
        if (c.file)
            writeEvents(*c.file);
        TKalveroF& w = start();
        trigger(w, u"goSwitch"_qs);
        EXPECT_EQ(eventsEditor(w).toPlainText(), c.editor) << c.what;
        if (c.scanned) {
            // The scan closes a stored text with "~", hence "A~" for the line "03/15=A". The same
            // mark separates texts in the day view tests.
            EXPECT_EQ(w.tables.YearEvents[3][15], QStringLiteral("A~")) << c.what;
            EXPECT_EQ(w.tables.MonthEvents[5], QStringLiteral("B~")) << c.what;
            // Column 6, row 3 is 15 March. Its colour shows that the events were already in the
            // tables when the cells were coloured; the monthly event on the 5th does not touch
            // this cell.
            EXPECT_EQ(w.grid.CalCells[6][3].CellTextColor, w.colors.YearEventColor) << c.what;
        } else {
            EXPECT_TRUE(tablesEmpty(w.tables)) << c.what;
        }
        EXPECT_TRUE(w.RandomList.isEmpty()) << c.what;
        EXPECT_TRUE(dialogs.errors.isEmpty()) << c.what;
    }

    // Without an events file nothing is created beside the program, and no
    // day is coloured by an event.
    QFile::remove(path(QStringLiteral("Kalvero.txt")));
    TKalveroF& w = start();
    // The "." and ".." entries are filtered out, since with them the list could not be empty.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    for (int row = 1; row < kGridRows; ++row)
        for (int col = 1; col < kGridCols; ++col) {
            const TColor text = w.grid.CalCells[col][row].CellTextColor;
            EXPECT_TRUE(text == w.colors.CalMonthColor || text == w.colors.CalNoMonthColor)
                << col << "," << row;
        }
}

TEST_F(MainWindowStartup, FilesAreNamedAfterTheProgram) {
    const TKalveroF& w = start();
    EXPECT_EQ(w.ExePath, folder.path() + u'/');
    EXPECT_EQ(w.IniName, path(QStringLiteral("Kalvero7.ini")));
    EXPECT_EQ(w.EventsFile, path(QStringLiteral("Kalvero.txt")));
    // The ini file takes the program's base name with the extension replaced, so starting as X.exe
    // gives X.ini in the same folder.
    EXPECT_EQ(start(path(QStringLiteral("X.exe"))).IniName, path(QStringLiteral("X.ini")));
}

// The grid's first day cell is Sunday 25 February. Today is 2 rows and 5 columns further, 19 days
// on, which is 15 March in a leap year: column 6, row 3. Start-up settles the selection, the date
// box and CurrentDate, and the day's texts wait for FormActivate.
TEST_F(MainWindowStartup, SelectsTodayAndShowsItsDayAtTheFirstActivationOnly) {
    // 16 March has its own text so that the later move to column 7 would be visible if a second
    // activation showed the day again.
    writeEvents("03/15=Birthday\r\n03/16=Tomorrow\r\n");
    TKalveroF& w = start();

    EXPECT_EQ(captionShown(w), QStringLiteral("March 2024"));
    EXPECT_EQ(w.grid.TodayCell, QPoint(6, 3));
    EXPECT_EQ(selected(w), Cell(6, 3));
    EXPECT_EQ(dateBoxText(w), QStringLiteral("03/15/2024"));
    EXPECT_EQ(w.CurrentDate, EncodeDate(2024, 3, 15));
    EXPECT_EQ(w.CurrentMonth, 3);
    EXPECT_FALSE(editorInFront(w));
    EXPECT_EQ(dayViewShown(w), QString()); // the design text is gone, no day yet
    EXPECT_TRUE(w.PlayList.isEmpty());

    w.FormActivate();
    EXPECT_EQ(dayViewShown(w), QStringLiteral("Birthday\r\n\r\n"));

    // A later activation shows nothing anew, even with another cell selected.
    monthGrid(w).setCol(7);
    w.FormActivate();
    EXPECT_EQ(dayViewShown(w), QStringLiteral("Birthday\r\n\r\n"));
    EXPECT_EQ(w.CurrentDate, EncodeDate(2024, 3, 15));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// A two-character key is read as a day number, so "ab" fails to convert and ends the scan there.
// Entries stored before it stay, lines after it are not read, and the rest of start-up still runs:
// caption, selection and date are as with a good file.
TEST_F(MainWindowStartup, BadEventsLineIsReportedOnceAndStartUpStillCompletes) {
    writeEvents("03/01=before\r\nab=x\r\n03/02=after\r\n");
    TKalveroF& w = start();

    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("'ab' is not a valid integer value")});
    EXPECT_EQ(w.tables.YearEvents[3][1], QStringLiteral("before~"));
    EXPECT_EQ(w.tables.YearEvents[3][2], QString());
    EXPECT_EQ(captionShown(w), QStringLiteral("March 2024"));
    EXPECT_EQ(selected(w), Cell(6, 3));
    EXPECT_EQ(dateBoxText(w), QStringLiteral("03/15/2024"));
    EXPECT_EQ(w.CurrentDate, EncodeDate(2024, 3, 15));

    click(w, 7, 1); // 2 March: the line after the bad one never reached the tables
    EXPECT_EQ(dayViewShown(w), QString());
    // Column 6, row 1 is 1 March, five days after 25 February, and its entry was stored before the
    // scan stopped.
    click(w, 6, 1);
    EXPECT_EQ(dayViewShown(w), QStringLiteral("before\r\n\r\n"));
    // Showing days reads the tables and does not scan the file again, so the clicks add no second
    // report.
    EXPECT_EQ(dialogs.errors.size(), 1);
}

// ---- The month grid ----

// The editor's document would turn no-break spaces into blanks in its plain
// text; the scan and the day view keep them.
TEST_F(MainWindowStartup, NoBreakSpacesSurviveTheScanAndTheDayView) {
    writeEvents(QStringLiteral("03/15/2024=10\u00A0am dentist\r\n").toUtf8());
    TKalveroF& w = start();
    w.FormActivate();
    // Once events are keyed by the full date text as it stands before the "=", not by month and
    // day numbers.
    EXPECT_EQ(w.tables.OnceEvents.value(u"03/15/2024"), QStringLiteral("10\u00A0am dentist~"));
    EXPECT_EQ(dayViewShown(w), QStringLiteral("10\u00A0am dentist\r\n\r\n"));
}

using MainWindowGrid = WindowFixture;

// A day may match several kinds of event and shows one colour: once wins over yearly, yearly over
// monthly, and monthly over both weekly and nth weekday. Monthly and weekly events also colour
// days of the neighbouring months, but nth weekdays count in the shown month alone, so 4 April
// stays silver. Losing the colour does not clear the nth mark: 7 March is blue for its monthly
// event and still has IsNth true and Nth 1.
TEST_F(MainWindowGrid, EachDayTakesTheColourOfItsHighestEventKind) {
    // March 2024: row 1 runs from Sunday 25 February, row 6 ends on Saturday 6 April.
    writeEvents("Wed=Weekly\r\n"
                "1Thu=First Thursday\r\n"
                "2Fri=Second Friday\r\n"
                "27=Monthly 27\r\n"
                "07=Monthly 7\r\n"
                "03/05=Yearly\r\n"
                "03/20=Yearly on a Wednesday\r\n"
                "03/13=Yearly under a once\r\n"
                "03/13/2024=Once\r\n");
    const TKalveroF& w = start();
    ASSERT_TRUE(dialogs.errors.isEmpty());

    struct Case {
        const char* what;
        Cell cell;
        TColor text;
        int nth; // 0: IsNth false
    };
    const Case cases[] = {
        {"26 Feb, nothing", {2, 1}, clSilver, 0},
        {"27 Feb, monthly in the month before", {3, 1}, clBlue, 0},
        {"28 Feb, weekly in the month before", {4, 1}, clFuchsia, 0},
        {"2 Mar, nothing", {7, 1}, clBlack, 0},
        {"5 Mar, yearly", {3, 2}, clLime, 0},
        {"6 Mar, weekly", {4, 2}, clFuchsia, 0},
        {"7 Mar, first Thursday under a monthly", {5, 2}, clBlue, 1},
        {"8 Mar, second Friday", {6, 2}, clMaroon, 2},
        {"13 Mar, weekly, yearly and once", {4, 3}, clRed, 0},
        {"20 Mar, weekly and yearly", {4, 4}, clLime, 0},
        {"27 Mar, weekly and monthly", {4, 5}, clBlue, 0},
        {"4 Apr, first Thursday of the month after", {5, 6}, clSilver, 0},
    };
    // IsNth and Nth are checked together, because a cell without an nth event must also have its
    // count at 0.
    for (const Case& c : cases) {
        const TCalCell& cell = w.grid.CalCells[c.cell.first][c.cell.second];
        EXPECT_EQ(cell.CellTextColor, c.text) << c.what;
        EXPECT_EQ(cell.IsNth, c.nth != 0) << c.what;
        EXPECT_EQ(cell.Nth, c.nth) << c.what;
    }

    // Only today's cell has the today background.
    for (int row = 1; row < kGridRows; ++row)
        for (int col = 1; col < kGridCols; ++col)
            EXPECT_EQ(w.grid.CalCells[col][row].CellBackColor,
                      Cell(col, row) == Cell(6, 3) ? clYellow : clWhite)
                << col << "," << row;
    EXPECT_EQ(monthGrid(w).cellText(1, 1), QStringLiteral("25"));
    EXPECT_EQ(monthGrid(w).cellText(6, 3), QStringLiteral("15"));
    EXPECT_EQ(monthGrid(w).cellText(7, 6), QStringLiteral("6"));
}

TEST_F(MainWindowGrid, HeaderShowsTheWeekdaysAndTheMarginStaysEmpty) {
    const TKalveroF& w = start();
    const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (int col = 1; col <= 7; ++col) {
        // Day columns run from 1 to 7 and the array from 0 to 6, hence col - 1.
        EXPECT_EQ(monthGrid(w).cellText(col, 0), QString::fromLatin1(days[col - 1]));
        EXPECT_EQ(w.grid.CalCells[col][0].CellTextColor, w.colors.CalWeekDayColor);
    }
    for (int row = 0; row < kGridRows; ++row) {
        EXPECT_EQ(monthGrid(w).cellText(0, row), QString()) << row;
        // A date of 0.0 is 30 December 1899, not an absent date; clicking the margin shows that
        // day, as the navigation tests rely on.
        EXPECT_EQ(w.grid.CalCells[0][row].CellDate, 0.0) << row;
        EXPECT_EQ(w.grid.CalCells[0][row].CellBackColor, w.colors.CalBackColor) << row;
    }
    EXPECT_EQ(w.grid.CalCells[0][3].CellTextColor, clNavy);
}

// The pixels of `image` that are `color`, as a mask.
QImage maskOf(const QImage& image, QColor color) {
    // With Qt::MaskOutColor the matching pixels become the cleared bits. That does not matter to
    // the comparisons as long as both images pass through this function. The match is exact, so
    // blended edge pixels would not count as ink.
    return image.createMaskFromColor(color.rgb(), Qt::MaskOutColor);
}

// The ink of `text` drawn in `font` with the left end of its baseline at
// `origin`, cut to `clip`, as a mask.
QImage inkOf(const QSize& canvas, const QFont& font, const QString& text, QPoint origin,
             const QRect& clip) {
    // Ink is black on white whatever colour the cell under test uses. The masks drop the colour,
    // so one reference serves them all.
    QImage image(canvas, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setClipRect(clip);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(origin, text);
    // The painter has to finish before the image is read.
    painter.end();
    return maskOf(image, Qt::black);
}

QColor qColor(TColor c) {
    return QColor(colorRed(c), colorGreen(c), colorBlue(c));
}

// A drawn cell is its background colour with the text's ink on it, the
// text's line box standing where the grid's geometry centres it, bold unless
// silver, and nothing outside the cell.
TEST_F(MainWindowGrid, DrawCellCentresTheTextWithTruncatingHalvesAndBoldsAllButSilver) {
    TKalveroF& w = start();
    QFont gridFont = monthGrid(w).font();
    // Antialiasing would leave blended pixels that are neither text nor background colour. Both
    // the masks and the stray count below depend on exact colours.
    gridFont.setStyleStrategy(QFont::NoAntialias);
    // The canvas is larger than the cell on all sides, so drawing that leaves the cell shows up on
    // the green around it.
    const QSize canvas(120, 60);
    const QRect rect(10, 5, 45, 27);

    QFont bold = gridFont;
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    // A text wider than the cell by an odd number of pixels: its offset is
    // rounded toward zero, so it starts one pixel further right than a
    // rounding-down halving would put it.
    QString wide = QStringLiteral("W");
    // Halving must hit a negative odd number to tell the two roundings apart: with -3 pixels to
    // spare, truncation gives -1 and rounding down gives -2. The remainder of a negative odd
    // number is -1 in C++, so the test is for non-zero, not for 1.
    auto fits = [&] {
        const int spare = rect.width() - boldMetrics.horizontalAdvance(wide);
        return spare < 0 && spare % 2 != 0;
    };
    // Adds "i" and "W" in turn, since their different widths change the parity of the total on the
    // way. The limit of 40 characters ends the loop for a font where no such width turns up, and
    // the assertion then fails the test.
    while (!fits() && wide.size() < 40)
        wide += wide.size() % 2 ? u'i' : u'W';
    ASSERT_TRUE(fits());

    struct Case {
        const char* what;
        QString text;
        TColor textColor;
        TColor backColor;
        bool bold;
    };
    // Weight depends on the exact silver value: 0xC0C0C1 differs from it by one step and is
    // already drawn bold. The silver case is the one that must come out regular.
    const Case cases[] = {
        {"bold", QStringLiteral("15"), clBlack, clYellow, true},
        {"silver, not bold", QStringLiteral("15"), clSilver, clWhite, false},
        {"one step from silver", QStringLiteral("15"), 0xC0C0C1, clWhite, true},
        {"an event colour", QStringLiteral("8"), clRed, clWhite, true},
        {"wider than the cell", wide, clBlue, clWhite, true},
    };
    for (const Case& c : cases) {
        // Colours and text are put straight into the cell, replacing what start-up computed.
        // CalDrawCell takes its colours from CalCells and its text from the grid, so both have to
        // be set.
        w.grid.CalCells[3][2].CellTextColor = c.textColor;
        w.grid.CalCells[3][2].CellBackColor = c.backColor;
        monthGrid(w).setCellText(3, 2, c.text);

        QImage drawn(canvas, QImage::Format_RGB32);
        drawn.fill(Qt::green);
        {
            // The inner block ends the painter before the pixels are read below.
            QPainter painter(&drawn);
            painter.setFont(gridFont);
            w.CalDrawCell(painter, 3, 2, rect);
        }
        QFont font = gridFont;
        font.setBold(c.bold);
        const QFontMetrics metrics(font);
        // The offset places the top left corner of the line box, while drawText() takes the
        // baseline, so the ascent is added to get from one to the other. Measuring with the font
        // of the expected weight matters, as bold text is generally wider.
        const QPoint offset =
            centredTextOffset(rect, metrics.horizontalAdvance(c.text), metrics.height());
        const QPoint baseline = rect.topLeft() + offset + QPoint(0, metrics.ascent());
        EXPECT_EQ(maskOf(drawn, qColor(c.textColor)), inkOf(canvas, font, c.text, baseline, rect))
            << c.what;

        // The rest of the cell is its background, and nothing is drawn outside it.
        const QColor text = qColor(c.textColor);
        const QColor back = qColor(c.backColor);
        // Counts pixels of a wrong colour: inside the cell one that is neither text nor
        // background, outside it one that is no longer green. Together with the mask above this
        // settles the whole canvas.
        int strays = 0;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                const QColor pixel = drawn.pixelColor(x, y);
                strays += rect.contains(x, y) ? pixel != text && pixel != back : pixel != Qt::green;
            }
        }
        EXPECT_EQ(strays, 0) << c.what;
    }
    // The masks tell bold from regular.
    const QPoint origin(12, 30);
    EXPECT_NE(inkOf(canvas, gridFont, u"15"_qs, origin, QRect(QPoint(), canvas)),
              inkOf(canvas, bold, u"15"_qs, origin, QRect(QPoint(), canvas)));
}

// The ninth column and eighth row exceed neither the margin nor the header by accident: the grid's
// size is divided by 9 and 8, and the remainder stays unused.
TEST_F(MainWindowGrid, ResizeSharesTheGridByNineColumnsAndEightRows) {
    TKalveroF& w = start();
    w.show();
    // Qt holds back resize events for a hidden widget, so the window has to be on screen before
    // the sizes below take effect.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    // 413 / 9 is 45.9 and 222 / 8 is 27.75, so rounding to the nearest number would give 46 and 28
    // and fail.
    monthGrid(w).resize(413, 222);
    EXPECT_EQ(monthGrid(w).defaultColWidth(), 45);
    EXPECT_EQ(monthGrid(w).defaultRowHeight(), 27);

    // A resize of the window reaches the grid through its layout.
    w.resize(w.width() + 91, w.height() + 57);
    // The layout may run later, from the event loop, so the test polls for up to two seconds
    // instead of reading the width at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return monthGrid(w).width() != 413; }, 2000));
    // Each column takes a ninth of the width and each row an eighth of the
    // height, rounded down.
    const int colWidth = monthGrid(w).defaultColWidth();
    const int rowHeight = monthGrid(w).defaultRowHeight();
    // The size the layout picks is not fixed, so the quotient is bounded from both sides: 9 * c
    // must fit in the width and 9 * (c + 1) must not.
    EXPECT_LE(9 * colWidth, monthGrid(w).width());
    EXPECT_GT(9 * (colWidth + 1), monthGrid(w).width());
    EXPECT_LE(8 * rowHeight, monthGrid(w).height());
    EXPECT_GT(8 * (rowHeight + 1), monthGrid(w).height());
}

// ---- The clock ----

// The month picture follows the month shown; a picture that cannot be loaded
// is reported and leaves the grid on the month it showed.
TEST_F(MainWindowGrid, ShowMonthLoadsTheMonthsPictureAndReportsOneThatFails) {
    TKalveroF& w = start();
    // The unusual size of 12 by 7 serves as the picture's mark: as long as it is reported, April's
    // picture is still the one in place.
    QImage april(12, 7, QImage::Format_RGB32);
    april.fill(Qt::green);
    ASSERT_TRUE(april.save(path(QStringLiteral("april.bmp"))));
    // The load is refused because of the extension, so the contents play no part in the expected
    // message.
    writeFile(QStringLiteral("may.png"), QByteArray("not read"));
    w.MonthImageFiles[4] = path(QStringLiteral("april.bmp"));
    w.MonthImageFiles[5] = path(QStringLiteral("may.png"));
    w.MonthImageFiles[6] = path(QStringLiteral("missing.bmp"));

    trigger(w, u"goNextMonth"_qs);
    EXPECT_EQ(captionShown(w), QStringLiteral("April 2024"));
    EXPECT_EQ(child<PictureView>(w, u"Image1"_qs).picture().size(), QSize(12, 7));

    // No file for June: the picture stays.
    w.guarded([&] { w.ShowMonth(EncodeDate(2024, 6, 1)); });
    EXPECT_EQ(child<PictureView>(w, u"Image1"_qs).picture().size(), QSize(12, 7));
    EXPECT_TRUE(dialogs.errors.isEmpty());

    // guarded() turns the failure into an entry in the error list, as for a user's command, so the
    // test can go on and look at what is left.
    w.guarded([&] { w.ShowMonth(EncodeDate(2024, 5, 1)); });
    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("Unknown picture file extension (.png)")});
    // The month number has already moved to 5 when the load fails, while the caption still names
    // June: ShowMonth changes the caption after the picture, not before.
    EXPECT_EQ(w.CurrentMonth, 5);
    EXPECT_EQ(captionShown(w), QStringLiteral("June 2024"));
    EXPECT_EQ(child<PictureView>(w, u"Image1"_qs).picture().size(), QSize(12, 7));

    // With pictures off nothing is loaded.
    w.ShowImages = false;
    w.MonthImageFiles[7] = path(QStringLiteral("may.png"));
    // July names the same file that failed for May. The call is made without guarded(), so a
    // failed load would not be quietly collected in the error list.
    w.ShowMonth(EncodeDate(2024, 7, 1));
    EXPECT_EQ(captionShown(w), QStringLiteral("July 2024"));
}

// A swatch is inset by two pixels: its outline runs along the third pixel in
// from each edge, 12 pixels high in a 16-pixel item; nothing else is drawn.
TEST_F(MainWindowGrid, ColourSwatchIsAnOutlinedRectangleInsetByTwo) {
    TKalveroF& w = start();
    const struct {
        int index;
        QColor fill;
    } cases[] = {{0, Qt::black}, {15, Qt::white}, {9, Qt::red}};
    for (const auto& c : cases) {
        QImage image(41, 16, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QPainter painter(&image);
        w.cboColorDrawItem(painter, c.index, QRect(0, 0, 41, 16));
        painter.end();
        EXPECT_EQ(image.pixelColor(1, 8), QColor(Qt::gray)) << c.index;
        EXPECT_EQ(image.pixelColor(2, 8), QColor(Qt::black)) << c.index;
        EXPECT_EQ(image.pixelColor(38, 8), QColor(Qt::black)) << c.index;
        EXPECT_EQ(image.pixelColor(39, 8), QColor(Qt::gray)) << c.index;
        EXPECT_EQ(image.pixelColor(20, 2), QColor(Qt::black)) << c.index;
        EXPECT_EQ(image.pixelColor(20, 13), QColor(Qt::black)) << c.index;
        EXPECT_EQ(image.pixelColor(20, 14), QColor(Qt::gray)) << c.index;
        EXPECT_EQ(image.pixelColor(20, 8), c.fill) << c.index;
    }
}

using MainWindowClock = WindowFixture;

// Before the first tick the title is bare. Day and hour carry no leading zero, minutes and seconds
// do, and two blanks part the date from the time: 5 March at 9:05:07 gives "5-Mar-2024  9:05:07".
// Midnight is written out as 0:00:00 rather than left off.
TEST_F(MainWindowClock, CaptionShowsDateAndTimeFromTheFirstTick) {
    TKalveroF& w = start();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kalvero 7"));
    EXPECT_EQ(child<QTimer>(w, u"Timer1"_qs).interval(), 1000);
    EXPECT_TRUE(child<QTimer>(w, u"Timer1"_qs).isActive());

    struct Case {
        TDateTime now;
        const char* shown;
    };
    const Case cases[] = {
        {fixtureNow(), "15-Mar-2024  10:30:00"},
        {EncodeDate(2024, 3, 5) + EncodeTime(9, 5, 7), "5-Mar-2024  9:05:07"},
        {EncodeDate(2024, 12, 31), "31-Dec-2024  0:00:00"},
        {EncodeDate(2025, 1, 1) + EncodeTime(23, 59, 59), "1-Jan-2025  23:59:59"},
    };
    for (const Case& c : cases) {
        // The clock must be set before the tick, because the tick reads it. A date and a time of
        // day are added, the time being a fraction of a day.
        clock.set(c.now);
        tickTimer(w);
        EXPECT_EQ(w.windowTitle(),
                  QStringLiteral("Kalvero 7") + kBlanks9 + QString::fromLatin1(c.shown));
    }
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// ---- Errors and help ----

TEST(MainWindowErrorBox, AppendsAFullStopAfterACharacterThatSortsAboveIt) {
    // The last character is compared with "." by its code. Letters, digits and "/" lie above it
    // and get a full stop; "!", "'" and "-" lie below it and do not. "." itself is not above, so
    // it is not doubled, and an empty message stays empty.
    const std::pair<QString, QString> cases[] = {
        {u"abc"_qs, u"abc."_qs},
        {u"abc."_qs, u"abc."_qs},
        {u"abc!"_qs, u"abc!"_qs}, // '!' sorts below '.'
        {u"abc-"_qs, u"abc-"_qs},
        {u"abc/"_qs, u"abc/."_qs},
        {u"year 2024"_qs, u"year 2024."_qs},
        {u"'x'"_qs, u"'x'"_qs},
        {QString(), QString()},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(errorBoxText(message), shown) << message.toStdString();
}

using MainWindowErrors = WindowFixture;

TEST_F(MainWindowErrors, FailingHandlerReportsThroughTheErrorBoxAndChangesNothing) {
    TKalveroF& w = start();
    w.FormActivate();
    // The box is read as month, day, year, so 13 is taken as the month and the text is no date.
    // The typed text stays in the box, ready to be corrected.
    dateBox(w).setText(QStringLiteral("13/01/2025"));
    QTest::keyClick(&dateBox(w), Qt::Key_Return);

    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("'13/01/2025' is not a valid date")});
    EXPECT_EQ(w.CurrentDate, EncodeDate(2024, 3, 15));
    EXPECT_EQ(captionShown(w), QStringLiteral("March 2024"));
    EXPECT_EQ(dateBoxText(w), QStringLiteral("13/01/2025"));
    EXPECT_EQ(selected(w), Cell(6, 3));
}

using MainWindowHelp = WindowFixture;

// The command is triggered twice to show that each use makes a request of its own with the same
// file and topic.
TEST_F(MainWindowHelp, ShowHelpAsksForTheProgramsHelpFileAtItsMainTopic) {
    TKalveroF& w = start();
    trigger(w, u"ToolButton3"_qs);
    trigger(w, u"ToolButton3"_qs);
    const std::pair<QString, QString> call{w.ExePath + QStringLiteral("Kalvero.hlp"),
                                           QStringLiteral("Kalvero")};
    // An assertion rather than an expectation, since the next lines index into the list.
    ASSERT_EQ(help.calls.size(), 2u);
    EXPECT_EQ(help.calls[0], call);
    EXPECT_EQ(help.calls[1], call);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// ---- The day view and random events ----

using MainWindowDayView = WindowFixture;

// The view lists once, yearly, monthly, weekly and nth weekday events, whatever their order in the
// file, and closes each group with an empty line. "~" splits one line of the file into several
// texts. A text starting with "say " goes to PlayList without that prefix instead of the view; the
// leading blank in " say not.wav" keeps it plain text.
TEST_F(MainWindowDayView, ListsTheGroupsInOrderAndQueuesVoiceMessages) {
    // 15 March 2024 is the third Friday of its month.
    writeEvents("3Fri=Third Friday\r\n"
                "Fri=Gym~say gym.wav\r\n"
                "15=Pay day\r\n"
                "03/15=Birthday\r\n"
                "03/15= say not.wav\r\n"
                "03/15/2024=Dentist\r\n"
                "03/15/2024=say dentist.wav\r\n");
    TKalveroF& w = start();
    w.FormActivate();
    EXPECT_EQ(dayViewShown(w), QStringLiteral("Dentist\r\n\r\n"
                                              "Birthday\r\n say not.wav\r\n\r\n"
                                              "Pay day\r\n\r\n"
                                              "Gym\r\n\r\n"
                                              "Third Friday\r\n\r\n"));
    // The list follows the order of the groups, not of the file: dentist.wav belongs to a once
    // event and comes before the weekly gym.wav.
    EXPECT_EQ(w.PlayList, (QStringList{u"dentist.wav"_qs, u"gym.wav"_qs}));

    click(w, 6, 4); // 22 March, the fourth Friday: the weekly group alone
    EXPECT_EQ(dayViewShown(w), QStringLiteral("Gym\r\n\r\n"));
    // PlayList is rebuilt for the day shown, so dentist.wav from the 15th is gone, and a day
    // without texts leaves it empty.
    EXPECT_EQ(w.PlayList, QStringList{u"gym.wav"_qs});
    click(w, 7, 1); // 2 March: no texts
    EXPECT_EQ(dayViewShown(w), QString());
    EXPECT_TRUE(w.PlayList.isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// The picks are entries 0, 0, 8, 2 and 2 of the ten. Entry 2 is the empty line of the file, which
// counts as an entry and shows as an empty text. The activation with the switch off must not use
// up a pick, or the sequence would start at its second step and the third expected text would come
// too early.
TEST_F(MainWindowDayView, RandomEventsFollowTheFixedPickSequence) {
    writeEvents("03/15=Birthday\r\n");
    writeRandom("R0\r\nR1\r\n\r\nR3\r\nR4\r\nR5\r\nR6\r\nR7\r\nsay r8.wav\r\nR9\r\n");
    TKalveroF& w = start();
    ASSERT_EQ(w.RandomList.size(), 10);
    w.FormActivate(); // the switch is off: no pick
    EXPECT_EQ(dayViewShown(w), QStringLiteral("Birthday\r\n\r\n"));

    trigger(w, u"RandomMessage1"_qs);
    ASSERT_TRUE(isChecked(w, u"RandomMessage1"_qs));
    const char* const picks[] = {"R0", "R0", "say r8.wav", "", ""};
    for (const char* pick : picks) {
        clickCurrentCell(w);
        EXPECT_EQ(dayViewShown(w),
                  QStringLiteral("Birthday\r\n\r\n") + QString::fromLatin1(pick) + u"\r\n"_qs);
        EXPECT_TRUE(w.PlayList.isEmpty()); // a random "say " line is only text
    }

    trigger(w, u"RandomMessage1"_qs);
    clickCurrentCell(w);
    EXPECT_EQ(dayViewShown(w), QStringLiteral("Birthday\r\n\r\n"));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// The list is filled at start-up from a file with mixed line ends. "Load Random" then puts the
// current file into the day view with CR LF breaks and does not refill the list. If the file is
// gone, the view is emptied without an error.
TEST_F(MainWindowDayView, LoadRandomShowsTheFileAndLeavesTheListAlone) {
    writeRandom("A\r\nB\rC\n");
    TKalveroF& w = start();
    w.FormActivate();
    const QStringList list{u"A"_qs, u"B"_qs, u"C"_qs};
    ASSERT_EQ(w.RandomList, list);

    writeRandom("X\nY\n");
    trigger(w, u"LoadRandom1"_qs);
    EXPECT_EQ(dayViewShown(w), QStringLiteral("X\r\nY\r\n"));
    EXPECT_EQ(w.RandomList, list);

    ASSERT_TRUE(QFile::remove(path(QStringLiteral("RandomEvents.txt"))));
    trigger(w, u"LoadRandom1"_qs);
    EXPECT_EQ(dayViewShown(w), QString());
    EXPECT_EQ(w.RandomList, list);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// Saving writes whatever the view holds, the day's own events included, and the list is replaced
// by those lines. The empty line between the groups becomes an entry too, which makes three.
TEST_F(MainWindowDayView, SaveRandomStoresTheViewAndShowsTheDayAgain) {
    writeEvents("03/15=Birthday\r\n");
    writeRandom("R0\r\nR1\r\nR2\r\nR3\r\nR4\r\nR5\r\nR6\r\nR7\r\nR8\r\nR9\r\n");
    TKalveroF& w = start();
    // Switched on before the first activation, so that FormActivate takes the first pick of the
    // run. setChecked() does not emit triggered().
    action(w, u"RandomMessage1"_qs).setChecked(true);
    w.FormActivate();
    ASSERT_EQ(dayViewShown(w), QStringLiteral("Birthday\r\n\r\nR0\r\n"));

    trigger(w, u"SaveRandom1"_qs);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(readFile(QStringLiteral("RandomEvents.txt")), QByteArray("Birthday\r\n\r\nR0\r\n"));
    EXPECT_EQ(w.RandomList, (QStringList{u"Birthday"_qs, QString(), u"R0"_qs}));
    // The second pick of the run, over the three new entries, is entry 0.
    EXPECT_EQ(dayViewShown(w), QStringLiteral("Birthday\r\n\r\nBirthday\r\n"));
    EXPECT_EQ(selected(w), Cell(6, 3));
}

// The write comes before any change of state: whether creating or writing fails, the message is
// the same, the old file keeps its bytes, and the list, view, selection and date stay as they
// were.
TEST_F(MainWindowDayView, FailedSaveRandomChangesNothing) {
    writeEvents("03/15=Birthday\r\n");
    writeRandom("old\r\n");
    TKalveroF& w = start();
    action(w, u"RandomMessage1"_qs).setChecked(true);
    w.FormActivate();
    // Moving off today's cell makes a jump back to 15 March after the failure visible. 6 March has
    // no events, so the view holds the single random entry alone.
    click(w, 4, 2); // 6 March
    const QString view = dayViewShown(w);
    ASSERT_EQ(view, QStringLiteral("old\r\n"));

    const QString message =
        QStringLiteral("Cannot create file ") + path(QStringLiteral("RandomEvents.txt"));
    for (const auto failure :
         {FailingFileSystem::Failure::Create, FailingFileSystem::Failure::Write}) {
        // Errors are cleared and the failure is armed anew for each kind, so the second round is
        // judged by its own report.
        dialogs.errors.clear();
        files.failNextWrite(failure);
        trigger(w, u"SaveRandom1"_qs);
        EXPECT_EQ(dialogs.errors, QStringList{message});
        EXPECT_EQ(readFile(QStringLiteral("RandomEvents.txt")), QByteArray("old\r\n"));
        EXPECT_EQ(w.RandomList, QStringList{u"old"_qs});
        EXPECT_EQ(dayViewShown(w), view);
        EXPECT_EQ(selected(w), Cell(4, 2));
        EXPECT_EQ(w.CurrentDate, EncodeDate(2024, 3, 6));
    }
}

TEST_F(MainWindowDayView, Windows1252RandomFileIsWrittenBackInItsEncoding) {
    // A \x escape takes as many hex digits as follow it, so the character after each one here must
    // not be a hex digit: a CR, a "v" and a blank. These bytes do not form valid UTF-8; in
    // Windows-1252 they are é, ï and the euro sign.
    const QByteArray legacy("Caf\xE9\r\nNa\xEFve \x80 5\r\n");
    writeRandom(legacy);
    TKalveroF& w = start();
    EXPECT_EQ(w.RandomList, (QStringList{u"Café"_qs, u"Naïve € 5"_qs}));

    // The file read at start-up sets the encoding of the next write.
    action(w, u"RandomMessage1"_qs).setChecked(true);
    w.FormActivate();
    ASSERT_EQ(dayViewShown(w), QStringLiteral("Café\r\n"));
    trigger(w, u"SaveRandom1"_qs);
    EXPECT_EQ(readFile(QStringLiteral("RandomEvents.txt")), QByteArray("Caf\xE9\r\n"));

    // So does the file that "Load Random" reads, in a run that started without one.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("RandomEvents.txt"))));
    TKalveroF& later = start();
    writeRandom(legacy);
    trigger(later, u"LoadRandom1"_qs);
    // The view now holds the whole loaded file, so saving must give back the same bytes. The list,
    // empty until now, is filled by this save and not by the load.
    trigger(later, u"SaveRandom1"_qs);
    EXPECT_EQ(readFile(QStringLiteral("RandomEvents.txt")), legacy);
    EXPECT_EQ(later.RandomList, (QStringList{u"Café"_qs, u"Naïve € 5"_qs}));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// ---- Navigation ----

class MainWindowNavigation : public WindowFixture {
protected:
    // The base class goes first, since the events file is written into the folder it provides.
    // Giving each day of the month its own text lets dayText() tell which day the view shows; a
    // test may replace the file before start().
    void SetUp() override {
        WindowFixture::SetUp();
        writeEvents(everyDayOfTheMonth());
    }
};

// A step counts from the date in the selected cell, not from the month in the caption. With 25
// February selected under March 2024, "next month" leads to March again, and so does the second
// press, as the cell then holds 25 February once more. The selected cell stays put and CurrentDate
// becomes the day it holds in the new month: column 6, row 3 turns from 15 March into 19 April.
TEST_F(MainWindowNavigation, MonthAndYearButtonsStepFromTheSelectedDay) {
    struct Case {
        const char* what;
        Cell cell;          // in March 2024
        const char* button; // the toolbar command's object name
        const char* firstMonth;
        TDateTime firstDate; // the day the selected cell then holds
        const char* secondMonth;
    };
    const Case cases[] = {
        {"15 March, next month",
         {6, 3},
         "goNextMonth",
         "April 2024",
         EncodeDate(2024, 4, 19),
         "May 2024"},
        {"25 February, next month",
         {1, 1},
         "goNextMonth",
         "March 2024",
         EncodeDate(2024, 2, 25),
         "March 2024"},
        {"25 February, previous month",
         {1, 1},
         "goPrevMonth",
         "January 2024",
         EncodeDate(2023, 12, 31),
         "November 2023"},
        {"6 April, next month",
         {7, 6},
         "goNextMonth",
         "May 2024",
         EncodeDate(2024, 6, 8),
         "July 2024"},
        {"6 April, previous month",
         {7, 6},
         "goPrevMonth",
         "March 2024",
         EncodeDate(2024, 4, 6),
         "March 2024"},
        {"25 February, next year",
         {1, 1},
         "goNextYear",
         "February 2025",
         EncodeDate(2025, 1, 26),
         "January 2026"},
        {"15 March, previous year",
         {6, 3},
         "goPrevYear",
         "March 2023",
         EncodeDate(2023, 3, 17),
         "March 2022"},
    };
    TKalveroF& w = start();
    w.FormActivate();
    for (const Case& c : cases) {
        // The cells in the table refer to March 2024, so the window goes back there before a cell
        // is clicked.
        trigger(w, u"goNow"_qs);
        click(w, c.cell.first, c.cell.second);

        trigger(w, QString::fromLatin1(c.button));
        EXPECT_EQ(captionShown(w), QString::fromLatin1(c.firstMonth)) << c.what;
        EXPECT_EQ(w.CurrentDate, c.firstDate) << c.what;
        // CurrentMonth follows the date, not the caption: with 25 February selected while March is
        // shown, it is 2.
        EXPECT_EQ(w.CurrentMonth, DecodeDate(c.firstDate).month) << c.what;
        EXPECT_EQ(selected(w), c.cell) << c.what;
        EXPECT_EQ(dayViewShown(w), dayText(DecodeDate(c.firstDate).day)) << c.what;

        trigger(w, QString::fromLatin1(c.button));
        EXPECT_EQ(captionShown(w), QString::fromLatin1(c.secondMonth)) << c.what;
    }
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(MainWindowNavigation, TodayShowsTodaysCellAndKeepsTheDateBox) {
    TKalveroF& w = start();
    trigger(w, u"goNextMonth"_qs);
    trigger(w, u"goNextYear"_qs);
    click(w, 2, 4);
    // No date at all, so that any rewriting of the box by the command would show.
    dateBox(w).setText(QStringLiteral("typed"));
    ASSERT_NE(captionShown(w), QStringLiteral("March 2024"));

    trigger(w, u"goNow"_qs);
    EXPECT_EQ(captionShown(w), QStringLiteral("March 2024"));
    EXPECT_EQ(selected(w), Cell(6, 3));
    EXPECT_EQ(w.CurrentDate, EncodeDate(2024, 3, 15));
    EXPECT_EQ(dayViewShown(w), dayText(15));
    EXPECT_EQ(dateBoxText(w), QStringLiteral("typed"));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// Enter sets the month shown and CurrentDate to the typed date, but the selected cell and the day
// view keep what they had. The date and the view may therefore disagree until a day is shown
// again: here 4 July 2025 against the text of the 15th.
TEST_F(MainWindowNavigation, DateBoxShowsTheTypedMonthAndLeavesSelectionAndView) {
    TKalveroF& w = start();
    w.FormActivate();
    ASSERT_EQ(dayViewShown(w), dayText(15));

    // Another key goes on into the box; Enter shows the typed month and goes
    // no further.
    const QString before = dateBoxText(w);
    QTest::keyClick(&dateBox(w), Qt::Key_7);
    EXPECT_EQ(dateBoxText(w), before + u'7');
    EXPECT_EQ(captionShown(w), QStringLiteral("March 2024"));

    dateBox(w).setText(QStringLiteral("07/04/2025"));
    QSignalSpy enterReachedTheBox(&dateBox(w), &QLineEdit::returnPressed);
    QTest::keyClick(&dateBox(w), Qt::Key_Return);
    EXPECT_EQ(enterReachedTheBox.count(), 0);
    EXPECT_EQ(captionShown(w), QStringLiteral("July 2025"));
    EXPECT_EQ(w.CurrentDate, EncodeDate(2025, 7, 4));
    EXPECT_EQ(w.CurrentMonth, 7);
    EXPECT_EQ(selected(w), Cell(6, 3));
    EXPECT_EQ(dayViewShown(w), dayText(15));

    // The step counts from the typed July 2025 and not from March 2024, whose day the view still
    // shows.
    trigger(w, u"goNextMonth"_qs);
    EXPECT_EQ(captionShown(w), QStringLiteral("August 2025"));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// Years run from 1 to 9999. One month after December 9999 or before January of year 1 cannot be
// encoded as a date, and the step fails before anything is changed. The caption writes the year
// without padding, hence "January 1".
TEST_F(MainWindowNavigation, StepsBeyondTheYearsOfTheCalendarChangeNothing) {
    struct Case {
        const char* typed;
        const char* month;
        TDateTime date;
        const char* button; // the toolbar command's object name
    };
    const Case cases[] = {
        {"12/01/9999", "December 9999", EncodeDate(9999, 12, 1), "goNextMonth"},
        {"12/01/9999", "December 9999", EncodeDate(9999, 12, 1), "goNextYear"},
        {"01/01/0001", "January 1", EncodeDate(1, 1, 1), "goPrevMonth"},
        {"01/01/0001", "January 1", EncodeDate(1, 1, 1), "goPrevYear"},
    };
    TKalveroF& w = start();
    w.FormActivate();
    for (const Case& c : cases) {
        dialogs.errors.clear();
        dateBox(w).setText(QString::fromLatin1(c.typed));
        QTest::keyClick(&dateBox(w), Qt::Key_Return);
        ASSERT_EQ(captionShown(w), QString::fromLatin1(c.month)) << c.typed;

        trigger(w, QString::fromLatin1(c.button));
        EXPECT_EQ(dialogs.errors, QStringList{u"Invalid argument to date encode"_qs}) << c.month;
        EXPECT_EQ(captionShown(w), QString::fromLatin1(c.month));
        EXPECT_EQ(w.CurrentDate, c.date) << c.month;
        EXPECT_EQ(selected(w), Cell(6, 3)) << c.month;
        EXPECT_EQ(dayViewShown(w), dayText(15)) << c.month;
    }
}

TEST_F(MainWindowNavigation, MarginColumnShowsThirtyDecember1899) {
    // Replaces the file from SetUp(). 30 December 1899 was the fifth Saturday of its month, so the
    // weekly text belongs in the view and the text for the first Saturday does not.
    writeEvents("12/30=December 30\r\n30=Day 30\r\nSat=Saturday\r\n1Sat=First Saturday\r\n");
    TKalveroF& w = start();
    click(w, 0, 3);
    EXPECT_EQ(w.CurrentDate, 0.0);
    EXPECT_EQ(w.CurrentMonth, 12);
    EXPECT_EQ(dayViewShown(w), QStringLiteral("December 30\r\n\r\nDay 30\r\n\r\nSaturday\r\n\r\n"));

    // The buttons then step from December 1899, and back to its 30th each time.
    trigger(w, u"goNextMonth"_qs);
    EXPECT_EQ(captionShown(w), QStringLiteral("January 1900"));
    // The margin cell holds date 0.0 in whatever month is shown. The step moves the caption, then
    // CurrentDate is taken from the cell again, which is why the second press gives January 1900
    // once more.
    EXPECT_EQ(w.CurrentDate, 0.0);
    trigger(w, u"goNextMonth"_qs);
    EXPECT_EQ(captionShown(w), QStringLiteral("January 1900"));
    trigger(w, u"goPrevYear"_qs);
    EXPECT_EQ(captionShown(w), QStringLiteral("December 1898"));
    EXPECT_EQ(selected(w), Cell(0, 3));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// The press moves the selection and the release shows the day. A right-button release over another
// cell therefore leaves the selection alone, yet still redraws the selected day over the stale
// text.
TEST_F(MainWindowNavigation, EveryReleaseOverTheGridShowsTheSelectedDay) {
    TKalveroF& w = start();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Confirms that the grid has its final cell sizes, because the mouse positions below are
    // computed from them.
    ASSERT_EQ(monthGrid(w).defaultColWidth(), monthGrid(w).width() / 9);

    dayViewMemo(w).setPlainText(QStringLiteral("stale"));
    const QPoint elsewhere = monthGrid(w).cellRect(2, 5).center();
    QTest::mouseRelease(&monthGrid(w), Qt::RightButton, Qt::NoModifier, elsewhere);
    EXPECT_EQ(selected(w), Cell(6, 3));
    EXPECT_EQ(dayViewShown(w), dayText(15));

    // A full click has a press as well, so the selection moves to column 2, row 2, which is 8 days
    // after 25 February: 4 March.
    QTest::mouseClick(&monthGrid(w), Qt::LeftButton, Qt::NoModifier,
                      monthGrid(w).cellRect(2, 2).center());
    EXPECT_EQ(selected(w), Cell(2, 2));
    EXPECT_EQ(w.CurrentDate, EncodeDate(2024, 3, 4));
    EXPECT_EQ(dayViewShown(w), dayText(4));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(MainWindowNavigation, EnterInTheDateBoxIsSwallowedAndOtherKeysAreTyped) {
    TKalveroF& w = start();
    QSignalSpy returns(&dateBox(w), &QLineEdit::returnPressed);
    // setText() leaves the cursor at the end, so the typed 5 completes the year. The text is then
    // a valid date, but the month must not change before Enter.
    dateBox(w).setText(QStringLiteral("07/04/202"));

    QTest::keyClick(&dateBox(w), Qt::Key_5);
    EXPECT_EQ(dateBoxText(w), QStringLiteral("07/04/2025"));
    EXPECT_EQ(captionShown(w), QStringLiteral("March 2024"));

    QTest::keyClick(&dateBox(w), Qt::Key_Return);
    EXPECT_EQ(returns.count(), 0);
    EXPECT_EQ(captionShown(w), QStringLiteral("July 2025"));
    EXPECT_EQ(w.CurrentDate, EncodeDate(2025, 7, 4));

    dateBox(w).setText(QStringLiteral("11/30/2026"));
    // The keypad's Enter is a different key code from Return, and the box has to treat both alike:
    // show the month and keep the key from the line edit.
    QTest::keyClick(&dateBox(w), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(returns.count(), 0);
    EXPECT_EQ(captionShown(w), QStringLiteral("November 2026"));
    EXPECT_EQ(dateBoxText(w), QStringLiteral("11/30/2026"));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

} // namespace
} // namespace kalvero
