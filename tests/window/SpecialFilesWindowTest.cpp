#include "support/SpecialFiles.h"
#include "support/WindowFixture.h"
#include "support/WindowWidgets.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBrowser>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <unistd.h>

namespace kalvero {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 kMemoryGrowthBound = qint64(512) << 20;
#else
constexpr qint64 kMemoryGrowthBound = qint64(64) << 20;
#endif

const QString kCannotPlay = QStringLiteral(
    "Cannot play %1: the file may be corrupt, not a sound file, or of a kind that cannot be "
    "played (not a regular file)");

// The case running, for the alarm to name when an open blocks.
char blockedCase[256];

extern "C" void reportBlocked(int) {
    const char head[] = "\nBlocked for 30 s: ";
    (void)!::write(2, head, sizeof head - 1);
    (void)!::write(2, blockedCase, ::strnlen(blockedCase, sizeof blockedCase));
    (void)!::write(2, "\n", 1);
    ::_exit(1);
}

// Every file the window opens, with a FIFO, /dev/zero, a folder or a link to
// one of them in its place: each gives its own message at once, reads
// nothing, and leaves the thing as it was. A FIFO opened the blocking way
// would hang the test (the alarm ends it); /dev/zero read to its end would
// take all the memory there is.
class SpecialFilesWindow : public WindowFixture {
protected:
    void TearDown() override {
        window.reset(); // before its player and its help window
        browser.reset();
    }

    // What the window shows for one file: the folder it runs in, the file in
    // it that is not a regular file, and the steps that open it.
    struct Role {
        const char* what;
        const char* name;
        std::function<void(const QString& file)> run;
        std::function<QStringList(const QString& file)> messages;
    };

    QString programFolder; // a fresh one for every case
    std::unique_ptr<HelpBrowser> browser;

    QString in(const QString& name) const { return programFolder + u'/' + name; }
    void put(const QString& name, const QByteArray& bytes) {
        QFile file(in(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    TKalveroF& startHere() { return start(in(QStringLiteral("Kalvero7"))); }
    // The real help window, whose warnings go with the other messages.
    void useRealHelp() {
        browser = std::make_unique<HelpBrowser>(
            nullptr, [this](const QString& text) { dialogs.errors.append(text); });
        helpSystem = browser.get();
    }
};

TEST_F(SpecialFilesWindow, EveryFileTheWindowOpensIsReadOnlyIfItIsARegularFile) {
    const auto cannotOpen = [](const QString& file) {
        return QStringList{QStringLiteral("Cannot open file ") + file};
    };
    const Role roles[] = {
        {"the events file", "Kalvero.txt",
         [this](const QString&) {
             TKalveroF& w = startHere();
             // The editor keeps its own first text, as with no events file.
             EXPECT_EQ(eventsEditor(w).toPlainText(), QStringLiteral("AllEvents"));
             // What stands there is not replaced by Save.
             trigger(w, u"goSwitch"_qs);
             eventsEditor(w).setPlainText(QStringLiteral("06=typed\n"));
             trigger(w, u"goSave"_qs);
         },
         [](const QString& file) {
             return QStringList{QStringLiteral("Cannot open file ") + file,
                                QStringLiteral("Cannot create file ") + file +
                                    QStringLiteral(": it could not be read when Kalvero started, "
                                                   "and saving would replace its events")};
         }},
        {"the random events file", "RandomEvents.txt",
         [this](const QString&) {
             TKalveroF& w = startHere();
             EXPECT_TRUE(w.RandomList.isEmpty());
             trigger(w, u"LoadRandom1"_qs);
         },
         [](const QString& file) {
             return QStringList{QStringLiteral("Cannot open file ") + file,
                                QStringLiteral("Cannot open file ") + file};
         }},
        {"the settings file", "Kalvero7.ini",
         [this](const QString&) {
             TKalveroF& w = startHere();
             EXPECT_EQ(w.size(), QSize(723, 473)); // the defaults stand
             // Settings that cannot be written keep the window open.
             EXPECT_FALSE(w.close());
         },
         [](const QString& file) {
             return QStringList{QStringLiteral("Cannot open file ") + file,
                                QStringLiteral("Unable to write to ") + file};
         }},
        {"the start picture", "start.bmp",
         [this](const QString&) {
             put(QStringLiteral("Kalvero7.ini"),
                 "[Settings]\r\nShowMonthImages=no\r\nImage=start.bmp\r\n");
             startHere();
         },
         cannotOpen},
        {"a month picture", "march.bmp",
         [this](const QString&) {
             put(QStringLiteral("Kalvero7.ini"), "[MonthImages]\r\n3=march.bmp\r\n");
             TKalveroF& w = startHere();
             EXPECT_EQ(captionShown(w), QStringLiteral("March 2024")); // shown all the same
         },
         cannotOpen},
        {"a picture chosen with Set Image", "chosen.gif",
         [this](const QString& file) {
             TKalveroF& w = startHere();
             dialogs.nextFileName = file;
             trigger(w, u"Image2"_qs);
             EXPECT_EQ(w.MonthImageFiles[3], file);
         },
         cannotOpen},
        {"a voice message", "voice.wav",
         [this](const QString&) {
             put(QStringLiteral("Kalvero7.ini"), "[Settings]\r\nAutoMessage=yes\r\n");
             put(QStringLiteral("Kalvero.txt"), "03/15=Listen~say voice.wav\r\n");
             TKalveroF& w = startHere(); // with the real player
             w.FormActivate();
             EXPECT_TRUE(dayViewMemo(w).toPlainText().startsWith(QStringLiteral("Listen")));
         },
         [](const QString& file) { return QStringList{kCannotPlay.arg(file)}; }},
        {"an appended file", "more.txt",
         [this](const QString& file) {
             put(QStringLiteral("Kalvero.txt"), "05=x\r\n");
             TKalveroF& w = startHere();
             trigger(w, u"goSwitch"_qs);
             dialogs.nextFileName = file;
             trigger(w, u"AppendEvents1"_qs);
             EXPECT_EQ(eventsEditor(w).toPlainText(), QStringLiteral("05=x\n"));
         },
         cannotOpen},
        {"the help file", "Kalvero.hlp",
         [this](const QString&) {
             useRealHelp();
             trigger(startHere(), u"ToolButton3"_qs);
             EXPECT_EQ(browser->window(), nullptr);
         },
         [](const QString& file) {
             return QStringList{QStringLiteral("Cannot open the help file %1.").arg(file)};
         }},
        {"a picture of the help file", "picture.png",
         [this](const QString&) {
             put(QStringLiteral("Kalvero.hlp"),
                 "<html><body><a name=\"Kalvero\"></a>Help text<img src=\"picture.png\">"
                 "</body></html>");
             useRealHelp();
             trigger(startHere(), u"ToolButton3"_qs);
             // The picture is left out; the rest shows.
             ASSERT_NE(browser->window(), nullptr);
             EXPECT_TRUE(browser->browser()->toPlainText().contains(QStringLiteral("Help text")));
         },
         [](const QString&) { return QStringList(); }},
    };

    struct sigaction onAlarm {};
    onAlarm.sa_handler = reportBlocked;
    ASSERT_EQ(::sigaction(SIGALRM, &onAlarm, nullptr), 0);
    const qint64 memory = residentBytes();
    int n = 0;
    for (const Role& role : roles) {
        for (const SpecialKind kind : kSpecialKinds) {
            const std::string what = std::string(role.what) + ", " + nameOf(kind);
            SCOPED_TRACE(what);
            std::snprintf(blockedCase, sizeof blockedCase, "%s", what.c_str());
            TearDown();
            helpSystem = nullptr;
            dialogs = RecordingDialogs();
            programFolder = folder.path() + u'/' + QString::number(++n);
            ASSERT_TRUE(QDir().mkpath(programFolder));
            const QString file = in(QString::fromLatin1(role.name));
            placeSpecialFile(kind, file);
            const mode_t type = fileTypeOf(file);
            ::alarm(30); // a blocked open ends the test here
            role.run(file);
            ::alarm(0);
            EXPECT_EQ(dialogs.errors, role.messages(file));
            EXPECT_EQ(fileTypeOf(file), type);
        }
    }
    TearDown();
    // Sixty windows come and go; nothing of the files is read. The address
    // sanitizer holds freed memory back for a while, so it gets more room; a
    // read of /dev/zero would still pass either bound many times over.
    EXPECT_LT(residentBytes() - memory, kMemoryGrowthBound);
}

} // namespace
} // namespace kalvero
