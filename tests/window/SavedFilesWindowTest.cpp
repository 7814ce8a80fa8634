// What the commands that write the user's files keep of them on the real file
// system: owner, group, mode, attributes and every hard link; and what a start
// after a killed save finds.

#include "support/FileChecks.h"
#include "support/WindowFixture.h"
#include "support/WindowWidgets.h"

#include "window/ColorBox.h"

#include <QAction>
#include <QDir>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>

#include <csignal>
#include <random>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

extern char** environ;

namespace kalvero {
namespace {

using namespace Qt::StringLiterals;

class SavedFiles : public WindowFixture {
protected:
    // Everything in the program folder: a temporary file left behind shows here.
    QStringList entries() const { return entriesOf(folder.path()); }
    // A folder beside the program's, on the same file system, for second
    // names of its files and for texts.
    QString aside(const QString& name) const { return elsewhere.filePath(name); }

    QTemporaryDir elsewhere{folder.path() + u"/../SavedFilesAside-XXXXXX"_s};
};

// The three commands that write a file of the program's folder, each run on a
// started window.
struct Writer {
    const char* name;
    const char* file;
    QByteArray old;
    void (*run)(TKalveroF&);
    QByteArray written;
};

const Writer kWriters[] = {
    {"Save", "Kalvero.txt", "05=old\r\n",
     [](TKalveroF& w) {
         trigger(w, u"goSwitch"_qs);
         eventsEditor(w).setPlainText(u"06=new\n"_s);
         trigger(w, u"goSave"_qs);
     },
     "06=new\r\n"},
    {"Save Random", "RandomEvents.txt", "old\r\n",
     [](TKalveroF& w) {
         w.FormActivate(); // today, a day without events: an empty view
         trigger(w, u"SaveRandom1"_qs);
     },
     ""},
    {"a legend colour", "Kalvero7.ini", "[Colors]\r\nBiEvent=1\r\n",
     [](TKalveroF& w) {
         child<ColorBox>(w, u"cboColor"_qs).setCurrentIndex(15); // clWhite
         w.findChild<QToolButton*>(u"goBi"_s)->click();
     },
     "[Colors]\r\nBiEvent=16777215\r\n"},
};

// Root may give a file to anyone; the save gives it back to its owner.
TEST_F(SavedFiles, EachWriterKeepsOwnerGroupModeAttributesAndHardLinks) {
    ASSERT_TRUE(elsewhere.isValid());
    for (const bool linked : {false, true}) {
        for (const Writer& writer : kWriters) {
            SCOPED_TRACE(std::string(writer.name) + (linked ? ", two links" : ", one link"));
            const QString name = QString::fromLatin1(writer.file);
            const QString file = path(name);
            const QString link = aside(name);
            for (const Writer& each : kWriters) {
                QFile::remove(path(QString::fromLatin1(each.file)));
                QFile::remove(aside(QString::fromLatin1(each.file)));
            }
            writeFile(name, writer.old);
            const QByteArray native = QFile::encodeName(file);
            const bool attributes = giveOwnerModeAndAttribute(file);
            if (linked) {
                ASSERT_EQ(::link(native.constData(), QFile::encodeName(link).constData()), 0);
            }
            const struct stat before = statOf(file);
            const QStringList files = entries();

            dialogs.errors.clear();
            TKalveroF& w = start();
            writer.run(w);
            EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();

            EXPECT_EQ(readFile(name), writer.written);
            expectKeptOwnerModeAndAttribute(file, before, attributes);
            const struct stat after = statOf(file);
            if (linked) {
                QFile other(link);
                ASSERT_TRUE(other.open(QIODevice::ReadOnly));
                EXPECT_EQ(other.readAll(), writer.written);
                EXPECT_EQ(after.st_ino, before.st_ino);
                EXPECT_EQ(after.st_nlink, nlink_t(2));
            }
            EXPECT_EQ(entries(), files);
            window.reset();
        }
    }
}

// Runs SaveForever on `args` and kills it after `micros`.
void killSaveAfter(const QStringList& args, useconds_t micros) {
    std::vector<QByteArray> native{QByteArrayLiteral(KALVERO_SAVE_FOREVER)};
    for (const QString& arg : args)
        native.push_back(QFile::encodeName(arg));
    std::vector<char*> argv;
    for (QByteArray& arg : native)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    ::usleep(micros);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving program ended by itself";
}

// The events file, the random events and the settings, each saved over and
// over by a program that is killed at a random moment: the next start finds
// each file with its old or its new text, never a mix, both names of the
// twice-linked events file alike, and no temporary file beside them.
TEST_F(SavedFiles, AStartAfterAKilledSaveFindsOldOrNewTextsAndNoTemporaryFile) {
    ASSERT_TRUE(elsewhere.isValid());
    struct Texts {
        const char* file;
        QByteArray texts[2];
    };
    auto lines = [](const char* first, const char* line, int count) {
        QByteArray text(first);
        for (int i = 0; i < count; ++i)
            text += line;
        return text;
    };
    const Texts files[] = {
        {"Kalvero.txt",
         {lines("05=old\r\n", "06=old padding\r\n", 40000),
          lines("05=new\r\n", "07=new text\r\n", 50000)}},
        {"RandomEvents.txt",
         {lines("old\r\n", "old random\r\n", 30000), lines("new\r\n", "new one\r\n", 20000)}},
        {"Kalvero7.ini",
         {lines("[Window]\r\nLeft=40\r\n[Pad]\r\n", "old=1\r\n", 30000),
          lines("[Window]\r\nLeft=50\r\n[Pad]\r\n", "new=2\r\n", 35000)}},
    };
    QStringList args;
    for (const Texts& t : files) {
        const QString name = QString::fromLatin1(t.file);
        args << path(name);
        for (int i = 0; i < 2; ++i) {
            const QString text = aside(name + u".text"_s + QString::number(i));
            QFile out(text);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            ASSERT_EQ(out.write(t.texts[i]), t.texts[i].size());
            args << text;
        }
    }
    const QString link = aside(u"Kalvero.txt"_s);

    std::mt19937 random(20270101);
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        for (const Texts& t : files)
            writeFile(QString::fromLatin1(t.file), t.texts[0]);
        QFile::remove(link);
        ASSERT_EQ(::link(QFile::encodeName(path(u"Kalvero.txt"_s)).constData(),
                         QFile::encodeName(link).constData()),
                  0);
        // Every third round the random events are made for the first time.
        if (round % 3 == 2)
            QFile::remove(path(u"RandomEvents.txt"_s));

        killSaveAfter(args, useconds_t(std::uniform_int_distribution<int>(0, 40000)(random)));

        dialogs.errors.clear();
        start();
        EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
        QStringList expected;
        for (const Texts& t : files) {
            const QString name = QString::fromLatin1(t.file);
            const QByteArray now = readFile(name);
            if (now == "<missing>" && name == u"RandomEvents.txt"_s && round % 3 == 2)
                continue;
            expected << name;
            EXPECT_TRUE(now == t.texts[0] || now == t.texts[1])
                << t.file << ": a mix of " << now.size() << " bytes";
        }
        QFile other(link);
        ASSERT_TRUE(other.open(QIODevice::ReadOnly));
        EXPECT_TRUE(other.readAll() == readFile(u"Kalvero.txt"_s)) << "the two names differ";
        expected.sort();
        EXPECT_EQ(entries(), expected);
        window.reset();
    }
}

} // namespace
} // namespace kalvero
