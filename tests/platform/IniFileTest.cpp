#include "platform/IniFile.h"

#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "support/IniFileFixture.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <climits>
#include <vector>

namespace kalvero {
namespace {

// The local file system, with a write that can be made to fail after a
// number of good ones, and a read that can be made to fail.
class FlakyFileSystem final : public FileSystem {
public:
    bool exists(const QString& path) const override { return local.exists(path); }
    QByteArray read(const QString& path) const override {
        if (failReads)
            throw EFOpenError(path);
        return local.read(path);
    }
    void writeWhole(const QString& path, const QByteArray& data) override {
        ++writes;
        if (writes == failWrite)
            throw EFCreateError(path);
        if (writes == failWriteMidway)
            throw EWriteError();
        local.writeWhole(path, data);
    }

    LocalFileSystem local;
    int writes = 0;
    int failWrite = 0;       // the number of the write that cannot create the file
    int failWriteMidway = 0; // the number of the write that fails part-way
    bool failReads = false;
};

class IniFileTest : public IniFileFixture {
protected:
    IniFile ini() { return IniFile(file(), fs); }

    FlakyFileSystem fs;
};

// ---- Reading ----

TEST_F(IniFileTest, NamesMatchInAnyLetterCaseAndBlanksAreNoPartOfThem) {
    put("; Kalvero settings\r\n"
        "orphan=before any section\r\n"
        "  [ settings ]  \r\n"
        "  FontSize  =  12  \r\n"
        ";Fontname=commented out\r\n"
        "# FontColor=also a comment\r\n"
        "no equals sign here\r\n"
        "\r\n"
        "FontName=Arial=Bold\r\n"
        "Empty=\r\n"
        "[Window]\r\n"
        "FontSize=99\r\n"
        "[SETTINGS]\r\n"
        "Second=the first section of a name is the one read\r\n");
    const IniFile f = ini();
    const struct {
        const char16_t* section;
        const char16_t* key;
        QString expected;
    } cases[] = {
        {u"Settings", u"fontsize", u"12"_qs},         {u"SETTINGS", u"FONTSIZE", u"12"_qs},
        {u"Settings", u"FontName", u"Arial=Bold"_qs}, // the first "=" ends the key
        {u"Settings", u"Empty", QString()},           {u"Settings", u"Fontname", u"Arial=Bold"_qs},
        {u"Settings", u"FontColor", u"<default>"_qs}, {u"Settings", u"orphan", u"<default>"_qs},
        {u"Settings", u";Fontname", u"<default>"_qs}, {u"Settings", u"Second", u"<default>"_qs},
        {u"Window", u"fontSize", u"99"_qs},           {u"Colors", u"FontSize", u"<default>"_qs},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            f.readString(QString::fromUtf16(c.section), QString::fromUtf16(c.key), u"<default>"_qs),
            c.expected)
            << QString::fromUtf16(c.section).toStdString() << " "
            << QString::fromUtf16(c.key).toStdString();
    }
}

TEST_F(IniFileTest, AMissingFileGivesEveryDefaultAndIsNotCreatedByReading) {
    const IniFile f = ini();
    EXPECT_EQ(f.readString(u"Window"_qs, u"Left"_qs, u"x"_qs), u"x"_qs);
    EXPECT_EQ(f.readInteger(u"Window"_qs, u"Left"_qs, 33), 33);
    EXPECT_FALSE(QFile::exists(file()));
}

TEST_F(IniFileTest, IntegersAreDecimalOrHexadecimalWithinThirtyTwoBits) {
    const struct {
        const char* stored;
        int expected; // the default is 42
    } cases[] = {
        {"723", 723},
        {"-5", -5},
        {"+7", 7},
        {"0x2D3", 723},
        {"$2D3", 723},
        {"0X2d3", 723},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"$FFFFFFFF", -1},
        {"0x80000000", INT_MIN},
        {"$000000001", 1},
        {"2147483648", 42},
        {"-2147483649", 42},
        {"$100000000", 42},
        {"", 42},
        {"abc", 42},
        {"12abc", 42},
        {"1 2", 42},
        {"0x", 42},
        {"$", 42},
        {"1.5", 42},
        // "x" alone starts no hexadecimal number in the settings file.
        {"x64", 42},
        {"X64", 42},
        {"-x64", 42},
        {" x64", 42},
        {"0x64", 100},
        {"-$64", -100},
    };
    QByteArray text = "[Window]\r\n";
    for (size_t i = 0; i < std::size(cases); ++i)
        text += "K" + QByteArray::number(qulonglong(i)) + "=" + cases[i].stored + "\r\n";
    put(text);
    const IniFile f = ini();
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(f.readInteger(u"window"_qs, u"k"_qs + QString::number(i), 42), cases[i].expected)
            << cases[i].stored;
    }
    EXPECT_EQ(f.readInteger(u"Window"_qs, u"Missing"_qs, 42), 42);
}

TEST_F(IniFileTest, ALongValueIsCutTo2047Characters) {
    const QByteArray longValue(3000, 'a');
    put("[MonthImages]\r\n1=" + longValue + "\r\n2=" + longValue.left(2047) + "\r\n");
    const IniFile f = ini();
    EXPECT_EQ(f.readString(u"MonthImages"_qs, u"1"_qs, QString()), QString(2047, u'a'));
    EXPECT_EQ(f.readString(u"MonthImages"_qs, u"2"_qs, QString()), QString(2047, u'a'));
}

// ---- Writing ----

TEST_F(IniFileTest, AWriteCreatesAMissingFile) {
    IniFile f = ini();
    f.writeInteger(u"Colors"_qs, u"OnceEvent"_qs, 65280);
    EXPECT_EQ(contents(), "[Colors]\r\nOnceEvent=65280\r\n");
    f.writeInteger(u"Colors"_qs, u"BiEvent"_qs, -5);
    f.writeString(u"MonthImages"_qs, u"1"_qs, QString());
    EXPECT_EQ(contents(), "[Colors]\r\nOnceEvent=65280\r\nBiEvent=-5\r\n[MonthImages]\r\n1=\r\n");
    EXPECT_EQ(IniFile(file(), fs).readString(u"MonthImages"_qs, u"1"_qs, u"x"_qs), QString());
}

TEST_F(IniFileTest, AWriteTouchesOneKeyAndKeepsEveryOtherLine) {
    const QByteArray before = "; kept comment\n"
                              "[Settings]\n"
                              "  fontsize = 8\n"
                              "Unknown=kept\n"
                              "\n"
                              "# trailing comment\n"
                              "[Window]\n"
                              "Left=1\n";
    const struct {
        const char* what;
        const char16_t* section;
        const char16_t* key;
        QByteArray after;
    } cases[] = {
        {"an existing key in another letter case keeps the file's spelling", u"SETTINGS",
         u"FontSize",
         "; kept comment\n[Settings]\n  fontsize = 12\nUnknown=kept\n\n# trailing comment\n"
         "[Window]\nLeft=1\n"},
        {"a missing key goes after the section's last key", u"settings", u"FontName",
         "; kept comment\n[Settings]\n  fontsize = 8\nUnknown=kept\nFontName=12\n\n"
         "# trailing comment\n[Window]\nLeft=1\n"},
        {"a missing key goes after the last section's last key", u"Window", u"Top",
         "; kept comment\n[Settings]\n  fontsize = 8\nUnknown=kept\n\n# trailing comment\n"
         "[Window]\nLeft=1\nTop=12\n"},
        {"a missing section goes at the end", u"Colors", u"CalBackcol",
         "; kept comment\n[Settings]\n  fontsize = 8\nUnknown=kept\n\n# trailing comment\n"
         "[Window]\nLeft=1\n[Colors]\nCalBackcol=12\n"},
    };
    for (const auto& c : cases) {
        put(before);
        IniFile f = ini();
        f.writeInteger(QString::fromUtf16(c.section), QString::fromUtf16(c.key), 12);
        EXPECT_EQ(contents(), c.after) << c.what;
    }
}

TEST_F(IniFileTest, AWriteKeepsTheFileEncodingAndMendsAnUnendedLastLine) {
    // Windows-1252 "é" (0xE9), no line break after the last line.
    put("[Settings]\r\nFontName=Caf\xE9\r\n[MonthImages]");
    IniFile f = ini();
    EXPECT_EQ(f.readString(u"Settings"_qs, u"FontName"_qs, QString()), u"Café"_qs);
    f.writeString(u"MonthImages"_qs, u"3"_qs, u"Mär.jpg"_qs);
    EXPECT_EQ(contents(), "[Settings]\r\nFontName=Caf\xE9\r\n[MonthImages]\r\n3=M\xE4r.jpg\r\n");

    put("\xEF\xBB\xBF[Settings]\nA=1");
    IniFile g = ini();
    g.writeString(u"Settings"_qs, u"A"_qs, u"ü"_qs);
    g.writeString(u"Settings"_qs, u"B"_qs, u"2"_qs);
    EXPECT_EQ(contents(), "\xEF\xBB\xBF[Settings]\nA=\xC3\xBC\nB=2\n");
}

// A legacy file whose last non-UTF-8 byte a write replaces would read as
// UTF-8 at the next start; its other values must read as they did.
TEST_F(IniFileTest, AfterAWriteTheNextStartReadsEveryOtherValueAsBefore) {
    // "Noël" and "Ã©tÃ©" in Windows-1252; the second is valid UTF-8 alone.
    put("[Settings]\r\nFontName=No\xEBl\r\n[MonthImages]\r\n2=\xC3\xA9t\xC3\xA9.gif\r\n");
    {
        IniFile f = ini();
        ASSERT_EQ(f.readString(u"MonthImages"_qs, u"2"_qs, QString()), u"Ã©tÃ©.gif"_qs);
        f.writeString(u"Settings"_qs, u"FontName"_qs, u"Arial"_qs);
    }
    IniFile next = ini();
    EXPECT_EQ(next.readString(u"MonthImages"_qs, u"2"_qs, QString()), u"Ã©tÃ©.gif"_qs);
    EXPECT_EQ(next.readString(u"Settings"_qs, u"FontName"_qs, QString()), u"Arial"_qs);

    // A byte-order mark before legacy bytes stays out of the first name.
    put("\xEF\xBB\xBF[Settings]\r\nFontName=No\xEBl\r\n");
    IniFile marked = ini();
    EXPECT_EQ(marked.readString(u"Settings"_qs, u"FontName"_qs, QString()), u"Noël"_qs);
    marked.writeString(u"Settings"_qs, u"FontSize"_qs, u"9"_qs);
    EXPECT_EQ(contents(), "\xEF\xBB\xBF[Settings]\r\nFontName=No\xEBl\r\nFontSize=9\r\n");
}

TEST_F(IniFileTest, AValueCannotBreakIntoLinesOfItsOwn) {
    IniFile f = ini();
    f.writeString(u"MonthImages"_qs, u"1"_qs, u"a.jpg\r\n[Window]\nLeft=0"_qs);
    EXPECT_EQ(contents(), "[MonthImages]\r\n1=a.jpg\r\n");
    EXPECT_EQ(ini().readInteger(u"Window"_qs, u"Left"_qs, 33), 33);
}

TEST_F(IniFileTest, AFailingWriteReportsTheFullPathAndKeepsTheEarlierWrites) {
    for (const bool midway : {false, true}) {
        QFile::remove(file());
        fs = FlakyFileSystem();
        (midway ? fs.failWriteMidway : fs.failWrite) = 2;
        IniFile f = ini();
        f.writeInteger(u"Window"_qs, u"Left"_qs, 1);
        EXPECT_EQ(messageOf<Exception>([&] { f.writeInteger(u"Window"_qs, u"Top"_qs, 2); }),
                  u"Unable to write to "_qs +
                      QDir(dir.path()).absoluteFilePath(u"Kalvero7.ini"_qs));
        EXPECT_EQ(contents(), "[Window]\r\nLeft=1\r\n");
        // The failed write is not remembered: the next one writes what the file holds plus itself.
        f.writeInteger(u"Window"_qs, u"Width"_qs, 3);
        EXPECT_EQ(contents(), "[Window]\r\nLeft=1\r\nWidth=3\r\n");
    }
}

// A UTF-16 file with its byte-order mark, as Windows Notepad saves it, is
// read as such and written back in UTF-16 of its byte order; every unit the
// write did not touch, an unpaired surrogate and a last odd byte included,
// comes back as it was.
TEST_F(IniFileTest, AUtf16FileIsReadAndWrittenInUtf16) {
    auto utf16 = [](const QString& text, bool bigEndian) {
        QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
        for (const QChar c : text) {
            const char high = char(c.unicode() >> 8);
            const char low = char(c.unicode() & 0xFF);
            bytes += bigEndian ? QByteArray{&high, 1} + QByteArray{&low, 1}
                               : QByteArray{&low, 1} + QByteArray{&high, 1};
        }
        return bytes;
    };
    const QString lone = QString(QChar(0xD83D)); // half of a pair, standing alone
    const QString before =
        u"[Settings]\r\nFontName=Noël 😀\r\nUnknown="_qs + lone + u"\r\n[Window]\r\nLeft=$10\r\n"_qs;
    const QString after = u"[Settings]\r\nFontName=Noël 😀\r\nUnknown="_qs + lone +
                          u"\r\nFontSize=12\r\n[Window]\r\nLeft=7\r\n"_qs;
    for (const bool bigEndian : {false, true}) {
        for (const bool oddByte : {false, true}) {
            const QByteArray tail = oddByte ? QByteArray("\x41", 1) : QByteArray();
            put(utf16(before, bigEndian) + tail);
            IniFile f = ini();
            EXPECT_EQ(f.readString(u"Settings"_qs, u"FontName"_qs, QString()), u"Noël 😀"_qs);
            EXPECT_EQ(f.readInteger(u"Window"_qs, u"Left"_qs, 0), 16);
            f.setInteger(u"Settings"_qs, u"FontSize"_qs, 12);
            f.setInteger(u"Window"_qs, u"Left"_qs, 7);
            f.save();
            EXPECT_EQ(contents(), utf16(after, bigEndian) + tail)
                << "big endian " << bigEndian << ", odd byte " << oddByte;
            EXPECT_EQ(ini().readInteger(u"Settings"_qs, u"FontSize"_qs, 0), 12);
        }
    }
}

// Keys set one after another and saved once give the file that writes of
// the same keys one by one give, in any encoding; a save with nothing set
// writes nothing.
TEST_F(IniFileTest, KeysSetAndSavedOnceGiveTheFileOfWritesOneByOne) {
    struct Write {
        const char16_t* section;
        const char16_t* key;
        const char16_t* value;
    };
    const std::vector<Write> writes = {
        {u"MonthImages", u"1", u""},          {u"Window", u"Left", u"5"},
        {u"Settings", u"FontName", u"Zoë ✓"}, {u"Settings", u"FontSize", u"12"},
        {u"Window", u"Top", u"-3"},           {u"Settings", u"FontName", u"Café"},
    };
    const struct {
        QByteArray start;
        std::vector<Write> writes;
    } cases[] = {
        {"", writes},
        {"; comment\n[window]\n  LEFT = 1\n[Other]\nA=b", writes},
        {"[Settings]\r\nFontName=Caf\xE9\r\n", writes},
        {"\xEF\xBB\xBF[Settings]\nFontName=x\n", writes},
        // The Windows-1252 bytes of the first write alone would read as UTF-8:
        // that write is made in UTF-8, and so is every later one.
        {"[Settings]\r\nFontName=Caf\xE9\r\n",
         {{u"Settings", u"FontName", u"Ã©"}, {u"MonthImages", u"1", u"é.jpg"}}},
        // ... and here another byte keeps them from reading as UTF-8.
        {"[Settings]\r\nUnknown=\xE9\r\n", {{u"Settings", u"FontName", u"Ã©"}}},
    };
    for (const auto& c : cases) {
        QByteArray oneByOne = "<missing>";
        for (const bool once : {false, true}) {
            QFile::remove(file());
            if (!c.start.isEmpty())
                put(c.start);
            fs.writes = 0;
            IniFile f = ini();
            for (const Write& w : c.writes) {
                const QString section = QString::fromUtf16(w.section);
                const QString key = QString::fromUtf16(w.key);
                const QString value = QString::fromUtf16(w.value);
                if (once)
                    f.setString(section, key, value);
                else
                    f.writeString(section, key, value);
            }
            if (once) {
                EXPECT_EQ(fs.writes, 0);
                f.save();
                EXPECT_EQ(fs.writes, 1);
                EXPECT_EQ(contents(), oneByOne) << c.start.toStdString();
                f.save();
                EXPECT_EQ(fs.writes, 1) << "nothing set since";
            } else {
                oneByOne = contents();
            }
        }
    }
    // The last case as the file then holds it: still Windows-1252.
    EXPECT_EQ(contents(), "[Settings]\r\nUnknown=\xE9\r\nFontName=\xC3\xA9\r\n");
    EXPECT_EQ(ini().readString(u"Settings"_qs, u"FontName"_qs, QString()), u"Ã©"_qs);
}

// A save that fails leaves the file as it was and keeps what was set, so
// that a later save writes it all.
TEST_F(IniFileTest, AFailedSaveWritesNothingAndTheNextSaveWritesEverything) {
    put("[Window]\r\nLeft=1\r\n");
    for (const bool midway : {false, true}) {
        fs = FlakyFileSystem();
        (midway ? fs.failWriteMidway : fs.failWrite) = 1;
        IniFile f = ini();
        f.setInteger(u"Window"_qs, u"Left"_qs, 2);
        f.setInteger(u"Window"_qs, u"Top"_qs, 3);
        EXPECT_EQ(messageOf<Exception>([&] { f.save(); }),
                  u"Unable to write to "_qs +
                      QDir(dir.path()).absoluteFilePath(u"Kalvero7.ini"_qs));
        EXPECT_EQ(contents(), "[Window]\r\nLeft=1\r\n");
        f.save();
        EXPECT_EQ(contents(), "[Window]\r\nLeft=2\r\nTop=3\r\n");
        put("[Window]\r\nLeft=1\r\n");
    }
}

TEST_F(IniFileTest, ARelativePathIsReportedInFull) {
    fs.failWrite = 1;
    IniFile f(u"relative.ini"_qs, fs);
    EXPECT_EQ(messageOf<Exception>([&] { f.writeInteger(u"A"_qs, u"B"_qs, 1); }),
              u"Unable to write to "_qs + QDir::current().absoluteFilePath(u"relative.ini"_qs));
}

TEST_F(IniFileTest, AFileThatCannotBeReadIsNeverReplaced) {
    put("[Window]\r\nLeft=5\r\n");
    fs.failReads = true;
    IniFile f = ini();
    EXPECT_EQ(f.readInteger(u"Window"_qs, u"Left"_qs, 33), 33);
    EXPECT_EQ(messageOf<Exception>([&] { f.writeInteger(u"Window"_qs, u"Top"_qs, 2); }),
              u"Unable to write to "_qs + file());
    EXPECT_EQ(messageOf<Exception>([&] { f.setInteger(u"Window"_qs, u"Top"_qs, 2); }),
              u"Unable to write to "_qs + file());
    f.save();
    EXPECT_EQ(fs.writes, 0);
    EXPECT_EQ(contents(), "[Window]\r\nLeft=5\r\n");
}

} // namespace
} // namespace kalvero
