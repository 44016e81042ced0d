// Deleting with retries and the message box hook of the front end.
#include <thread>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "raster/ImageWriters.h"

namespace qzs {

namespace {

void LetMessagesRun()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

MessageBoxHandler& Handler()
{
    static MessageBoxHandler handler;
    return handler;
}

} // namespace

bool DeleteFileRetry(const QString& fileName, bool raiseOnFailure, int attempts)
{
    const QString name = fileName.trimmed();
    if (!QFileInfo::exists(name))
        return true;
    for (int i = 0; i < attempts; ++i) {
        LetMessagesRun();
        QFile f(name);
        if (!(f.permissions() & QFileDevice::WriteOwner))
            f.setPermissions(f.permissions() | QFileDevice::WriteOwner);
        f.remove();
        LetMessagesRun();
        if (!QFileInfo::exists(name))
            return true;
        if (i + 1 < attempts)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (raiseOnFailure)
        throw QzError(QCoreApplication::translate("qzs", "文件删除失败") + "\r\n" + name);
    return false;
}

void SetMessageBoxHandler(MessageBoxHandler handler)
{
    Handler() = std::move(handler);
}

int ShowMessageBox(const QString& text, QObject* owner, const QString& caption, unsigned flags)
{
    const QString title = caption.isEmpty() ? QCoreApplication::translate("qzs", "提示") : caption;
    if (!Handler())
        return IDOK;
    return Handler()(text, owner, title, flags | MB_TOPMOST);
}

} // namespace qzs
