/*
 * Builds a dialog of two text fields and a column of buttons, and turns a click on either replace
 * button into one signal, whose receiver reads the texts back through the getters.
 */
#include "ReplaceDialog.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace kalvero {

ReplaceDialog::ReplaceDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ReplaceDialog1"));
    setWindowTitle(QStringLiteral("Replace"));
    setModal(false);

    findText_ = new QLineEdit(this);
    findText_->setObjectName(QStringLiteral("FindText"));
    replaceText_ = new QLineEdit(this);
    replaceText_->setObjectName(QStringLiteral("ReplaceText"));
    auto* texts = new QFormLayout;
    texts->addRow(QStringLiteral("Fi&nd what:"), findText_);
    texts->addRow(QStringLiteral("Re&place with:"), replaceText_);

    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    QPushButton* findNext = button("FindNext", "&Find Next");
    QPushButton* replace = button("Replace", "&Replace");
    QPushButton* replaceAll = button("ReplaceAll", "Replace &All");
    QPushButton* cancel = button("Cancel", "Cancel");
    // Enter in a text field clicks the default button, so here it does not ask for a replace.
    findNext->setDefault(true);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {findNext, replace, replaceAll, cancel})
        buttons->addWidget(b);
    buttons->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(texts, 1);
    layout->addLayout(buttons);

    // Both buttons raise the same signal without arguments, so a receiver cannot tell which was
    // clicked.
    connect(replace, &QPushButton::clicked, this, &ReplaceDialog::replaceRequested);
    connect(replaceAll, &QPushButton::clicked, this, &ReplaceDialog::replaceRequested);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // With nothing to find the buttons are of no use.
    auto enable = [=](const QString& find) {
        // The lambda outlives the constructor, so it holds copies of the local button pointers.
        // Blanks count as text: a single space enables the buttons.
        for (QPushButton* b : {findNext, replace, replaceAll})
            b->setEnabled(!find.isEmpty());
    };
    connect(findText_, &QLineEdit::textChanged, this, enable);
    // textChanged comes only with a change, so the state for the empty field is set by hand.
    enable(QString());
}

QString ReplaceDialog::findText() const {
    return findText_->text();
}

// May be empty: no button depends on this field.
QString ReplaceDialog::replaceText() const {
    return replaceText_->text();
}

} // namespace kalvero
