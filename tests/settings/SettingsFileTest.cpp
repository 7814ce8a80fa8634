#include "settings/Settings.h"

#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "support/IniFileFixture.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

namespace kalvero {
namespace {

// Every field, one "name=value" each, so that a difference names its field.
QStringList fields(const Settings& s) {
    QStringList out;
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

TEST_F(SettingsFileTest, AMissingFileGivesEveryDefault) {
    EXPECT_EQ(fields(load()), fields(Settings()));
    EXPECT_FALSE(QFile::exists(file()));
}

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
    EXPECT_FALSE(after.contains("[Colors]")) << after.toStdString();
    EXPECT_FALSE(after.contains("FontSize")) << after.toStdString();
    const Settings s = load();
    EXPECT_EQ(s.Colors.OnceEventColor, 255);
    EXPECT_EQ(s.StartImage, u"/pictures/start.png"_qs);
    EXPECT_FALSE(s.ShowLegend);
}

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

TEST_F(SettingsFileTest, IntegersAndColoursOutOfFormGiveTheirDefaults) {
    put("[Window]\r\nLeft=0x2D3\r\nTop=$2D3\r\nWidth=72x3\r\nHeight=\r\nEvents=2147483648\r\n"
        "Image=-5\r\n"
        "[Colors]\r\nCalToDayCol=-2147483643\r\nCalMonthCol=blue\r\nOnceEvent=$FFFFFFFF\r\n");
    const Settings s = load();
    EXPECT_EQ(s.Left, 723);
    EXPECT_EQ(s.Top, 723);
    EXPECT_EQ(s.Width, 723);
    EXPECT_EQ(s.Height, 473);
    EXPECT_EQ(s.Events, 132);
    EXPECT_EQ(s.Image, -5);
    EXPECT_EQ(s.Colors.CalTodayColor, -2147483643);
    EXPECT_EQ(s.Colors.CalMonthColor, clBlack);
    EXPECT_EQ(s.Colors.OnceEventColor, -1);
}

} // namespace
} // namespace kalvero
