#include "support/WindowFixture.h"
#include "support/WindowWidgets.h"

#include "window/CalGrid.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QtTest/QTest>

// Where the keyboard focus goes when the switch brings the editor or the day
// view to the front.

namespace kalvero {
namespace {

class EditorFocus : public WindowFixture {
protected:
    TKalveroF& shown() {
        TKalveroF& w = start();
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }

    static QString focused() {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QStringLiteral("<none>");
    }
};

// However the switch is reached, what is typed next lands in the editor;
// switching back from the editor puts the focus on the grid, not on the day
// view or a hidden memo.
TEST_F(EditorFocus, TheEditorTakesTheFocusAndTheGridGetsItBack) {
    writeEvents("12/24=Eve\r\n");
    TKalveroF& w = shown();
    auto* editor = &child<QPlainTextEdit>(w, u"AllEvents"_qs);
    auto* label = &child<QLabel>(w, u"EventsLabel"_qs);
    const struct {
        const char* what;
        const char* from; // the focused control the switch is used from
        bool button;      // Space on the focused toolbar button, else Ctrl+E
    } cases[] = {
        {"Ctrl+E on the grid", "Cal", false},
        {"Ctrl+E in the date box", "ydate", false},
        {"Space on the toolbar's switch", "goSwitchButton", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* from = &child<QWidget>(w, QString::fromLatin1(c.from));
        from->setFocus();
        if (c.button)
            QTest::keyClick(from, Qt::Key_Space);
        else
            QTest::keySequence(from, QKeySequence(Qt::CTRL | Qt::Key_E));
        EXPECT_EQ(label->text(), u"Events Editor"_qs);
        EXPECT_EQ(focused(), u"AllEvents"_qs);
        editor->moveCursor(QTextCursor::Start);
        QTest::keyClicks(QApplication::focusWidget(), u"x"_qs);
        EXPECT_TRUE(editor->toPlainText().startsWith(u"x12/24=Eve"_qs));
        QTest::keyClick(editor, Qt::Key_Backspace);

        QTest::keySequence(editor, QKeySequence(Qt::CTRL | Qt::Key_E));
        EXPECT_EQ(label->text(), u"Events"_qs);
        EXPECT_EQ(focused(), u"Cal"_qs);
    }
    // A click on the switch takes the focus into the editor too.
    QTest::mouseClick(&child<QToolButton>(w, u"goSwitchButton"_qs), Qt::LeftButton);
    EXPECT_EQ(focused(), u"AllEvents"_qs);
    // The switch changes nothing else: the text is neither saved nor scanned.
    EXPECT_EQ(readFile(u"Kalvero.txt"_qs), QByteArray("12/24=Eve\r\n"));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// Focus the user put elsewhere while the editor was in front stays there
// when the day view comes back.
TEST_F(EditorFocus, FocusOutsideTheEditorStaysWhereItIs) {
    TKalveroF& w = shown();
    QTest::keySequence(&child<CalGrid>(w, u"Cal"_qs), QKeySequence(Qt::CTRL | Qt::Key_E));
    ASSERT_EQ(focused(), u"AllEvents"_qs);
    for (const char* name : {"ydate", "goSaveButton"}) {
        SCOPED_TRACE(name);
        QWidget* elsewhere = &child<QWidget>(w, QString::fromLatin1(name));
        elsewhere->setFocus();
        trigger(w, u"goSwitch"_qs); // back to the day view
        EXPECT_EQ(focused(), QString::fromLatin1(name));
        trigger(w, u"goSwitch"_qs); // the editor again, with the focus
        EXPECT_EQ(focused(), u"AllEvents"_qs);
    }
}

} // namespace
} // namespace kalvero
