#pragma once

#include <QString>

class QWidget;

namespace kalvero {

// The program's modal boxes; tests put a recorder in their place so that no
// test ever waits on a box.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The default error box: caption "Kalvero", the stop icon, one OK button.
    virtual void showError(const QString& message) = 0;
};

// The text the error box shows for a message: a full stop is appended when
// the last character sorts above ".".
QString errorBoxText(const QString& message);

class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent) : parent_(parent) {}
    void showError(const QString& message) override;

private:
    QWidget* parent_;
};

} // namespace kalvero
