/*
 * Drives the main window through its menu items and checks what changes on screen, in the window's
 * fields and in the settings file. A test usually starts the window, scripts the answer of the
 * next dialog in `dialogs`, triggers an item by object name, then compares widgets and records
 * with copies taken beforehand. The script has to be set before the trigger, because the dialog is
 * answered while the trigger runs; an unset answer counts as Cancel. Settings that are read at
 * start-up are written to the file before the window is started. The last tests open the real Qt
 * dialogs instead and operate them from a timer while they are modal.
 */
#include "support/WindowFixture.h"
#include "support/WindowWidgets.h"

#include "calendar/MonthGrid.h"
#include "platform/Color.h"
#include "window/CalGrid.h"
#include "window/ColorConvert.h"
#include "window/PictureView.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include <array>
#include <optional>
#include <utility>
#include <vector>

// Fixed "now" of the fixture: Friday 15 March 2024. March 2024 starts on a
// Friday, so row 1 holds 25..29 February in columns 1..5, and today is
// column 6, row 3.

namespace kalvero {
namespace {

using Cell = std::pair<int, int>; // column, row

void click(TKalveroF& w, int col, int row) {
    chooseCell(w, col, row);
}

Cell selected(const TKalveroF& w) {
    return {monthGrid(w).col(), monthGrid(w).row()};
}

// Flattens the colours so that one EXPECT_EQ compares the whole set. A colour missing from this
// list would go unchecked by the tests that claim nothing changed.
std::array<TColor, 10> allColors(const CalendarColors& c) {
    return {c.OnceEventColor,  c.YearEventColor, c.MonthEventColor, c.WeekEventColor,
            c.BiEventColor,    c.CalMonthColor,  c.CalNoMonthColor, c.CalBackColor,
            c.CalWeekDayColor, c.CalTodayColor};
}

// Every field of every cell record.
std::vector<double> cellRecords(const MonthGrid& grid) {
    // Dates, colours and counters are widened to double so that they fit in one vector, which
    // compares in a single step. The order is column by column, and by row within a column.
    std::vector<double> all;
    for (const auto& column : grid.CalCells)
        for (const TCalCell& c : column)
            all.insert(all.end(), {c.CellDate, double(c.CellTextColor), double(c.CellBackColor),
                                   double(c.IsNth), double(c.Nth)});
    return all;
}

// "Day 01" .. "Day 31" on every day of every month, so the day view tells
// which day it shows.
QByteArray everyDayOfTheMonth() {
    QByteArray text;
    // A single arg() call fills both %1 places, padded to two digits with zeros: d = 5 gives
    // "05=Day 05" and a line end.
    for (int d = 1; d <= 31; ++d)
        text += QStringLiteral("%1=Day %1\r\n").arg(d, 2, 10, QChar(u'0')).toLatin1();
    return text;
}

// How many pixels of a cell, drawn by the window, are not its background:
// bold digits cover more than regular ones.
int ink(TKalveroF& w, int col, int row) {
    // Without antialiasing a pixel is either text or background. Smoothed edges would add
    // in-between shades and blur the difference between the two weights.
    QFont font = monthGrid(w).font();
    font.setStyleStrategy(QFont::NoAntialias);
    const QRect rect(0, 0, 60, 30);
    // The image starts with undefined pixels, so the count relies on CalDrawCell painting the
    // whole rectangle, background included.
    QImage image(rect.size(), QImage::Format_RGB32);
    {
        // The inner block ends the painter before the pixels are read back.
        QPainter painter(&image);
        painter.setFont(font);
        w.CalDrawCell(painter, col, row, rect);
    }
    // The background comes from the cell's own record, so the count holds for today's cell and for
    // changed colours too. Text in the background colour would count as no ink.
    const QRgb back = toQColor(w.grid.CalCells[col][row].CellBackColor).rgb();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) != back;
    return count;
}

// ---- Calendar colours ----

struct ColourItem {
    const char* name;
    const char* item; // the menu item's object name
    // A pointer to member lets one loop reach the colour that belongs to an item, as in
    // `w.colors.*item.variable`.
    TColor CalendarColors::*variable;
};

// The cancel test expects one opened dialog per entry and writes that number as 5, so a new entry
// here needs a new count there.
const ColourItem kColourItems[] = {
    {"Back", "BackcolorCalendar1", &CalendarColors::CalBackColor},
    {"Month", "Month1", &CalendarColors::CalMonthColor},
    {"No Month", "NoMonth1", &CalendarColors::CalNoMonthColor},
    {"Today", "Today1", &CalendarColors::CalTodayColor},
    {"WeekDay", "WeekDay1", &CalendarColors::CalWeekDayColor},
};

using CalendarColourItems = WindowFixture;

// The first half triggers the items with no colour scripted, which cancels the dialog. The second
// half scripts white once and follows the colour on which later dialogs open.
TEST_F(CalendarColourItems, CancelChangesNothingAndTheDialogKeepsTheLastConfirmedColour) {
    TKalveroF& w = start();
    w.FormActivate();
    const auto colours = allColors(w.colors);
    const auto records = cellRecords(w.grid);
    const QColor gridColor = monthGrid(w).color();
    for (const ColourItem& c : kColourItems) {
        trigger(w, QString::fromLatin1(c.item));
        EXPECT_EQ(allColors(w.colors), colours) << c.name;
        EXPECT_EQ(cellRecords(w.grid), records) << c.name;
        EXPECT_EQ(monthGrid(w).color(), gridColor) << c.name;
    }
    // Black until a colour is confirmed, then that colour for every item,
    // whichever colour the item itself changes.
    EXPECT_EQ(dialogs.colorDialogsOpenedOn, QList<TColor>(5, clBlack));
    // The log is cleared so that the second half lists only its own four dialogs.
    dialogs.colorDialogsOpenedOn.clear();
    // One scripted colour serves one dialog: BackcolorCalendar1 takes the white, and the three
    // triggers after it are cancelled again.
    dialogs.nextColor = clWhite;
    trigger(w, u"BackcolorCalendar1"_qs);
    trigger(w, u"Month1"_qs);
    trigger(w, u"Month1"_qs);
    trigger(w, u"Backcolor1"_qs);
    // The first dialog still opens on black, and the confirmed white is then kept for the other
    // three, including Backcolor1, which belongs to the day view and not to the calendar.
    EXPECT_EQ(dialogs.colorDialogsOpenedOn, (QList<TColor>{clBlack, clWhite, clWhite, clWhite}));
    // Month1 was opened twice on white but cancelled both times, so white as the dialog's starting
    // colour must not leak into the month colour.
    EXPECT_EQ(w.colors.CalMonthColor, clBlack);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(CalendarColourItems, EachItemSetsItsColourAndRefillsTheMonthAtOnce) {
    TKalveroF& w = start();
    w.FormActivate();
    const QString dayView = dayViewShown(w);
    const TDateTime firstOfMonth = EncodeDate(2024, 3, 1);
    const TDateTime lastOfMonth = EncodeDate(2024, 3, 31);
    const Cell today(6, 3);

    // The answer is scripted afresh before every trigger, since a confirmed colour is used up by
    // the dialog that took it.
    dialogs.nextColor = clMaroon;
    trigger(w, u"Month1"_qs);
    dialogs.nextColor = clRed;
    trigger(w, u"NoMonth1"_qs);
    dialogs.nextColor = clAqua;
    trigger(w, u"BackcolorCalendar1"_qs);
    dialogs.nextColor = clLime;
    trigger(w, u"Today1"_qs);
    dialogs.nextColor = clPurple;
    trigger(w, u"WeekDay1"_qs);

    // Starts from the default colours and replaces the five that have menu items, so the
    // comparison also shows that the five event colours kept their defaults.
    CalendarColors expected;
    expected.CalMonthColor = clMaroon;
    expected.CalNoMonthColor = clRed;
    expected.CalBackColor = clAqua;
    expected.CalTodayColor = clLime;
    expected.CalWeekDayColor = clPurple;
    EXPECT_EQ(allColors(w.colors), allColors(expected));
    // The items share one remembered dialog colour, so the last one confirmed, purple for
    // WeekDay1, is what remains.
    EXPECT_EQ(w.ColorDialog1Color, clPurple);

    for (int row = 0; row < kGridRows; ++row)
        for (int col = 0; col < kGridCols; ++col) {
            const TCalCell& cell = w.grid.CalCells[col][row];
            // Both ends count as inside the month: 1 and 31 March get the month colour, 29
            // February and 1 April the other one.
            const bool inMonth = cell.CellDate >= firstOfMonth && cell.CellDate <= lastOfMonth;
            // The order of the conditions matters. The heading row is decided first, so the corner
            // cell (0,0) is expected in the weekday purple and not in the navy of the margin
            // column.
            const TColor text = row == 0   ? clPurple
                                : col == 0 ? clNavy
                                : inMonth  ? clMaroon
                                           : clRed;
            // Only today's cell has a background of its own; headings and margin share the
            // calendar background with the other days.
            const TColor back = Cell(col, row) == today ? clLime : clAqua;
            EXPECT_EQ(cell.CellTextColor, text) << col << "," << row;
            EXPECT_EQ(cell.CellBackColor, back) << col << "," << row;
        }
    // clAqua as Qt sees it. The grid widget's own colours must follow the cell records, or the
    // area around the cells would keep the old shade.
    EXPECT_EQ(monthGrid(w).color(), QColor(0, 255, 255));
    EXPECT_EQ(monthGrid(w).fixedColor(), QColor(0, 255, 255));

    // The selection, the day view and the settings file are left alone.
    EXPECT_EQ(selected(w), today);
    EXPECT_EQ(dayViewShown(w), dayView);
    EXPECT_FALSE(QFile::exists(w.IniName));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(CalendarColourItems, AfterADayOfTheNextOrPreviousMonthTheItemsShowThatMonth) {
    // Gives the days distinct texts before the window starts, so that an unchanged day view means
    // the same day is still shown.
    writeEvents(everyDayOfTheMonth());
    TKalveroF& w = start();
    w.FormActivate();
    struct Case {
        Cell cell;
        const char* month;
    };
    // With 25 February in cell (1,1), cell (2,1) is 26 February and cell (4,6), 37 days later, is
    // 3 April.
    const Case cells[] = {{{2, 1}, "February 2024"}, {{4, 6}, "April 2024"}};
    for (const ColourItem& item : kColourItems)
        for (const Case& c : cells) {
            // The previous round left the window on February or April, so it goes back to March
            // before the cell is clicked; otherwise the same cell would mean another day.
            trigger(w, u"goNow"_qs);
            click(w, c.cell.first, c.cell.second);
            const QString dayView = dayViewShown(w);
            // Clicking a neighbour month's day selects it but leaves March on display. The change
            // of month checked below therefore comes from the colour item.
            ASSERT_EQ(captionShown(w), QStringLiteral("March 2024"));

            // Confirms the colour the item already has, so the colours stay equal from round to
            // round and only the refill of the month is visible.
            dialogs.nextColor = w.colors.*item.variable;
            trigger(w, QString::fromLatin1(item.item));
            EXPECT_EQ(captionShown(w), QString::fromLatin1(c.month)) << item.name;
            // The selection keeps its place in the grid although that cell now stands for another
            // date, while the day view still shows the day that was clicked.
            EXPECT_EQ(selected(w), c.cell) << item.name << " " << c.month;
            EXPECT_EQ(dayViewShown(w), dayView) << item.name << " " << c.month;
        }
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(CalendarColourItems, OnlySilverDayNumbersAreDrawnInTheRegularWeight) {
    TKalveroF& w = start();
    const Cell neighbour(1, 1); // 25 February
    const Cell inMonth(1, 2);   // 3 March
    // Both cells are measured before any colour changes, and later compared only with themselves,
    // because different digits cover different areas.
    const int regularNeighbour = ink(w, neighbour.first, neighbour.second);
    const int boldInMonth = ink(w, inMonth.first, inMonth.second);

    dialogs.nextColor = clRed;
    trigger(w, u"NoMonth1"_qs);
    EXPECT_EQ(w.grid.CalCells[1][1].CellTextColor, clRed);
    // ink() counts whatever differs from the background, so silver turning red adds nothing by
    // itself. A larger count means the digits became bold.
    EXPECT_GT(ink(w, neighbour.first, neighbour.second), regularNeighbour);

    dialogs.nextColor = clSilver;
    trigger(w, u"Month1"_qs);
    EXPECT_EQ(w.grid.CalCells[1][2].CellTextColor, clSilver);
    // The reverse case: a day inside the month loses its bold digits once its colour is silver.
    EXPECT_LT(ink(w, inMonth.first, inMonth.second), boldInMonth);
}

// ---- The day view's colour and font ----

using DayViewLook = WindowFixture;

TEST_F(DayViewLook, BackcolorAndFontChangeTheDayViewOnly) {
    TKalveroF& w = start();
    // These copies cover the neighbours of the day view: editor, grid, calendar colours and cell
    // records. They are compared again at the end, after all the changes.
    const QPalette editorPalette = eventsEditor(w).palette();
    const QFont editorFont = eventsEditor(w).font();
    const QFont gridFont = monthGrid(w).font();
    const QColor gridColor = monthGrid(w).color();
    const auto colours = allColors(w.colors);
    const auto records = cellRecords(w.grid);
    // From here on `start` is this palette and hides the fixture's start(), so the window has to
    // be started before this line.
    QPalette start = dayViewMemo(w).palette();
    // Maroon makes the day view's text colour differ from a default, so that the later check can
    // tell a kept colour from a reset one.
    start.setColor(QPalette::Text, toQColor(clMaroon));
    dayViewMemo(w).setPalette(start);
    const QFont startFont = dayViewMemo(w).font();

    // Cancelled: nothing changes.
    trigger(w, u"Backcolor1"_qs);
    trigger(w, u"Font1"_qs);
    EXPECT_EQ(dayViewMemo(w).palette().color(QPalette::Base), start.color(QPalette::Base));
    EXPECT_EQ(dayViewMemo(w).font(), startFont);
    ASSERT_EQ(dialogs.fontDialogsOpenedOn.size(), 1);
    EXPECT_EQ(dialogs.fontDialogsOpenedOn[0], startFont);

    dialogs.nextColor = clTeal;
    trigger(w, u"Backcolor1"_qs);
    // clTeal in Qt's terms. It goes to the palette's Base role, the background of a text widget,
    // and leaves the Text role alone.
    EXPECT_EQ(dayViewMemo(w).palette().color(QPalette::Base), QColor(0, 128, 128));

    // A confirmed font without a new colour keeps the colour the dialog
    // was given, the day view's own.
    QFont chosen(QStringLiteral("Courier New"));
    chosen.setPointSize(15);
    chosen.setItalic(true);
    chosen.setUnderline(true);
    chosen.setStrikeOut(true);
    dialogs.nextFont = chosen;
    trigger(w, u"Font1"_qs);
    EXPECT_EQ(dayViewMemo(w).font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(dayViewMemo(w).font().pointSize(), 15);
    EXPECT_TRUE(dayViewMemo(w).font().italic());
    EXPECT_TRUE(dayViewMemo(w).font().underline());
    EXPECT_TRUE(dayViewMemo(w).font().strikeOut());
    // Still the maroon set at the top, although the font was replaced and no colour was scripted
    // with it.
    EXPECT_EQ(dayViewMemo(w).palette().color(QPalette::Text), QColor(128, 0, 0));

    dialogs.nextFont = chosen;
    dialogs.nextFontColor = clBlue;
    trigger(w, u"Font1"_qs);
    EXPECT_EQ(dayViewMemo(w).palette().color(QPalette::Text), QColor(0, 0, 255));
    EXPECT_EQ(dayViewMemo(w).palette().color(QPalette::Base), QColor(0, 128, 128));
    // The third font dialog opens on the font confirmed in the second, not on the one the day view
    // started with.
    EXPECT_EQ(dialogs.fontDialogsOpenedOn.back().family(), QStringLiteral("Courier New"));

    EXPECT_EQ(eventsEditor(w).palette(), editorPalette);
    EXPECT_EQ(eventsEditor(w).font(), editorFont);
    EXPECT_EQ(monthGrid(w).font(), gridFont);
    EXPECT_EQ(monthGrid(w).color(), gridColor);
    EXPECT_EQ(allColors(w.colors), colours);
    EXPECT_EQ(cellRecords(w.grid), records);
    // Changing the look from the menu does not write the settings file.
    EXPECT_FALSE(QFile::exists(w.IniName));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// ---- Month pictures ----

class MonthPictures : public WindowFixture {
protected:
    // A bitmap of a size of its own, so the picture shown tells which file it is.
    QString picture(const QString& name, QSize size, const char* format = nullptr) {
        // With no format given, QImage::save picks the writer from the file name's extension. A
        // failed save is reported with EXPECT because ASSERT cannot be used in a function that
        // returns a value.
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString file = path(name);
        EXPECT_TRUE(image.save(file, format)) << name.toStdString();
        return file;
    }
};

// The path is filed by the date of the selected cell, not by the month in the caption, and it is
// filed even when the picture then fails to load.
TEST_F(MonthPictures, SetImageFilesThePictureUnderTheSelectedDaysMonthAndShowsIt) {
    struct Case {
        const char* what;
        Cell cell; // in March 2024
        QString file;
        QSize size;    // of the picture when it loads
        int month;     // the slot that takes the path
        QString error; // empty when the picture loads
    };
    const QString png = path(QStringLiteral("march.png"));
    // The file exists with contents that are no picture, so the error expected for it can only
    // come from the extension and not from a missing file.
    writeFile(QStringLiteral("march.png"), QByteArray("not read"));
    const Case cases[] = {
        {"a day of the month shown", {4, 3}, picture(u"march.bmp"_qs, {11, 5}), {11, 5}, 3, {}},
        {"a February day in the first row",
         {2, 1},
         picture(u"feb.bmp"_qs, {12, 6}),
         {12, 6},
         2,
         {}},
        {"an April day in the last row", {3, 6}, picture(u"apr.bmp"_qs, {13, 7}), {13, 7}, 4, {}},
        {"the margin column", {0, 4}, picture(u"dec.bmp"_qs, {14, 8}), {14, 8}, 12, {}},
        {"an unknown extension", {5, 4}, png, {}, 3, u"Unknown picture file extension (.png)"_qs},
        {"a missing file",
         {5, 4},
         path(u"gone.bmp"_qs),
         {},
         3,
         u"Cannot open file "_qs + path(u"gone.bmp"_qs)},
    };

    TKalveroF& w = start();
    w.FormActivate();
    for (const Case& c : cases) {
        // Empties the slots so that a path left by the previous case can neither pass the check on
        // the slot nor load its picture when March is shown again.
        for (QString& file : w.MonthImageFiles)
            file.clear();
        dialogs.errors.clear();
        trigger(w, u"goNow"_qs);
        click(w, c.cell.first, c.cell.second);
        // Read after the return to March and the click, since a failed load must leave exactly the
        // picture shown at that moment.
        const QSize before = child<PictureView>(w, u"Image1"_qs).picture().size();
        dialogs.nextFileName = c.file;
        trigger(w, u"Image2"_qs);
        // Checked for the failing cases as well: "gone.bmp" still ends up in slot 3.
        EXPECT_EQ(w.MonthImageFiles[c.month], c.file) << c.what;
        EXPECT_EQ(child<PictureView>(w, u"Image1"_qs).picture().size(),
                  c.error.isEmpty() ? c.size : before)
            << c.what;
        EXPECT_EQ(dialogs.errors, c.error.isEmpty() ? QStringList() : QStringList{c.error})
            << c.what;
        // The month on display stays.
        EXPECT_EQ(captionShown(w), QStringLiteral("March 2024")) << c.what;
        EXPECT_EQ(selected(w), c.cell) << c.what;
    }
    ASSERT_FALSE(dialogs.openDialogs.isEmpty());
    // The first dialog stands for the rest: it was asked for the picture filter and for the
    // preview.
    EXPECT_EQ(dialogs.openDialogs[0].filter, TKalveroF::OpenPictureDialog1Filter);
    EXPECT_TRUE(dialogs.openDialogs[0].picturePreview);
}

// Metafiles that crashed or hung the drawing libraries, as the picture of
// the month shown at start-up and through Set Image: each gives the metafile
// message, the picture shown stays, and the window goes on.
TEST_F(MonthPictures, MetafilesThatBrokeTheDrawingGiveTheirMessageAndTheWindowGoesOn) {
    for (const char* name :
         {"wmf-text-segv.wmf", "min-wmf-hang.wmf", "emf-header-description-overread.emf"}) {
        const QString file = QStringLiteral(KALVERO_TEST_DATA "/pictures/") + QLatin1String(name);
        dialogs.errors.clear();
        // Slot 3 is March, the month of the fixture's "now", so the window tries to load this
        // metafile while it starts. The file must therefore be written before start().
        writeFile(u"Kalvero7.ini"_qs, "[MonthImages]\r\n3=" + file.toUtf8() + "\r\n");
        TKalveroF& w = start();
        EXPECT_EQ(dialogs.errors, QStringList{u"Metafile is not valid"_qs}) << name;
        // No earlier picture exists at start-up, so a failed load leaves the view empty.
        EXPECT_TRUE(child<PictureView>(w, u"Image1"_qs).picture().isNull()) << name;

        dialogs.errors.clear();
        // Puts a picture that loads on display first. Its size, 11 by 5, then shows that the
        // failing metafile did not replace it, and the single message shows that the bitmap gave
        // none.
        dialogs.nextFileName = picture(u"march.bmp"_qs, {11, 5});
        trigger(w, u"Image2"_qs);
        dialogs.nextFileName = file;
        trigger(w, u"Image2"_qs);
        EXPECT_EQ(dialogs.errors, QStringList{u"Metafile is not valid"_qs}) << name;
        EXPECT_EQ(child<PictureView>(w, u"Image1"_qs).picture().size(), QSize(11, 5)) << name;
        EXPECT_EQ(w.MonthImageFiles[3], file) << name;

        // Showing another month proves that the window still responds after the failures.
        w.ShowMonth(EncodeDate(2024, 4, 1));
        EXPECT_EQ(captionShown(w), QStringLiteral("April 2024")) << name;
    }
}

TEST_F(MonthPictures, ExtensionInCapitalsLoads) {
    // JPEG support in Qt is a plugin and may be absent. The skip leaves the test before a window
    // is started.
    if (!QImageWriter::supportedImageFormats().contains("jpeg"))
        GTEST_SKIP() << "Qt has no JPEG writer here to make the picture";
    TKalveroF& w = start();
    dialogs.nextFileName = picture(u"march.JPG"_qs, {15, 9}, "JPEG");
    trigger(w, u"Image2"_qs);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    // The kind shows that ".JPG" was treated as ".jpg" and reached the JPEG loader.
    EXPECT_EQ(child<PictureView>(w, u"Image1"_qs).picture().kind(), PictureKind::Jpeg);
    EXPECT_EQ(child<PictureView>(w, u"Image1"_qs).picture().size(), QSize(15, 9));
}

TEST_F(MonthPictures, CancelledSetImageChangesNothing) {
    TKalveroF& w = start();
    // The slot is filled directly, and the ShowMonth call below loads the picture from it.
    w.MonthImageFiles[3] = picture(u"march.bmp"_qs, {11, 5});
    w.ShowMonth(w.CurrentDate);
    // No file name is scripted, so the dialog opens and is cancelled.
    trigger(w, u"Image2"_qs);
    EXPECT_EQ(dialogs.openDialogs.size(), 1);
    // Covers the twelve slots: March keeps its path and the others stay empty.
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(w.MonthImageFiles[m], m == 3 ? path(u"march.bmp"_qs) : QString()) << m;
    EXPECT_EQ(child<PictureView>(w, u"Image1"_qs).picture().size(), QSize(11, 5));
    EXPECT_EQ(w.OpenPictureDialog1.fileName, QString());
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(MonthPictures, NeighbourMonthsPictureShowsAtOnceAndTheMonthsKeepTheirOwn) {
    TKalveroF& w = start();
    w.MonthImageFiles[3] = picture(u"march.bmp"_qs, {11, 5});
    // Cell (2,1) is 26 February, so the next picture goes to slot 2 while March is still on
    // display.
    click(w, 2, 1);
    dialogs.nextFileName = picture(u"feb.bmp"_qs, {12, 6});
    trigger(w, u"Image2"_qs);
    EXPECT_EQ(child<PictureView>(w, u"Image1"_qs).picture().size(), QSize(12, 6));

    // March returns with its own picture of 11 by 5, so filing under February did not touch slot
    // 3.
    w.ShowMonth(EncodeDate(2024, 3, 15));
    EXPECT_EQ(child<PictureView>(w, u"Image1"_qs).picture().size(), QSize(11, 5));
    w.ShowMonth(EncodeDate(2024, 2, 1));
    EXPECT_EQ(child<PictureView>(w, u"Image1"_qs).picture().size(), QSize(12, 6));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(MonthPictures, WithPicturesOffSetImageStillLoadsAndSwitchingOnShowsIt) {
    TKalveroF& w = start();
    trigger(w, u"Display1"_qs);
    ASSERT_FALSE(w.ShowImages);
    dialogs.nextFileName = picture(u"march.bmp"_qs, {11, 5});
    trigger(w, u"Image2"_qs);
    // Switching the pictures off hides the panel only; the path is stored and the picture loaded
    // as usual.
    EXPECT_EQ(w.MonthImageFiles[3], path(u"march.bmp"_qs));
    EXPECT_EQ(child<PictureView>(w, u"Image1"_qs).picture().size(), QSize(11, 5));

    trigger(w, u"Display1"_qs);
    EXPECT_TRUE(w.ShowImages);
    EXPECT_EQ(child<PictureView>(w, u"Image1"_qs).picture().size(), QSize(11, 5));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// ---- Panel switches ----

class PanelSwitches : public WindowFixture {
protected:
    // Waits until the window is really on screen, because sizes and visibility are not dependable
    // before that. Panel tests use this in place of start().
    TKalveroF& shown() {
        TKalveroF& w = start();
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        return w;
    }
};

// A window narrower than the smallest one with room for the panel's old
// width, in a window whose layout has settled: the window loses the panel's
// whole width, and that width is what the close stores.
TEST_F(PanelSwitches, DisplayImageOffInANarrowWindowTakesOffThePanelsWholeWidth) {
    struct Case {
        // The window should lose 299, the panel's width: 600 - 299 = 301 and 500 - 299 = 201. The
        // panel itself stays 1 wide.
        int width;
        int narrowed;
    };
    for (const Case c : {Case{600, 301}, Case{500, 201}}) {
        // The close at the end of the previous pass stored its sizes, and the next window would
        // start with them.
        QFile::remove(path(u"Kalvero7.ini"_qs));
        TKalveroF& w = shown();
        child<QScrollArea>(w, u"ScrollBox1"_qs).setFixedWidth(299);
        w.resize(c.width, 473);
        // Delivers the waiting layout requests now, so that the window's minimum already reflects
        // the panel of 299 when the item is triggered.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        ASSERT_EQ(w.width(), c.width);
        // Makes sure the case is the hard one: the target width lies below the minimum that the
        // layout still claims.
        ASSERT_GT(w.minimumSizeHint().width(), c.narrowed);

        trigger(w, u"Display1"_qs);
        EXPECT_EQ(w.width(), c.narrowed) << c.width;
        EXPECT_EQ(child<QScrollArea>(w, u"ScrollBox1"_qs).width(), 1);
        // The layout runs again with the narrow panel and must not push the window wider
        // afterwards.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_EQ(w.width(), c.narrowed) << c.width;
        ASSERT_TRUE(w.close());
        EXPECT_TRUE(
            readFile(u"Kalvero7.ini"_qs).contains("Width=" + QByteArray::number(c.narrowed)))
            << c.width;
        // Destroys the window before the next pass removes the file and starts a new one.
        window.reset();
    }
}

// A stored width below the layout's smallest gives the smallest window the
// layout allows, and the close stores the width the window really has.
TEST_F(PanelSwitches, AStoredWidthBelowTheSmallestIsStoredAsTheWindowHasIt) {
    writeFile(u"Kalvero7.ini"_qs, "[Window]\r\nWidth=20\r\nHeight=473\r\nImage=299\r\n");
    TKalveroF& w = shown();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const int smallest = w.minimumSizeHint().width();
    // The minimum includes the picture panel, so it must exceed the stored panel width of 299 and
    // lies far above the stored 20.
    ASSERT_GT(smallest, 299);
    EXPECT_EQ(w.width(), smallest);
    ASSERT_TRUE(w.close());
    EXPECT_TRUE(readFile(u"Kalvero7.ini"_qs).contains("Width=" + QByteArray::number(smallest)));
}

// Stored sizes above the screen give a window as large as the screen, with
// panels that leave it room there, and the close stores the sizes the window
// and its panels really have.
TEST_F(PanelSwitches, StoredSizesAboveTheScreenAreHeldToTheScreen) {
    // Too large a window, too large panels, and both together, since limiting the window alone
    // would not limit the panels.
    for (const char* stored : {"Width=30000\r\nHeight=30000\r\n", "Events=30000\r\nImage=30000\r\n",
                               "Width=30000\r\nHeight=30000\r\nEvents=30000\r\nImage=30000\r\n"}) {
        writeFile(u"Kalvero7.ini"_qs, QByteArray("[Window]\r\nLeft=0\r\nTop=0\r\n") + stored);
        TKalveroF& w = shown();
        const QSize screen = w.screen()->availableGeometry().size();
        // On a screen as wide as the stored value the limits below would prove nothing.
        ASSERT_LT(screen.width(), 30000);
        EXPECT_LE(w.width(), screen.width()) << stored;
        EXPECT_LE(w.height(), screen.height()) << stored;
        EXPECT_LT(child<QWidget>(w, u"EventsPanel"_qs).height(), screen.height()) << stored;
        EXPECT_LT(child<QScrollArea>(w, u"ScrollBox1"_qs).width(), screen.width()) << stored;
        // Sizes are taken before the close, as they are what the file has to contain.
        const QSize size = w.size();
        const int events = child<QWidget>(w, u"EventsPanel"_qs).height();
        const int image = child<QScrollArea>(w, u"ScrollBox1"_qs).width();
        ASSERT_TRUE(w.close());
        const QByteArray file = readFile(u"Kalvero7.ini"_qs);
        // Each entry is looked up with its line ends, so that a width of 80 is not found in
        // "Width=800".
        for (const QByteArray& kept :
             {"Width=" + QByteArray::number(size.width()),
              "Height=" + QByteArray::number(size.height()), "Events=" + QByteArray::number(events),
              "Image=" + QByteArray::number(image)})
            EXPECT_TRUE(file.contains("\r\n" + kept + "\r\n")) << kept.toStdString() << "\n"
                                                               << file.toStdString();
        window.reset();
    }
}

// The window's width here is its client width, as Qt measures a window.
TEST_F(PanelSwitches, DisplayImageOffNarrowsTheWindowAndOnRestoresTheFixedBounds) {
    TKalveroF& w = shown();
    const QString caption = captionShown(w);
    // Kept for the comparison of cache keys at the end, which tells the very same image from a
    // reloaded one of equal look.
    const Picture picture = child<PictureView>(w, u"Image1"_qs).picture();
    struct Case {
        int width; // of the window, with a picture panel 299 wide
        int narrowed;
    };
    // The second window ends narrower than the smallest window that still
    // has room for the panel's old width.
    for (const Case c : {Case{723, 424}, Case{650, 351}}) {
        // Position, height and panel sizes are set to values other than the fixed bounds, so that
        // switching off can be seen to keep them and switching on to replace them.
        w.move(120, 140);
        w.resize(c.width, 500);
        child<QScrollArea>(w, u"ScrollBox1"_qs).setFixedWidth(299);
        child<QWidget>(w, u"EventsPanel"_qs).setFixedHeight(150);
        ASSERT_EQ(w.width(), c.width);

        ASSERT_TRUE(isChecked(w, u"Display1"_qs));
        trigger(w, u"Display1"_qs);
        EXPECT_FALSE(isChecked(w, u"Display1"_qs));
        EXPECT_FALSE(w.ShowImages);
        EXPECT_EQ(w.width(), c.narrowed);
        EXPECT_EQ(w.height(), 500);
        EXPECT_EQ(w.pos(), QPoint(120, 140));
        EXPECT_EQ(child<QScrollArea>(w, u"ScrollBox1"_qs).width(), 1);
        EXPECT_EQ(child<QWidget>(w, u"EventsPanel"_qs).height(), 150);

        // A height other than 132 makes sure that the value found after switching on was set by
        // the item and not merely left over.
        child<QWidget>(w, u"EventsPanel"_qs).setFixedHeight(90);
        trigger(w, u"Display1"_qs);
        EXPECT_TRUE(isChecked(w, u"Display1"_qs));
        EXPECT_TRUE(w.ShowImages);
        // Switching on does not undo the narrowing. It applies fixed bounds, the same for both
        // cases: the panel becomes 300 wide, although it was 299 before.
        EXPECT_EQ(w.pos(), QPoint(33, 82));
        EXPECT_EQ(w.size(), QSize(750, 473));
        EXPECT_EQ(child<QWidget>(w, u"EventsPanel"_qs).height(), 132);
        EXPECT_EQ(child<QScrollArea>(w, u"ScrollBox1"_qs).width(), 300);
    }
    // The month is not shown again, and the picture stays.
    EXPECT_EQ(captionShown(w), caption);
    // Copies of a QImage share a cache key until one is modified, while loading the file again
    // would give a new key.
    EXPECT_EQ(child<PictureView>(w, u"Image1"_qs).picture().image().cacheKey(),
              picture.image().cacheKey());
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(PanelSwitches, LegendUsedTwiceBringsBackTheLegendAndTheRowHeight) {
    TKalveroF& w = shown();
    const int rowHeight = monthGrid(w).defaultRowHeight();
    // A child widget is visible only when its window is, which is why this test needs the window
    // shown.
    ASSERT_TRUE(child<QWidget>(w, u"LegendPanel"_qs).isVisible());

    trigger(w, u"Legend1"_qs);
    EXPECT_FALSE(isChecked(w, u"Legend1"_qs));
    EXPECT_FALSE(child<QWidget>(w, u"LegendPanel"_qs).isVisible());
    EXPECT_GT(monthGrid(w).defaultRowHeight(), rowHeight);
    // Hiding the legend makes the grid taller, and the row height follows as an integer division:
    // a grid 400 high would get rows of 50.
    EXPECT_EQ(monthGrid(w).defaultRowHeight(), monthGrid(w).height() / 8);

    trigger(w, u"Legend1"_qs);
    EXPECT_TRUE(isChecked(w, u"Legend1"_qs));
    EXPECT_TRUE(child<QWidget>(w, u"LegendPanel"_qs).isVisible());
    EXPECT_EQ(monthGrid(w).defaultRowHeight(), rowHeight);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// ---- The real dialogs' additions ----

// Runs `step` on the modal dialog once it is up, and closes the dialog if
// the step left it open, so that a failing step never leaves a test waiting.
template <class Box, class F> void whenShown(F step) {
    // Call this before opening the dialog. The timer fires once the dialog's own event loop runs,
    // while the caller is still blocked. The step is copied, but whatever it captures by reference
    // must live until the dialog has closed.
    QTimer::singleShot(0, [step] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<Box*>(modal))
            step(*box);
        else
            ADD_FAILURE() << "the expected dialog is not up";
        // A dialog that the step accepted or rejected is already hidden, so the visibility test
        // keeps this from overriding its result.
        if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible())
            dialog->reject();
    });
}

TEST(QtDialogsFont, TheColourButtonChoosesTheColourAndAnUntouchedColourStaysAsItWas) {
    QtDialogs dialogs(nullptr);
    QFont font(QStringLiteral("Serif"));
    font.setPointSize(12);

    struct Case {
        const char* what;
        // Empty means the colour button is not pressed at all, which differs from picking the same
        // colour again.
        std::optional<QColor> picked; // through "Color...", if used
        bool confirm;
        TColor before;
        TColor after;
    };
    // A system colour, not an RGB value. Left untouched it must come back as this very number; a
    // trip through QColor would turn it into a plain colour.
    const TColor systemText = TColor(0xFF000008); // the window text colour
    const Case cases[] = {
        {"colour chosen", QColor(0, 0, 255), true, clMaroon, clBlue},
        {"colour left alone", std::nullopt, true, systemText, systemText},
        {"cancelled", QColor(0, 0, 255), false, clMaroon, clMaroon},
    };
    for (const Case& c : cases) {
        // Font and colour are both input and result of the call, so every case gets fresh copies.
        QFont chosen = font;
        TColor color = c.before;
        whenShown<QDialog>([&](QDialog& box) {
            // The font dialog sits inside an outer QDialog that also carries the colour button, so
            // it is looked up as a child.
            auto* fonts = box.findChild<QFontDialog*>();
            ASSERT_NE(fonts, nullptr);
            EXPECT_EQ(fonts->currentFont().family(), font.family());
            QFont underlined = fonts->currentFont();
            // Underlining is set in the cancelled case too. Afterwards `chosen` is underlined
            // exactly when the dialog was confirmed, which shows that Cancel discards the change.
            underlined.setUnderline(true);
            fonts->setCurrentFont(underlined);
            if (c.picked) {
                QPushButton* colorButton = nullptr;
                for (QPushButton* b : box.findChildren<QPushButton*>())
                    if (b->text() == u"&Color...")
                        colorButton = b;
                // A failing ASSERT leaves only this step; whenShown then closes the dialog and the
                // test goes on.
                ASSERT_NE(colorButton, nullptr);
                const QColor picked = *c.picked;
                // Must be queued before the click, because click() does not return until the
                // colour dialog is closed.
                whenShown<QColorDialog>([picked](QColorDialog& colors) {
                    colors.setCurrentColor(picked);
                    colors.accept();
                });
                colorButton->click();
            }
            c.confirm ? box.accept() : box.reject();
        });
        EXPECT_EQ(dialogs.executeFontDialog(chosen, color), c.confirm) << c.what;
        EXPECT_EQ(chosen.underline(), c.confirm) << c.what;
        EXPECT_EQ(color, c.after) << c.what;
    }
}

TEST(QtDialogsOpen, PicturePreviewShowsPicturesThatLoadAndNothingElse) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString bitmap = folder.filePath(QStringLiteral("small.bmp"));
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(bitmap));
    const QString large = folder.filePath(QStringLiteral("large.bmp"));
    // Left unfilled, since only the size of 800 by 400 matters.
    QImage(800, 400, QImage::Format_RGB32).save(large);
    const QString damaged = folder.filePath(QStringLiteral("damaged.bmp"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Starts like a bitmap but has no valid header, so the load fails on the contents and not on
    // the name.
    file.write("BM not a bitmap");
    file.close();

    QtDialogs dialogs(nullptr);
    OpenDialogState state;
    state.filter = TKalveroF::OpenPictureDialog1Filter;
    state.picturePreview = true;
    std::vector<QSize> shown;
    // Filled in while the dialog is up, as the preview label is gone when the call returns.
    QSize room;
    whenShown<QFileDialog>([&](QFileDialog& box) {
        // The list shows the files of all seven kinds.
        const auto* model = box.findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->nameFilters(),
                  (QStringList{u"*.gif"_qs, u"*.jpg"_qs, u"*.jpeg"_qs, u"*.bmp"_qs, u"*.ico"_qs,
                               u"*.emf"_qs, u"*.wmf"_qs}));
        auto* preview = box.findChild<QLabel*>(QStringLiteral("picturePreview"));
        ASSERT_NE(preview, nullptr);
        room = preview->contentsRect().size();
        // The damaged file comes right after a good one, so a preview that was not cleared would
        // show up as 30 by 20. The good file again proves that the preview recovers.
        for (const QString& path : {bitmap, damaged, bitmap, folder.path(),
                                    folder.filePath(QStringLiteral("none.bmp")), large}) {
            // Emits the dialog's own signal in place of a user moving through the list.
            emit box.currentChanged(path);
            shown.push_back(preview->pixmap().size());
        }
        box.reject();
    });
    // The step rejects the dialog, so the call reports that no file was chosen; the sizes were
    // collected on the way.
    EXPECT_FALSE(dialogs.executeOpenDialog(state));
    // Small pictures at their size, large ones scaled into the preview.
    const QSize fitted = QSize(800, 400).scaled(room, Qt::KeepAspectRatio);
    // Sizes in the order of the paths above. An empty pixmap counts as 0 by 0, which is expected
    // for the damaged file, the folder and the missing file.
    const std::vector<QSize> expected = {QSize(30, 20), QSize(0, 0), QSize(30, 20),
                                         QSize(0, 0),   QSize(0, 0), fitted};
    EXPECT_EQ(shown, expected);

    // Without the flag there is no preview.
    state.picturePreview = false;
    // Starts as true so that the test fails if the step never runs.
    bool hasPreview = true;
    whenShown<QFileDialog>([&](QFileDialog& box) {
        hasPreview = box.findChild<QLabel*>(QStringLiteral("picturePreview")) != nullptr;
        box.reject();
    });
    EXPECT_FALSE(dialogs.executeOpenDialog(state));
    EXPECT_FALSE(hasPreview);
}

} // namespace
} // namespace kalvero
