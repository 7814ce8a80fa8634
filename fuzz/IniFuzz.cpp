// Feeds arbitrary bytes to the settings reader as a whole file. Every read
// gives a value or its default; a write of one key gives back that value and
// leaves every other key as it was.
#include "FuzzCheck.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <utility>

namespace {

using namespace kalvero;
using kalvero::fuzz::check;

// One file in memory.
class MemoryFile final : public FileSystem {
public:
    explicit MemoryFile(QByteArray data) : data_(std::move(data)) {}
    bool exists(const QString&) const override { return true; }
    QByteArray read(const QString&) const override { return data_; }
    void writeWhole(const QString&, const QByteArray& data) override { data_ = data; }
    const QByteArray& data() const { return data_; }

private:
    QByteArray data_;
};

struct Key {
    const char* section;
    const char* name;
};

// Keys of the program's own settings, and names the dictionary makes likely.
constexpr Key kKeys[] = {{"Window", "Left"},        {"Window", "Width"},  {"Settings", "Fontsize"},
                         {"Settings", "Fontname"},  {"MonthImages", "1"}, {"MonthImages", "12"},
                         {"Colors", "OnceColor"},   {"a", "b"},           {"", ""},
                         {"Settings", "ShowImages"}};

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
    return 0;
}
