#pragma once

#include <optional>
#include <utility>

// Fakes for the main window's services and a fixture that starts the window in
// a fresh program folder with a fixed "now".

#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Locale.h"
#include "window/Dialogs.h"
#include "window/HelpSystem.h"
#include "window/TKalveroF.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/QtPrinters.h"

#include <memory>
#include <ostream>
#include <utility>
#include <vector>

namespace kalvero {

class FixedClock final : public Clock {
public:
    explicit FixedClock(TDateTime now = 0) : now_(now) {}
    TDateTime now() const override { return now_; }
    void set(TDateTime now) { now_ = now; }

private:
    TDateTime now_;
};

// Keeps every message the window would have shown in its error box.
// Records every box shown and answers every dialog with the answer set for it
// (cancel when none is set).
class RecordingDialogs final : public Dialogs {
public:
    void showError(const QString& message) override { errors.append(message); }
    void showMessage(const QString& message) override { messages.append(message); }
    void showErrorDialog(const QString& message) override { errorDialogs.append(message); }
    bool executeOpenDialog(OpenDialogState& dialog) override {
        openDialogs.append(dialog);
        if (!nextFileName)
            return false;
        dialog.fileName = *std::exchange(nextFileName, std::nullopt);
        return true;
    }
    bool executeColorDialog(TColor& color) override {
        colorDialogsOpenedOn.append(color);
        if (!nextColor)
            return false;
        color = *std::exchange(nextColor, std::nullopt);
        return true;
    }
    bool executeFontDialog(QFont& font, TColor& fontColor) override {
        fontDialogsOpenedOn.append(font);
        if (!nextFont)
            return false;
        font = *std::exchange(nextFont, std::nullopt);
        if (nextFontColor)
            fontColor = *std::exchange(nextFontColor, std::nullopt);
        return true;
    }

    QStringList errors;
    QStringList messages;
    QStringList errorDialogs;
    QList<OpenDialogState> openDialogs;
    QList<TColor> colorDialogsOpenedOn;
    QList<QFont> fontDialogsOpenedOn;
    std::optional<QString> nextFileName;
    std::optional<TColor> nextColor;
    std::optional<QFont> nextFont;
    std::optional<TColor> nextFontColor;
};

class RecordingHelp final : public HelpSystem {
public:
    void showTopic(const QString& helpFile, const QString& topic) override {
        calls.emplace_back(helpFile, topic);
    }
    std::vector<std::pair<QString, QString>> calls;
};

// The local file system, except that the next write can be made to fail the
// way a full disk or a protected folder would.
class FailingFileSystem final : public FileSystem {
public:
    enum class Failure { None, Create, Write };

    void failNextWrite(Failure failure) { next_ = failure; }
    // Reads of this file fail as an unreadable file's do.
    void failReadsOf(const QString& path) { unreadable_ = path; }

    bool exists(const QString& path) const override { return local_.exists(path); }
    QByteArray read(const QString& path) const override {
        if (path == unreadable_)
            throw EFOpenError(path);
        return local_.read(path);
    }
    void writeWhole(const QString& path, const QByteArray& data) override {
        const Failure failure = std::exchange(next_, Failure::None);
        if (failure == Failure::Create)
            throw EFCreateError(path);
        if (failure == Failure::Write)
            throw EWriteError();
        local_.writeWhole(path, data);
    }

private:
    LocalFileSystem local_;
    Failure next_ = Failure::None;
    QString unreadable_;
};

// Friday 15 March 2024, 10:30:00.
inline TDateTime fixtureNow() {
    return EncodeDate(2024, 3, 15) + EncodeTime(10, 30, 0);
}

// A program folder of its own for each test. Write the files the window
// should find, then start() it.
class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString path(const QString& name) const { return folder.path() + u'/' + name; }
    QString programPath() const { return path(QStringLiteral("Kalvero7")); }

    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    void writeEvents(const QByteArray& bytes) { writeFile(QStringLiteral("Kalvero.txt"), bytes); }
    void writeRandom(const QByteArray& bytes) {
        writeFile(QStringLiteral("RandomEvents.txt"), bytes);
    }

    QByteArray readFile(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    TKalveroF& start(const QString& program = QString()) {
        WindowServices services;
        services.programPath = program.isEmpty() ? programPath() : program;
        services.clock = systemClock ? systemClock : &clock;
        services.files = &files;
        services.dialogs = &dialogs;
        services.help = helpSystem ? helpSystem : &help;
        services.player = player;
        services.launcher = launcher;
        services.locale = locale;
        window = std::make_unique<TKalveroF>(std::move(services));
        return *window;
    }

    QTemporaryDir folder;
    FixedClock clock{fixtureNow()};
    RecordingDialogs dialogs;
    RecordingHelp help;
    FailingFileSystem files;
    // Seams a test may set before start(); null takes the real thing.
    MediaPlayer* player = nullptr;
    ProcessLauncher* launcher = nullptr;
    const Clock* systemClock = nullptr; // in place of the fixed clock
    HelpSystem* helpSystem = nullptr;   // in place of the recorder
    Locale locale = Locale::english();
    std::unique_ptr<TKalveroF> window;
};

} // namespace kalvero

// ---- The sound recorder's seam ----

#include "platform/ProcessLauncher.h"

namespace kalvero {

// Records every program the window starts, answering each start from
// `answers` in turn and with false once they are used up.
class FakeProcessLauncher final : public ProcessLauncher {
public:
    bool startDetached(const QString& program, const QStringList& arguments) override {
        starts.emplace_back(program, arguments);
        return !answers.isEmpty() && answers.takeFirst();
    }

    QList<bool> answers;
    std::vector<std::pair<QString, QStringList>> starts;
};

} // namespace kalvero

// ---- The media player's seam ----

#include "platform/MediaPlayer.h"

#include <QCoreApplication>
#include <QObject>
#include <QSet>

namespace kalvero {

// Records what the window asks of the player. Its notices come as a real
// player's do, posted to the event loop: endPlay() ends the play going on,
// and deliverNotices() runs the loop until every posted notice is handed
// over. A window that uses it must go before it (reset `window` in TearDown).
class FakeMediaPlayer final : public MediaPlayer {
public:
    void open(const QString& fileName) override {
        calls.append(QStringLiteral("open ") + fileName);
        closeDevice();
        if (failingFiles.contains(fileName))
            throw EMCIDeviceError(QStringLiteral("Cannot find the sound file %1").arg(fileName));
        openFile = fileName;
    }
    void play() override {
        calls.append(QStringLiteral("play"));
        if (!openFile)
            return;
        if (playing)
            post(Notify::Superseded);
        playing = true;
    }
    void stop() override {
        calls.append(QStringLiteral("stop"));
        if (!openFile)
            throw EMCIDeviceError(QStringLiteral("No MCI device open"));
        if (std::exchange(playing, false))
            post(Notify::Aborted);
    }
    void close() override {
        calls.append(QStringLiteral("close"));
        closeDevice();
    }
    void setNotifyHandler(std::function<void(Notify)> h) override { handler = std::move(h); }
    Notify notifyValue() const override { return value; }

    // The play going on ends with `notice`, which is posted.
    void endPlay(Notify notice = Notify::Successful) {
        ASSERT_TRUE(playing) << "nothing is playing";
        playing = false;
        post(notice);
    }
    void deliverNotices() {
        while (posted_ > 0)
            QCoreApplication::processEvents();
    }
    // Ends the play going on successfully and hands the notice over.
    void playToTheEnd() {
        endPlay();
        deliverNotices();
    }

    QStringList calls;          // "open NAME", "play", "stop", "close"
    QSet<QString> failingFiles; // files whose open fails
    std::optional<QString> openFile;
    bool playing = false;
    std::function<void(Notify)> handler;

private:
    void closeDevice() {
        if (std::exchange(playing, false))
            post(Notify::Superseded);
        openFile.reset();
    }
    void post(Notify notice) {
        ++posted_;
        QMetaObject::invokeMethod(
            &context_,
            [this, notice] {
                --posted_;
                value = notice;
                if (handler)
                    handler(notice);
            },
            Qt::QueuedConnection);
    }

    QObject context_;
    int posted_ = 0;
    Notify value = Notify::Failure;
};

} // namespace kalvero
