#include "TKalveroF.h"

#include "CalGrid.h"
#include "ColorConvert.h"
#include "platform/FileSystem.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QToolButton>

namespace kalvero {

void TKalveroF::LoadSettings() {
    const Settings s;
    move(s.Left, s.Top);
    resize(s.Width, s.Height);
    EventsPanel->setFixedHeight(s.Events);
    ShowImages = s.ShowMonthImages;
    Display1->setChecked(s.ShowMonthImages);
    ScrollBox1->setFixedWidth(s.Image);
    QFont dayFont(s.FontName);
    dayFont.setPointSize(s.FontSize);
    dayFont.setBold(s.FontBold);
    dayFont.setItalic(s.FontItalic);
    DayEvents->setFont(dayFont);
    QPalette dayPalette = DayEvents->palette();
    dayPalette.setColor(QPalette::Text, toQColor(s.FontColor, palette()));
    dayPalette.setColor(QPalette::Base, toQColor(s.Backcolor, palette()));
    DayEvents->setPalette(dayPalette);
    AutoMessage1->setChecked(s.AutoMessage);
    Legend1->setChecked(s.ShowLegend);
    LegendPanel->setVisible(Legend1->isChecked());
    Panel2Resize();
    RandomMessage1->setChecked(s.RandomMessage);
    if (!s.StartImage.isEmpty() && files().exists(s.StartImage))
        showPictureFile(s.StartImage);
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
}

void TKalveroF::SaveSettings() {
    // The settings file is written by its own step; nothing is stored yet.
}

void TKalveroF::setLegendColor(QToolButton* button, TColor color) {
    QPalette p = button->palette();
    p.setColor(QPalette::ButtonText, toQColor(color, palette()));
    button->setPalette(p);
}

void TKalveroF::goOnceClick() {}
void TKalveroF::goYearClick() {}
void TKalveroF::goMonthClick() {}
void TKalveroF::goWeekClick() {}
void TKalveroF::goBiClick() {}

void TKalveroF::connectSettingsHandlers() {}

} // namespace kalvero
