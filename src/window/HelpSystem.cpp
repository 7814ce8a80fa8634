#include "HelpSystem.h"

#include "platform/RegularFile.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMessageBox>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace kalvero {

std::optional<QString> readHelpFile(const QString& path) {
    QByteArray bytes;
    if (!readRegularFile(path, kMaxHelpFileBytes, bytes))
        return std::nullopt;
    return QString::fromUtf8(bytes);
}

namespace {

// The help text's view. The files that the text names are read here rather
// than by QTextBrowser, which would open whatever the name points at and read
// it to its end: a FIFO would stall the window, /dev/zero fill the memory.
class HelpText final : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    // Names without a folder are taken from `folder`; the budget starts anew.
    void setText(const QString& html, const QString& folder) {
        folder_ = folder;
        loaded_ = 0;
        setHtml(html);
    }

    // A refused resource is never a null one: on a null one the document, or
    // for a picture the text layout, would try to open the file itself. A
    // refused picture shows as the small file symbol that Qt shows for a
    // missing one.
    QVariant loadResource(int type, const QUrl& name) override {
        // Built-in resources and data: URLs hold nothing from outside.
        const QString scheme = name.scheme().toLower();
        if (scheme == QLatin1String("qrc") || scheme == QLatin1String("data"))
            return QTextBrowser::loadResource(type, name);
        const QVariant loaded = load(type, name, scheme);
        if (!loaded.isNull())
            return loaded;
        if (type != QTextDocument::ImageResource)
            return QByteArray("");
        static const QImage refused = [] {
            QImage symbol(QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png"));
            if (symbol.isNull()) {
                symbol = QImage(1, 1, QImage::Format_ARGB32);
                symbol.fill(Qt::transparent);
            }
            return symbol;
        }();
        return refused;
    }

private:
    QVariant load(int type, const QUrl& name, const QString& scheme) {
        QString path;
        if (scheme == QLatin1String("file"))
            path = name.toLocalFile();
        else if (scheme.isEmpty())
            path = name.path();
        else
            return {}; // nothing is fetched from a network
        if (QFileInfo(path).isRelative())
            path = folder_ + u'/' + path;
        QByteArray bytes;
        if (loaded_ >= kMaxHelpLoadBytes ||
            !readRegularFile(path, std::min(kMaxHelpResourceBytes, kMaxHelpLoadBytes - loaded_),
                             bytes))
            return {};
        loaded_ += bytes.size();
        if (type != QTextDocument::ImageResource)
            return type == QTextDocument::StyleSheetResource ? QVariant(QString::fromUtf8(bytes))
                                                             : QVariant(bytes);
        // A small file can describe a huge picture: its size is checked first.
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        const QSize size = reader.size();
        if (!size.isValid() || qint64(size.width()) * size.height() > kMaxHelpImagePixels)
            return {};
        const QImage image = reader.read();
        if (image.isNull() || loaded_ + image.sizeInBytes() > kMaxHelpLoadBytes)
            return {};
        loaded_ += image.sizeInBytes();
        return image;
    }

    QString folder_;
    qint64 loaded_ = 0;
};

} // namespace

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
    static_cast<HelpText*>(browser_.data())->setText(*text, QFileInfo(helpFile).absolutePath());
    browser_->scrollToAnchor(topic);
}

void HelpBrowser::createWindow() {
    dialog_ = new QDialog(parent_);
    dialog_->setObjectName(QStringLiteral("helpWindow"));
    dialog_->setWindowTitle(QStringLiteral("Kalvero Help"));
    dialog_->setModal(false);
    dialog_->resize(640, 560);

    browser_ = new HelpText(dialog_);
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
