#include "HelpSystem.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace kalvero {

std::optional<QString> readHelpFile(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return QString::fromUtf8(bytes);
}

HelpBrowser::HelpBrowser(QWidget* parent, Warn warn) : parent_(parent), warn_(std::move(warn)) {}

HelpBrowser::~HelpBrowser() {
    // The parent may have deleted the window already; QPointer then holds null.
    delete dialog_;
}

void HelpBrowser::showTopic(const QString& helpFile, const QString& topic) {
    const std::optional<QString> text = readHelpFile(helpFile);
    if (!text) {
        const QString message =
            QStringLiteral("Cannot open the help file %1.").arg(QDir::toNativeSeparators(helpFile));
        if (warn_)
            warn_(message);
        else
            QMessageBox::warning(parent_, QStringLiteral("Kalvero"), message);
        return;
    }
    if (!dialog_)
        createWindow();
    // Shown first, so that the text is laid out at the window's width before
    // the anchor's place in it is looked up.
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
    browser_->setSearchPaths({QFileInfo(helpFile).absolutePath()});
    browser_->setHtml(*text);
    browser_->scrollToAnchor(topic);
}

void HelpBrowser::createWindow() {
    dialog_ = new QDialog(parent_);
    dialog_->setObjectName(QStringLiteral("helpWindow"));
    dialog_->setWindowTitle(QStringLiteral("Kalvero Help"));
    dialog_->setModal(false);
    dialog_->resize(640, 560);

    browser_ = new QTextBrowser(dialog_);
    browser_->setObjectName(QStringLiteral("helpText"));
    // Links are followed here: a "#topic" link scrolls within the text that
    // setHtml gave, and any other link goes to the desktop's handler.
    browser_->setOpenLinks(false);
    QObject::connect(browser_, &QTextBrowser::anchorClicked, dialog_,
                     [this](const QUrl& url) { followLink(url); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog_);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog_, &QDialog::hide);

    auto* layout = new QVBoxLayout(dialog_);
    layout->addWidget(browser_);
    layout->addWidget(buttons);
}

void HelpBrowser::followLink(const QUrl& url) {
    if (url.scheme().isEmpty() && url.path().isEmpty() && url.hasFragment())
        browser_->scrollToAnchor(url.fragment());
    else
        QDesktopServices::openUrl(url);
}

} // namespace kalvero
