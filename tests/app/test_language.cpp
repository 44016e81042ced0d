// The designer's language at start: the settings file's choice, else the locale; the
// program's texts and Qt's dialogs go together.
#include "app/HelpWindows.h"
#include "app/QtTranslations.h"
#include "formats/Language.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QScopeGuard>

using namespace qzs;

namespace {

// What the user sees of both translations: the help's first line and a button of Qt's.
struct Seen {
    QString helpTitle, cancel;
};

Seen startWith(const char* storedChoice, const char* lang)
{
    QTemporaryDir dir;
    const QString settings = dir.filePath("QzStampora0.ini");
    if (storedChoice)
        WriteLanguageChoice(settings, *storedChoice == 'e' ? LanguageChoice::English
                                      : *storedChoice == 'z' ? LanguageChoice::Chinese
                                                             : LanguageChoice::Automatic);
    qputenv("LANG", lang);
    InstallTranslations(settings, QStringLiteral(QZS_QM_DIR));
    return {Tf_help::HelpText().section('\n', 0, 0), QCoreApplication::translate("QPlatformTheme", "Cancel")};
}

} // namespace

TEST(DesignerLanguage, SettingsChoiceOverridesTheLocaleAndQtsDialogsFollow)
{
    const QByteArray lang = qgetenv("LANG"), messages = qgetenv("LC_MESSAGES");
    const auto restore = qScopeGuard([&] {
        qputenv("LANG", lang);
        qputenv("LC_MESSAGES", messages);
        InstallProgramTranslation(Language::Chinese);
        InstallQtTranslations(Language::Chinese);
    });
    qunsetenv("LC_MESSAGES");
    const QString english = "栩岚印坊 (QzStampora) Help", chinese = "栩岚印坊 使用帮助";
    struct Case {
        const char* stored; // nullptr: no key at all
        const char* lang;
        QString helpTitle;
        bool qtInChinese;
    };
    const Case cases[] = {
        {"en", "zh_CN.UTF-8", english, false},
        {"zh", "en_US.UTF-8", chinese, true},
        {"auto", "en_US.UTF-8", english, false},
        {"auto", "zh_CN.UTF-8", chinese, true},
        {nullptr, "en_US.UTF-8", english, false},
        {nullptr, "C.UTF-8", chinese, true},
        {"en", "C", english, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "(none)") + " / " + c.lang);
        const Seen seen = startWith(c.stored, c.lang);
        EXPECT_EQ(seen.helpTitle, c.helpTitle);
        if (c.qtInChinese)
            EXPECT_NE(seen.cancel, "Cancel");
        else
            EXPECT_EQ(seen.cancel, "Cancel");
    }
}

// The help windows' three texts have English versions with their paragraphs in place.
TEST(DesignerLanguage, HelpTextsInEnglishKeepTheirShape)
{
    const auto restore = qScopeGuard([] { InstallProgramTranslation(Language::Chinese); });
    const QString texts[] = {Tf_help::HelpText(), Tf_help::LicenceText(), Tf_help::SealSizeText()};
    ASSERT_TRUE(InstallProgramTranslation(Language::English, QStringLiteral(QZS_QM_DIR)));
    const QString english[] = {Tf_help::HelpText(), Tf_help::LicenceText(), Tf_help::SealSizeText()};
    static const QRegularExpression han(QStringLiteral("[\\x{3400}-\\x{9fff}]"));
    for (int i = 0; i < 3; ++i) {
        // only the program's Chinese name is left
        EXPECT_FALSE(QString(english[i]).remove("栩岚印坊").contains(han)) << english[i].toStdString();
        EXPECT_EQ(english[i].count("\n\n"), texts[i].count("\n\n")) << english[i].toStdString();
        EXPECT_EQ(english[i].count('\n'), texts[i].count('\n')) << english[i].toStdString();
    }
}
