#include "app/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

namespace qzs {

SingleInstance::SingleInstance(const QString& folder)
{
    const QString dir = folder.isEmpty() ? defaultFolder() : folder;
    m_path = QDir(dir).filePath(QStringLiteral("rerare_stampora.lock"));
    m_lock = std::make_unique<QLockFile>(m_path);
    // Staleness by age would let a second instance in after a while; a lock is stale
    // only when the process that wrote it is gone.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultFolder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty() || !QDir(dir).exists())
        dir = QDir::tempPath();
    return dir;
}

bool SingleInstance::tryAcquire()
{
    if (m_lock->isLocked())
        return true;
    if (m_lock->tryLock(0))
        return true;
    // tryLock already removes a lock whose process is gone; this covers a lock file that
    // cannot be read back (truncated by a crash).
    if (m_lock->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host, app;
        if (!m_lock->getLockInfo(&pid, &host, &app) && m_lock->removeStaleLockFile())
            return m_lock->tryLock(0);
    }
    return false;
}

} // namespace qzs
