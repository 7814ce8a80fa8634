#pragma once

#include <QDialog>

class QLineEdit;

namespace kalvero {

// The modeless find-and-replace dialog of the events editor. Find Next
// searches nothing; Replace and Replace All both ask for a replace, which the
// window carries out from the caret's line down. Cancel hides the dialog and
// keeps its texts.
class ReplaceDialog final : public QDialog {
    Q_OBJECT

public:
    explicit ReplaceDialog(QWidget* parent = nullptr);

    QString findText() const;
    QString replaceText() const;

signals:
    void replaceRequested();

private:
    QLineEdit* findText_ = nullptr;
    QLineEdit* replaceText_ = nullptr;
};

} // namespace kalvero
