#include "support/QtPrinters.h"
#include "support/SpecialFiles.h"
#include "support/WaveFile.h"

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

    // A 16-bit stereo wave file at 48 kHz of `seconds` of silence.
    QString sparseWave(const char* name, qint64 seconds) {
        const QString file = path(name);
        writeSilentWave(file, seconds);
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

TEST_F(SdlMediaPlayerTest, ASoundOfAnHourPlaysInTheSameMemoryAsAShortOne) {
    // 690 MB of sound in the file, 1.4 GB decoded: none of it is held at once.
    const QString hour = sparseWave("hour.wav", 3600);
    const QString second = sparseWave("second.wav", 1);
    player->open(second);
    player->close();
    const qint64 before = residentBytes();
    player->open(hour);
    player->play();
    settle(150); // some of it is read and played
    const qint64 playing = residentBytes();
    player->stop();
    ASSERT_TRUE(waitForNotices(1));
    EXPECT_EQ(notices, std::vector<Notify>{Notify::Aborted});
    EXPECT_LT(playing - before, qint64(8) << 20) << "before " << before << ", playing " << playing;
}

TEST_F(SdlMediaPlayerTest, WhatIsNoRegularFileIsRefusedAtOnceWithoutReadingIt) {
    const std::vector<SpecialFile> files = makeSpecialFiles(folder.path());
    const qint64 memory = residentBytes();
    const int descriptors = openDescriptors();
    for (const SpecialFile& f : files) {
        SCOPED_TRACE(f.what);
        const QString message = messageOf<EMCIDeviceError>([&] { player->open(f.path); });
        EXPECT_EQ(message, QStringLiteral("Cannot play %1: the file may be corrupt, not a sound "
                                          "file, or of a kind that cannot be played (not a "
                                          "regular file)")
                               .arg(f.path));
        EXPECT_EQ(stopMessage(), QStringLiteral("No MCI device open"));
    }
    EXPECT_EQ(openDescriptors(), descriptors);
    EXPECT_LT(residentBytes() - memory, qint64(4) << 20);
    // A refused file leaves the player as good as new.
    player->open(tone("good.wav", 0.05));
    player->play();
    ASSERT_TRUE(waitForNotices(1));
    EXPECT_EQ(notices, std::vector<Notify>{Notify::Successful});
}

// SDL's "disk" output writes what it is given to a file, so that what was
// played can be compared with the sound file, sample for sample.
TEST_F(SdlMediaPlayerTest, EveryPlayHandsOverTheWholeSoundFromItsStart) {
    const QString file = path("ramp.wav");
    std::vector<float> sound(size_t(kRate) / 4); // a quarter of a second, never silent
    {
        SF_INFO info{};
        info.samplerate = kRate;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* out = sf_open(QFile::encodeName(file).constData(), SFM_WRITE, &info);
        ASSERT_NE(out, nullptr);
        for (size_t i = 0; i < sound.size(); ++i)
            sound[i] = 0.25f + 0.5f * float(i % 97) / 97.0f;
        sf_writef_float(out, sound.data(), sf_count_t(sound.size()));
        sf_close(out);
        // What the file holds, as the player reads it.
        SNDFILE* in = sf_open(QFile::encodeName(file).constData(), SFM_READ, &info);
        ASSERT_NE(in, nullptr);
        ASSERT_EQ(sf_readf_float(in, sound.data(), sf_count_t(sound.size())),
                  sf_count_t(sound.size()));
        sf_close(in);
    }
    const QString output = path("played.raw");
    player.reset();
    const QByteArray driver = qgetenv("SDL_AUDIODRIVER");
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(output));
    {
        SdlMediaPlayer disk;
        disk.setNotifyHandler([this](Notify n) { notices.push_back(n); });
        disk.open(file);
        disk.play();
        ASSERT_TRUE(waitForNotices(1));
        disk.play();
        ASSERT_TRUE(waitForNotices(2));
    }
    qputenv("SDL_AUDIODRIVER", driver);
    qunsetenv("SDL_DISKAUDIOFILE");
    EXPECT_EQ(notices, (std::vector<Notify>{Notify::Successful, Notify::Successful}));

    QFile played(output);
    ASSERT_TRUE(played.open(QIODevice::ReadOnly));
    std::vector<float> samples(size_t(played.size()) / sizeof(float));
    const auto size = qint64(samples.size() * sizeof(float));
    ASSERT_EQ(played.read(reinterpret_cast<char*>(samples.data()), size), size);
    // The output holds the sound twice, with silence between and after.
    std::vector<std::vector<float>> runs;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] == 0.0f)
            continue;
        if (i == 0 || samples[i - 1] == 0.0f)
            runs.emplace_back();
        runs.back().push_back(samples[i]);
    }
    ASSERT_EQ(runs.size(), size_t(2));
    EXPECT_EQ(runs[0], sound);
    EXPECT_EQ(runs[1], sound);
}

} // namespace
} // namespace kalvero
