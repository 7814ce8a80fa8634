#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

#include <QDialog>
#include <QTextBrowser>
class QUrl;
class QWidget;

namespace kalvero {

// Shows a topic of a help file. The window asks for it on "Show Help"; tests
// put a recorder in its place.
class HelpSystem {
public:
    virtual ~HelpSystem() = default;
    virtual void showTopic(const QString& helpFile, const QString& topic) = 0;
};

// The largest help file that is read, and the most that the help window
// loads for one showing of it: each file it names (pictures, style sheets),
// each picture as drawn, and all of them together.
constexpr qint64 kMaxHelpFileBytes = qint64(16) << 20;
constexpr qint64 kMaxHelpResourceBytes = qint64(16) << 20;
constexpr qint64 kMaxHelpImagePixels = qint64(4096) * 4096;
constexpr qint64 kMaxHelpLoadBytes = qint64(256) << 20;

// The text of the help file at `path` (UTF-8), or nothing when it is missing,
// cannot be read, is no regular file or is larger than kMaxHelpFileBytes.
std::optional<QString> readHelpFile(const QString& path);

// The help file is HTML whose topics are named anchors (<a name="Kalvero">).
// HelpBrowser shows it in one non-modal window, "Kalvero Help", that stays
// for later calls and is brought to the front when it is open already. A file
// that cannot be read gives the warning "Cannot open the help file %1." and
// nothing else. What the text names is loaded from the help file's folder,
// only from regular files and within the limits above; anything else is left
// out of the text.
class HelpBrowser final : public HelpSystem {
public:
    // Shows a warning text to the user; the default is a warning message box.
    using Warn = std::function<void(const QString& text)>;

    explicit HelpBrowser(QWidget* parent, Warn warn = {});
    ~HelpBrowser() override;
    HelpBrowser(const HelpBrowser&) = delete;
    HelpBrowser& operator=(const HelpBrowser&) = delete;

    void showTopic(const QString& helpFile, const QString& topic) override;

    // The help window, once a topic has been shown; null before.
    QDialog* window() const { return dialog_; }
    QTextBrowser* browser() const { return browser_; }

private:
    void createWindow();
    void followLink(const QUrl& url);

    QPointer<QWidget> parent_;
    Warn warn_;
    QPointer<QDialog> dialog_;
    QPointer<QTextBrowser> browser_;
};

} // namespace kalvero
