#include "Dialogs.h"

#include <QMessageBox>

namespace kalvero {

QString errorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

void QtDialogs::showError(const QString& message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Kalvero"), errorBoxText(message),
                    QMessageBox::Ok, parent_);
    box.exec();
}

} // namespace kalvero
