/*
 * Checks the built-in English locale, the locale read from the environment, and two helpers that
 * fold letter case. The environment tests set variables through guard objects, call fromSystem()
 * while the guards live, and get the old values back when they go. The C locale and an unknown
 * name must both give the full English table. Real locales are compiled into a temporary folder
 * that LOCPATH points to, so they need not be installed on the machine.
 */
#include "platform/Locale.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtGlobal>

#include <memory>
#include <vector>

// glibc keeps the locale path it was given through LOCPATH with the locales it
// loads, for the life of the process; that is no leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this hook by its exact name, hence the C linkage. Each pattern is
    // matched against the call stack of the leaked allocation.
    return "leak:__argz_add_sep\n";
}

namespace kalvero {
namespace {

void expectEnglish(const Locale& l) {
    // Day lists begin with Sunday and month lists with January, at index 0; the real locales below
    // rely on this when they read Monday at 1 and March at 2.
    EXPECT_EQ(l.shortDayNames, (QStringList{u"Sun"_qs, u"Mon"_qs, u"Tue"_qs, u"Wed"_qs, u"Thu"_qs,
                                            u"Fri"_qs, u"Sat"_qs}));
    EXPECT_EQ(l.longDayNames,
              (QStringList{u"Sunday"_qs, u"Monday"_qs, u"Tuesday"_qs, u"Wednesday"_qs,
                           u"Thursday"_qs, u"Friday"_qs, u"Saturday"_qs}));
    EXPECT_EQ(l.shortMonthNames,
              (QStringList{u"Jan"_qs, u"Feb"_qs, u"Mar"_qs, u"Apr"_qs, u"May"_qs, u"Jun"_qs,
                           u"Jul"_qs, u"Aug"_qs, u"Sep"_qs, u"Oct"_qs, u"Nov"_qs, u"Dec"_qs}));
    EXPECT_EQ(l.longMonthNames,
              (QStringList{u"January"_qs, u"February"_qs, u"March"_qs, u"April"_qs, u"May"_qs,
                           u"June"_qs, u"July"_qs, u"August"_qs, u"September"_qs, u"October"_qs,
                           u"November"_qs, u"December"_qs}));
    EXPECT_EQ(l.standAloneMonthNames, l.longMonthNames);
    EXPECT_EQ(l.dateSeparator, u'/');
    EXPECT_EQ(l.timeSeparator, u':');
}

TEST(LocaleTest, English) {
    expectEnglish(Locale::english());
}

// Sets an environment variable for the life of the object; the locale is
// read from the environment when fromSystem() runs.
class ScopedEnv {
public:
    // The old state is taken in the initialisers, before the body overwrites it. qgetenv() gives
    // an empty array both for an unset and for an empty variable, so had_ keeps the two apart.
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnv() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    // The pointer is kept, not the text, so the name must outlive the guard; the callers pass
    // string literals.
    const char* name_;
    bool had_;
    QByteArray old_;
};

// LC_ALL overrides LANG and the single LC_ variables, so the result does not depend on what else
// the environment sets.
struct ScopedLcAll : ScopedEnv {
    explicit ScopedLcAll(const char* value) : ScopedEnv("LC_ALL", value) {}
};

TEST(LocaleTest, FromSystemUnderTheCLocaleIsEnglish) {
    for (const char* name : {"C", "POSIX", "C.UTF-8"}) {
        SCOPED_TRACE(name);
        const ScopedLcAll lcAll(name);
        expectEnglish(Locale::fromSystem());
    }
}

TEST(LocaleTest, FromSystemFallsBackToEnglishForAnUnknownLocale) {
    const ScopedLcAll lcAll("xx_NOWHERE.bogus");
    expectEnglish(Locale::fromSystem());
}

// Real locales whose date formats put flags or modifiers into their
// conversions ("%-d.%-m.%Y", "%Oy/%Om/%Od") and one in a legacy character
// set. They are compiled from the system's locale sources when it has them.
TEST(LocaleTest, FromSystemReadsRealLocales) {
    struct Case {
        const char* source;
        const char* charset;
        const char* name;
        QChar dateSeparator, timeSeparator;
        const char16_t* marchShort;
        const char16_t* mondayShort;
    };
    const Case cases[] = {
        {"cs_CZ", "UTF-8", "cs_CZ.UTF-8", u'.', u':', u"bře", u"Po"},
        {"fa_IR", "UTF-8", "fa_IR.UTF-8", u'/', u':', u"مارس", u"دوشنبه"},
        {"de_DE", "ISO-8859-1", "de_DE.ISO-8859-1", u'.', u':', u"Mär", u"Mo"},
    };
    const QString localedef = QStandardPaths::findExecutable(u"localedef"_qs);
    // One source file stands for the whole set here; if another locale cannot be built, the loop
    // below reports a failure instead of a skip.
    if (localedef.isEmpty() || !QFile::exists(u"/usr/share/i18n/locales/cs_CZ"_qs))
        GTEST_SKIP() << "no localedef or no locale sources";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // QProcess can be neither copied nor moved, so the vector holds pointers. All builds are
    // started before the first wait and run side by side.
    std::vector<std::unique_ptr<QProcess>> builds;
    for (const Case& c : cases) {
        auto& p = builds.emplace_back(std::make_unique<QProcess>());
        p->start(localedef,
                 {u"-i"_qs, QString::fromLatin1(c.source), u"-f"_qs, QString::fromLatin1(c.charset),
                  folder.filePath(QString::fromLatin1(c.name))});
    }
    for (auto& p : builds)
        p->waitForFinished(60000); // localedef warns with exit code 1 and still builds

    // Declared after the folder, so LOCPATH is put back before the folder is deleted. glibc looks
    // there for a subfolder named like the locale.
    const ScopedEnv locPath("LOCPATH", QFile::encodeName(folder.path()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!QDir(folder.filePath(QString::fromLatin1(c.name))).exists()) {
            ADD_FAILURE() << "localedef did not build " << c.name;
            continue;
        }
        const ScopedLcAll lcAll(c.name);
        const Locale l = Locale::fromSystem();
        EXPECT_EQ(l.dateSeparator, c.dateSeparator);
        EXPECT_EQ(l.timeSeparator, c.timeSeparator);
        // value() gives an empty string when the list is too short, so a wrong list fails the
        // comparison instead of reading past the end.
        EXPECT_EQ(l.shortMonthNames.value(2), QString::fromUtf16(c.marchShort));
        EXPECT_EQ(l.shortDayNames.value(1), QString::fromUtf16(c.mondayShort));
        EXPECT_EQ(l.shortDayNames.size(), 7);
        EXPECT_EQ(l.longMonthNames.size(), 12);
        EXPECT_EQ(l.standAloneMonthNames.size(), 12);
    }
}

TEST(LocaleTest, LowerAsciiLettersFoldsOnlyAToZ) {
    // The characters @ and [ stand just before A and just after Z, and the backquote and { do the
    // same for a and z, so a range that is off by one shows up.
    const struct {
        const char16_t* text;
        const char16_t* expected;
    } cases[] = {
        {u"MÖN", u"mÖn"},
        {u"ÄÉÎ", u"ÄÉÎ"},
        {u"ABCXYZ@[`{", u"abcxyz@[`{"}, // the neighbours of A-Z stay
        {u"İSTANBUL", u"İstanbul"},
        {u"Mon=07/04", u"mon=07/04"},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lowerAsciiLetters(QStringView(c.text)), QString::fromUtf16(c.expected));
}

TEST(LocaleTest, CaseInsensitiveKeyIgnoresLetterCaseOnly) {
    EXPECT_EQ(caseInsensitiveKey(u"AB"), caseInsensitiveKey(u"ab"));
    EXPECT_EQ(caseInsensitiveKey(u"Jul/04/2025"), caseInsensitiveKey(u"JUL/04/2025"));
    EXPECT_EQ(caseInsensitiveKey(u"ÄB"), caseInsensitiveKey(u"äb"));
    EXPECT_NE(caseInsensitiveKey(u"ab"), caseInsensitiveKey(u"ac"));
    EXPECT_NE(caseInsensitiveKey(u"ab"), caseInsensitiveKey(u"ab "));
    EXPECT_NE(caseInsensitiveKey(u"07/04/2025"), caseInsensitiveKey(u"07.04.2025"));
}

} // namespace
} // namespace kalvero
