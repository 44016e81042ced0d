#include "app/DesktopShortcut.h"

#include "raster/RasterCommon.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace qzs {
namespace {

// Exec= quoting of the desktop entry format: quote, and escape the reserved characters
// inside the quotes (the backslash doubles once more for the string value).
QString quoteExec(const QString& path)
{
    QString q;
    for (QChar c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            q += '\\';
        q += c;
    }
    q.replace("\\", "\\\\");
    return '"' + q + '"';
}

QString escapeValue(const QString& v)
{
    QString e = v;
    e.replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r").replace("\t", "\\t");
    return e;
}

// Installed, the icon is found by its theme name; run from the build folder, by the file
// the build rendered beside the program.
QString iconFor(const QFileInfo& program)
{
    const QDir bin = program.absoluteDir();
    if (QFileInfo::exists(bin.filePath("../share/icons/hicolor/256x256/apps/qzstampora.png")))
        return QStringLiteral("qzstampora");
    const QString built = bin.filePath("packaging/qzstampora-256.png");
    return QFileInfo::exists(built) ? QFileInfo(built).absoluteFilePath() : QString();
}

} // namespace

bool CreateDesktopShortcutIn(const QString& folder, const QString& programFile, const QString& name)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    const QString file = QDir(folder).filePath(name + ".desktop");
    if (QFileInfo::exists(file) || QFileInfo(file).isSymLink())
        return true;
    const QFileInfo program(programFile);
    QByteArray body = QStringLiteral(
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Version=1.0\n"
        "Name=%1\n"
        "Exec=%2\n"
        "Path=%3\n"
        "Terminal=false\n")
        .arg(escapeValue(name), quoteExec(program.absoluteFilePath()),
             escapeValue(program.absolutePath()))
        .toUtf8();
    const QString icon = iconFor(program);
    if (!icon.isEmpty())
        body += "Icon=" + escapeValue(icon).toUtf8() + "\n";
    try {
        AtomicFile out(file, QString());
        // Desktops launch only launchers marked executable.
        out.setNewFileMode(0766);
        out.write(body.constData(), body.size());
        out.commit();
    } catch (const QzError&) {
        return false;
    }
    return true;
}

bool CreateDesktopShortcut(const QString& programFile, const QString& name)
{
    return CreateDesktopShortcutIn(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
                                   programFile, name);
}

} // namespace qzs
