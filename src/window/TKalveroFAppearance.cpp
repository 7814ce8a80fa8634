#include "TKalveroF.h"

#include "CalGrid.h"
#include "ColorConvert.h"

#include <QAction>
#include <QLayout>
#include <QPlainTextEdit>
#include <QScrollArea>

namespace kalvero {

namespace {

// Runs the colour dialog on the colour last confirmed in it. Only a
// confirmation replaces that colour; a cancel leaves it for the next use.
bool pickColor(Dialogs& dialogs, TColor& dialogColor) {
    TColor chosen = dialogColor;
    if (!dialogs.executeColorDialog(chosen))
        return false;
    dialogColor = chosen;
    return true;
}

} // namespace

// ---- Calendar colours ----

void TKalveroF::BackcolorCalendar1Click() {
    if (!pickColor(*services_.dialogs, ColorDialog1Color))
        return;
    Cal->setColor(toQColor(ColorDialog1Color, palette()));
    Cal->setFixedColor(Cal->color());
    colors.CalBackColor = ColorDialog1Color;
    SetCalborders();
    // The margin and corner cells hold no text, so nothing else repaints them.
    Cal->update();
    ShowMonth(CurrentDate);
}

// A calendar colour: the chosen colour into `variable`, the header row and
// margin when they show it, then the month of the selected day redrawn.
bool TKalveroF::pickCalendarColor(TColor& variable, bool borders) {
    if (!pickColor(*services_.dialogs, ColorDialog1Color))
        return false;
    variable = ColorDialog1Color;
    if (borders)
        SetCalborders();
    ShowMonth(CurrentDate);
    return true;
}

void TKalveroF::Month1Click() {
    pickCalendarColor(colors.CalMonthColor, false);
}

void TKalveroF::NoMonth1Click() {
    pickCalendarColor(colors.CalNoMonthColor, false);
}

void TKalveroF::Today1Click() {
    pickCalendarColor(colors.CalTodayColor, true);
}

void TKalveroF::WeekDay1Click() {
    pickCalendarColor(colors.CalWeekDayColor, true);
}

// ---- The day view's colour and font ----

void TKalveroF::Backcolor1Click() {
    if (!pickColor(*services_.dialogs, ColorDialog1Color))
        return;
    QPalette p = DayEvents->palette();
    p.setColor(QPalette::Base, toQColor(ColorDialog1Color, palette()));
    DayEvents->setPalette(p);
    // The confirmed colour is stored as confirmed, even when a system colour
    // stored before looks the same.
    storedDayBackColor = ColorDialog1Color;
}

void TKalveroF::Font1Click() {
    QFont font = DayEvents->font();
    TColor color = fromQColor(DayEvents->palette().color(QPalette::Text));
    if (!services_.dialogs->executeFontDialog(font, color))
        return;
    DayEvents->setFont(font);
    QPalette p = DayEvents->palette();
    p.setColor(QPalette::Text, toQColor(color, palette()));
    DayEvents->setPalette(p);
}

// ---- Month pictures and panel switches ----

void TKalveroF::Image2Click() {
    if (!services_.dialogs->executeOpenDialog(OpenPictureDialog1))
        return;
    const QString path = OpenPictureDialog1.fileName;
    // The path is kept even when the picture then fails to load.
    if (CurrentMonth >= 1 && CurrentMonth <= 12)
        MonthImageFiles[CurrentMonth] = path;
    showPictureFile(path);
}

void TKalveroF::Display1Click() {
    // The menu has turned the check mark over already.
    if (Display1->isChecked()) {
        ShowImages = true;
        const Settings shown = displayImageSettings();
        move(shown.Left, shown.Top);
        resize(shown.Width, shown.Height);
        EventsPanel->setFixedHeight(shown.Events);
        ScrollBox1->setFixedWidth(shown.Image);
    } else {
        ShowImages = false;
        const int width = this->width() - ScrollBox1->width();
        // Narrow the panel first, and bring the window's smallest size down
        // with it before the window shrinks: the panel's layout first, then
        // the window's, which learns of the change only from the first.
        ScrollBox1->setFixedWidth(1);
        for (QWidget* w : {centralWidget(), static_cast<QWidget*>(this)})
            if (QLayout* l = w ? w->layout() : nullptr)
                l->activate();
        resize(width, height());
    }
}

void TKalveroF::Legend1Click() {
    LegendPanel->setVisible(Legend1->isChecked());
    Panel2Resize();
}

void TKalveroF::connectAppearanceHandlers() {
    onTriggered(BackcolorCalendar1, &TKalveroF::BackcolorCalendar1Click);
    onTriggered(Month1, &TKalveroF::Month1Click);
    onTriggered(NoMonth1, &TKalveroF::NoMonth1Click);
    onTriggered(Today1, &TKalveroF::Today1Click);
    onTriggered(WeekDay1, &TKalveroF::WeekDay1Click);
    onTriggered(Backcolor1, &TKalveroF::Backcolor1Click);
    onTriggered(Font1, &TKalveroF::Font1Click);
    onTriggered(Image2, &TKalveroF::Image2Click);
    onTriggered(Display1, &TKalveroF::Display1Click);
    onTriggered(Legend1, &TKalveroF::Legend1Click);
}

} // namespace kalvero
