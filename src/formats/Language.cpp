/*
 * Picks the program language from a settings key or the locale environment, and installs the
 * matching Qt translation. Locale names are compared only by their language part. LanguageOfLocale
 * checks for the C locale first, then the LANGUAGE list, then the locale itself.
 * InstallProgramTranslation keeps a single translator across calls and removes it before each new
 * choice.
 */
#include "formats/Language.h"

#include "formats/TFastIniFile.h"
#include "seal/Folders.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTranslator>
#include <memory>

namespace qzs {

namespace {

// "en_US.UTF-8", "en@quot", "EN" all name English.
bool namesLanguage(const QString& locale, QLatin1StringView code)
{
    qsizetype end = 0;
    // The language part ends at the first '_', '.' or '@'; for example, "zh_CN.GB18030" is
    // compared as "zh".
    while (end < locale.size() && locale[end] != '_' && locale[end] != '.' && locale[end] != '@')
        ++end;
    return locale.first(end).compare(code, Qt::CaseInsensitive) == 0;
}

bool isCLocale(const QString& locale)
{
    // "C.UTF-8" also counts as C, through its language part.
    return locale.isEmpty() || locale == QLatin1String("POSIX") || namesLanguage(locale, QLatin1StringView("C"));
}

const char* const SystemSection = "system";
const char* const LanguageKey = "language";

} // namespace

Language LanguageOfLocale(const QString& locale, const QString& languageList)
{
    const QString name = locale.trimmed();
    if (isCLocale(name))
        return Language::Chinese;
    // The first entry naming zh or en decides and other entries are skipped; for example,
    // LANG=de_DE with LANGUAGE="fr:zh_CN" gives Chinese.
    for (const QString& entry : languageList.split(':', Qt::SkipEmptyParts)) {
        if (namesLanguage(entry, QLatin1StringView("zh")))
            return Language::Chinese;
        if (namesLanguage(entry, QLatin1StringView("en")))
            return Language::English;
    }
    // Without a deciding entry, only a zh locale keeps Chinese; "de_DE" gives English.
    return namesLanguage(name, QLatin1StringView("zh")) ? Language::Chinese : Language::English;
}

Language LanguageOfEnvironment()
{
    QString locale;
    // The first non-empty variable wins, so an empty LC_ALL falls through to LC_MESSAGES.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = qEnvironmentVariable(var);
        if (!locale.isEmpty())
            break;
    }
    return LanguageOfLocale(locale, qEnvironmentVariable("LANGUAGE"));
}

Language ResolveLanguage(LanguageChoice choice)
{
    switch (choice) {
    case LanguageChoice::Chinese:
        return Language::Chinese;
    case LanguageChoice::English:
        return Language::English;
    case LanguageChoice::Automatic:
        break;
    }
    return LanguageOfEnvironment();
}

LanguageChoice ReadLanguageChoice(const QString& settingsFile)
{
    QString value;
    try {
        // A missing file parses as empty and gives Automatic below; a file too large or unreadable
        // makes the constructor throw, which is caught here.
        value = TFastIniFile(settingsFile).ReadString(SystemSection, LanguageKey, QString()).trimmed();
    } catch (...) {
        return LanguageChoice::Automatic;
    }
    if (value.compare(QLatin1String("zh"), Qt::CaseInsensitive) == 0)
        return LanguageChoice::Chinese;
    if (value.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0)
        return LanguageChoice::English;
    return LanguageChoice::Automatic;
}

void WriteLanguageChoice(const QString& settingsFile, LanguageChoice choice)
{
    const char* value = choice == LanguageChoice::Chinese ? "zh" : choice == LanguageChoice::English ? "en" : "auto";
    TFastIniFile ini(settingsFile);
    ini.WriteString(SystemSection, LanguageKey, QString::fromLatin1(value));
    // If the stored value is already the same, WriteRaw leaves the file unmodified and UpdateFile
    // writes nothing.
    ini.UpdateFile();
}

QString TranslationsFolder()
{
    const QString exe = ExeFolder();
    // The first folder that exists wins; the canonical path removes the "..".
    for (const QString& folder : {exe + "translations/", exe + "../share/qzstampora/translations/"})
        if (QFileInfo(folder).isDir())
            return QFileInfo(folder).canonicalFilePath() + '/';
    // When neither folder exists, this path is still returned, and loading from it then fails.
    return exe + "translations/";
}

bool InstallProgramTranslation(Language language, const QString& folder)
{
    // Owned by the application, which may have ended since.
    static QPointer<QTranslator> installed;
    // The QPointer becomes null if the application has already deleted its child translator.
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    // The old translator is removed first, so switching to Chinese drops English.
    if (language == Language::Chinese)
        return true;
    if (!QCoreApplication::instance())
        return false;
    // If loading fails, the unique_ptr deletes the translator, and `installed` stays null after
    // the removal above.
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qzstampora_en"), folder))
        return false;
    installed = translator.release();
    QCoreApplication::installTranslator(installed);
    return true;
}

} // namespace qzs
