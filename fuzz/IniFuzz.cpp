// Feeds arbitrary bytes to the settings reader as a whole file. Every read
// gives a value or its default; a write of one key gives back that value and
// leaves every other key as it was; a save of several keys at once writes
// what writing them one by one writes.
#include "FuzzCheck.h"
#include "MemoryFile.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

#include <cstdint>
#include <optional>

namespace {

using namespace kalvero;
using kalvero::fuzz::check;
using kalvero::fuzz::MemoryFile;

struct Key {
    const char* section;
    const char* name;
};

// Keys of the program's own settings, and names the dictionary makes likely.
constexpr Key kKeys[] = {{"Window", "Left"},        {"Window", "Width"},  {"Settings", "Fontsize"},
                         {"Settings", "Fontname"},  {"MonthImages", "1"}, {"MonthImages", "12"},
                         {"Colors", "OnceColor"},   {"a", "b"},           {"", ""},
                         {"Settings", "ShowImages"}};

struct Write {
    const char* section;
    const char* name;
    const char16_t* value;
};

// Values that no legacy encoding holds, that read as UTF-8 when written in
// Windows-1252, that try to break into lines of their own, and a key written twice.
constexpr Write kWrites[] = {{"Settings", "Fontname", u"Zo\u00EB \u2713"},
                             {"Fuzz", "Written", u"\u00C3\u00A9"},
                             {"Window", "Left", u"\U0001F600"},
                             {"MonthImages", "1", u"a.jpg\r\n[Window]\nLeft=0"},
                             {"Colors", "OnceColor", u""},
                             {"Settings", "Fontname", u"Caf\u00E9"}};

// What a key reads after the writes: the last value written to it, up to its
// first line break; nullopt for a key none of them wrote.
std::optional<QString> writtenValue(const Key& key) {
    std::optional<QString> value;
    for (const Write& w : kWrites) {
        if (QString::fromLatin1(w.section).compare(QLatin1String(key.section),
                                                   Qt::CaseInsensitive) == 0 &&
            QString::fromLatin1(w.name).compare(QLatin1String(key.name), Qt::CaseInsensitive) ==
                0) {
            const QString full = QString::fromUtf16(w.value);
            value = full.left(full.indexOf(QRegularExpression(QStringLiteral("[\r\n]"))));
        }
    }
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryFile file(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    IniFile before(QStringLiteral("/fuzz/Kalvero7.ini"), file);
    QString values[std::size(kKeys)];
    for (size_t i = 0; i < std::size(kKeys); ++i) {
        const QString section = QString::fromLatin1(kKeys[i].section);
        const QString name = QString::fromLatin1(kKeys[i].name);
        values[i] = before.readString(section, name, QStringLiteral("<default>"));
        check(values[i].size() <= IniFile::kMaxValueLength);
        (void)before.readInteger(section, name, -1);
    }

    const QString written = QStringLiteral("fuzz value 1");
    try {
        before.writeString(QStringLiteral("Fuzz"), QStringLiteral("Written"), written);
    } catch (const Exception&) {
        check(false); // memory never refuses a write
    }
    IniFile after(QStringLiteral("/fuzz/Kalvero7.ini"), file);
    check(after.readString(QStringLiteral("Fuzz"), QStringLiteral("Written"), {}) == written);
    for (size_t i = 0; i < std::size(kKeys); ++i) {
        const QString value =
            after.readString(QString::fromLatin1(kKeys[i].section),
                             QString::fromLatin1(kKeys[i].name), QStringLiteral("<default>"));
        check(value == values[i]);
    }

    // Several keys written one by one, and the same keys set and saved once,
    // give the same bytes; every key reads its last value, every other key as
    // it read before.
    const QByteArray start(reinterpret_cast<const char*>(data), qsizetype(size));
    MemoryFile oneByOne(start);
    MemoryFile once(start);
    {
        IniFile a(QStringLiteral("/fuzz/Kalvero7.ini"), oneByOne);
        IniFile b(QStringLiteral("/fuzz/Kalvero7.ini"), once);
        for (const Write& w : kWrites) {
            const QString section = QString::fromLatin1(w.section);
            const QString name = QString::fromLatin1(w.name);
            a.writeString(section, name, QString::fromUtf16(w.value));
            b.setString(section, name, QString::fromUtf16(w.value));
        }
        b.save();
    }
    check(oneByOne.data() == once.data());
    IniFile next(QStringLiteral("/fuzz/Kalvero7.ini"), oneByOne);
    for (size_t i = 0; i < std::size(kKeys); ++i) {
        const QString value =
            next.readString(QString::fromLatin1(kKeys[i].section),
                            QString::fromLatin1(kKeys[i].name), QStringLiteral("<default>"));
        check(value == writtenValue(kKeys[i]).value_or(values[i]));
    }
    return 0;
}
