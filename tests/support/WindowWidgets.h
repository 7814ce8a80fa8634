#pragma once

// Reads what a window shows and acts on it as a user does: its widgets and
// menu items found by object name, its grid clicked with the mouse.

#include "window/CalGrid.h"
#include "window/MemoEdit.h"
#include "window/MemoLines.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <stdexcept>
#include <string>

namespace kalvero {

// The window's child of type T named `name`. A missing one fails the test with
// the type and the name sought, rather than crashing on a null pointer.
template <class T = QWidget> T& child(const QObject& window, const QString& name) {
    T* found = window.findChild<T*>(name);
    if (!found) {
        QStringList named;
        for (const T* c : window.findChildren<T*>())
            if (!c->objectName().isEmpty())
                named.append(c->objectName());
        throw std::logic_error("the window has no " + std::string(T::staticMetaObject.className()) +
                               " named \"" + name.toStdString() +
                               "\"; those it has: " + named.join(u", ").toStdString());
    }
    return *found;
}

// A menu item or toolbar command, by object name.
inline QAction& action(const QObject& window, const QString& name) {
    return child<QAction>(window, name);
}

// Runs a menu item or toolbar command as a click on it does.
inline void trigger(const QObject& window, const QString& name) {
    action(window, name).trigger();
}

inline bool isChecked(const QObject& window, const QString& name) {
    return action(window, name).isChecked();
}

inline QLineEdit& dateBox(const QObject& window) {
    return child<QLineEdit>(window, QStringLiteral("ydate"));
}

// The events editor and the day view, which share one place in the window.
inline MemoEdit& eventsEditor(const QObject& window) {
    return child<MemoEdit>(window, QStringLiteral("AllEvents"));
}

inline MemoEdit& dayViewMemo(const QObject& window) {
    return child<MemoEdit>(window, QStringLiteral("DayEvents"));
}

// Whether the events editor stands in front, in the day view's place.
inline bool editorInFront(const QObject& window) {
    return child<QStackedWidget>(window, QStringLiteral("memoStack")).currentWidget() ==
           &eventsEditor(window);
}

// The month caption above the grid.
inline QString captionShown(const QObject& window) {
    return child<QLabel>(window, QStringLiteral("CalLabel")).text();
}

// The date box's text.
inline QString dateBoxText(const QObject& window) {
    return dateBox(window).text();
}

// A memo's text with its lines ended by CR LF, as the window reads it.
inline QString memoShown(const QObject& window, const QString& name) {
    return memoText(&child<QPlainTextEdit>(window, name));
}

// The day view's text, lines separated by CR LF.
inline QString dayViewShown(const QObject& window) {
    return memoShown(window, QStringLiteral("DayEvents"));
}

inline CalGrid& monthGrid(const QObject& window) {
    return child<CalGrid>(window, QStringLiteral("Cal"));
}

// A left click on the grid's current cell, where the user clicked last. The
// release shows the day wherever the pointer is, so the grid need not be laid
// out; a press that finds no cell there leaves the current cell as it is.
inline void clickCurrentCell(const QObject& window) {
    CalGrid& grid = monthGrid(window);
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.cellRect(grid.col(), grid.row()).center());
}

// Moves the grid's current cell to (col, row) with the arrow keys and shows
// its day with Enter, as a keyboard user does.
inline void chooseCell(const QObject& window, int col, int row) {
    CalGrid& grid = monthGrid(window);
    while (grid.col() != col || grid.row() != row) {
        const QPoint before(grid.col(), grid.row());
        if (grid.col() != col)
            QTest::keyClick(&grid, grid.col() < col ? Qt::Key_Right : Qt::Key_Left);
        else
            QTest::keyClick(&grid, grid.row() < row ? Qt::Key_Down : Qt::Key_Up);
        if (QPoint(grid.col(), grid.row()) == before)
            throw std::logic_error("the month grid's current cell cannot reach cell " +
                                   std::to_string(col) + ',' + std::to_string(row));
    }
    QTest::keyClick(&grid, Qt::Key_Return);
}

// Opens the replace dialog through its menu item, fills in what to find and
// what to put in its place, and presses `button` ("Replace" or "ReplaceAll").
inline void replaceThroughDialog(const QObject& window, const QString& find,
                                 const QString& replacement,
                                 const QString& button = QStringLiteral("ReplaceAll")) {
    trigger(window, QStringLiteral("Replace1"));
    auto& dialog = child<QDialog>(window, QStringLiteral("ReplaceDialog1"));
    child<QLineEdit>(dialog, QStringLiteral("FindText")).setText(find);
    child<QLineEdit>(dialog, QStringLiteral("ReplaceText")).setText(replacement);
    child<QPushButton>(dialog, button).click();
}

// One tick of the window's clock timer.
inline void tickTimer(const QObject& window, const QString& name = QStringLiteral("Timer1")) {
    QMetaObject::invokeMethod(&child<QTimer>(window, name), "timeout");
}

} // namespace kalvero
