/*
 * Builds the program's folder paths and creates folders on demand; every returned path ends in
 * '/'. The data and config folders follow the XDG variables, falling back under the home folder
 * when a variable is empty or not absolute.
 */
#include "seal/Folders.h"
#include "elements/QzTypes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace qzs {

static QString withSlash(QString s)
{
    if (!s.endsWith('/'))
        s += '/';
    return s;
}

QString ExeFolder()
{
    return withSlash(QCoreApplication::applicationDirPath());
}

void ForceFolder(const QString& folder)
{
    const QString f = folder.trimmed();
    if (f.isEmpty())
        throw QzError(QCoreApplication::translate("qzs", "目录为空!"));
    if (QFileInfo(f).isDir())
        return;
    QDir().mkpath(f);
    // The folder is tested again after mkpath, so a folder that still does not exist raises the
    // error, which carries the trimmed name.
    QCoreApplication::processEvents();
    if (!QFileInfo(f).isDir())
        throw QzError(QCoreApplication::translate("qzs", "目录不能被建立!") + "\r\n" + f);
}

static QString xdg(const char* var, const QString& fallback)
{
    const QString v = qEnvironmentVariable(var);
    if (!v.isEmpty() && QDir::isAbsolutePath(v))
        return v;
    return QDir::homePath() + fallback;
}

QString DataFolder()
{
    return withSlash(xdg("XDG_DATA_HOME", "/.local/share")) + "rerare/QzStampora/";
}

QString ConfigFolder()
{
    return withSlash(xdg("XDG_CONFIG_HOME", "/.config"));
}

} // namespace qzs
