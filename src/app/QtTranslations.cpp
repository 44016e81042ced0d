#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace qzs {

bool InstallQtTranslations()
{
    static QTranslator* installed = nullptr;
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

} // namespace qzs
