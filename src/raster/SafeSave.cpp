#include "raster/SafeSave.h"

#include "raster/RasterCommon.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qzs {

namespace {

QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    if (slash == 0)
        return "/";
    return path.left(slash);
}

[[noreturn]] void Fail(const QString& failMessage, const QString& userPath, const QString& reason)
{
    throw QzError(failMessage + userPath + (reason.isEmpty() ? QString() : QStringLiteral("\r\n") + reason));
}

mode_t CurrentUmask()
{
    // Read without changing it: umask(2) alone would race with other threads' saves.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const int v = line.mid(6).trimmed().toInt(&ok, 8);
                if (ok)
                    return mode_t(v);
            }
        }
    }
    static std::mutex m;
    const std::lock_guard<std::mutex> lock(m);
    const mode_t old = ::umask(022);
    ::umask(old);
    return old;
}

bool EndsWith(const char* s, const char* suffix)
{
    const size_t n = std::strlen(s), k = std::strlen(suffix);
    return n >= k && std::memcmp(s + n - k, suffix, k) == 0;
}

// A folder is swept at most once a minute per process: a batch writes thousands of
// files into one folder.
bool SweepDue(const QByteArray& folder)
{
    static std::mutex m;
    static QHash<QByteArray, qint64> last;
    static QElapsedTimer clock;
    const std::lock_guard<std::mutex> lock(m);
    if (!clock.isValid())
        clock.start();
    const auto it = last.constFind(folder);
    if (it != last.constEnd() && clock.elapsed() - *it < 60000)
        return false;
    last.insert(folder, clock.elapsed());
    return true;
}

} // namespace

QString SystemReason(int err)
{
    char buf[256] = {};
    // GNU strerror_r may return a static string instead of filling buf.
    const char* text = strerror_r(err, buf, sizeof buf);
    return QString::fromLocal8Bit(text ? text : buf);
}

SaveTarget ResolveSaveTarget(const QString& userPath, const QString& failMessage)
{
    if (userPath.isEmpty())
        Fail(failMessage, userPath, SystemReason(ENOENT));
    QByteArray path = QFile::encodeName(userPath);
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0) {
            if (errno != ENOENT)
                Fail(failMessage, userPath, SystemReason(errno));
            // A new file (possibly the target of a dangling link); its folder is checked
            // when the temporary file is made there.
            return SaveTarget{QFile::decodeName(path), false, 0, 0, 0};
        }
        if (S_ISLNK(st.st_mode)) {
            QByteArray link(4096, '\0');
            const ssize_t n = ::readlink(path.constData(), link.data(), size_t(link.size()));
            if (n < 0 || n >= link.size())
                Fail(failMessage, userPath, SystemReason(n < 0 ? errno : ENAMETOOLONG));
            link.truncate(n);
            path = link.startsWith('/') ? link : FolderOf(path) + '/' + link;
            continue;
        }
        if (S_ISDIR(st.st_mode))
            Fail(failMessage, userPath, SystemReason(EISDIR));
        if (!S_ISREG(st.st_mode))
            Fail(failMessage, userPath, QStringLiteral("不是普通文件,不能替换"));
        return SaveTarget{QFile::decodeName(path), true, mode_t(st.st_mode & 0777), st.st_uid, st.st_gid};
    }
    Fail(failMessage, userPath, SystemReason(ELOOP));
}

int RemoveStaleTemporaries(const QString& folder)
{
    const QByteArray dirName = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
    const int dirFd = ::open(dirName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return 0;
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return 0;
    }
    int removed = 0;
    const size_t prefixLen = std::strlen(kTempPrefix);
    while (const dirent* e = ::readdir(dir)) {
        if (std::strncmp(e->d_name, kTempPrefix, prefixLen) != 0 || !EndsWith(e->d_name, kTempSuffix))
            continue;
        const int fd = ::openat(dirFd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        // Held by a running save: the lock fails and the file stays.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (::unlinkat(dirFd, e->d_name, 0) == 0)
                ++removed;
        }
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

AtomicFile::AtomicFile(const QString& target, const QString& failMessage)
    : m_userPath(target), m_fail(failMessage)
{
    const SaveTarget t = ResolveSaveTarget(target, failMessage);
    m_target = t.path;
    m_keepMode = t.exists;
    m_mode = t.mode;
    m_owner = t.owner;
    m_group = t.group;
    const QByteArray folder = FolderOf(QFile::encodeName(m_target));
    if (SweepDue(folder))
        RemoveStaleTemporaries(QFile::decodeName(folder));
    for (int attempt = 0; attempt < 10; ++attempt) {
        QByteArray name = folder + '/' + kTempPrefix + "XXXXXX" + kTempSuffix;
        const int fd = ::mkostemps(name.data(), int(std::strlen(kTempSuffix)), O_CLOEXEC);
        if (fd < 0)
            Fail(m_fail, m_userPath, SystemReason(errno));
        // A sweep that took the file between its creation and our lock has removed
        // it: start again with a new one.
        struct stat st {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) {
            m_fd = fd;
            m_temp = QFile::decodeName(name);
            return;
        }
        ::close(fd);
    }
    Fail(m_fail, m_userPath, SystemReason(EAGAIN));
}

AtomicFile::~AtomicFile()
{
    if (!m_done && !m_temp.isEmpty())
        ::unlink(QFile::encodeName(m_temp).constData());
    if (m_fd >= 0)
        ::close(m_fd);
}

void AtomicFile::write(const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(std::min<qint64>(size, 1 << 30)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(m_fail, m_userPath, SystemReason(errno));
        }
        data += n;
        size -= n;
    }
}

void AtomicFile::commit()
{
    if (DeferCommits::Take(*this))
        return;
    // Content on disk before the name points at it, so even a power cut leaves the
    // old file or the new one.
    if (!m_synced && ::fdatasync(m_fd) != 0)
        Fail(m_fail, m_userPath, SystemReason(errno));
    if (m_keepMode) {
        if (m_owner != ::geteuid() || m_group != ::getegid())
            (void)::fchown(m_fd, m_owner, m_group); // best effort: only root may give files away
        ::fchmod(m_fd, m_mode);
    } else {
        ::fchmod(m_fd, 0666 & ~CurrentUmask());
    }
    const QByteArray target = QFile::encodeName(m_target);
    if (std::rename(QFile::encodeName(m_temp).constData(), target.constData()) != 0)
        Fail(m_fail, m_userPath, SystemReason(errno));
    m_done = true;
    if (m_synced)
        return; // CommitTogether syncs each folder once
    const int dirFd = ::open(FolderOf(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

// ---- Grouped commits ----

namespace {
thread_local std::vector<std::unique_ptr<AtomicFile>>* t_deferred = nullptr;
} // namespace

DeferCommits::DeferCommits(std::vector<std::unique_ptr<AtomicFile>>& into) : m_previous(t_deferred)
{
    t_deferred = &into;
}

DeferCommits::~DeferCommits() { t_deferred = m_previous; }

bool DeferCommits::Take(AtomicFile& file)
{
    if (!t_deferred || file.m_synced)
        return false;
    t_deferred->push_back(std::unique_ptr<AtomicFile>(new AtomicFile(std::move(file))));
    // The moved-from file owns nothing any more.
    file.m_fd = -1;
    file.m_temp.clear();
    file.m_done = true;
    return true;
}

std::vector<QString> CommitTogether(std::vector<std::unique_ptr<AtomicFile>>& files)
{
    std::vector<QString> errors(files.size());
    // One sync per file system; where it fails, each file of it is synced on its own,
    // so that the failure is told to the file it hit.
    std::vector<std::pair<dev_t, bool>> devices;
    std::vector<dev_t> deviceOf(files.size(), 0);
    for (size_t i = 0; i < files.size(); ++i) {
        struct stat st {};
        const int fd = files[i]->m_fd;
        deviceOf[i] = ::fstat(fd, &st) == 0 ? st.st_dev : 0;
        const auto known = std::find_if(devices.begin(), devices.end(), [&](const auto& d) { return d.first == deviceOf[i]; });
        if (known == devices.end())
            devices.emplace_back(deviceOf[i], deviceOf[i] != 0 && ::syncfs(fd) == 0);
    }
    std::vector<QByteArray> folders;
    for (size_t i = 0; i < files.size(); ++i) {
        AtomicFile& f = *files[i];
        const bool synced = std::find(devices.begin(), devices.end(), std::make_pair(deviceOf[i], true)) != devices.end();
        try {
            if (!synced && ::fdatasync(f.m_fd) != 0)
                Fail(f.m_fail, f.m_userPath, SystemReason(errno));
            f.m_synced = true;
            f.commit();
            const QByteArray folder = FolderOf(QFile::encodeName(f.m_target));
            if (std::find(folders.begin(), folders.end(), folder) == folders.end())
                folders.push_back(folder);
        } catch (const QzError& e) {
            errors[i] = e.message();
        }
        files[i].reset(); // an unrenamed temporary goes
    }
    files.clear();
    for (const QByteArray& folder : folders) {
        const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd >= 0) {
            ::fsync(dirFd);
            ::close(dirFd);
        }
    }
    return errors;
}

} // namespace qzs
