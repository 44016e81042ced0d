#pragma once
// One running program per user: a lock file in the runtime folder. A lock left behind by
// an instance that crashed is taken over. The instance holding the lock listens on a local
// socket beside it, so that a second start can ask it to come to the front.
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QWidget;

namespace qzs {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `folder` empty: the runtime folder, else the temporary folder.
    explicit SingleInstance(const QString& folder = {});
    ~SingleInstance() override;

    // False when another running instance holds the lock; never waits. The instance that
    // gets the lock starts listening for the next starts.
    bool tryAcquire();
    // Called by a start that did not get the lock: asks the running instance to show its
    // window. False when no instance answered within the timeout.
    bool askRunningInstanceToShow(int timeoutMs = 1000) const;

    QString lockFilePath() const { return m_path; }
    QString socketPath() const { return m_socketPath; }

    static QString defaultFolder();

signals:
    // Another start asked this instance to come to the front.
    void showRequested();

private:
    void listen();

    QString m_path;
    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};

// Brings a window to the front: out of the minimised state, raised and activated.
void BringToFront(QWidget* window);

} // namespace qzs
