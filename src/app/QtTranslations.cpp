#include "app/QtTranslations.h"

#include "app/ErrorReport.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace qzs {

bool InstallQtTranslations(Language language)
{
    // Owned by the application, which may have ended since.
    static QPointer<QTranslator> installed;
    if (language == Language::English) {
        if (installed) {
            QCoreApplication::removeTranslator(installed);
            delete installed;
        }
        return true;
    }
    if (installed)
        return true;
    auto* qt = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // qtbase holds the texts of the widgets' dialogs.
    if (!qt->load(QStringLiteral("qtbase_zh_CN"), folder) && !qt->load(QStringLiteral("qt_zh_CN"), folder)) {
        delete qt;
        return false;
    }
    QCoreApplication::installTranslator(qt);
    installed = qt;
    return true;
}

Language InstallTranslations(const QString& settingsFile, const QString& folder)
{
    Language language = ResolveLanguage(ReadLanguageChoice(settingsFile));
    // Without its file English is not there to speak: the program keeps its own texts,
    // and Qt's dialogs go with them.
    if (!InstallProgramTranslation(language, folder))
        language = Language::Chinese;
    InstallQtTranslations(language);
    return language;
}

Language ShownLanguage()
{
    // Every English text differs from its source; the window title stands for them all.
    return AppTitleText() == QString::fromUtf8(AppTitle) ? Language::Chinese : Language::English;
}

} // namespace qzs
