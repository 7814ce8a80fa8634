// Every command that writes a file, made to fail by the real file system: a
// file size limit fails a write part-way as a full disk does, even for root,
// and a read-only mount makes a folder that takes no new file.

#include "support/FileFaults.h"
#include "support/WindowFixture.h"
#include "support/WindowWidgets.h"

#include "window/CalGrid.h"
#include "window/ColorBox.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QToolButton>

#include <sys/stat.h>

namespace kalvero {
namespace {

using namespace Qt::StringLiterals;

using Cell = std::pair<int, int>; // column, row

// Below what any of the commands writes here, above the old files that an
// in-place write puts back.
constexpr rlim_t kLimit = 16;

// A text below Qt's 16 KiB write buffer and one beyond it.
const QByteArray kSmall(300, 'n');
const QByteArray kLarge(64 * 1024, 'n');

class WriteFailure : public WindowFixture {
protected:
    // Everything in the program folder: a temporary file left behind shows here.
    QStringList entries() const {
        return QDir(folder.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }
    static Cell selected(const TKalveroF& w) { return {monthGrid(w).col(), monthGrid(w).row()}; }
    static int shownMonth(const TKalveroF& w) {
        return DecodeDate(w.grid.CalCells[1][3].CellDate).month;
    }
    QString iniPath() const { return path(u"Kalvero7.ini"_s); }
};

// What Save leaves behind it: the grid, the day view, the date and the tables.
struct SaveState {
    explicit SaveState(const TKalveroF& w)
        : month(DecodeDate(w.grid.CalCells[1][3].CellDate).month), cell{monthGrid(w).col(),
                                                                        monthGrid(w).row()},
          dayView(dayViewShown(w)), date(dateBoxText(w)), current(w.CurrentDate),
          monthEvents(w.tables.MonthEvents[5]), editor(eventsEditor(w).toPlainText()) {}
    bool operator==(const SaveState&) const = default;

    int month;
    Cell cell;
    QString dayView;
    QString date;
    TDateTime current;
    QString monthEvents;
    QString editor;
};

TEST_F(WriteFailure, SaveThatFailsPartWayKeepsTheFileAndRunsNothingAfter) {
    struct Case {
        const char* name;
        const char* old; // null: no events file yet
        QByteArray text;
    };
    const Case cases[] = {
        {"small text over a file", "05=old\r\n", kSmall},
        {"large text over a file", "05=old\r\n", kLarge},
        {"small text, no file yet", nullptr, kSmall},
        {"large text, no file yet", nullptr, kLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path(u"Kalvero.txt"_s));
        if (c.old)
            writeEvents(c.old);
        dialogs.errors.clear();
        TKalveroF& w = start();
        trigger(w, u"goSwitch"_qs);
        trigger(w, u"goNextMonth"_qs);
        eventsEditor(w).setPlainText(u"06="_s + QString::fromLatin1(c.text));
        const SaveState before(w);
        const QStringList files = entries();

        {
            const FileSizeLimit limit(kLimit);
            trigger(w, u"goSave"_qs);
        }
        EXPECT_EQ(dialogs.errors, QStringList{u"Stream write error"_s});
        EXPECT_EQ(readFile(u"Kalvero.txt"_s), c.old ? QByteArray(c.old) : "<missing>");
        EXPECT_EQ(entries(), files);
        EXPECT_TRUE(SaveState(w) == before) << "a step after the write ran";
        EXPECT_EQ(shownMonth(w), 4);
        EXPECT_TRUE(editorInFront(w));

        // The same Save goes through once the disk has room.
        dialogs.errors.clear();
        trigger(w, u"goSave"_qs);
        EXPECT_TRUE(dialogs.errors.isEmpty());
        EXPECT_EQ(readFile(u"Kalvero.txt"_s), "06=" + c.text);
        EXPECT_EQ(shownMonth(w), 3);
    }
}

TEST_F(WriteFailure, SaveRandomThatFailsPartWayKeepsTheFileAndTheList) {
    writeEvents("03/15=Birthday of Anna\r\n06=" + kLarge + "\r\n");
    writeRandom("old\r\n");
    TKalveroF& w = start();
    action(w, u"RandomMessage1"_qs).setChecked(true);
    w.FormActivate();
    for (const int day : {6, 15}) {
        SCOPED_TRACE(day);
        // 6 March shows the large text, 15 March a small one.
        chooseCell(w, day == 6 ? 4 : 6, day == 6 ? 2 : 3);
        const QString view = dayViewShown(w);
        const Cell cell = selected(w);
        const QStringList files = entries();
        dialogs.errors.clear();
        {
            const FileSizeLimit limit(kLimit);
            trigger(w, u"SaveRandom1"_qs);
        }
        EXPECT_EQ(dialogs.errors,
                  QStringList{u"Cannot create file "_s + path(u"RandomEvents.txt"_s)});
        EXPECT_EQ(readFile(u"RandomEvents.txt"_s), "old\r\n");
        EXPECT_EQ(w.RandomList, QStringList{u"old"_s});
        EXPECT_EQ(dayViewShown(w), view);
        EXPECT_EQ(selected(w), cell);
        EXPECT_EQ(entries(), files);
    }
}

TEST_F(WriteFailure, CloseThatFailsPartWayKeepsTheSettingsAndTheWindowOpen) {
    const QByteArray old = "[Window]\r\nLeft=40\r\n[Colors]\r\nOnceEvent=255\r\n";
    for (const bool existing : {true, false}) {
        SCOPED_TRACE(existing ? "settings file" : "no settings file yet");
        QFile::remove(iniPath());
        if (existing)
            writeFile(u"Kalvero7.ini"_s, old);
        dialogs.errors.clear();
        TKalveroF& w = start();
        w.show();
        writeRandom("R\r\n");
        const QStringList files = entries();
        for (int attempt = 0; attempt < 2; ++attempt) {
            const FileSizeLimit limit(kLimit);
            EXPECT_FALSE(w.close());
        }
        EXPECT_EQ(dialogs.errors, QStringList(2, u"Unable to write to "_s + iniPath()));
        EXPECT_EQ(readFile(u"Kalvero7.ini"_s), existing ? old : "<missing>");
        EXPECT_EQ(entries(), files);
        EXPECT_TRUE(w.isVisible());
        // The window goes on working with all its state.
        trigger(w, u"goNow"_qs);
        EXPECT_EQ(selected(w), Cell(6, 3));

        EXPECT_TRUE(w.close());
        EXPECT_EQ(dialogs.errors.size(), 2);
        EXPECT_TRUE(readFile(u"Kalvero7.ini"_s).contains("\r\nLeft="));
        window.reset();
    }
}

TEST_F(WriteFailure, LegendColourThatFailsPartWayKeepsTheSettingsFile) {
    const QByteArray old = "[Colors]\r\nBiEvent=1\r\n";
    writeFile(u"Kalvero7.ini"_s, old);
    TKalveroF& w = start();
    child<ColorBox>(w, u"cboColor"_qs).setCurrentIndex(15); // clWhite
    {
        const FileSizeLimit limit(kLimit);
        w.findChild<QToolButton*>(u"goBi"_s)->click();
    }
    EXPECT_EQ(dialogs.errors, QStringList{u"Unable to write to "_s + iniPath()});
    EXPECT_EQ(readFile(u"Kalvero7.ini"_s), old);
    EXPECT_EQ(entries(), (QStringList{u"Kalvero7.ini"_s}));
    // The colour holds for the run, as for a read-only file.
    EXPECT_EQ(w.colors.BiEventColor, clWhite);

    dialogs.errors.clear();
    w.findChild<QToolButton*>(u"goBi"_s)->click();
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(readFile(u"Kalvero7.ini"_s), "[Colors]\r\nBiEvent=16777215\r\n");
}

// ---- A program folder that takes no new file ----

// The program's folder is shown read-only at "view", as a shared install is;
// the files named at start stay writable there.
class ReadOnlyProgramFolder : public WriteFailure {
protected:
    void SetUp() override {
        WriteFailure::SetUp();
        if (!ownMountNamespace())
            GTEST_SKIP() << "cannot mount here (needs root and a mount namespace)";
        ASSERT_TRUE(QDir(folder.path()).mkdir(u"real"_s));
        ASSERT_TRUE(QDir(folder.path()).mkdir(u"view"_s));
    }
    // Puts the files into the real folder, shows it and starts the program from the view.
    TKalveroF& startIn(const std::vector<std::pair<QString, QByteArray>>& files,
                       const QStringList& writable) {
        for (const auto& [name, bytes] : files)
            writeFile(u"real/"_s + name, bytes);
        EXPECT_TRUE(mounted.show(path(u"real"_s), path(u"view"_s)));
        for (const QString& name : writable)
            EXPECT_TRUE(mounted.keepWritable(name));
        return start(path(u"view/Kalvero7"_s));
    }
    QByteArray real(const QString& name) const { return readFile(u"real/"_s + name); }
    QString inView(const QString& name) const { return path(u"view/"_s + name); }
    QStringList realEntries() const {
        return QDir(path(u"real"_s))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }

    ReadOnlyView mounted;
};

TEST_F(ReadOnlyProgramFolder, WritableFilesAreWrittenInPlace) {
    TKalveroF& w = startIn({{u"Kalvero.txt"_s, "05=old\r\n"},
                            {u"Kalvero7.ini"_s, "[Window]\r\nLeft=40\r\n"},
                            {u"RandomEvents.txt"_s, "R\r\n"}},
                           {u"Kalvero.txt"_s, u"Kalvero7.ini"_s});
    w.show();
    trigger(w, u"goSwitch"_qs);
    eventsEditor(w).setPlainText(u"06=new\n"_s);
    trigger(w, u"goSave"_qs);
    child<ColorBox>(w, u"cboColor"_qs).setCurrentIndex(15); // clWhite
    w.findChild<QToolButton*>(u"goBi"_s)->click();
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(real(u"Kalvero.txt"_s), "06=new\r\n");
    EXPECT_EQ(w.tables.MonthEvents[6], u"new~"_s);
    EXPECT_EQ(real(u"Kalvero7.ini"_s), "[Window]\r\nLeft=40\r\n[Colors]\r\nBiEvent=16777215\r\n");

    // "RandomEvents.txt" lies on the read-only mount itself.
    trigger(w, u"SaveRandom1"_qs);
    EXPECT_EQ(dialogs.errors,
              QStringList{u"Cannot create file "_s + inView(u"RandomEvents.txt"_s)});
    EXPECT_EQ(real(u"RandomEvents.txt"_s), "R\r\n");

    dialogs.errors.clear();
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_TRUE(real(u"Kalvero7.ini"_s).startsWith("[Window]\r\nLeft="));
    EXPECT_TRUE(real(u"Kalvero7.ini"_s).contains("\r\nBiEvent=16777215\r\n"));
    EXPECT_EQ(realEntries(),
              (QStringList{u"Kalvero.txt"_s, u"Kalvero7.ini"_s, u"RandomEvents.txt"_s}));
}

TEST_F(ReadOnlyProgramFolder, AnInPlaceWriteThatFailsPutsTheOldBytesBack) {
    const QByteArray ini = "[Window]\r\n";
    TKalveroF& w = startIn({{u"Kalvero.txt"_s, "05=old\r\n"}, {u"Kalvero7.ini"_s, ini}},
                           {u"Kalvero.txt"_s, u"Kalvero7.ini"_s});
    w.show();
    trigger(w, u"goSwitch"_qs);
    eventsEditor(w).setPlainText(u"06="_s + QString::fromLatin1(kLarge));
    child<ColorBox>(w, u"cboColor"_qs).setCurrentIndex(15);
    {
        const FileSizeLimit limit(kLimit);
        trigger(w, u"goSave"_qs);
        w.findChild<QToolButton*>(u"goBi"_s)->click();
        EXPECT_FALSE(w.close());
    }
    const QString unable = u"Unable to write to "_s + inView(u"Kalvero7.ini"_s);
    EXPECT_EQ(dialogs.errors, (QStringList{u"Stream write error"_s, unable, unable}));
    EXPECT_EQ(real(u"Kalvero.txt"_s), "05=old\r\n");
    EXPECT_EQ(real(u"Kalvero7.ini"_s), ini);
    EXPECT_TRUE(w.tables.MonthEvents[6].isEmpty());
    EXPECT_TRUE(w.isVisible());
}

// Root may write any file; a settings file whose own write bit is clear is
// still refused, and the close with it.
TEST_F(ReadOnlyProgramFolder, AFileWithItsWriteBitClearIsStillRefused) {
    const QByteArray ini = "[Window]\r\nLeft=40\r\n";
    writeFile(u"real/Kalvero7.ini"_s, ini);
    ASSERT_EQ(::chmod(QFile::encodeName(path(u"real/Kalvero7.ini"_s)).constData(), 0444), 0);
    TKalveroF& w = startIn({}, {u"Kalvero7.ini"_s});
    w.show();
    EXPECT_FALSE(w.close());
    EXPECT_EQ(dialogs.errors, QStringList{u"Unable to write to "_s + inView(u"Kalvero7.ini"_s)});
    EXPECT_EQ(real(u"Kalvero7.ini"_s), ini);
    EXPECT_TRUE(w.isVisible());
}

} // namespace
} // namespace kalvero
