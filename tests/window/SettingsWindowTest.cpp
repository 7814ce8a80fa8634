/*
 * Runs the main window against a real settings file in the fixture's folder and checks both
 * directions: what a start takes from the file, and what a close or a legend button writes back.
 * Most tests write the file first, call start(), act on the window, then read the raw bytes or
 * single values from disk. Messages, errors and the chosen colour pass through the fixture's
 * dialogs, and write failures are armed on its files object. Colours are stored as integers with
 * red in the lowest byte, so 255 is red, 65280 lime and 16711680 would be blue.
 */
#include "support/WindowFixture.h"
#include "support/WindowWidgets.h"

#include "calendar/MonthGrid.h"
#include "platform/IniFile.h"
#include "window/CalGrid.h"
#include "window/ColorBox.h"
#include "window/ColorConvert.h"
#include "window/PictureView.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QToolButton>

namespace kalvero {
namespace {

const QString kIni = QStringLiteral("Kalvero7.ini");

// Adds to the window fixture the ways to look at the settings from outside: through the file on
// disk, through widget palettes and through the cells of the month grid.
class SettingsWindow : public WindowFixture {
protected:
    QString iniPath() const { return path(kIni); }
    bool iniExists() const { return QFile::exists(iniPath()); }

    // A value as the next start would read it; "<missing>" when absent.
    QString stored(const QString& section, const QString& key) const {
        // Each call parses the file afresh through a plain LocalFileSystem, so the answer is what
        // is on disk and not what a running window remembers. The default passed to readString
        // tells an absent key from one stored with an empty value; the month image checks depend
        // on that difference.
        LocalFileSystem local;
        const IniFile ini(iniPath(), local);
        return ini.readString(section, key, u"<missing>"_qs);
    }

    // A small picture the loader takes.
    QString writePicture(const QString& name, QSize size) {
        // The extension in the name chooses the format QImage::save writes. The check is an EXPECT
        // because a fatal ASSERT can't be used in a function that returns a value.
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::green);
        EXPECT_TRUE(image.save(path(name)));
        return path(name);
    }

    static QColor textColor(const QWidget* w, QPalette::ColorRole role) {
        return w->palette().color(role);
    }

    // The grid cell that shows a date.
    static const TCalCell* cellOf(const TKalveroF& w, TDateTime date) {
        // Row 0 and column 0 are left out of the search. CalCells is indexed by column first, then
        // row. A date the grid doesn't show gives null, and a found cell points into the window's
        // own grid, so the pointer must not outlive the window.
        for (int row = 1; row < kGridRows; ++row)
            for (int col = 1; col < kGridCols; ++col)
                if (w.grid.CalCells[col][row].CellDate == date)
                    return &w.grid.CalCells[col][row];
        return nullptr;
    }
};

// One legend button with all that belongs to it: its object name, the member of CalendarColors it
// sets, its key in the [Colors] section and the colour it has without a settings file. The pointer
// to member lets one loop check five different fields as w.colors.*row.variable.
struct LegendRow {
    const char* button;
    TColor CalendarColors::*variable;
    const char16_t* key;
    TColor defaultColor;
};

// The order matters. The test of a full settings file expects colour i + 1 for row i, and the test
// of the buttons clicks them in this order and compares the resulting order of keys in the file.
const LegendRow kLegend[] = {
    {"goOnce", &CalendarColors::OnceEventColor, u"OnceEvent", clRed},
    {"goYear", &CalendarColors::YearEventColor, u"YearEvent", clLime},
    {"goMonth", &CalendarColors::MonthEventColor, u"MonthEvent", clBlue},
    {"goWeek", &CalendarColors::WeekEventColor, u"WeekEvent", clFuchsia},
    {"goBi", &CalendarColors::BiEventColor, u"BiEvent", clMaroon},
};

// The name in the row must be the button's object name: findChild gives null for an unknown one,
// and the tests use the result without a check.
QToolButton* legendButton(TKalveroF& w, const LegendRow& row) {
    return w.findChild<QToolButton*>(QString::fromLatin1(row.button));
}

// ---- Start ----

TEST_F(SettingsWindow, WithoutASettingsFileTheWindowTakesTheDefaults) {
    TKalveroF& w = start();
    EXPECT_EQ(w.pos(), QPoint(33, 82));
    EXPECT_EQ(w.size(), QSize(723, 473));
    EXPECT_EQ(child<QWidget>(w, u"EventsPanel"_qs).height(), 132);
    EXPECT_EQ(child<QScrollArea>(w, u"ScrollBox1"_qs).width(), 299);
    EXPECT_TRUE(w.ShowImages);
    EXPECT_TRUE(isChecked(w, u"Display1"_qs));
    const QFont font = dayViewMemo(w).font();
    EXPECT_EQ(font.family(), u"MS Sans Serif"_qs);
    EXPECT_EQ(font.pointSize(), 10);
    EXPECT_FALSE(font.bold());
    EXPECT_FALSE(font.italic());
    EXPECT_EQ(textColor(&dayViewMemo(w), QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(textColor(&dayViewMemo(w), QPalette::Base), QColor(Qt::white));
    EXPECT_FALSE(isChecked(w, u"AutoMessage1"_qs)) << "designed ticked, but off by default";
    EXPECT_TRUE(isChecked(w, u"Legend1"_qs));
    EXPECT_FALSE(child<QWidget>(w, u"LegendPanel"_qs).isHidden());
    EXPECT_FALSE(isChecked(w, u"RandomMessage1"_qs));
    EXPECT_TRUE(child<PictureView>(w, u"Image1"_qs).picture().isNull());
    for (int i = 1; i <= 12; ++i)
        EXPECT_TRUE(w.MonthImageFiles[i].isEmpty()) << i;
    for (const LegendRow& row : kLegend) {
        EXPECT_EQ(w.colors.*row.variable, row.defaultColor) << row.button;
        EXPECT_EQ(textColor(legendButton(w, row), QPalette::ButtonText), toQColor(row.defaultColor))
            << row.button;
    }
    // The remaining calendar colours are compared with a default-constructed CalendarColors, so
    // this test holds no second copy of their values.
    const CalendarColors d;
    EXPECT_EQ(w.colors.CalMonthColor, d.CalMonthColor);
    EXPECT_EQ(w.colors.CalNoMonthColor, d.CalNoMonthColor);
    EXPECT_EQ(w.colors.CalBackColor, d.CalBackColor);
    EXPECT_EQ(w.colors.CalWeekDayColor, d.CalWeekDayColor);
    EXPECT_EQ(w.colors.CalTodayColor, d.CalTodayColor);
    EXPECT_EQ(monthGrid(w).color(), QColor(Qt::white));
    EXPECT_EQ(monthGrid(w).fixedColor(), QColor(Qt::white));
    EXPECT_TRUE(dialogs.errors.isEmpty());
    // The window has only been started here, not closed; a close would write the file.
    EXPECT_FALSE(iniExists()) << "reading creates no file";
}

TEST_F(SettingsWindow, TheSettingsFileIsAppliedAtStart) {
    // The file mixes number forms as well as letter cases: top=0x2D must be read as 45 and
    // Image=$C8 as 200. The key Image occurs in two sections with different meanings: under
    // [Window] it is the width of the picture's scroll box, under [Settings] the path of the start
    // picture.
    const QString startPicture = writePicture(u"start.bmp"_qs, QSize(9, 5));
    // Names in other letter cases than the writer's, as another program may leave them.
    writeFile(kIni, "[window]\r\nLEFT=40\r\ntop=0x2D\r\nWidth=800\r\nHeight=520\r\nEvents=150\r\n"
                    "Image=$C8\r\n"
                    "[Settings]\r\nShowMonthImages=no\r\nFontName=DejaVu Serif\r\nFontSize=14\r\n"
                    "FontColor=128\r\nBackColor=65535\r\nFontBold=yes\r\nFontItalic=yes\r\n"
                    "AutoMessage=yes\r\nShowlegend=no\r\nRandomMessage=yes\r\nImage=" +
                        startPicture.toUtf8() +
                        "\r\n"
                        "[MonthImages]\r\n3=/nowhere/march.jpg\r\n12=december.bmp\r\n"
                        "[Colors]\r\nOnceEvent=1\r\nYearEvent=2\r\nMonthEvent=3\r\nWeekEvent=4\r\n"
                        "BiEvent=5\r\ncalmonthcol=6\r\nCALNOMONTHCOL=7\r\nCalBackcol=65280\r\n"
                        "CalWeekDaycol=9\r\nCalToDaycol=10\r\n");
    TKalveroF& w = start();
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u", "_qs).toStdString();
    EXPECT_EQ(w.pos(), QPoint(40, 45));
    EXPECT_EQ(w.size(), QSize(800, 520));
    EXPECT_EQ(child<QWidget>(w, u"EventsPanel"_qs).height(), 150);
    EXPECT_EQ(child<QScrollArea>(w, u"ScrollBox1"_qs).width(), 200);
    EXPECT_FALSE(w.ShowImages);
    EXPECT_FALSE(isChecked(w, u"Display1"_qs));
    const QFont font = dayViewMemo(w).font();
    EXPECT_EQ(font.family(), u"DejaVu Serif"_qs);
    EXPECT_EQ(font.pointSize(), 14);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
    // 128 has only its lowest byte set, which is red, so the text is (128, 0, 0). 65535 is
    // $00FFFF, red and green both full, so the background is yellow.
    EXPECT_EQ(textColor(&dayViewMemo(w), QPalette::Text), QColor(128, 0, 0));
    EXPECT_EQ(textColor(&dayViewMemo(w), QPalette::Base), QColor(255, 255, 0));
    EXPECT_TRUE(isChecked(w, u"AutoMessage1"_qs));
    EXPECT_FALSE(isChecked(w, u"Legend1"_qs));
    EXPECT_TRUE(child<QWidget>(w, u"LegendPanel"_qs).isHidden());
    EXPECT_TRUE(isChecked(w, u"RandomMessage1"_qs));
    // The start picture shows although month pictures are off.
    EXPECT_EQ(child<PictureView>(w, u"Image1"_qs).picture().size(), QSize(9, 5));
    // Month pictures are taken over as plain text: a path that doesn't exist and a bare file name
    // both arrive unchanged and raise no error at start.
    EXPECT_EQ(w.MonthImageFiles[3], u"/nowhere/march.jpg"_qs);
    EXPECT_EQ(w.MonthImageFiles[12], u"december.bmp"_qs);
    EXPECT_TRUE(w.MonthImageFiles[4].isEmpty());
    for (size_t i = 0; i < std::size(kLegend); ++i) {
        // The file gives the event colours 1 to 5 in the order of kLegend, so a key loaded into
        // the wrong member shows up as a wrong number.
        EXPECT_EQ(w.colors.*kLegend[i].variable, TColor(i + 1)) << kLegend[i].button;
        EXPECT_EQ(textColor(legendButton(w, kLegend[i]), QPalette::ButtonText),
                  toQColor(TColor(i + 1)));
    }
    EXPECT_EQ(w.colors.CalMonthColor, 6);
    EXPECT_EQ(w.colors.CalNoMonthColor, 7);
    EXPECT_EQ(w.colors.CalBackColor, clLime);
    EXPECT_EQ(w.colors.CalWeekDayColor, 9);
    EXPECT_EQ(w.colors.CalTodayColor, 10);
    EXPECT_EQ(monthGrid(w).color(), QColor(Qt::green));
    EXPECT_EQ(monthGrid(w).fixedColor(), QColor(Qt::green));
    // The grid that start-up draws takes the loaded colours.
    EXPECT_EQ(cellOf(w, EncodeDate(2024, 3, 14))->CellBackColor, clLime);
    // 15 March 2024 is the current day in this fixture, so its cell takes the today colour 10,
    // while the day before it takes the common background.
    EXPECT_EQ(cellOf(w, EncodeDate(2024, 3, 15))->CellBackColor, 10);
}

// A missing file and an empty path are passed over in silence; only a file that exists but can't
// be loaded reports an error. In all three cases the keys that follow the picture in the file must
// still take effect, so a failed load may not end the reading early.
TEST_F(SettingsWindow, AStartPictureIsShownOnlyWhenItLoadsAndTheRestIsAppliedRegardless) {
    writeFile(u"broken.png"_qs, "not a picture");
    const struct {
        QString image;
        QStringList errors;
    } cases[] = {
        {path(u"missing.bmp"_qs), {}},
        {QString(), {}},
        {path(u"broken.png"_qs), {u"Unknown picture file extension (.png)"_qs}},
    };
    for (const auto& c : cases) {
        dialogs.errors.clear();
        writeFile(kIni, "[Settings]\r\nImage=" + c.image.toUtf8() +
                            "\r\n[MonthImages]\r\n1=jan.bmp\r\n[Colors]\r\nCalBackCol=255\r\n");
        TKalveroF& w = start();
        EXPECT_EQ(dialogs.errors, c.errors) << c.image.toStdString();
        EXPECT_TRUE(child<PictureView>(w, u"Image1"_qs).picture().isNull());
        EXPECT_EQ(w.MonthImageFiles[1], u"jan.bmp"_qs);
        EXPECT_EQ(monthGrid(w).color(), QColor(Qt::red));
    }
}

// ---- Close ----

TEST_F(SettingsWindow, ACloseWritesEveryCloseTimeKeyAndNeverTheEventColours) {
    // The event colours are compared as raw text. OnceEvent=$FF would come back as 255 if a close
    // rewrote it, so the unchanged spelling proves that the close left the key alone.
    const QByteArray kept = "[Colors]\r\nOnceEvent=$FF\r\nYearEvent=1\r\nMonthEvent=2\r\n"
                            "WeekEvent=3\r\nBiEvent=4\r\n";
    writeFile(kIni, kept + "[Settings]\r\nImage=/pictures/start.bmp\r\nUnknown=kept\r\n"
                           "[MonthImages]\r\n2=/nowhere/feb.jpg\r\n");
    TKalveroF& w = start();
    // What the commands and the user change between start and close.
    w.move(12, 34);
    w.resize(760, 500);
    child<QWidget>(w, u"EventsPanel"_qs).setFixedHeight(140);
    child<QScrollArea>(w, u"ScrollBox1"_qs).setFixedWidth(250);
    QFont font(u"DejaVu Sans"_qs);
    font.setPointSize(13);
    font.setBold(true);
    // Underline has no key in the file. It is set here so that the next start can show that it was
    // not kept.
    font.setUnderline(true);
    dayViewMemo(w).setFont(font);
    QPalette palette = dayViewMemo(w).palette();
    palette.setColor(QPalette::Text, QColor(1, 2, 3));
    palette.setColor(QPalette::Base, QColor(4, 5, 6));
    dayViewMemo(w).setPalette(palette);
    w.ShowImages = false;
    action(w, u"AutoMessage1"_qs).setChecked(true);
    action(w, u"Legend1"_qs).setChecked(false);
    action(w, u"RandomMessage1"_qs).setChecked(true);
    w.MonthImageFiles[12] = u"/pictures/dec.gif"_qs;
    w.colors.CalBackColor = 11;
    w.colors.CalMonthColor = 12;
    w.colors.CalNoMonthColor = 13;
    w.colors.CalTodayColor = 14;
    w.colors.CalWeekDayColor = 15;
    w.colors.OnceEventColor = 99; // reaches the file only through its legend button

    EXPECT_TRUE(w.close());
    EXPECT_TRUE(dialogs.errors.isEmpty());
    const QByteArray file = readFile(kIni);
    // New calendar keys are added at the end of the existing [Colors] section, ahead of
    // [Settings], and not at the end of the file.
    EXPECT_TRUE(file.startsWith(kept + "CalBackcol=11\r\nCalMonthcol=12\r\nCalNoMonthcol=13\r\n"
                                       "CalToDaycol=14\r\nCalWeekDaycol=15\r\n[Settings]\r\n"))
        << file.toStdString();
    // Colours are packed from the palette: the background (4, 5, 6) gives 4 + 5 * 256 + 6 * 65536
    // = 394500, and the text (1, 2, 3) gives 197121. Months without a picture are written with an
    // empty value, which stored() tells from "<missing>", and the key Unknown must survive the
    // rewrite.
    const struct {
        const char16_t* section;
        const char16_t* key;
        const char16_t* value;
    } expected[] = {
        {u"Window", u"Left", u"12"},
        {u"Window", u"Top", u"34"},
        {u"Window", u"Width", u"760"},
        {u"Window", u"Height", u"500"},
        {u"Window", u"Events", u"140"},
        {u"Window", u"Image", u"250"},
        {u"Settings", u"Backcolor", u"394500"},
        {u"Settings", u"FontName", u"DejaVu Sans"},
        {u"Settings", u"FontSize", u"13"},
        {u"Settings", u"FontColor", u"197121"},
        {u"Settings", u"FontBold", u"yes"},
        {u"Settings", u"FontItalic", u"no"},
        {u"Settings", u"ShowMonthImages", u"no"},
        {u"Settings", u"AutoMessage", u"yes"},
        {u"Settings", u"ShowLegend", u"no"},
        {u"Settings", u"RandomMessage", u"yes"},
        {u"Settings", u"Image", u"/pictures/start.bmp"},
        {u"Settings", u"Unknown", u"kept"},
        {u"MonthImages", u"1", u""},
        {u"MonthImages", u"2", u"/nowhere/feb.jpg"},
        {u"MonthImages", u"11", u""},
        {u"MonthImages", u"12", u"/pictures/dec.gif"},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(stored(QString::fromUtf16(e.section), QString::fromUtf16(e.key)),
                  QString::fromUtf16(e.value))
            << QString::fromUtf16(e.key).toStdString();
    }
    // stored() finds keys in any letter case, so the spelling that is really written needs this
    // look at the raw bytes.
    EXPECT_TRUE(file.contains("\r\nShowlegend=no\r\n"));
    EXPECT_EQ(file.count("OnceEvent"), 1);

    // The next start finds it all, the legend hidden among it.
    TKalveroF& next = start();
    EXPECT_EQ(next.pos(), QPoint(12, 34));
    EXPECT_EQ(next.size(), QSize(760, 500));
    EXPECT_FALSE(isChecked(next, u"Legend1"_qs));
    EXPECT_TRUE(child<QWidget>(next, u"LegendPanel"_qs).isHidden());
    EXPECT_EQ(dayViewMemo(next).font().family(), u"DejaVu Sans"_qs);
    EXPECT_FALSE(dayViewMemo(next).font().underline()) << "underline lasts one run";
    // This is the file's $FF, not the 99 set in memory before the close.
    EXPECT_EQ(next.colors.OnceEventColor, 255);
    EXPECT_EQ(next.MonthImageFiles[2], u"/nowhere/feb.jpg"_qs);
}

TEST_F(SettingsWindow, AFailedSaveKeepsTheWindowOpenAndTheNextCloseWritesEverything) {
    TKalveroF& w = start();
    // The window must be shown first, or isVisible() after a refused close would be false for the
    // wrong reason.
    w.show();
    for (const auto failure :
         {FailingFileSystem::Failure::Create, FailingFileSystem::Failure::Write}) {
        // Each call arms a single failure, so it is repeated in every round, and the later close
        // succeeds without anything being reset. Neither a failed create nor a failed write may
        // leave a settings file behind.
        files.failNextWrite(failure);
        EXPECT_FALSE(w.close());
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(iniExists());
    }
    // One message for each failed close; the count is still 2 after the close that succeeds.
    EXPECT_EQ(dialogs.errors, QStringList(2, u"Unable to write to "_qs + iniPath()));

    // A first close without a file writes the close-time keys in their order.
    EXPECT_TRUE(w.close());
    EXPECT_EQ(dialogs.errors.size(), 2);
    QFile golden(QStringLiteral(KALVERO_TEST_DATA "/settings/first-close.ini"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(readFile(kIni), golden.readAll());
}

// A negative colour stands for an entry of the system's palette and not for fixed red, green and
// blue parts. The day view shows the resolved colour, yet the close must write the negative number
// again; storing what the palette shows would freeze the colour of one run.
TEST_F(SettingsWindow, ASystemColourOfTheDayViewSurvivesARun) {
    // The window's colour and the window-text colour of the platform.
    writeFile(kIni, "[Settings]\r\nBackcolor=-2147483643\r\nFontcolor=-2147483640\r\n");
    TKalveroF& w = start();
    EXPECT_EQ(textColor(&dayViewMemo(w), QPalette::Base), toQColor(-2147483643, w.palette()));
    EXPECT_TRUE(w.close());
    EXPECT_EQ(stored(u"Settings"_qs, u"Backcolor"_qs), u"-2147483643"_qs);
    EXPECT_EQ(stored(u"Settings"_qs, u"FontColor"_qs), u"-2147483640"_qs);
}

// A font size at an end of the integer range starts the window with the
// largest size the day view can use, and is stored back as that size.
TEST_F(SettingsWindow, FontSizesAtTheEndsOfTheRangeStartWithTheLargestSize) {
    // The sign of the stored size chooses the unit: a positive number is in points, a negative one
    // in pixels, and QFont reports -1 for the unit that isn't in use. Both ends are limited to
    // 1638, so -2147483648 becomes 1638 pixels and is stored as -1638. The lowest integer is the
    // delicate case, as its negation doesn't fit the type. -20 shows that a usual size passes
    // through unchanged.
    const struct {
        const char* stored;
        int points; // -1: a size in pixels
        int pixels;
        const char* storedAtClose;
    } cases[] = {
        {"-2147483648", -1, 1638, "-1638"},
        {"$80000000", -1, 1638, "-1638"},
        {"2147483647", 1638, -1, "1638"},
        {"-20", -1, 20, "-20"},
    };
    for (const auto& c : cases) {
        writeFile(kIni, QByteArray("[Settings]\r\nFontsize=") + c.stored + "\r\n");
        TKalveroF& w = start();
        const QFont font = dayViewMemo(w).font();
        EXPECT_EQ(font.pointSize(), c.points) << c.stored;
        EXPECT_EQ(font.pixelSize(), c.pixels) << c.stored;
        EXPECT_TRUE(w.close());
        EXPECT_EQ(stored(u"Settings"_qs, u"FontSize"_qs), QString::fromLatin1(c.storedAtClose));
    }
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// The window's colour shows white here: a white confirmed in the dialog is
// stored as white all the same, and a cancel keeps the system colour.
TEST_F(SettingsWindow, AConfirmedColourOfTheDayViewIsStoredAsConfirmed) {
    writeFile(kIni, "[Settings]\r\nBackcolor=-2147483643\r\n");
    TKalveroF& w = start();
    // The test needs this: only when the system colour already shows as white do a cancel and a
    // confirmed white look alike on screen, so that the stored value alone can tell them apart.
    ASSERT_EQ(textColor(&dayViewMemo(w), QPalette::Base), QColor(Qt::white));
    trigger(w, u"Backcolor1"_qs); // cancelled
    EXPECT_TRUE(w.close());
    EXPECT_EQ(stored(u"Settings"_qs, u"Backcolor"_qs), u"-2147483643"_qs);

    TKalveroF& next = start();
    // A colour set here is what the dialog returns as confirmed; in the first run none was set,
    // which counts as a cancel.
    dialogs.nextColor = clWhite;
    trigger(next, u"Backcolor1"_qs);
    EXPECT_TRUE(next.close());
    EXPECT_EQ(stored(u"Settings"_qs, u"Backcolor"_qs), u"16777215"_qs);
}

// ---- Legend colour buttons ----

TEST_F(SettingsWindow, ALegendButtonWithoutASwatchAsksForOneAndChangesNothing) {
    TKalveroF& w = start();
    for (const LegendRow& row : kLegend) {
        legendButton(w, row)->click();
        EXPECT_EQ(w.colors.*row.variable, row.defaultColor) << row.button;
        EXPECT_EQ(textColor(legendButton(w, row), QPalette::ButtonText),
                  toQColor(row.defaultColor));
    }
    // One message for each of the five buttons, and no file, since a click without a swatch must
    // stop before it writes.
    EXPECT_EQ(dialogs.messages, QStringList(5, u"Select Color first"_qs));
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_FALSE(iniExists());
}

TEST_F(SettingsWindow, ALimeOnceColourReachesButtonAndFileAtOnceAndTheGridAtItsNextRefill) {
    writeEvents("03/20/2024=Dentist\r\n");
    TKalveroF& w = start();
    // The cell starts in the default red for a one-time event. It is looked up again after each
    // step below, so that every check reads the grid as it then is.
    const TCalCell* dentist = cellOf(w, EncodeDate(2024, 3, 20));
    ASSERT_NE(dentist, nullptr);
    ASSERT_EQ(dentist->CellTextColor, clRed);

    child<ColorBox>(w, u"cboColor"_qs).setCurrentIndex(10);
    ASSERT_EQ(child<ColorBox>(w, u"cboColor"_qs).currentText(), u"clLime"_qs);
    child<QToolButton>(w, u"goOnce"_qs).click();
    EXPECT_EQ(w.colors.OnceEventColor, 65280);
    EXPECT_EQ(textColor(&child<QToolButton>(w, u"goOnce"_qs), QPalette::ButtonText),
              QColor(0, 255, 0));
    // The click writes its one key at once and creates the file for it; the close-time keys are
    // not written along.
    EXPECT_EQ(readFile(kIni), "[Colors]\r\nOnceEvent=65280\r\n");
    EXPECT_EQ(cellOf(w, EncodeDate(2024, 3, 20))->CellTextColor, clRed);
    // Selecting a day doesn't refill the grid, so the old colour stays. The goNow command below
    // does refill it, and only then does the event turn lime.
    clickCurrentCell(w);
    EXPECT_EQ(cellOf(w, EncodeDate(2024, 3, 20))->CellTextColor, clRed);

    trigger(w, u"goNow"_qs);
    EXPECT_EQ(cellOf(w, EncodeDate(2024, 3, 20))->CellTextColor, clLime);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(SettingsWindow, EachLegendButtonWritesItsOwnKeyAndNothingElse) {
    // The section and one key exist in lower case. The writer must find them in spite of that,
    // change the value in place and keep their spelling, or the file would end up with a second
    // [Colors] section or a second YearEvent.
    writeFile(kIni, "[Window]\r\nLeft=40\r\n[colors]\r\nyearevent=7\r\n");
    TKalveroF& w = start();
    child<ColorBox>(w, u"cboColor"_qs).setCurrentIndex(4); // clNavy, given to every kind in turn
    for (const LegendRow& row : kLegend) {
        legendButton(w, row)->click();
        EXPECT_EQ(w.colors.*row.variable, clNavy) << row.button;
        EXPECT_EQ(textColor(legendButton(w, row), QPalette::ButtonText), QColor(0, 0, 128));
        EXPECT_EQ(stored(u"Colors"_qs, QString::fromUtf16(row.key)), u"8388608"_qs) << row.button;
    }
    // yearevent keeps its place at the top, although OnceEvent is clicked first; the other keys
    // follow in the order of the clicks. clNavy is 8388608, or $800000: only the blue byte is set,
    // to 128.
    EXPECT_EQ(readFile(kIni), "[Window]\r\nLeft=40\r\n[colors]\r\nyearevent=8388608\r\n"
                              "OnceEvent=8388608\r\nMonthEvent=8388608\r\nWeekEvent=8388608\r\n"
                              "BiEvent=8388608\r\n");
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(SettingsWindow, ALegendColourThatCannotBeWrittenHoldsForTheRunOnly) {
    writeFile(kIni, "[Colors]\r\nBiEvent=1\r\n");
    TKalveroF& w = start();
    child<ColorBox>(w, u"cboColor"_qs).setCurrentIndex(15); // clWhite
    // The failure is armed after start(), directly before the click, so that it meets the write of
    // the button. The new colour stays in memory and on the button, while the file keeps its old
    // text.
    files.failNextWrite(FailingFileSystem::Failure::Create);
    child<QToolButton>(w, u"goBi"_qs).click();
    EXPECT_EQ(dialogs.errors, QStringList{u"Unable to write to "_qs + iniPath()});
    EXPECT_EQ(w.colors.BiEventColor, clWhite);
    EXPECT_EQ(textColor(&child<QToolButton>(w, u"goBi"_qs), QPalette::ButtonText),
              QColor(Qt::white));
    EXPECT_EQ(readFile(kIni), "[Colors]\r\nBiEvent=1\r\n");
}

} // namespace
} // namespace kalvero
