#include "support/QtPrinters.h"

#include "platform/Exceptions.h"
#include "platform/sound/SdlMediaPlayer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sndfile.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

// These tests play through SDL's "dummy" audio output, which consumes sound
// at the real rate and needs no sound card.

namespace kalvero {

using Notify = MediaPlayer::Notify;

inline void PrintTo(Notify n, std::ostream* os) {
    static const char* const names[] = {"Successful", "Superseded", "Aborted", "Failure"};
    *os << names[int(n)];
}

namespace {

constexpr int kRate = 8000;
// Far longer than any of the sounds below takes.
constexpr int kPatience = 20000;

class SdlMediaPlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "SdlMediaPlayerTest";
        static char* argv[] = {name, nullptr};
        if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
            qputenv("SDL_AUDIODRIVER", "dummy");
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
    }

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        player = std::make_unique<SdlMediaPlayer>();
        player->setNotifyHandler([this](Notify n) {
            // The value is the notice's by the time the handler runs.
            if (player) {
                EXPECT_EQ(player->notifyValue(), n);
            }
            notices.push_back(n);
        });
    }

    QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    // A wave file of a 440 Hz tone lasting `seconds`.
    QString tone(const char* name, double seconds, int channels = 1) {
        const QString file = path(name);
        SF_INFO info{};
        info.samplerate = kRate;
        info.channels = channels;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* out = sf_open(QFile::encodeName(file).constData(), SFM_WRITE, &info);
        EXPECT_NE(out, nullptr) << sf_strerror(nullptr);
        const auto frames = sf_count_t(seconds * kRate);
        std::vector<float> samples(size_t(frames) * size_t(channels));
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] =
                0.5f * float(std::sin(2 * M_PI * 440.0 * double(i / size_t(channels)) / kRate));
        if (out) {
            EXPECT_EQ(sf_writef_float(out, samples.data(), frames), frames);
            sf_close(out);
        }
        return file;
    }

    bool waitForNotices(size_t count) {
        return QTest::qWaitFor([&] { return notices.size() >= count; }, kPatience);
    }
    // Lets the event loop run for a while, so that a notice that should not
    // come would have come.
    static void settle(int ms) { QTest::qWait(ms); }

    QString stopMessage() {
        return messageOf<EMCIDeviceError>([&] { player->stop(); });
    }

    QTemporaryDir folder;
    std::unique_ptr<SdlMediaPlayer> player;
    std::vector<Notify> notices;
};

TEST_F(SdlMediaPlayerTest, APlayEndsWithASuccessfulNoticeAndCanBePlayedAgain) {
    player->open(tone("short.wav", 0.2, 2));
    for (int round = 1; round <= 2; ++round) {
        QElapsedTimer clock;
        clock.start();
        player->play();
        // Never from inside play(): the notice comes through the event loop.
        EXPECT_EQ(notices.size(), size_t(round - 1));
        ASSERT_TRUE(waitForNotices(size_t(round)));
        EXPECT_EQ(notices.back(), Notify::Successful);
        // Not before the sound has had time to play (the output keeps real time).
        EXPECT_GE(clock.elapsed(), 100);
    }
    settle(300);
    EXPECT_EQ(notices.size(), size_t(2));
    // The device stays open after the end; stopping it changes nothing.
    EXPECT_EQ(stopMessage(), QStringLiteral("<no exception>"));
    settle(100);
    EXPECT_EQ(notices.size(), size_t(2));
}

TEST_F(SdlMediaPlayerTest, AStoppedPlayEndsAbortedAndNeverSuccessful) {
    player->open(tone("long.wav", 0.8));
    player->play();
    settle(100);
    player->stop();
    EXPECT_TRUE(notices.empty());
    // Past the sound's own end.
    settle(1200);
    EXPECT_EQ(notices, std::vector<Notify>{Notify::Aborted});
}

TEST_F(SdlMediaPlayerTest, AnOpenWhilePlayingCutsThePlayOff) {
    player->open(tone("first.wav", 0.8));
    player->play();
    settle(100);
    player->open(tone("second.wav", 0.1));
    player->play();
    ASSERT_TRUE(waitForNotices(2));
    settle(1000); // past the end the first sound would have had
    EXPECT_EQ(notices, (std::vector<Notify>{Notify::Superseded, Notify::Successful}));
}

TEST_F(SdlMediaPlayerTest, AnEndNotYetHandedOverIsNotTakenForTheNextPlay) {
    player->open(tone("first.wav", 0.1));
    player->play();
    // The first sound ends while the event loop is busy elsewhere; its end is
    // still waiting in the loop when the next file is opened.
    QThread::msleep(800);
    player->open(tone("second.wav", 0.3));
    player->play();
    ASSERT_TRUE(waitForNotices(2));
    settle(600);
    EXPECT_EQ(notices, (std::vector<Notify>{Notify::Superseded, Notify::Successful}));
}

TEST_F(SdlMediaPlayerTest, StopWithNoDeviceOpenRaises) {
    EXPECT_EQ(stopMessage(), QStringLiteral("No MCI device open"));
    player->open(tone("a.wav", 0.1));
    player->close();
    EXPECT_EQ(stopMessage(), QStringLiteral("No MCI device open"));
    settle(50);
    EXPECT_TRUE(notices.empty());
}

TEST_F(SdlMediaPlayerTest, AFileThatCannotBePlayedRaisesAndLeavesNoDeviceOpen) {
    const QString text = path("notes.txt");
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Not a sound at all\r\n");
    }
    struct Case {
        const char* what;
        QString file;
        QString namedInMessage;
    } const cases[] = {
        {"missing file", path("missing.wav"), path("missing.wav")},
        {"empty name", QString(), QString()},
        {"text file", text, text},
        {"folder", folder.path(), folder.path()},
    };
    const QString good = tone("good.wav", 0.6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        notices.clear();
        player->open(good);
        player->play();
        const QString message = messageOf<EMCIDeviceError>([&] { player->open(c.file); });
        EXPECT_NE(message, QStringLiteral("<no exception>"));
        EXPECT_FALSE(message.isEmpty());
        if (!c.namedInMessage.isEmpty()) {
            EXPECT_TRUE(message.contains(c.namedInMessage)) << message.toStdString();
        }
        EXPECT_EQ(stopMessage(), QStringLiteral("No MCI device open"));
        // The play that the failed open cut off never ends successfully.
        settle(800);
        EXPECT_EQ(notices, std::vector<Notify>{Notify::Superseded});
        player->play(); // nothing to play: neither an error nor a notice
        settle(50);
        EXPECT_EQ(notices.size(), size_t(1));
    }
}

TEST_F(SdlMediaPlayerTest, NoSoundOutputMakesOpenRaise) {
    const QString file = tone("a.wav", 0.1);
    // SDL chooses its output when its audio starts, on a player's first open.
    player.reset();
    const QByteArray driver = qgetenv("SDL_AUDIODRIVER");
    qputenv("SDL_AUDIODRIVER", "no-such-output");
    SdlMediaPlayer silent;
    const QString message = messageOf<EMCIDeviceError>([&] { silent.open(file); });
    qputenv("SDL_AUDIODRIVER", driver);
    EXPECT_TRUE(message.startsWith(QStringLiteral("No sound output is available")))
        << message.toStdString();
    EXPECT_EQ(messageOf<EMCIDeviceError>([&] { silent.stop(); }),
              QStringLiteral("No MCI device open"));
}

TEST_F(SdlMediaPlayerTest, APlayerDestroyedWhilePlayingGivesNoNotice) {
    player->open(tone("a.wav", 0.3));
    player->play();
    settle(50);
    player->stop(); // an Aborted notice is posted, and the player goes before it comes
    player.reset();
    settle(600);
    EXPECT_TRUE(notices.empty());
}

} // namespace
} // namespace kalvero
