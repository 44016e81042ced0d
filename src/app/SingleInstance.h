#pragma once
// One running program per user: a lock file in the runtime folder. A lock left behind by
// an instance that crashed is taken over.
#include <QLockFile>
#include <QString>
#include <memory>

namespace qzs {

class SingleInstance {
public:
    // `folder` empty: the runtime folder, else the temporary folder.
    explicit SingleInstance(const QString& folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False when another running instance holds the lock; never waits.
    bool tryAcquire();
    QString lockFilePath() const { return m_path; }

    static QString defaultFolder();

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace qzs
