#pragma once
// The language the programs speak. Their own texts are Chinese and are the source texts;
// English comes from translations/qzstampora_en.ts, built into qzstampora_en.qm.
#include <QString>

namespace qzs {

enum class Language { Chinese, English };

// What the designer keeps in its settings: follow the system, or always one language.
enum class LanguageChoice { Automatic, Chinese, English };

// The language of a messages locale as the C library picks it (LC_ALL, else LC_MESSAGES,
// else LANG), with GNU's LANGUAGE list taking precedence outside the C locale, as gettext
// does. zh_*, C, POSIX and no locale at all keep the program's own texts; en_* is English,
// and so is any other language: a user who reads neither gets the one more widely read.
Language LanguageOfLocale(const QString& locale, const QString& languageList = {});
// The same for this process's environment. Only the names are read, so a locale that is
// not generated on the machine counts all the same.
Language LanguageOfEnvironment();
Language ResolveLanguage(LanguageChoice choice);

// "language" in section "system" of the settings file: "auto", "zh" or "en". Absent,
// unknown, or a file that cannot be read is Automatic: start-up never stops on it.
LanguageChoice ReadLanguageChoice(const QString& settingsFile);
// Stores the choice at once, leaving the other keys as they are; raises the file's error.
void WriteLanguageChoice(const QString& settingsFile, LanguageChoice choice);

// Where the program's .qm files are: "translations" beside the program (the build), or
// share/qzstampora/translations of the installation the program runs from.
QString TranslationsFolder();
// Installs the program's translation for `language` into the application, replacing the
// one installed before; Chinese needs none. False when the English file is missing or
// unreadable, in which case the program keeps its own texts.
bool InstallProgramTranslation(Language language, const QString& folder = TranslationsFolder());

} // namespace qzs
