#include "support/WindowFixture.h"
#include "support/WindowWidgets.h"

#include "window/CalGrid.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <QtTest/QTest>

namespace kalvero {
namespace {

class ToolBarAndKeys : public WindowFixture {
protected:
    TKalveroF& shown() {
        TKalveroF& w = start();
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return w;
    }

    static QString focused() {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QStringLiteral("<none>");
    }

    // The focus stops met going round once with `key` from where it is.
    static QStringList round(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QStringList stops;
        const QString first = focused();
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key, mods);
            stops.append(focused());
            if (stops.last() == first)
                break;
        }
        return stops;
    }
};

const QStringList kToolBarStops = {u"goNowButton"_qs,       u"goPrevYearButton"_qs,
                                   u"goPrevMonthButton"_qs, u"goNextMonthButton"_qs,
                                   u"goNextYearButton"_qs,  u"goSaveButton"_qs,
                                   u"goSwitchButton"_qs,    u"goSettings"_qs,
                                   u"goStopButton"_qs,      u"ToolButton3Button"_qs};
const QStringList kCalendarStops = {u"Cal"_qs,     u"cboColor"_qs, u"goOnce"_qs, u"goYear"_qs,
                                    u"goMonth"_qs, u"goWeek"_qs,   u"goBi"_qs,   u"ydate"_qs};

// The toolbar, the grid, the legend, the date box, the memo in front, the
// picture panel; the hidden memo is passed over.
TEST_F(ToolBarAndKeys, TabGoesRoundInTheWindowsOrderAndShiftTabBack) {
    TKalveroF& w = shown();
    EXPECT_EQ(focused(), u"Cal"_qs);
    for (const bool editor : {false, true}) {
        SCOPED_TRACE(editor ? "editor" : "day view");
        if (editor)
            QTest::mouseClick(&child<QToolButton>(w, u"goSwitchButton"_qs), Qt::LeftButton);
        child<CalGrid>(w, u"Cal"_qs).setFocus();
        const QStringList order =
            kCalendarStops.mid(1) +
            QStringList{editor ? u"AllEvents"_qs : u"DayEvents"_qs, u"ScrollBox1"_qs} +
            kToolBarStops + QStringList{u"Cal"_qs};
        EXPECT_EQ(round(Qt::Key_Tab), order);
        QStringList back = order;
        std::reverse(back.begin(), back.end());
        back = back.mid(1) + QStringList{u"Cal"_qs};
        EXPECT_EQ(round(Qt::Key_Tab, Qt::ShiftModifier), back);
    }
}

// At start the grid has the focus, and its frame marks today's cell.
TEST_F(ToolBarAndKeys, TheWindowOpensWithTheFocusOnTodaysCell) {
    TKalveroF& w = shown();
    auto* grid = &child<CalGrid>(w, u"Cal"_qs);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    // What a screen reader finds focused is today, Friday 15 March 2024.
    QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(grid)->focusChild();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), u"15 March 2024"_qs);
    EXPECT_TRUE(cell->text(QAccessible::Description).startsWith(u"Today"_qs));
    // The frame is drawn on that cell: the focused grid paints it, the
    // unfocused one does not.
    const QRect today = grid->cellRect(6, 3);
    const QImage framed = grid->grab(today).toImage();
    child<QLineEdit>(w, u"ydate"_qs).setFocus();
    const QImage plain = grid->grab(today).toImage();
    EXPECT_NE(framed, plain);
}

// Every key of a drop-down button opens the settings menu on the focused
// button; a letter then chooses an item, all from the keyboard.
TEST_F(ToolBarAndKeys, TheSettingsMenuOpensFromTheKeyboardAndAnItemIsChosen) {
    TKalveroF& w = shown();
    auto* goSettings = &child<QToolButton>(w, u"goSettings"_qs);
    auto* settings = &child<QMenu>(w, u"settings"_qs);
    auto* legendItem = &child<QAction>(w, u"Legend1"_qs);
    auto* legendPanel = &child<QWidget>(w, u"LegendPanel"_qs);
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    };
    const Key keys[] = {{Qt::Key_Space, Qt::NoModifier},  {Qt::Key_Down, Qt::NoModifier},
                        {Qt::Key_Down, Qt::AltModifier},  {Qt::Key_F4, Qt::NoModifier},
                        {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier},
                        {Qt::Key_F10, Qt::ShiftModifier}};
    bool legend = legendItem->isChecked();
    for (const Key k : keys) {
        SCOPED_TRACE(QKeySequence(k.key | k.mods).toString().toStdString());
        // The closed menu hands the activation back as the window system sees fit.
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        goSettings->setFocus();
        ASSERT_EQ(focused(), u"goSettings"_qs);
        bool opened = false;
        // The menu runs its own loop: look at it and choose from inside.
        QTimer::singleShot(0, &w, [&] {
            opened = settings->isVisible();
            QTest::keyClick(settings, Qt::Key_L);
        });
        QTest::keyClick(goSettings, k.key, k.mods);
        EXPECT_TRUE(opened);
        EXPECT_FALSE(settings->isVisible());
        legend = !legend;
        EXPECT_EQ(legendItem->isChecked(), legend);
        EXPECT_EQ(legendPanel->isVisible(), legend);
    }
    // Other keys leave the menu shut.
    QApplication::setActiveWindow(&w);
    goSettings->setFocus();
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_A, Qt::Key_Escape}) {
        bool opened = false;
        QTimer::singleShot(0, &w, [&] {
            opened = settings->isVisible();
            settings->close();
        });
        QTest::keyClick(goSettings, key);
        QCoreApplication::processEvents();
        EXPECT_FALSE(opened) << key;
    }
    EXPECT_EQ(legendItem->isChecked(), legend);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// The stops that draw no focus of their own show it: the day view its caret,
// which the keys move and select with, the picture panel its frame.
TEST_F(ToolBarAndKeys, TheDayViewAndThePicturePanelShowTheFocus) {
    writeEvents("03/15/2024=Dentist at ten\r\n");
    TKalveroF& w = shown();
    auto* dayView = &child<QPlainTextEdit>(w, u"DayEvents"_qs);
    auto* picturePanel = &child<QWidget>(w, u"ScrollBox1"_qs);
    ASSERT_TRUE(dayView && picturePanel);
    dayView->setFocus();
    const QString text = dayView->toPlainText();
    ASSERT_TRUE(text.startsWith(u"Dentist at ten"_qs));
    EXPECT_TRUE(dayView->isReadOnly());
    EXPECT_TRUE(dayView->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    QTest::keyClick(dayView, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(dayView, Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(dayView->textCursor().selectedText(), u"Dentist "_qs);
    QTest::keyClick(dayView, Qt::Key_X);
    EXPECT_EQ(dayView->toPlainText(), text); // typing changes nothing

    // The frame's top left pixel: the highlight only while the panel has the focus.
    auto corner = [&] {
        QCoreApplication::processEvents();
        return picturePanel->grab().toImage().pixelColor(0, 0);
    };
    const QColor highlight = picturePanel->palette().color(QPalette::Highlight);
    EXPECT_NE(corner(), highlight);
    picturePanel->setFocus();
    ASSERT_TRUE(picturePanel->hasFocus());
    EXPECT_EQ(corner(), highlight);
    dayView->setFocus();
    EXPECT_NE(corner(), highlight);
}

// The cursor keys move the grid's cursor; Return or Space then shows that
// day, as a click on it does.
TEST_F(ToolBarAndKeys, ReturnOrSpaceOnTheGridShowsTheDayOfTheCursor) {
    writeEvents("03/22/2024=Dentist\r\n03/21/2024=Haircut\r\n");
    TKalveroF& w = shown();
    auto* grid = &child<CalGrid>(w, u"Cal"_qs);
    auto* dayView = &child<QPlainTextEdit>(w, u"DayEvents"_qs);
    auto* dateBox = &child<QLineEdit>(w, u"ydate"_qs);
    ASSERT_EQ(dayView->toPlainText(), u""_qs); // 15 March has no event
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(dayView->toPlainText(), u""_qs); // moving alone shows nothing
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_TRUE(dayView->toPlainText().startsWith(u"Dentist"_qs));
    QTest::keyClick(grid, Qt::Key_Left);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_TRUE(dayView->toPlainText().startsWith(u"Haircut"_qs));
    EXPECT_EQ(dateBox->text(), u"03/15/2024"_qs); // as after a click
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// F10 drops the settings menu down wherever the focus is, also when the
// window is too narrow to show the settings button.
TEST_F(ToolBarAndKeys, F10OpensTheSettingsMenuFromAnywhere) {
    TKalveroF& w = shown();
    auto* settingsMenu = &child<QMenu>(w, u"settings"_qs);
    auto* legend = &child<QWidget>(w, u"LegendPanel"_qs);
    auto* button = &child<QToolButton>(w, u"goSettings"_qs);
    ASSERT_TRUE(settingsMenu && legend && button);
    for (const int width : {0, 200}) {
        SCOPED_TRACE(width);
        if (width) {
            // Pictures off lets the window be as narrow as that.
            child<QAction>(w, u"Display1"_qs).trigger();
            w.resize(width, w.height());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
            ASSERT_FALSE(button->isVisible()) << w.width();
        }
        for (const char* target : {"Cal", "ydate"}) {
            SCOPED_TRACE(target);
            QApplication::setActiveWindow(&w);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            auto* start = &child<QWidget>(w, QString::fromLatin1(target));
            start->setFocus();
            const bool before = legend->isVisible();
            bool opened = false;
            QTimer::singleShot(0, &w, [&] {
                opened = settingsMenu->isVisible();
                QTest::keyClick(settingsMenu, Qt::Key_L);
            });
            QTest::keyClick(start, Qt::Key_F10);
            EXPECT_TRUE(opened);
            EXPECT_EQ(legend->isVisible(), !before);
        }
    }
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// Shift+F10 opens the focused control's context menu as the Menu key does
// (which the window system turns into a context menu request itself): the
// day view's edit menu, and the editor's own commands at the caret.
TEST_F(ToolBarAndKeys, ShiftF10OpensTheContextMenuOfTheFocusedControl) {
    TKalveroF& w = shown();
    auto* editor = &child<QPlainTextEdit>(w, u"AllEvents"_qs);
    auto* dayView = &child<QPlainTextEdit>(w, u"DayEvents"_qs);
    auto* editorMenu = &child<QMenu>(w, u"Allpopup"_qs);
    dayView->setFocus();
    QWidget* popup = nullptr;
    QTimer::singleShot(0, &w, [&] {
        popup = QApplication::activePopupWidget();
        if (popup)
            popup->close();
    });
    QTest::keyClick(dayView, Qt::Key_F10, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_NE(qobject_cast<QMenu*>(popup), nullptr);
    EXPECT_NE(popup, editorMenu);

    QTest::mouseClick(&child<QToolButton>(w, u"goSwitchButton"_qs), Qt::LeftButton);
    QApplication::setActiveWindow(&w);
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(editorMenu->isVisible());
    EXPECT_TRUE(editor->rect().contains(editor->mapFromGlobal(editorMenu->pos())));
    // An item is chosen from the keyboard: I, "Insert Message", opens the open dialog.
    QTest::keyClick(editorMenu, Qt::Key_I);
    EXPECT_FALSE(editorMenu->isVisible());
    EXPECT_EQ(dialogs.openDialogs.size(), 1);
}

// A focused toolbar button runs its command on Space; the shortcuts run them
// from wherever the focus is.
TEST_F(ToolBarAndKeys, ToolBarCommandsRunFromTheKeyboard) {
    TKalveroF& w = shown();
    auto* caption = &child<QLabel>(w, u"CalLabel"_qs);
    auto* grid = &child<CalGrid>(w, u"Cal"_qs);
    auto* editor = &child<QPlainTextEdit>(w, u"AllEvents"_qs);
    ASSERT_EQ(caption->text(), u"March 2024"_qs);
    struct Key {
        QWidget* target; // null: the grid, which has the focus
        QKeySequence keys;
        QString caption;
    };
    QWidget* nextButton = &child<QToolButton>(w, u"goNextMonthButton"_qs);
    for (const Key& k :
         {Key{nullptr, QKeySequence(Qt::ALT | Qt::Key_PageDown), u"April 2024"_qs},
          Key{nullptr, QKeySequence(Qt::ALT | Qt::Key_PageUp), u"March 2024"_qs},
          Key{nullptr, QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_PageUp), u"March 2023"_qs},
          Key{nullptr, QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_PageDown), u"March 2024"_qs},
          Key{nextButton, QKeySequence(Qt::Key_Space), u"April 2024"_qs},
          Key{&child<QLineEdit>(w, u"ydate"_qs), QKeySequence(Qt::ALT | Qt::Key_Home),
              u"March 2024"_qs}}) {
        SCOPED_TRACE(k.keys.toString().toStdString());
        QWidget* target = k.target ? k.target : grid;
        target->setFocus();
        QTest::keySequence(target, k.keys);
        EXPECT_EQ(caption->text(), k.caption);
    }
    // The grid's own keys stay its own: PageDown moves the cell, not the month.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_PageDown);
    EXPECT_EQ(caption->text(), u"March 2024"_qs);

    QTest::keySequence(grid, QKeySequence(Qt::CTRL | Qt::Key_E));
    EXPECT_EQ(child<QLabel>(w, u"EventsLabel"_qs).text(), u"Events Editor"_qs);
    EXPECT_TRUE(editor->isVisible());
    editor->setFocus();
    QTest::keySequence(editor, QKeySequence::Save);
    EXPECT_EQ(readFile(u"Kalvero.txt"_qs), QByteArray("AllEvents"));
    QTest::keySequence(editor, QKeySequence::HelpContents);
    EXPECT_EQ(help.calls.size(), 1u);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// Whether the opaque pixels of `glyph` appear unchanged somewhere in `shot`:
// a glyph scaled to another size matches nowhere.
bool showsGlyph(const QImage& shot, const QImage& glyph) {
    const QImage s = shot.convertToFormat(QImage::Format_ARGB32);
    const QImage g = glyph.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y + g.height() <= s.height(); ++y) {
        for (int x = 0; x + g.width() <= s.width(); ++x) {
            bool same = true;
            for (int gy = 0; same && gy < g.height(); ++gy)
                for (int gx = 0; same && gx < g.width(); ++gx)
                    if (qAlpha(g.pixel(gx, gy)) == 255)
                        same = g.pixel(gx, gy) == s.pixel(x + gx, y + gy);
            if (same)
                return true;
        }
    }
    return false;
}

TEST_F(ToolBarAndKeys, ToolBarButtonsShowTheirGlyphsAtTheirOwnSize) {
    TKalveroF& w = shown();
    int checked = 0;
    for (QToolButton* button : child<QToolBar>(w, u"ToolBar1"_qs).findChildren<QToolButton*>()) {
        if (!button->isVisible() || button->icon().isNull())
            continue;
        SCOPED_TRACE(button->objectName().toStdString());
        const QImage shot = button->grab().toImage();
        EXPECT_TRUE(showsGlyph(shot, button->icon().pixmap(QSize(16, 16), 1.0).toImage()))
            << "button " << button->width() << " x " << button->height();
        ++checked;
    }
    EXPECT_EQ(checked, 10);
}

} // namespace
} // namespace kalvero
