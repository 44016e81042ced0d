#include "formats/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace qzs {

namespace {

QString systemReason(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// Our temporary names carry the writer's process id, so a later write can tell the
// leftovers of a killed run from a write still going on.
const QRegularExpression& temporaryName()
{
    static const QRegularExpression re(QStringLiteral("^\\.qzs(\\d+)-[A-Za-z0-9]{6}$"));
    return re;
}

mode_t currentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    const mode_t m = ::umask(022);
    ::umask(m);
    return m;
}

bool writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(std::min<qint64>(size, 1 << 30)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

using Writer = std::function<bool(int fd, QString& reason)>;

ReplaceResult replaceWith(const QString& target, const Writer& write)
{
    const QString finalPath = FollowLinks(target);
    const QByteArray finalName = QFile::encodeName(finalPath);
    struct stat st {};
    bool existed = false;
    mode_t mode = 0;
    if (::stat(finalName.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return {ReplaceResult::NotRegular, QStringLiteral("不是普通文件")};
        existed = true;
        mode = st.st_mode & 07777;
    }
    const QString folder = QFileInfo(finalPath).absolutePath();
    RemoveStaleTemporaries(folder);

    QByteArray temp = QFile::encodeName(folder) + "/.qzs" + QByteArray::number(::getpid()) + "-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return {ReplaceResult::WriteFailed, systemReason(errno)};
    bool renamed = false;
    const auto cleanup = [&] {
        if (fd >= 0)
            ::close(fd);
        if (!renamed)
            ::unlink(temp.constData());
    };

    QString reason;
    if (!write(fd, reason)) {
        if (reason.isEmpty())
            reason = systemReason(errno);
        cleanup();
        return {ReplaceResult::WriteFailed, reason};
    }
    // mkstemp makes 0600; a replaced file keeps its bits, a new one gets what the umask allows.
    ::fchmod(fd, existed ? mode : (0666 & ~currentUmask()));
    if (existed && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()))
        (void)!::fchown(fd, st.st_uid, st.st_gid); // keeps its owner where we may

    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        const int err = errno;
        cleanup();
        return {ReplaceResult::WriteFailed, systemReason(err)};
    }
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) {
        const int err = errno;
        cleanup();
        return {ReplaceResult::WriteFailed, systemReason(err)};
    }
    if (::rename(temp.constData(), finalName.constData()) != 0) {
        const int err = errno;
        cleanup();
        return {ReplaceResult::RenameFailed, systemReason(err)};
    }
    renamed = true;
    return {};
}

} // namespace

QString FollowLinks(const QString& path)
{
    QString p = path;
    // Forty hops, as the system allows before it calls a chain of links a loop.
    for (int hop = 0; hop < 40; ++hop) {
        const QByteArray name = QFile::encodeName(p);
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return p;
        QByteArray buf(4096, '\0');
        const ssize_t n = ::readlink(name.constData(), buf.data(), static_cast<size_t>(buf.size()));
        if (n <= 0 || n >= buf.size())
            return p;
        const QString link = QFile::decodeName(buf.left(n));
        p = QDir::isAbsolutePath(link) ? link : QFileInfo(p).absolutePath() + "/" + link;
    }
    return p;
}

bool SameFile(const QString& a, const QString& b)
{
    struct stat sa {}, sb {};
    const bool ea = ::stat(QFile::encodeName(a).constData(), &sa) == 0;
    const bool eb = ::stat(QFile::encodeName(b).constData(), &sb) == 0;
    if (ea && eb)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    if (ea != eb)
        return false;
    // Neither exists: compare where each would be created.
    const auto whereCreated = [](const QString& p) {
        const QFileInfo f(FollowLinks(p));
        const QString folder = QFileInfo(f.absolutePath()).canonicalFilePath();
        return (folder.isEmpty() ? QDir::cleanPath(f.absolutePath()) : folder) + "/" + f.fileName();
    };
    return whereCreated(a) == whereCreated(b);
}

ReplaceResult ReplaceFile(const QString& target, const QByteArray& bytes)
{
    return replaceWith(target, [&](int fd, QString&) { return writeAll(fd, bytes.constData(), bytes.size()); });
}

ReplaceResult ReplaceFileWithCopy(const QString& target, const QString& source)
{
    return replaceWith(target, [&](int fd, QString& reason) {
        QFile in(source);
        if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly)) {
            reason = in.errorString();
            return false;
        }
        for (;;) {
            const QByteArray chunk = in.read(1 << 20);
            if (chunk.isEmpty()) {
                if (in.error() != QFileDevice::NoError) {
                    reason = in.errorString();
                    return false;
                }
                return true;
            }
            if (!writeAll(fd, chunk.constData(), chunk.size()))
                return false;
        }
    });
}

void RemoveStaleTemporaries(const QString& folder)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral(".qzs*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const auto m = temporaryName().match(name);
        if (!m.hasMatch())
            continue;
        bool ok = false;
        const qint64 pid = m.captured(1).toLongLong(&ok);
        if (!ok || pid <= 0 || pid == ::getpid() || pid > std::numeric_limits<pid_t>::max())
            continue;
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            QFile::remove(dir.filePath(name));
    }
}

} // namespace qzs
