#include "formats/SafeFile.h"

#include "elements/QzTypes.h"
#include "raster/RasterCommon.h"

#include "raster/NativePath.h"
#include "raster/SafeSave.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <cerrno>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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
    if (::stat(NativePath(FollowLinks(target)).constData(), &st) == 0 && !S_ISREG(st.st_mode))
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

bool SameFile(const QString& a, const QString& b)
{
    return IsSameFile(a, b);
}

ReplaceResult ReplaceFile(const QString& target, const QByteArray& bytes)
{
    return replaceWith(target, [&](AtomicFile& out) { out.write(bytes.constData(), bytes.size()); });
}

ReplaceResult ReplaceFileWithCopy(const QString& target, const QString& source)
{
    return replaceWith(target, [&](AtomicFile& out) {
        QString reason;
        const int fd = OpenRegularFile(source, reason);
        if (fd < 0)
            throw QzError(DisplayPath(source) + QStringLiteral("\r\n") + reason);
        const auto closeFd = qScopeGuard([fd] { ::close(fd); });
        std::vector<char> chunk(1 << 20);
        for (;;) {
            const ssize_t n = ::read(fd, chunk.data(), chunk.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw QzError(DisplayPath(source) + QStringLiteral("\r\n") + SystemReason(errno));
            if (n == 0)
                return;
            out.write(chunk.data(), n);
        }
    });
}

} // namespace qzs
