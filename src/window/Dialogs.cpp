#include "Dialogs.h"

#include "ColorConvert.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>

namespace kalvero {

QString errorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

QString qtNameFilters(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString masks = parts[i + 1];
        masks.replace(u';', u' ');
        QString description = parts[i];
        // A description that names its masks already is shown as it stands.
        filters.append(description.contains(u'(') ? description + QStringLiteral(" [") + masks + u']'
                                                  : description + QStringLiteral(" (") + masks + u')');
    }
    return filters.join(QStringLiteral(";;"));
}

void QtDialogs::showError(const QString& message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Kalvero"), errorBoxText(message),
                    QMessageBox::Ok, parent_);
    box.exec();
}

void QtDialogs::showMessage(const QString& message) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Kalvero"), message, QMessageBox::Ok,
                    parent_);
    box.exec();
}

void QtDialogs::showErrorDialog(const QString& message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), message, QMessageBox::Ok,
                    parent_);
    box.exec();
}

bool QtDialogs::executeOpenDialog(OpenDialogState& dialog) {
    QFileDialog box(parent_);
    box.setFileMode(QFileDialog::AnyFile);
    box.setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList filters = qtNameFilters(dialog.filter).split(QStringLiteral(";;"));
    box.setNameFilters(filters);
    if (dialog.filterIndex >= 1 && dialog.filterIndex <= filters.size())
        box.selectNameFilter(filters[dialog.filterIndex - 1]);
    if (!dialog.fileName.isEmpty())
        box.selectFile(dialog.fileName);
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return false;
    dialog.fileName = box.selectedFiles().first();
    dialog.filterIndex = int(filters.indexOf(box.selectedNameFilter())) + 1;
    return true;
}

bool QtDialogs::executeColorDialog(TColor& color) {
    const QColor chosen = QColorDialog::getColor(toQColor(color), parent_);
    if (!chosen.isValid())
        return false;
    color = fromQColor(chosen);
    return true;
}

bool QtDialogs::executeFontDialog(QFont& font, TColor& fontColor) {
    Q_UNUSED(fontColor); // Qt's font dialog has no colour; the colour stays.
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, parent_);
    if (ok)
        font = chosen;
    return ok;
}

} // namespace kalvero
