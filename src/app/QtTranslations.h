#pragma once
// Qt's own dialogs (file, colour, font, print, message box buttons) in Simplified Chinese,
// whatever the system's language.
namespace qzs {

// Loads Qt's zh_CN translations from Qt's translations folder into the application;
// false when they are not installed (the dialogs then stay in English).
bool InstallQtTranslations();

} // namespace qzs
