// Feeds arbitrary bytes to the settings load as the settings file. Every
// integer is held within what its use allows; the settings saved at a close
// and loaded at the next start are the settings loaded before.
#include "FuzzCheck.h"
#include "MemoryFile.h"
#include "platform/IniFile.h"
#include "settings/Settings.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

using namespace kalvero;
using kalvero::fuzz::check;
using kalvero::fuzz::MemoryFile;

namespace {

const QString kPath = QStringLiteral("/fuzz/Kalvero7.ini");

bool sameValue(const SettingKey& k, Settings& a, Settings& b) {
    switch (k.type) {
    case SettingType::Integer:
    case SettingType::Colour:
        return k.integer(a) == k.integer(b);
    case SettingType::Switch:
        return k.toggle(a) == k.toggle(b);
    case SettingType::Text:
        return k.text(a) == k.text(b);
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryFile file(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    IniFile ini(kPath, file);
    Settings loaded = loadSettings(ini);
    for (const SettingKey& k : settingKeys()) {
        if (k.type == SettingType::Integer)
            check(k.integer(loaded) >= k.minimum && k.integer(loaded) <= k.maximum);
    }

    saveSettings(ini, loaded);
    IniFile next(kPath, file);
    Settings reloaded = loadSettings(next);
    for (const SettingKey& k : settingKeys())
        check(sameValue(k, loaded, reloaded));
    return 0;
}
