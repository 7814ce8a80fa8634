#include "support/WindowFixture.h"
#include "support/WindowWidgets.h"

#include "window/CalGrid.h"

#include <QAction>

namespace kalvero {
namespace {

using Notify = MediaPlayer::Notify;

// Today, Friday 15 March 2024, has the messages a, b and c; Saturday the
// 16th has d and e; Thursday the 14th has none.
const QByteArray kEvents = "03/15=Three messages\r\n"
                           "03/15=say a.wav\r\n"
                           "03/15=say b.wav~say c.wav\r\n"
                           "03/16=say d.wav~Two messages~say e.wav\r\n"
                           "03/14=Nothing to hear\r\n";

class VoiceMessages : public WindowFixture {
protected:
    // The calls that open and play a message named on a "say " line; its
    // name is the program folder's.
    QStringList opened(const char* name) const {
        return {QStringLiteral("open ") + path(QLatin1String(name)), QStringLiteral("play")};
    }

    void TearDown() override { window.reset(); } // the window goes before its player

    // Starts the window with "&Play Messages" turned on or off from the menu
    // (the settings file leaves it off), then activates it: today is shown.
    TKalveroF& startShowingToday(bool playMessages = true) {
        writeEvents(kEvents);
        player = fake.get();
        TKalveroF& w = start();
        if (playMessages)
            trigger(w, u"AutoMessage1"_qs);
        EXPECT_EQ(isChecked(w, u"AutoMessage1"_qs), playMessages);
        w.FormActivate();
        return w;
    }

    void showDay(TKalveroF& w, int day) {
        for (int col = 1; col < kGridCols; ++col)
            for (int row = 1; row < kGridRows; ++row)
                if (w.grid.CalCells[col][row].CellDate == EncodeDate(2024, 3, day)) {
                    const QStringList before = dialogs.errors;
                    chooseCell(w, col, row);
                    EXPECT_EQ(dialogs.errors, before) << "showing day " << day << " raised";
                    return;
                }
        FAIL() << "no cell shows day " << day;
    }

    // A fresh player for a window that starts anew.
    void newPlayer() {
        window.reset();
        fake = std::make_unique<FakeMediaPlayer>();
        dialogs.errors.clear();
    }

    std::unique_ptr<FakeMediaPlayer> fake = std::make_unique<FakeMediaPlayer>();
};

TEST_F(VoiceMessages, EachSuccessfulEndPlaysTheNextUntilTheListIsEmpty) {
    TKalveroF& w = startShowingToday();
    EXPECT_EQ(fake->calls, opened("a.wav"));
    EXPECT_EQ(w.PlayList, (QStringList{u"b.wav"_qs, u"c.wav"_qs}));

    fake->playToTheEnd();
    EXPECT_EQ(fake->calls, opened("a.wav") + opened("b.wav"));
    fake->playToTheEnd();
    EXPECT_EQ(fake->calls, opened("a.wav") + opened("b.wav") + opened("c.wav"));
    EXPECT_TRUE(w.PlayList.isEmpty());

    // After the last message the chain ends and the device stays open, so
    // Stop does nothing visible.
    fake->playToTheEnd();
    EXPECT_EQ(fake->openFile, path(u"c.wav"_qs));
    trigger(w, u"goStop"_qs);
    fake->deliverNotices();
    EXPECT_EQ(fake->calls,
              opened("a.wav") + opened("b.wav") + opened("c.wav") + QStringList{u"stop"_qs});
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(VoiceMessages, ADayWithoutMessagesOpensNothing) {
    TKalveroF& w = startShowingToday();
    fake->calls.clear();
    showDay(w, 14);
    EXPECT_TRUE(w.PlayList.isEmpty());
    w.goPlayList();
    EXPECT_TRUE(fake->calls.isEmpty());
}

TEST_F(VoiceMessages, StopEndsTheChainAndLeavesTheRestForTheNextDayToReplace) {
    TKalveroF& w = startShowingToday();
    trigger(w, u"goStop"_qs);
    EXPECT_FALSE(fake->playing);
    fake->deliverNotices(); // the aborted notice
    EXPECT_EQ(fake->calls, opened("a.wav") + QStringList{u"stop"_qs});
    EXPECT_EQ(w.PlayList, (QStringList{u"b.wav"_qs, u"c.wav"_qs}));
    EXPECT_TRUE(dialogs.errors.isEmpty());

    showDay(w, 16);
    EXPECT_EQ(fake->calls, opened("a.wav") + QStringList{u"stop"_qs} + opened("d.wav"));
    EXPECT_EQ(w.PlayList, QStringList{u"e.wav"_qs});
}

TEST_F(VoiceMessages, NoticesOtherThanASuccessfulEndEndTheChain) {
    for (const Notify notice : {Notify::Superseded, Notify::Aborted, Notify::Failure}) {
        SCOPED_TRACE(int(notice));
        newPlayer();
        TKalveroF& w = startShowingToday();
        fake->endPlay(notice);
        fake->deliverNotices();
        EXPECT_EQ(fake->calls, opened("a.wav"));
        EXPECT_EQ(w.PlayList.size(), 2);
    }
}

TEST_F(VoiceMessages, StopWithNoDeviceOpenShowsTheError) {
    // Before any message was opened.
    TKalveroF& w = startShowingToday(false);
    trigger(w, u"goStop"_qs);
    EXPECT_EQ(dialogs.errors, QStringList{u"No MCI device open"_qs});
    EXPECT_EQ(fake->calls, QStringList{u"stop"_qs});
}

TEST_F(VoiceMessages, AFileThatCannotBeOpenedShowsItsErrorAndEndsTheChain) {
    struct Case {
        const char* failing;
        QStringList calls;
        QStringList left;
    };
    const Case cases[] = {
        // Opened by the day shown at activation.
        {"a.wav", {u"open "_qs + path(u"a.wav"_qs)}, {u"b.wav"_qs, u"c.wav"_qs}},
        // Opened by the end of the message before it.
        {"b.wav", opened("a.wav") + QStringList{u"open "_qs + path(u"b.wav"_qs)}, {u"c.wav"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        newPlayer();
        const QString failing = path(QString::fromLatin1(c.failing));
        fake->failingFiles = {failing};
        TKalveroF& w = startShowingToday();
        if (fake->playing)
            fake->playToTheEnd();
        EXPECT_EQ(dialogs.errors, QStringList{u"Cannot find the sound file "_qs + failing});
        EXPECT_EQ(fake->calls, c.calls);
        EXPECT_EQ(w.PlayList, c.left);
        // The day's text is shown all the same.
        EXPECT_TRUE(dayViewShown(w).startsWith(u"Three messages\r\n"_qs));
        // After a failed open no device is open.
        trigger(w, u"goStop"_qs);
        EXPECT_EQ(dialogs.errors.size(), 2);
        EXPECT_EQ(dialogs.errors.back(), u"No MCI device open"_qs);
    }
}

TEST_F(VoiceMessages, TurningTheSwitchOffDoesNotStopTheChain) {
    TKalveroF& w = startShowingToday();
    trigger(w, u"AutoMessage1"_qs);
    EXPECT_FALSE(isChecked(w, u"AutoMessage1"_qs));
    EXPECT_EQ(fake->calls, opened("a.wav")); // nothing started or stopped
    fake->playToTheEnd();
    fake->playToTheEnd();
    EXPECT_EQ(fake->calls, opened("a.wav") + opened("b.wav") + opened("c.wav"));
}

TEST_F(VoiceMessages, AnotherDayShownWhileAMessagePlays) {
    {
        SCOPED_TRACE("switch on: the message is cut off and the new day's first plays");
        TKalveroF& w = startShowingToday();
        showDay(w, 16);
        EXPECT_EQ(fake->calls, opened("a.wav") + opened("d.wav"));
        fake->deliverNotices(); // a's superseded notice does nothing
        EXPECT_EQ(fake->calls, opened("a.wav") + opened("d.wav"));
        fake->playToTheEnd();
        EXPECT_EQ(fake->calls, opened("a.wav") + opened("d.wav") + opened("e.wav"));
    }
    {
        SCOPED_TRACE("switch off: the message plays on, then the new day's messages");
        newPlayer();
        TKalveroF& w = startShowingToday();
        trigger(w, u"AutoMessage1"_qs);
        showDay(w, 16);
        EXPECT_EQ(fake->calls, opened("a.wav"));
        EXPECT_TRUE(fake->playing);
        fake->playToTheEnd();
        fake->playToTheEnd();
        fake->playToTheEnd();
        EXPECT_EQ(fake->calls, opened("a.wav") + opened("d.wav") + opened("e.wav"));
    }
}

TEST_F(VoiceMessages, TheStoredSwitchPlaysTodaysMessagesAtTheFirstActivation) {
    struct Case {
        const char* ini;
        QStringList calls;
    } const cases[] = {
        {"[Settings]\r\nAutoMessage=yes\r\n", opened("a.wav")},
        {"[Settings]\r\nAutoMessage=no\r\n", {}},
        {nullptr, {}}, // no settings file: off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini ? c.ini : "no settings file");
        newPlayer();
        QFile::remove(path(u"Kalvero7.ini"_qs));
        if (c.ini)
            writeFile(u"Kalvero7.ini"_qs, c.ini);
        writeEvents(kEvents);
        player = fake.get();
        TKalveroF& w = start();
        EXPECT_TRUE(fake->calls.isEmpty()); // start-up plays nothing
        w.FormActivate();
        EXPECT_EQ(fake->calls, c.calls);
    }
}

TEST_F(VoiceMessages, NoNoticeReachesAClosedWindow) {
    TKalveroF& w = startShowingToday();
    ASSERT_TRUE(w.close());
    fake->playToTheEnd(); // a's end, after the close
    EXPECT_EQ(fake->calls, opened("a.wav"));

    window.reset();
    EXPECT_FALSE(fake->handler);
    EXPECT_FALSE(fake->openFile); // closed with the window
    EXPECT_EQ(fake->calls.back(), u"close"_qs);
}

} // namespace
} // namespace kalvero
