/*
 * Checks how Settings travel to and from an ini file: loadSettings is tried on missing, odd and
 * out-of-range values, saveSettings on new files, on files that already have content and in a
 * process killed while saving. A test puts bytes into the fixture's file or saves to it, then
 * judges the loaded struct or the raw bytes. Whole structs are compared through fields(), which
 * turns them into readable lines. Two tests walk settingKeys(), so they follow that table when a
 * key is added to it. The file on disk is what carries state from one load or save to the next.
 */
#include "settings/Settings.h"

#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "support/IniFileFixture.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

namespace kalvero {
namespace {

// Every field, one "name=value" each, so that a difference names its field.
QStringList fields(const Settings& s) {
    QStringList out;
    // QVariant gives the text form: a bool becomes "true" or "false", an int its signed decimal.
    // The literal lists in the tests depend on this format.
    auto add = [&](const char* name, const QVariant& value) {
        out << QString::fromLatin1(name) + u'=' + value.toString();
    };
    add("Left", s.Left);
    add("Top", s.Top);
    add("Width", s.Width);
    add("Height", s.Height);
    add("Events", s.Events);
    add("Image", s.Image);
    add("ShowMonthImages", s.ShowMonthImages);
    add("FontName", s.FontName);
    add("FontSize", s.FontSize);
    add("FontColor", s.FontColor);
    add("Backcolor", s.Backcolor);
    add("FontBold", s.FontBold);
    add("FontItalic", s.FontItalic);
    add("AutoMessage", s.AutoMessage);
    add("ShowLegend", s.ShowLegend);
    add("RandomMessage", s.RandomMessage);
    add("StartImage", s.StartImage);
    // Months count from 1, so slot 0 is not compared. The number goes into the value, as in
    // "MonthImages=3:/pictures/month 3.jpg", so that a difference tells its month.
    for (int i = 1; i <= 12; ++i)
        add("MonthImages", QString::number(i) + u':' + s.MonthImages[i]);
    const CalendarColors& c = s.Colors;
    add("OnceEventColor", c.OnceEventColor);
    add("YearEventColor", c.YearEventColor);
    add("MonthEventColor", c.MonthEventColor);
    add("WeekEventColor", c.WeekEventColor);
    add("BiEventColor", c.BiEventColor);
    add("CalMonthColor", c.CalMonthColor);
    add("CalNoMonthColor", c.CalNoMonthColor);
    add("CalBackColor", c.CalBackColor);
    add("CalWeekDayColor", c.CalWeekDayColor);
    add("CalTodayColor", c.CalTodayColor);
    return out;
}

// Every field unlike its default.
Settings unusual() {
    Settings s;
    s.Left = -5;
    s.Top = 0;
    s.Width = 800;
    s.Height = 600;
    s.Events = 200;
    s.Image = 150;
    s.ShowMonthImages = false;
    s.FontName = u"DejaVu Sans"_qs;
    s.FontSize = 14;
    s.FontColor = clNavy;
    // As a 32-bit pattern this is 0x80000005: the top bit makes it negative as an int, so a save
    // and load must keep the sign.
    s.Backcolor = -2147483643; // a system colour
    s.FontBold = true;
    s.FontItalic = true;
    s.AutoMessage = true;
    s.ShowLegend = false;
    s.RandomMessage = true;
    for (int i = 1; i <= 12; ++i)
        s.MonthImages[i] = u"/pictures/month %1.jpg"_qs.arg(i);
    s.Colors.CalMonthColor = 1;
    s.Colors.CalNoMonthColor = 2;
    s.Colors.CalBackColor = 3;
    s.Colors.CalWeekDayColor = 4;
    s.Colors.CalTodayColor = 5;
    return s;
}

// Passes every call on to a real LocalFileSystem, so the bytes end up on disk where contents() can
// compare them, and counts the whole-file writes on the way.
class CountingFileSystem final : public FileSystem {
public:
    bool exists(const QString& path) const override { return local.exists(path); }
    QByteArray read(const QString& path) const override { return local.read(path); }
    void writeWhole(const QString& path, const QByteArray& data) override {
        // Counted before the write is passed on, so an attempt that throws counts as well.
        ++writes;
        local.writeWhole(path, data);
    }

    LocalFileSystem local;
    int writes = 0;
};

// Gives the tests a load and a save that share nothing but the file: each call builds an IniFile
// of its own, so a load after a save sees what reached the disk and not what another object still
// holds.
class SettingsFileTest : public IniFileFixture {
protected:
    Settings load() {
        const IniFile ini(file(), fs);
        return loadSettings(ini);
    }

    void save(const Settings& s) {
        IniFile ini(file(), fs);
        saveSettings(ini, s);
    }

    LocalFileSystem fs;
};

// The defaults are spelled out here and compared twice, with what a load gives and with a plain
// Settings(), so the key table and the struct's own initial values cannot drift apart. A changed
// default has to be changed here too. The last check holds that loading does not create the file.
TEST_F(SettingsFileTest, AMissingFileGivesEveryDefault) {
    QStringList expected = {
        u"Left=33"_qs,
        u"Top=82"_qs,
        u"Width=723"_qs,
        u"Height=473"_qs,
        u"Events=132"_qs,
        u"Image=299"_qs,
        u"ShowMonthImages=true"_qs,
        u"FontName=MS Sans Serif"_qs,
        u"FontSize=10"_qs,
        u"FontColor=0"_qs,
        u"Backcolor=16777215"_qs,
        u"FontBold=false"_qs,
        u"FontItalic=false"_qs,
        u"AutoMessage=false"_qs,
        u"ShowLegend=true"_qs,
        u"RandomMessage=false"_qs,
        u"StartImage="_qs,
    };
    for (int i = 1; i <= 12; ++i)
        expected << u"MonthImages=%1:"_qs.arg(i);
    expected << u"OnceEventColor=255"_qs << u"YearEventColor=65280"_qs
             << u"MonthEventColor=16711680"_qs << u"WeekEventColor=16711935"_qs
             << u"BiEventColor=128"_qs << u"CalMonthColor=0"_qs << u"CalNoMonthColor=12632256"_qs
             << u"CalBackColor=16777215"_qs << u"CalWeekDayColor=8388608"_qs
             << u"CalTodayColor=65535"_qs;
    EXPECT_EQ(fields(load()), expected);
    EXPECT_EQ(fields(Settings()), expected);
    EXPECT_FALSE(QFile::exists(file()));
}

// Each key of the table is found under the name the reader gives it, in
// another letter case, and its value reaches its own field.
TEST_F(SettingsFileTest, EveryKeyIsReadUnderItsNameInAnyLetterCase) {
    // Gives each key a value to store. A switch gets the opposite of its default, since storing
    // the default could not show that the key was found; a text carries its own key name, so that
    // two text fields exchanged would be noticed.
    auto storedFor = [](const SettingKey& k) -> QString {
        switch (k.type) {
        case SettingType::Integer:
            return u"7"_qs;
        case SettingType::Colour:
            return u"123456"_qs;
        case SettingType::Switch:
            return k.defaultValue ? u"no"_qs : u"yes"_qs;
        case SettingType::Text:
            return u"t"_qs + k.readKey.toString();
        }
        return {};
    };
    // Keys are gathered by section first, so each section gets one header even if its keys are not
    // neighbours in the table. QHash has no order of its own; the list keeps the order in which
    // sections are first met.
    QStringList sections;
    QHash<QString, QString> lines;
    for (const SettingKey& k : settingKeys()) {
        const QString section = k.section.toString().toUpper();
        if (!sections.contains(section))
            sections << section;
        // Section in capitals, key in small letters: "Fontsize" of "Settings" is stored as
        // "fontsize=7" under "[SETTINGS]".
        lines[section] += k.readKey.toString().toLower() + u'=' + storedFor(k) + u"\r\n"_qs;
    }
    QString text;
    for (const QString& section : sections)
        text += u'[' + section + u"]\r\n"_qs + lines[section];
    put(text.toUtf8());

    Settings s = load();
    for (const SettingKey& k : settingKeys()) {
        const QString what = k.section.toString() + u' ' + k.readKey.toString();
        // The field is turned back into the spelling used in the file, so one comparison with
        // storedFor serves all types.
        QString value;
        switch (k.type) {
        case SettingType::Integer:
        case SettingType::Colour:
            value = QString::number(k.integer(s));
            break;
        case SettingType::Switch:
            value = k.toggle(s) ? u"yes"_qs : u"no"_qs;
            break;
        case SettingType::Text:
            value = k.text(s);
            break;
        }
        EXPECT_EQ(value, storedFor(k)) << what.toStdString();
    }
}

// Values at the ends of the integer range and beyond what their use allows
// are taken as the nearest value it allows; colours are taken as they stand.
TEST_F(SettingsFileTest, EveryIntegerIsHeldWithinWhatItsUseAllows) {
    // A pointer to member names the field each case should reach. "$80000000" and "0x80000000" are
    // taken as the bit pattern of INT_MIN and then held at the lower bound, giving -1638 for the
    // font size and not its default of 10. Sizes and counts stop at 0 where positions may go down
    // to -32768; the two colours come through unchanged.
    const struct {
        const char* section;
        const char* key;
        const char* stored;
        int expected;
        int Settings::*field;
    } cases[] = {
        {"Settings", "Fontsize", "-2147483648", -1638, &Settings::FontSize},
        {"Settings", "Fontsize", "$80000000", -1638, &Settings::FontSize},
        {"Settings", "Fontsize", "0x80000000", -1638, &Settings::FontSize},
        {"Settings", "Fontsize", "2147483647", 1638, &Settings::FontSize},
        {"Settings", "Fontsize", "-12", -12, &Settings::FontSize},
        {"Settings", "Fontsize", "0", 0, &Settings::FontSize},
        {"Window", "Left", "-2147483648", -32768, &Settings::Left},
        {"Window", "Left", "-5", -5, &Settings::Left},
        {"Window", "Top", "$7FFFFFFF", 32767, &Settings::Top},
        {"Window", "Width", "-1", 0, &Settings::Width},
        {"Window", "Width", "40000", 32767, &Settings::Width},
        {"Window", "Height", "$80000000", 0, &Settings::Height},
        {"Window", "Events", "-5", 0, &Settings::Events},
        {"Window", "Events", "99999", 32767, &Settings::Events},
        {"Window", "Image", "-5", 0, &Settings::Image},
        {"Window", "Image", "2147483647", 32767, &Settings::Image},
        {"Settings", "Backcolor", "-2147483648", INT_MIN, &Settings::Backcolor},
        {"Settings", "Fontcolor", "$7FFFFFFF", INT_MAX, &Settings::FontColor},
    };
    for (const auto& c : cases) {
        put(QByteArray("[") + c.section + "]\r\n" + c.key + "=" + c.stored + "\r\n");
        // The dot in c.field binds tighter than the pointer-to-member operator, so this picks the
        // field out of the loaded Settings without parentheses.
        EXPECT_EQ(load().*c.field, c.expected) << c.key << "=" << c.stored;
    }
    // These colours sit inside the nested Colors struct, which an int Settings::* cannot point
    // into, so they are checked apart from the table.
    put("[Colors]\r\nCalBackCol=-2147483648\r\nOnceEvent=$80000000\r\n");
    EXPECT_EQ(load().Colors.CalBackColor, INT_MIN);
    EXPECT_EQ(load().Colors.OnceEventColor, INT_MIN);
}

// A close replaces the file once, with the bytes that writing its keys one
// by one, in their order, gives.
TEST_F(SettingsFileTest, ASaveWritesTheFileOnceWithTheBytesOfItsKeysWrittenOneByOne) {
    // An empty entry stands for no file at all, as put is skipped for it. The second has a section
    // and keys in other letter cases, a key the program does not know and values to replace.
    const QByteArray starts[] = {
        "",
        "[colors]\r\nOnceEvent=$FF\r\ncalbackcol=7\r\n[Settings]\r\nImage=/p/start.png\r\n"
        "ShowLegend=yes\r\nFontsize=99\r\nUnknown=kept\r\n",
        "[Window]\nLeft=1\n[Settings]\nFontName=Caf\xE9", // Windows-1252, LF, no last break
    };
    CountingFileSystem counting;
    for (const QByteArray& start : starts) {
        for (const Settings& s : {Settings(), unusual()}) {
            // The same keys, one write each.
            QFile::remove(file());
            if (!start.isEmpty())
                put(start);
            {
                IniFile ini(file(), fs);
                // Within this block the name hides the function fields().
                Settings fields = s;
                // This loop restates by hand what saveSettings must do, so a change to its rules
                // belongs here too. Keys not marked SettingWrite::Close are left alone.
                for (const SettingKey& k : settingKeys()) {
                    if (k.written != SettingWrite::Close)
                        continue;
                    const QString section = k.section.toString();
                    if (k.type == SettingType::Switch) {
                        // A switch may be written under another spelling when it is off; an empty
                        // writeKeyOff means that one spelling serves both states.
                        const bool on = k.toggle(fields);
                        const QStringView key =
                            on || k.writeKeyOff.isEmpty() ? k.writeKey : k.writeKeyOff;
                        ini.writeString(section, key.toString(), on ? u"yes"_qs : u"no"_qs);
                    } else if (k.type == SettingType::Text) {
                        ini.writeString(section, k.writeKey.toString(), k.text(fields));
                    } else {
                        ini.writeInteger(section, k.writeKey.toString(), k.integer(fields));
                    }
                }
            }
            const QByteArray oneByOne = contents();

            // The second run has to begin from the same bytes as the first, or the two results
            // could not be compared.
            QFile::remove(file());
            if (!start.isEmpty())
                put(start);
            // Set back before the IniFile is built, so a write made while opening it would count
            // too.
            counting.writes = 0;
            IniFile ini(file(), counting);
            saveSettings(ini, s);
            EXPECT_EQ(counting.writes, 1);
            EXPECT_EQ(contents(), oneByOne) << start.toStdString();
        }
    }
}

// A close killed at any moment leaves the file as one whole save left it,
// never some of its keys, and the next start finds nothing left over.
TEST_F(SettingsFileTest, AKilledSaveLeavesOneWholeSave) {
    // The order plain, changed, plain shows that saving the defaults over the other values gives
    // the first bytes again. The loop below therefore moves between exactly two contents; were
    // they equal, a torn file could not be told from a whole one.
    save(Settings());
    const QByteArray plain = contents();
    save(unusual());
    const QByteArray changed = contents();
    save(Settings());
    ASSERT_EQ(contents(), plain);
    ASSERT_NE(plain, changed);

    // A fixed seed repeats the same row of delays at each run, though where in a save the kill
    // lands still depends on scheduling.
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child must never return into the test runner, or the remaining tests would run
        // twice. It saves until it is killed; an exception ends it through _exit, which skips the
        // exit handlers and buffered output inherited from the parent.
        if (child == 0) {
            try {
                for (;;) {
                    save(unusual());
                    save(Settings());
                }
            } catch (...) {
            }
            ::_exit(1);
        }
        // Up to 30 ms. A very short wait may kill the child before its first save, which leaves
        // the file of the round before, also one of the two contents.
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random)));
        ::kill(child, SIGKILL);
        // Waiting makes sure the child is gone before the file is read, and reaps it. A status
        // left at 0 means a normal exit, so the check below fails if waitpid itself fails.
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saves stopped of themselves";
        const QByteArray after = contents();
        ASSERT_TRUE(after == plain || after == changed) << "round " << round << ":\n"
                                                        << after.toStdString();
        // The next start reads the file, which clears what a killed save left.
        (void)load();
        // Hidden files are listed too, so a leftover whose name begins with a dot is found as
        // well.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{u"Kalvero7.ini"_qs})
            << "round " << round;
    }
}

// The comparison is byte for byte, and the expected file is opened without text mode so that its
// line ends count. A change to the order, spelling or defaults of the written keys needs that file
// changed with it.
TEST_F(SettingsFileTest, AFirstSaveWritesTheSectionsAndKeysInTheirOrder) {
    save(Settings());
    QFile golden(QStringLiteral(KALVERO_TEST_DATA "/settings/first-close.ini"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(contents(), golden.readAll());
}

// The reader and the writer spell several keys differently ("Fontsize",
// "FontSize"; "CalBackCol", "CalBackcol"; "ShowLegend", "Showlegend"): a
// saved value reads back all the same.
TEST_F(SettingsFileTest, WhatASaveWritesTheNextLoadReads) {
    Settings saved = unusual();
    save(saved);
    ASSERT_TRUE(contents().contains("\r\nShowlegend=no\r\n"));
    // Neither the start picture nor the event colours are written at close.
    saved.StartImage = Settings().StartImage;
    saved.Colors.OnceEventColor = Settings().Colors.OnceEventColor;
    saved.Colors.YearEventColor = Settings().Colors.YearEventColor;
    saved.Colors.MonthEventColor = Settings().Colors.MonthEventColor;
    saved.Colors.WeekEventColor = Settings().Colors.WeekEventColor;
    saved.Colors.BiEventColor = Settings().Colors.BiEventColor;
    EXPECT_EQ(fields(load()), fields(saved));
}

// A key already in the file keeps its place and spelling and only its value changes:
// "calbackcol=7" becomes "calbackcol=3". A new key goes to the end of its section, as CalMonthcol
// does after BiEvent.
TEST_F(SettingsFileTest, ASaveOverwritesItsKeysAndLeavesTheOthers) {
    const QByteArray before = "[colors]\r\n"
                              "OnceEvent=$FF\r\n"
                              "calbackcol=7\r\n"
                              "BiEvent=1\r\n"
                              "[Settings]\r\n"
                              "Image=/pictures/start.png\r\n"
                              "ShowLegend=yes\r\n"
                              "Fontsize=99\r\n"
                              "Unknown=kept\r\n";
    put(before);
    save(unusual());
    const QByteArray after = contents();
    for (const char* kept :
         {"[colors]\r\nOnceEvent=$FF\r\ncalbackcol=3\r\nBiEvent=1\r\nCalMonthcol=1",
          "Image=/pictures/start.png\r\n", "Unknown=kept\r\n", "ShowLegend=no\r\n",
          "Fontsize=14\r\n"})
        EXPECT_TRUE(after.contains(kept)) << kept << "\n" << after.toStdString();
    // QByteArray compares letter case here, so this shows that no second section was opened beside
    // "[colors]" and no second font size written beside "Fontsize".
    EXPECT_FALSE(after.contains("[Colors]")) << after.toStdString();
    EXPECT_FALSE(after.contains("FontSize")) << after.toStdString();
    const Settings s = load();
    EXPECT_EQ(s.Colors.OnceEventColor, 255);
    EXPECT_EQ(s.StartImage, u"/pictures/start.png"_qs);
    EXPECT_FALSE(s.ShowLegend);
}

// A stored value other than "yes" means off, even for a switch that defaults to on, and so does an
// empty one. The default counts only where the key is missing, which is why the nullptr row
// differs from the "" row.
TEST_F(SettingsFileTest, OnlyTheExactYesTurnsASwitchOn) {
    const struct {
        const char* stored; // nullptr: the keys are missing
        bool on;            // ShowMonthImages and ShowLegend default to on
        bool offByDefaultOn;
    } cases[] = {
        {"yes", true, true},  {"Yes", false, false},  {"YES", false, false},
        {"1", false, false},  {"true", false, false}, {"", false, false},
        {"no", false, false}, {nullptr, true, false},
    };
    for (const auto& c : cases) {
        QByteArray text = "[Settings]\r\n";
        if (c.stored) {
            for (const char* key : {"ShowMonthImages", "ShowLegend", "FontBold", "FontItalic",
                                    "AutoMessage", "RandomMessage"})
                text += QByteArray(key) + "=" + c.stored + "\r\n";
        }
        put(text);
        const Settings s = load();
        const char* what = c.stored ? c.stored : "<missing>";
        EXPECT_EQ(s.ShowMonthImages, c.on) << what;
        EXPECT_EQ(s.ShowLegend, c.on) << what;
        for (const bool value : {s.FontBold, s.FontItalic, s.AutoMessage, s.RandomMessage})
            EXPECT_EQ(value, c.offByDefaultOn) << what;
    }
}

// Hexadecimal is read with either prefix: $2D3 is 2*256 + 13*16 + 3 = 723. "72x3" gives the
// default width and not 72, and an empty value gives the default height. Decimal 2147483648 is one
// above INT_MAX and falls back to 132, while $FFFFFFFF is taken as 32 bits and gives -1.
TEST_F(SettingsFileTest, IntegersAndColoursOutOfFormGiveTheirDefaults) {
    put("[Window]\r\nLeft=-5\r\nTop=$2D3\r\nWidth=72x3\r\nHeight=\r\nEvents=2147483648\r\n"
        "Image=0x2D3\r\n"
        "[Colors]\r\nCalToDayCol=-2147483643\r\nCalMonthCol=blue\r\nOnceEvent=$FFFFFFFF\r\n");
    const Settings s = load();
    EXPECT_EQ(s.Left, -5);
    EXPECT_EQ(s.Top, 723);
    EXPECT_EQ(s.Width, 723);
    EXPECT_EQ(s.Height, 473);
    EXPECT_EQ(s.Events, 132);
    EXPECT_EQ(s.Image, 723);
    EXPECT_EQ(s.Colors.CalTodayColor, -2147483643);
    EXPECT_EQ(s.Colors.CalMonthColor, clBlack);
    EXPECT_EQ(s.Colors.OnceEventColor, -1);
}

} // namespace
} // namespace kalvero
