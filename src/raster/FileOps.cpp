// Deleting with retries and the message box hook of the front end.
#include <thread>
#include <QCoreApplication>
#include <sys/stat.h>
#include <unistd.h>

#include "raster/ImageWriters.h"
#include "raster/NativePath.h"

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

// The name is trimmed first. A missing path counts as deleted and returns true at once. With
// attempts of zero or less, a file that exists is never removed, and the call throws or returns
// false.
bool DeleteFileRetry(const QString& fileName, bool raiseOnFailure, int attempts)
{
    const QString name = fileName.trimmed();
    const QByteArray path = NativePath(name);
    struct stat st {};
    const auto exists = [&] { return !path.isEmpty() && ::lstat(path.constData(), &st) == 0; };
    if (!exists())
        return true;
    for (int i = 0; i < attempts; ++i) {
        LetMessagesRun();
        // A read-only regular file gets the owner write bit added, keeping its other mode bits,
        // before unlink. st holds the result of the last lstat in exists().
        if (S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
            ::chmod(path.constData(), (st.st_mode & 07777) | S_IWUSR);
        ::unlink(path.constData());
        LetMessagesRun();
        if (!exists())
            return true;
        // There is no sleep after the final try, so failure is reported without the 100 ms wait.
        if (i + 1 < attempts)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (raiseOnFailure)
        throw QzError(QCoreApplication::translate("qzs", "文件删除失败") + QStringLiteral("\r\n") + DisplayPath(name));
    return false;
}

void SetMessageBoxHandler(MessageBoxHandler handler)
{
    Handler() = std::move(handler);
}

int ShowMessageBox(const QString& text, QObject* owner, const QString& caption, unsigned flags)
{
    const QString title = caption.isEmpty() ? QCoreApplication::translate("qzs", "提示") : caption;
    // With no handler installed, every message box answers IDOK without showing anything.
    if (!Handler())
        return IDOK;
    // MB_TOPMOST is added to whatever flags the caller passed.
    return Handler()(text, owner, title, flags | MB_TOPMOST);
}

} // namespace qzs
