#include "raster/SafeSave.h"

#include "raster/NativePath.h"
#include "raster/RasterCommon.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <sys/file.h>
#include <sys/random.h>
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
    throw QzError(failMessage + DisplayPath(userPath)
                  + (reason.isEmpty() ? QString() : QStringLiteral("\r\n") + reason));
}

mode_t CurrentUmask()
{
    // Read without changing it: umask(2) alone would race with other threads' saves.
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned v = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, f))
            found = std::sscanf(line, "Umask: %o", &v) == 1;
        std::fclose(f);
        if (found)
            return mode_t(v);
    }
    static std::mutex m;
    const std::lock_guard<std::mutex> lock(m);
    const mode_t old = ::umask(022);
    ::umask(old);
    return old;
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

// Temporary names: prefix, 8 random characters, 4 characters that only our own
// function gives for those 8, suffix. A user's ".qzstampora-mine.tmp" is no such name.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kRandomChars = 8;
constexpr int kCheckChars = 4;

void CheckCharacters(const char* random, char* out)
{
    // FNV-1a over a tag of ours and the random part.
    std::uint64_t h = 0xcbf29ce484222325ull;
    const auto mix = [&h](unsigned char c) {
        h ^= c;
        h *= 0x100000001b3ull;
    };
    for (const char* t = "qzstampora temporary file"; *t; ++t)
        mix((unsigned char)*t);
    for (int i = 0; i < kRandomChars; ++i)
        mix((unsigned char)random[i]);
    for (int i = 0; i < kCheckChars; ++i) {
        out[i] = kAlphabet[h % 62];
        h /= 62;
    }
}

std::mutex& ObserverLock()
{
    static std::mutex m;
    return m;
}

std::function<void(const SaveEvent&)>& Observer()
{
    static std::function<void(const SaveEvent&)> observer;
    return observer;
}

void Report(const SaveEvent& e)
{
    std::function<void(const SaveEvent&)> observer;
    {
        const std::lock_guard<std::mutex> lock(ObserverLock());
        observer = Observer();
    }
    if (observer)
        observer(e);
}

// The two syncs of a save, each reported to the observer once done.
int SyncData(int fd, const QByteArray& name)
{
    const int r = ::fdatasync(fd);
    if (r == 0)
        Report({SaveStep::DataSynced, fd, name, {}});
    return r;
}

void SyncFolder(const QByteArray& folder)
{
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    if (::fsync(dirFd) == 0)
        Report({SaveStep::FolderSynced, dirFd, folder, {}});
    ::close(dirFd);
}

// The kernel's protected-link rule: in a sticky world-writable folder a link is
// followed only when it belongs to the follower or to the folder's owner.
bool LinkMayBeFollowed(const QByteArray& link, const struct stat& linkStat)
{
    struct stat folder {};
    if (::stat(FolderOf(link).constData(), &folder) != 0)
        return true; // the folder's own error comes when it is used
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !shared || linkStat.st_uid == ::geteuid() || linkStat.st_uid == folder.st_uid;
}

// 0, or the errno a write to this existing regular file would meet. Root may write
// anything, so for root a file without any write bit counts as not to be written.
int WriteRefusal(const QByteArray& path, const struct stat& st)
{
    if (::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) != 0)
        return errno;
    if (::geteuid() == 0 && (st.st_mode & 0222) == 0)
        return EACCES;
    return 0;
}

QByteArray FollowLinksNative(QByteArray p)
{
    // Forty hops, as the system allows before it calls a chain of links a loop.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(p.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return p;
        QByteArray buf(4096, '\0');
        const ssize_t n = ::readlink(p.constData(), buf.data(), size_t(buf.size()));
        if (n <= 0 || n >= buf.size())
            return p;
        buf.truncate(n);
        p = buf.startsWith('/') ? buf : FolderOf(p) + '/' + buf;
    }
    return p;
}

} // namespace

QString SystemReason(int err)
{
    char buf[256] = {};
    // GNU strerror_r may return a static string instead of filling buf.
    const char* text = strerror_r(err, buf, sizeof buf);
    return QString::fromLocal8Bit(text ? text : buf);
}

QByteArray NewTemporaryName()
{
    unsigned char bytes[kRandomChars];
    if (::getrandom(bytes, sizeof bytes, 0) != ssize_t(sizeof bytes)) {
        static std::mutex m;
        static std::mt19937_64 fallback{std::random_device{}()};
        const std::lock_guard<std::mutex> lock(m);
        for (unsigned char& b : bytes)
            b = (unsigned char)fallback();
    }
    char middle[kRandomChars + kCheckChars];
    for (int i = 0; i < kRandomChars; ++i)
        middle[i] = kAlphabet[bytes[i] % 62];
    CheckCharacters(middle, middle + kRandomChars);
    return QByteArray(kTempPrefix) + QByteArray(middle, sizeof middle) + kTempSuffix;
}

bool IsOurTemporaryName(const char* name)
{
    const size_t prefix = std::strlen(kTempPrefix), suffix = std::strlen(kTempSuffix);
    if (std::strlen(name) != prefix + kRandomChars + kCheckChars + suffix)
        return false;
    if (std::strncmp(name, kTempPrefix, prefix) != 0
        || std::strcmp(name + prefix + kRandomChars + kCheckChars, kTempSuffix) != 0)
        return false;
    const char* middle = name + prefix;
    for (int i = 0; i < kRandomChars + kCheckChars; ++i)
        if (!std::strchr(kAlphabet, middle[i]) || middle[i] == 0)
            return false;
    char check[kCheckChars];
    CheckCharacters(middle, check);
    return std::memcmp(check, middle + kRandomChars, kCheckChars) == 0;
}

SaveTarget ResolveSaveTarget(const QString& userPath, const QString& failMessage)
{
    if (userPath.isEmpty())
        Fail(failMessage, userPath, SystemReason(ENOENT));
    QByteArray path = NativePath(userPath);
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0) {
            if (errno != ENOENT)
                Fail(failMessage, userPath, SystemReason(errno));
            // A new file (possibly the target of a dangling link); its folder is checked
            // when the temporary file is made there.
            return SaveTarget{PathFromNative(path), false, 0, 0, 0};
        }
        if (S_ISLNK(st.st_mode)) {
            if (!LinkMayBeFollowed(path, st))
                Fail(failMessage, userPath, QCoreApplication::translate("qzs", "他人在公共目录中的符号链接,不予跟随"));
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
            Fail(failMessage, userPath, QCoreApplication::translate("qzs", "不是普通文件,不能替换"));
        if (const int err = WriteRefusal(path, st))
            Fail(failMessage, userPath, SystemReason(err));
        return SaveTarget{PathFromNative(path), true, mode_t(st.st_mode & 0777), st.st_uid, st.st_gid};
    }
    Fail(failMessage, userPath, SystemReason(ELOOP));
}

int RemoveStaleTemporaries(const QString& folder)
{
    const QByteArray dirName = folder.isEmpty() ? QByteArray(".") : NativePath(folder);
    const int dirFd = ::open(dirName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return 0;
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return 0;
    }
    int removed = 0;
    while (const dirent* e = ::readdir(dir)) {
        if (!IsOurTemporaryName(e->d_name))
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

QString FollowLinks(const QString& path)
{
    return PathFromNative(FollowLinksNative(NativePath(path)));
}

bool IsSameFile(const QString& a, const QString& b)
{
    const QByteArray na = NativePath(a), nb = NativePath(b);
    struct stat sa {}, sb {};
    const bool ea = !na.isEmpty() && ::stat(na.constData(), &sa) == 0;
    const bool eb = !nb.isEmpty() && ::stat(nb.constData(), &sb) == 0;
    if (ea && eb)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    if (ea != eb || na.isEmpty() || nb.isEmpty())
        return false;
    // Neither exists: compare where each would be created.
    const auto whereCreated = [](const QByteArray& p) {
        const QByteArray target = FollowLinksNative(p);
        const qsizetype slash = target.lastIndexOf('/');
        const QByteArray name = target.mid(slash + 1);
        QByteArray folder = FolderOf(target);
        if (char* real = ::realpath(folder.constData(), nullptr)) {
            folder = real;
            std::free(real);
        }
        return folder + '/' + name;
    };
    return whereCreated(na) == whereCreated(nb);
}

void RefuseOverwritingInputs(const QString& target, const QStringList& inputs, const QString& failMessage)
{
    for (const QString& input : inputs) {
        if (!input.isEmpty() && IsSameFile(target, input))
            Fail(failMessage, target, QCoreApplication::translate("qzs", "不能覆盖正在使用的文件:") + DisplayPath(input));
    }
}

void SetSaveObserver(std::function<void(const SaveEvent&)> observer)
{
    const std::lock_guard<std::mutex> lock(ObserverLock());
    Observer() = std::move(observer);
}

AtomicFile::AtomicFile(const QString& target, const QString& failMessage)
    : m_userPath(target), m_fail(failMessage)
{
    const SaveTarget t = ResolveSaveTarget(target, failMessage);
    m_target = NativePath(t.path);
    m_keepMode = t.exists;
    m_mode = t.mode;
    m_owner = t.owner;
    m_group = t.group;
    m_folder = FolderOf(m_target);
    if (SweepDue(m_folder))
        RemoveStaleTemporaries(PathFromNative(m_folder));
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = m_folder + '/' + NewTemporaryName();
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            Fail(m_fail, m_userPath, SystemReason(errno));
        }
        // A sweep that took the file between its creation and our lock has removed
        // it: start again with a new one.
        struct stat st {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) {
            m_fd = fd;
            m_temp = name;
            return;
        }
        ::close(fd);
    }
    Fail(m_fail, m_userPath, SystemReason(EAGAIN));
}

AtomicFile::~AtomicFile()
{
    if (!m_done && !m_temp.isEmpty())
        ::unlink(m_temp.constData());
    if (m_fd >= 0)
        ::close(m_fd);
}

QString AtomicFile::tempPath() const
{
    return PathFromNative(m_temp);
}

QString AtomicFile::targetPath() const
{
    return PathFromNative(m_target);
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

void AtomicFile::fail(int err) const
{
    Fail(m_fail, m_userPath, err ? SystemReason(err) : QString());
}

void AtomicFile::commit()
{
    if (DeferCommits::Take(*this))
        return;
    // Content on disk before the name points at it, so even a power cut leaves the
    // old file or the new one.
    if (!m_synced && SyncData(m_fd, m_temp) != 0)
        Fail(m_fail, m_userPath, SystemReason(errno));
    if (m_keepMode) {
        if (m_owner != ::geteuid() || m_group != ::getegid())
            if (::fchown(m_fd, m_owner, m_group) != 0) {
                // best effort: only root may give files away
            }
        ::fchmod(m_fd, m_mode);
    } else {
        ::fchmod(m_fd, m_newMode >= 0 ? mode_t(m_newMode) : 0666 & ~CurrentUmask());
    }
    if (std::rename(m_temp.constData(), m_target.constData()) != 0)
        Fail(m_fail, m_userPath, SystemReason(errno));
    m_done = true;
    Report({SaveStep::Renamed, -1, m_temp, m_target});
    if (m_synced)
        return; // CommitTogether syncs each folder once
    // The new name on disk too; the file is in place even if this fails.
    SyncFolder(m_folder);
}

void AtomicFile::setNewFileMode(unsigned mode)
{
    m_newMode = int(mode & 07777 & ~CurrentUmask());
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
            if (synced)
                Report({SaveStep::DataSynced, f.m_fd, f.m_temp, {}});
            else if (SyncData(f.m_fd, f.m_temp) != 0)
                Fail(f.m_fail, f.m_userPath, SystemReason(errno));
            f.m_synced = true;
            f.commit();
            if (std::find(folders.begin(), folders.end(), f.m_folder) == folders.end())
                folders.push_back(f.m_folder);
        } catch (const QzError& e) {
            errors[i] = e.message();
        }
        files[i].reset(); // an unrenamed temporary goes
    }
    files.clear();
    for (const QByteArray& folder : folders)
        SyncFolder(folder);
    return errors;
}

} // namespace qzs
