#include "window/Dialogs.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

// The real font dialog, driven offscreen as a user would drive it.

namespace kalvero {
namespace {

using namespace Qt::StringLiterals;

struct Outcome {
    bool confirmed = false;
    QFont font;
    TColor color = 0;
    bool leftOpen = false; // a window of the dialog was still shown when it ended
};

// Opens the font dialog on `font` and runs `act` on it once it is shown. A
// dialog that does not close by itself is closed after a while and counted.
Outcome runFontDialog(const QFont& font, const std::function<void(QDialog&)>& act) {
    QWidget parent;
    QtDialogs dialogs(&parent);
    Outcome out;
    out.font = font;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        act(*box);
        // Whatever the keys left on screen is what the user sees now.
        QTimer::singleShot(50, [box, &out] {
            if (box->isVisible()) {
                out.leftOpen = true;
                box->reject();
            }
        });
    });
    out.confirmed = dialogs.executeFontDialog(out.font, out.color);
    return out;
}

QFontDialog& chooser(QDialog& box) {
    auto* fonts = box.findChild<QFontDialog*>();
    EXPECT_NE(fonts, nullptr);
    return *fonts;
}

QAbstractItemView* familyList(QDialog& box) {
    // The first of the chooser's lists is its family list.
    return chooser(box).findChild<QAbstractItemView*>();
}

void clickOk(QDialog& box) {
    auto* buttons = box.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    buttons->button(QDialogButtonBox::Ok)->click();
}

QFont storedFont(const QString& family, bool bold, bool italic, int size) {
    QFont f(family, size);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// Keys that end Qt's chooser end the whole dialog: no window is left behind.
TEST(FontDialogTest, KeysThatEndTheChooserEndTheDialog) {
    const QFont start = storedFont(u"DejaVu Sans"_s, false, false, 10);
    const struct {
        const char* what;
        Qt::Key key;
        bool confirmed;
    } cases[] = {
        {"Escape", Qt::Key_Escape, false},
        {"Escape in the family box", Qt::Key_Escape, false},
        {"Return in the family list", Qt::Key_Return, true},
        {"Enter in the family list", Qt::Key_Enter, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome out = runFontDialog(start, [&](QDialog& box) {
            QWidget* target = familyList(box);
            if (QString::fromLatin1(c.what).endsWith(u"box"_s))
                target = chooser(box).findChild<QLineEdit*>();
            ASSERT_NE(target, nullptr);
            QTest::keyClick(target, c.key);
        });
        EXPECT_FALSE(out.leftOpen);
        EXPECT_EQ(out.confirmed, c.confirmed);
        EXPECT_EQ(out.font, start);
    }
}

// OK with nothing changed keeps the font as stored, also when its family is
// not installed and the chooser shows another one.
TEST(FontDialogTest, OkWithNothingChangedKeepsTheFontAsStored) {
    const QFont fonts[] = {
        storedFont(u"MS Sans Serif"_s, true, false, 8),
        storedFont(u"Arial"_s, true, true, 12),
        storedFont(u"No Such Family Anywhere"_s, false, true, 9),
        storedFont(u"DejaVu Sans"_s, true, false, 10),
    };
    for (const QFont& stored : fonts) {
        SCOPED_TRACE(stored.toString().toStdString());
        const Outcome out = runFontDialog(stored, clickOk);
        EXPECT_FALSE(out.leftOpen);
        ASSERT_TRUE(out.confirmed);
        EXPECT_EQ(out.font.family(), stored.family());
        EXPECT_EQ(out.font.bold(), stored.bold());
        EXPECT_EQ(out.font.italic(), stored.italic());
        EXPECT_EQ(out.font.pointSize(), stored.pointSize());
    }
}

// What the user does change is taken, and only that.
TEST(FontDialogTest, WhatTheUserChangesIsTaken) {
    const QFont stored = storedFont(u"MS Sans Serif"_s, true, false, 8);
    const QString installed = QFontDatabase::families().value(0);
    ASSERT_FALSE(installed.isEmpty());

    const Outcome family = runFontDialog(stored, [&](QDialog& box) {
        chooser(box).setCurrentFont(QFont(installed, 8));
        clickOk(box);
    });
    ASSERT_TRUE(family.confirmed);
    EXPECT_EQ(family.font.family(), installed);

    const Outcome size = runFontDialog(stored, [&](QDialog& box) {
        QFontDialog& fonts = chooser(box);
        QFont bigger = fonts.currentFont();
        bigger.setPointSize(14);
        fonts.setCurrentFont(bigger);
        clickOk(box);
    });
    ASSERT_TRUE(size.confirmed);
    EXPECT_EQ(size.font.pointSize(), 14);
    EXPECT_EQ(size.font.family(), stored.family());
    EXPECT_TRUE(size.font.bold());
}

} // namespace
} // namespace kalvero
