#include "app/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QWidget>

namespace qzs {

namespace {
const QByteArray ShowRequest = "show\n";
}

SingleInstance::SingleInstance(const QString& folder)
{
    const QString dir = folder.isEmpty() ? defaultFolder() : folder;
    m_path = QDir(dir).filePath(QStringLiteral("rerare_stampora.lock"));
    m_socketPath = QDir(dir).filePath(QStringLiteral("rerare_stampora.socket"));
    m_lock = std::make_unique<QLockFile>(m_path);
    // Staleness by age would let a second instance in after a while; a lock is stale
    // only when the process that wrote it is gone.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close(); // removes the socket file while the lock is still held
}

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
    bool locked = m_lock->tryLock(0);
    // tryLock already removes a lock whose process is gone; this covers a lock file that
    // cannot be read back (truncated by a crash).
    if (!locked && m_lock->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host, app;
        if (!m_lock->getLockInfo(&pid, &host, &app) && m_lock->removeStaleLockFile())
            locked = m_lock->tryLock(0);
    }
    if (locked)
        listen();
    return locked;
}

void SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Whoever holds the lock owns the socket name: a socket left by a crashed instance goes.
    QLocalServer::removeServer(m_socketPath);
    if (!m_server->listen(m_socketPath))
        return; // the program runs all the same; a second start then only ends
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = m_server->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                if (s->readAll().contains(ShowRequest))
                    emit showRequested();
                s->disconnectFromServer();
            });
        }
    });
}

bool SingleInstance::askRunningInstanceToShow(int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(ShowRequest);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The running instance hangs up once it has read the request.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return true;
}

void BringToFront(QWidget* window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace qzs
