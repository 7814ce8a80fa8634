#include "TKalveroF.h"

#include "CalGrid.h"
#include "ColorBox.h"
#include "ColorConvert.h"
#include "platform/Convert.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>

namespace kalvero {

namespace {

// A stored size in points; a negative one is a height in pixels, and zero
// keeps the font's default size.
QFont dayFont(const Settings& s) {
    QFont font(s.FontName);
    if (s.FontSize > 0)
        font.setPointSize(s.FontSize);
    else if (s.FontSize < 0)
        font.setPixelSize(-s.FontSize);
    font.setBold(s.FontBold);
    font.setItalic(s.FontItalic);
    return font;
}

int storedFontSize(const QFont& font) {
    if (font.pointSizeF() > 0)
        return qRound(font.pointSizeF());
    return -font.pixelSize();
}

// The colour to store for a palette colour: the stored value while the
// colour is still the one it gives, so system colours survive a run.
TColor storedColor(const QColor& current, TColor stored, const QPalette& palette) {
    return toQColor(stored, palette) == current ? stored : fromQColor(current);
}

} // namespace

void TKalveroF::LoadSettings() {
    const IniFile ini(IniName, files());
    const Settings s = loadSettings(ini);
    move(s.Left, s.Top);
    resize(s.Width, s.Height);
    EventsPanel->setFixedHeight(qMax(0, s.Events));
    ShowImages = s.ShowMonthImages;
    Display1->setChecked(s.ShowMonthImages);
    ScrollBox1->setFixedWidth(qMax(0, s.Image));
    DayEvents->setFont(dayFont(s));
    QPalette dayPalette = DayEvents->palette();
    dayPalette.setColor(QPalette::Text, toQColor(s.FontColor, palette()));
    dayPalette.setColor(QPalette::Base, toQColor(s.Backcolor, palette()));
    DayEvents->setPalette(dayPalette);
    storedDayFontColor = s.FontColor;
    storedDayBackColor = s.Backcolor;
    AutoMessage1->setChecked(s.AutoMessage);
    Legend1->setChecked(s.ShowLegend);
    LegendPanel->setVisible(Legend1->isChecked());
    Panel2Resize();
    RandomMessage1->setChecked(s.RandomMessage);
    // A start picture that fails to load is reported; the rest of the
    // settings are still needed for the window to work.
    const QString startImage = pathBeside(ExePath, s.StartImage);
    if (!startImage.isEmpty() && files().exists(startImage))
        guarded([&] { showPictureFile(startImage); });
    for (int i = 1; i <= 12; ++i)
        MonthImageFiles[i] = s.MonthImages[i];
    colors = s.Colors;
    setLegendColor(goOnce, colors.OnceEventColor);
    setLegendColor(goYear, colors.YearEventColor);
    setLegendColor(goMonth, colors.MonthEventColor);
    setLegendColor(goWeek, colors.WeekEventColor);
    setLegendColor(goBi, colors.BiEventColor);
    Cal->setColor(toQColor(colors.CalBackColor, palette()));
    Cal->setFixedColor(Cal->color());
    applyStoredBounds(s);
    // Settings that are there but could not be read are reported once every
    // default stands.
    if (ini.unreadable())
        throw EFOpenError(IniName);
}

// Stored sizes are applied as far as the screen and the layout allow. The
// window is no larger than the screen it goes to, and the events panel and
// the picture panel no larger than leaves the window room on it: a larger
// window cannot be handled there, and its picture alone takes gigabytes. A
// size below the layout's smallest is raised to it. The window system
// places a window by its frame only while the window's size is its own: a
// size that Qt raised when the window first shows would place it by its
// inside instead, the frame's width and title above and left of where it
// was stored. So the sizes are settled here, once the panels have theirs,
// and the position set after them. The close stores what the window then
// really has.
void TKalveroF::applyStoredBounds(const Settings& s) {
    // A hidden window hands a panel's new size up to the window's smallest
    // size only when each layout from the panel up is activated.
    auto settle = [this] {
        for (QWidget* panel :
             {static_cast<QWidget*>(EventsPanel), static_cast<QWidget*>(ScrollBox1)})
            for (QWidget* w = panel->parentWidget(); w; w = w->parentWidget())
                if (QLayout* l = w->layout())
                    l->activate();
    };
    QScreen* screen = QGuiApplication::screenAt(QPoint(s.Left, s.Top));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QSize size(s.Width, s.Height);
    settle();
    if (screen) {
        const QSize room = screen->availableGeometry().size();
        const QSize excess = minimumSize() - room;
        if (excess.height() > 0)
            EventsPanel->setFixedHeight(qMax(0, s.Events - excess.height()));
        if (excess.width() > 0)
            ScrollBox1->setFixedWidth(qMax(0, s.Image - excess.width()));
        settle();
        size = size.boundedTo(room);
    }
    resize(size.expandedTo(minimumSize()));
    move(s.Left, s.Top);
}

void TKalveroF::SaveSettings() {
    Settings s;
    for (int i = 1; i <= 12; ++i)
        s.MonthImages[i] = MonthImageFiles[i];
    s.Colors = colors;
    const QPalette dayPalette = DayEvents->palette();
    s.Backcolor = storedColor(dayPalette.color(QPalette::Base), storedDayBackColor, palette());
    s.FontColor = storedColor(dayPalette.color(QPalette::Text), storedDayFontColor, palette());
    const QFont font = DayEvents->font();
    s.FontName = font.family();
    s.FontSize = storedFontSize(font);
    s.FontBold = font.bold();
    s.FontItalic = font.italic();
    s.ShowMonthImages = ShowImages;
    s.AutoMessage = AutoMessage1->isChecked();
    s.ShowLegend = Legend1->isChecked();
    s.RandomMessage = RandomMessage1->isChecked();
    s.Left = x();
    s.Top = y();
    s.Width = width();
    s.Height = height();
    s.Events = EventsPanel->height();
    s.Image = ScrollBox1->width();
    IniFile ini(IniName, files());
    saveSettings(ini, s);
}

void TKalveroF::setLegendColor(QToolButton* button, TColor color) {
    QPalette p = button->palette();
    p.setColor(QPalette::ButtonText, toQColor(color, palette()));
    button->setPalette(p);
}

void TKalveroF::legendButtonClick(QToolButton* button, TColor& variable, QStringView key) {
    const int index = cboColor->currentIndex();
    if (index < 0) {
        services_.dialogs->showMessage(QStringLiteral("Select Color first"));
        return;
    }
    // The swatches are colour names; a number would be taken as a colour value.
    const QString name = cboColor->itemText(index);
    const std::optional<TColor> named = colorFromName(name);
    variable = named ? *named : StrToInt(name);
    setLegendColor(button, variable);
    // The grid shows the new colour from its next refill.
    IniFile ini(IniName, files());
    ini.writeInteger(kColorsSection.toString(), key.toString(), variable);
}

void TKalveroF::goOnceClick() {
    legendButtonClick(goOnce, colors.OnceEventColor, kOnceEventKey);
}

void TKalveroF::goYearClick() {
    legendButtonClick(goYear, colors.YearEventColor, kYearEventKey);
}

void TKalveroF::goMonthClick() {
    legendButtonClick(goMonth, colors.MonthEventColor, kMonthEventKey);
}

void TKalveroF::goWeekClick() {
    legendButtonClick(goWeek, colors.WeekEventColor, kWeekEventKey);
}

void TKalveroF::goBiClick() {
    legendButtonClick(goBi, colors.BiEventColor, kBiEventKey);
}

void TKalveroF::connectSettingsHandlers() {
    onClicked(goOnce, &TKalveroF::goOnceClick);
    onClicked(goYear, &TKalveroF::goYearClick);
    onClicked(goMonth, &TKalveroF::goMonthClick);
    onClicked(goWeek, &TKalveroF::goWeekClick);
    onClicked(goBi, &TKalveroF::goBiClick);
}

} // namespace kalvero
