/*
 * Checks how paths are derived from the program file and how a file name is joined to a folder.
 * These are plain string rules: the paths in the tables need not exist.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>

namespace kalvero {
namespace {

TEST(PathsTest, FolderAndIniNameFollowTheProgramFile) {
    struct Case {
        QString program, folder, ini;
    };
    // The last extension gives way to .ini, so a.b.exe becomes a.b.ini, and a name without one
    // gets .ini appended. The folder keeps its closing slash.
    const Case cases[] = {
        {u"/opt/k/Kalvero7"_qs, u"/opt/k/"_qs, u"/opt/k/Kalvero7.ini"_qs},
        {u"/opt/k/X.exe"_qs, u"/opt/k/"_qs, u"/opt/k/X.ini"_qs},
        {u"/opt/k/a.b.exe"_qs, u"/opt/k/"_qs, u"/opt/k/a.b.ini"_qs},
        {u"/opt/k.d/prog"_qs, u"/opt/k.d/"_qs, u"/opt/k.d/prog.ini"_qs}, // a dot in the folder only
        {u"/prog"_qs, u"/"_qs, u"/prog.ini"_qs},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(folderOf(c.program), c.folder) << c.program.toStdString();
        EXPECT_EQ(iniNameFor(c.program), c.ini) << c.program.toStdString();
    }
}

TEST(PathsTest, ARelativeNameIsTakenFromTheFolderAndNothingElseIsChanged) {
    const QString folder = u"/home/user/kalvero/"_qs;
    struct Case {
        QString name, path;
    };
    // The folder is put in front as text: "../" is not resolved and a leading blank stays. An
    // absolute name comes back unchanged, and an empty name stays empty instead of turning into
    // the folder.
    const Case cases[] = {
        {u"beep.wav"_qs, u"/home/user/kalvero/beep.wav"_qs},
        {u"sounds/beep.wav"_qs, u"/home/user/kalvero/sounds/beep.wav"_qs},
        {u"../beep.wav"_qs, u"/home/user/kalvero/../beep.wav"_qs},
        {u" beep.wav"_qs, u"/home/user/kalvero/ beep.wav"_qs},   // used as it is spelt
        {u"~/beep.wav"_qs, u"/home/user/kalvero/~/beep.wav"_qs}, // no shell expands it
        {u":beep.wav"_qs, u"/home/user/kalvero/:beep.wav"_qs},   // a file, not a resource
        {u"/usr/share/sounds/beep.wav"_qs, u"/usr/share/sounds/beep.wav"_qs},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pathBeside(folder, c.name), c.path) << c.name.toStdString();
}

} // namespace
} // namespace kalvero
