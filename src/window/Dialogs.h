#pragma once

#include "platform/Color.h"

#include <QFont>
#include <QString>

#include <vector>

class QWidget;

namespace kalvero {

// An open dialog that keeps its filter, filter index and last file name
// between uses, as a dialog component of the window does.
struct OpenDialogState {
    QString filter;      // "Description|*.ext|Description|*.ext"
    int filterIndex = 1; // 1-based
    QString fileName;    // the full path chosen last
    bool picturePreview = false;
};

// The program's modal boxes and dialogs; tests put a recorder in their place
// so that no test ever waits on one.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The default error box: caption "Kalvero", the stop icon, one OK button.
    virtual void showError(const QString& message) = 0;
    // A plain message box: the program's title as caption, one OK button.
    virtual void showMessage(const QString& message) = 0;
    // A message dialog of the error kind: caption "Error", the error icon, one OK.
    virtual void showErrorDialog(const QString& message) = 0;
    // Runs an open dialog; on confirmation the chosen path is in `dialog.fileName`.
    virtual bool executeOpenDialog(OpenDialogState& dialog) = 0;
    // Opens on `color`; on confirmation `color` holds the choice.
    virtual bool executeColorDialog(TColor& color) = 0;
    // Opens on `font`; on confirmation `font` holds the choice.
    virtual bool executeFontDialog(QFont& font, TColor& fontColor) = 0;
};

// The text the error box shows for a message: a full stop is appended when
// the last character sorts above ".".
QString errorBoxText(const QString& message);

// "Description|*.a;*.b|..." as a Qt name filter list "Description (*.a *.b);;...".
QString qtNameFilters(const QString& filter);

class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent) : parent_(parent) {}
    void showError(const QString& message) override;
    void showMessage(const QString& message) override;
    void showErrorDialog(const QString& message) override;
    bool executeOpenDialog(OpenDialogState& dialog) override;
    bool executeColorDialog(TColor& color) override;
    bool executeFontDialog(QFont& font, TColor& fontColor) override;

private:
    QWidget* parent_;
};

// Holds back the boxes raised before `release`, and then shows them, in
// order, through the dialogs given; from there on everything goes straight
// to those. The program makes its window through one, so that a box raised
// while the window is made (a damaged month picture, say) shows over the
// window on the screen rather than before it. A dialog asked for before the
// release is not confirmed.
class HeldBackDialogs final : public Dialogs {
public:
    void release(Dialogs& target);

    void showError(const QString& message) override;
    void showMessage(const QString& message) override;
    void showErrorDialog(const QString& message) override;
    bool executeOpenDialog(OpenDialogState& dialog) override;
    bool executeColorDialog(TColor& color) override;
    bool executeFontDialog(QFont& font, TColor& fontColor) override;

private:
    enum class Box { Error, Message, ErrorDialog };
    struct Held {
        Box box;
        QString message;
    };
    void show(Box box, const QString& message);

    Dialogs* target_ = nullptr;
    std::vector<Held> held_;
};

} // namespace kalvero
