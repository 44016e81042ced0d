#include "formats/SafeFile.h"

#include "elements/QzTypes.h"
#include "raster/RasterCommon.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace qzs {

namespace {

// The system's reason as the save code phrases it: what follows the file name.
QString reasonOf(const QzError& e)
{
    const qsizetype at = e.message().indexOf(QStringLiteral("\r\n"));
    return at < 0 ? e.message() : e.message().mid(at + 2);
}

using Writer = std::function<void(AtomicFile& out)>;

// The store and the settings go through the same temporary-file replacement as every
// image save; only a target that is no regular file is told apart, for its own message.
ReplaceResult replaceWith(const QString& target, const Writer& write)
{
    struct stat st {};
    if (::stat(QFile::encodeName(FollowLinks(target)).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return {ReplaceResult::NotRegular, QCoreApplication::translate("qzs", "不是普通文件")};
    bool writing = true;
    try {
        AtomicFile out(target, QString());
        write(out);
        writing = false;
        out.commit();
    } catch (const QzError& e) {
        return {writing ? ReplaceResult::WriteFailed : ReplaceResult::RenameFailed, reasonOf(e)};
    } catch (const std::bad_alloc&) {
        return {ReplaceResult::WriteFailed, QCoreApplication::translate("qzs", "内存不足")};
    }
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
    return replaceWith(target, [&](AtomicFile& out) { out.write(bytes.constData(), bytes.size()); });
}

ReplaceResult ReplaceFileWithCopy(const QString& target, const QString& source)
{
    return replaceWith(target, [&](AtomicFile& out) {
        QFile in(source);
        if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly))
            throw QzError(source + QStringLiteral("\r\n") + in.errorString());
        for (;;) {
            const QByteArray chunk = in.read(1 << 20);
            if (chunk.isEmpty()) {
                if (in.error() != QFileDevice::NoError)
                    throw QzError(source + QStringLiteral("\r\n") + in.errorString());
                return;
            }
            out.write(chunk.constData(), chunk.size());
        }
    });
}

} // namespace qzs
