// The language choice: the locale's names, the key in the settings file, and the English
// translation of what the core shows (captions, list items, units, errors).
#include "formats/Language.h"

#include "TestSupport.h"
#include "elements/QzTypes.h"
#include "formats/FormatSlots.h"
#include "formats/TFastIniFile.h"
#include "raster/PictureLoad.h"
#include "seal/ParamTable.h"
#include "seal/SealComposition.h"
#include "seal/Units.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>

using namespace qzs;

namespace {

// Matches CJK Extension A and the Unified Ideographs, U+3400 to U+9FFF, enough to catch a Chinese
// text left untranslated.
bool holdsHan(const QString& text)
{
    static const QRegularExpression han(QStringLiteral("[\\x{3400}-\\x{9fff}]"));
    return text.contains(han);
}

// A file that cannot be opened reads as an empty array instead of failing here.
QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// English is chosen for English locales in any letter case and for languages the program has no
// text for; Chinese for Chinese and for C, POSIX and an empty or blank locale, where LANGUAGE is
// not used, as the blank locale with "en" shows. When LANGUAGE is used, its first known entry
// wins, an empty entry is skipped, and with none known the locale decides.
TEST(Language, OfLocaleNames)
{
    struct Case {
        const char* locale;
        const char* languages;
        Language expected;
    };
    const Case cases[] = {
        {"en_US.UTF-8", "", Language::English},
        {"en", "", Language::English},
        {"en@quot", "", Language::English},
        {"EN_us", "", Language::English},
        {"zh_CN.UTF-8", "", Language::Chinese},
        {"zh_HK.Big5-HKSCS", "", Language::Chinese},
        {"zh", "", Language::Chinese},
        {"C", "", Language::Chinese},
        {"C.utf8", "", Language::Chinese},
        {"POSIX", "", Language::Chinese},
        {"", "", Language::Chinese},
        {"  ", "en", Language::Chinese},
        {"ja_JP.UTF-8", "", Language::English},
        {"eo", "", Language::English},
        // the first of LANGUAGE's entries the program has a text for
        {"de_DE.UTF-8", "de:zh_CN:en", Language::Chinese},
        {"de_DE.UTF-8", "de:fr", Language::English},
        {"zh_CN.UTF-8", "de:fr", Language::Chinese},
        {"zh_CN.UTF-8", ":en_GB", Language::English},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageOfLocale(c.locale, c.languages), c.expected) << c.locale << " / " << c.languages;
}

// Starts from a missing file, then a file with unrelated sections; each of the three choices
// written must read back the same.
TEST(Language, ChoiceIsKeptInTheSettingsFileBesideTheOtherKeys)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("QzStampora0.ini");
    EXPECT_EQ(ReadLanguageChoice(file), LanguageChoice::Automatic); // no file yet
    {
        TFastIniFile ini(file);
        ini.WriteString("system", "form", "0");
        ini.WriteString("0", "name", "当前设置");
        ini.WriteString("image", "cut", "1");
        ini.UpdateFile();
    }
    const QByteArray before = bytesOf(file);
    // Automatic comes last, so the checks below expect "auto", written over the earlier values in
    // the same line rather than appended again.
    for (LanguageChoice choice : {LanguageChoice::English, LanguageChoice::Chinese, LanguageChoice::Automatic}) {
        WriteLanguageChoice(file, choice);
        EXPECT_EQ(ReadLanguageChoice(file), choice);
    }
    const TFastIniFile ini(file);
    EXPECT_EQ(ini.ReadString("system", "language", ""), "auto");
    EXPECT_EQ(ini.ReadString("system", "form", ""), "0");
    EXPECT_EQ(ini.ReadString("0", "name", ""), "当前设置");
    EXPECT_EQ(ini.ReadString("image", "cut", ""), "1");
    // only the one line was added
    EXPECT_EQ(bytesOf(file).size(), before.size() + QByteArray("language=auto\r\n").size());

    // the designer's store at closing keeps the choice
    WriteLanguageChoice(file, LanguageChoice::English);
    // StoreSettingsAtClose writes the settings file with default AppSettings; the check shows it
    // keeps the language key written before it.
    SealComposition seal;
    StoreSettingsAtClose(seal, file, AppSettings{});
    EXPECT_EQ(ReadLanguageChoice(file), LanguageChoice::English);
}

// Values match without regard to case and surrounding spaces; anything else, including "english"
// and an empty value, falls back to Automatic.
TEST(Language, AnythingButAKnownValueIsAutomaticAndStartUpNeverStopsOnIt)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("QzStampora0.ini");
    struct Case {
        const char* stored;
        LanguageChoice expected;
    };
    const Case cases[] = {
        {"en", LanguageChoice::English}, {"EN", LanguageChoice::English}, {" zh ", LanguageChoice::Chinese},
        {"auto", LanguageChoice::Automatic}, {"fr", LanguageChoice::Automatic}, {"", LanguageChoice::Automatic},
        {"english", LanguageChoice::Automatic},
    };
    for (const Case& c : cases) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is rewritten whole for each case, so no earlier value is left behind.
        f.write(QByteArray("[system]\r\nlanguage=") + c.stored + "\r\n");
        f.close();
        EXPECT_EQ(ReadLanguageChoice(file), c.expected) << c.stored;
    }
    // a settings "file" that is a folder cannot be read: the choice is automatic
    const QString folder = dir.filePath("folder.ini");
    // For a folder in place of the settings file, reading still gives Automatic, but writing
    // raises QzError: only the write reports the failure.
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(ReadLanguageChoice(folder), LanguageChoice::Automatic);
    EXPECT_THROW(WriteLanguageChoice(folder, LanguageChoice::English), QzError);
}

// LC_MESSAGES is removed so that LANG alone decides; the guard puts both variables back even when
// an expectation fails.
TEST(Language, ForcedChoiceOverridesTheLocale)
{
    const QByteArray lang = qgetenv("LANG"), messages = qgetenv("LC_MESSAGES");
    const auto restore = qScopeGuard([&] {
        qputenv("LANG", lang);
        qputenv("LC_MESSAGES", messages);
    });
    qunsetenv("LC_MESSAGES");
    qputenv("LANG", "zh_CN.UTF-8");
    EXPECT_EQ(ResolveLanguage(LanguageChoice::Automatic), Language::Chinese);
    EXPECT_EQ(ResolveLanguage(LanguageChoice::English), Language::English);
    qputenv("LANG", "en_US.UTF-8");
    EXPECT_EQ(ResolveLanguage(LanguageChoice::Automatic), Language::English);
    EXPECT_EQ(ResolveLanguage(LanguageChoice::Chinese), Language::Chinese);
}

// Everything the core shows has its English text, and the program's own comes back with
// Chinese.
TEST(Language, CoreTextsInEnglishAndBack)
{
    // The guard reinstalls the Chinese texts however the test ends, so the tests run after it see
    // the program's own texts.
    const auto chinese = qScopeGuard([] { InstallProgramTranslation(Language::Chinese); });
    ASSERT_TRUE(InstallProgramTranslation(Language::English, QStringLiteral(QZS_QM_DIR)));

    // Every caption of the parameter table is checked, so a caption added without its translation
    // fails here.
    for (const ParamDef& p : ParamTable::instance().all()) {
        const QString shown = ShownCaption(p.caption);
        EXPECT_FALSE(holdsHan(shown)) << p.control.toStdString() << ": " << shown.toStdString();
    }
    const QStringList lists[] = {ShownItems(FrameKindItems()), ShownItems(LineKindItems()), ShownOutlinePatternItems()};
    for (const QStringList& items : lists)
        for (const QString& item : items)
            EXPECT_FALSE(holdsHan(item)) << item.toStdString();
    EXPECT_EQ(ShownOutlinePatternItems().value(1), "Pattern 1:Horizontal");
    for (const EffectSlider& s : EffectSliders())
        EXPECT_FALSE(holdsHan(EffectCaption(s.control, s.defaultValue))) << s.name.toStdString();
    EXPECT_EQ(EffectCaption("TrackBar1", 3), "Gaussian blur(3)");
    // 96 pixels per inch is 96 / 25.4 = 3.78 pixels per millimetre, shown as 4.
    EXPECT_EQ(Label279Text(96), "1 mm = 4 pixels");
    // The error text of CountImagesInFile is translated too, with the path inserted unchanged.
    try {
        CountImagesInFile("/nonexistent/seal.png");
        ADD_FAILURE() << "no error";
    } catch (const QzError& e) {
        EXPECT_EQ(e.message(), "File not found: /nonexistent/seal.png");
    }

    // Installing Chinese needs no folder; afterwards the same calls give the Chinese source texts
    // back.
    ASSERT_TRUE(InstallProgramTranslation(Language::Chinese));
    EXPECT_EQ(ShownCaption("矩形宽度"), "矩形宽度");
    EXPECT_EQ(ShownOutlinePatternItems(), OutlinePatternItems());
    EXPECT_EQ(EffectCaption("TrackBar1", 3), "高斯模糊(3)");
    EXPECT_EQ(Label279Text(96), "1毫米=4像素");
}

// A folder without the translation makes the install return false and leaves the Chinese captions
// in place.
TEST(Language, MissingTranslationLeavesTheProgramsOwnTexts)
{
    QTemporaryDir empty;
    EXPECT_FALSE(InstallProgramTranslation(Language::English, empty.path()));
    EXPECT_EQ(ShownCaption("矩形宽度"), "矩形宽度");
}
