#pragma once
// The designer's language: its own texts and Qt's dialogs (file, colour, font, print,
// message box buttons) follow the choice kept in the settings, or the system's locale.
#include "formats/Language.h"

#include <QString>

namespace qzs {

// Qt's dialogs in Simplified Chinese, from Qt's zh_CN translations in Qt's translations
// folder, whatever the system's language; false when they are not installed (the dialogs
// then stay in English). English needs none: a Chinese translation installed before is
// taken away.
bool InstallQtTranslations(Language language = Language::Chinese);

// The start of the designer, before any window exists: the language the settings file
// chooses, the program's translation (from `folder`) and Qt's for it.
Language InstallTranslations(const QString& settingsFile, const QString& folder = TranslationsFolder());

// The language the program's texts are shown in now: English once its translation is
// installed, else the program's own.
Language ShownLanguage();

} // namespace qzs
