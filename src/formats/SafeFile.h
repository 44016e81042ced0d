#pragma once
// Whole-file replacement for the format store, the settings file and their copies, on the
// same temporary-file replacement as every image save (raster/SafeSave.h): a failed or
// killed write leaves the old file as it was.
#include <QByteArray>
#include <QString>
#include <functional>

namespace qzs {

// The file a path names once symbolic links are followed (the path itself when it is
// no link). A dangling link names the file it would create.
QString FollowLinks(const QString& path);

// Two paths name the same file: the same device and inode when both exist, otherwise
// the same name in the same folder once links and "/./", "//", ".." are resolved.
bool SameFile(const QString& a, const QString& b);

struct ReplaceResult {
    enum Status { Ok, NotRegular, WriteFailed, RenameFailed } status = Ok;
    QString reason; // the system's words for a failure
    explicit operator bool() const { return status == Ok; }
};

// Writes `bytes` in place of `target`. A link is followed and kept; a target that is
// not a regular file is refused; a replaced file keeps its permission bits, a new one
// follows the umask.
ReplaceResult ReplaceFile(const QString& target, const QByteArray& bytes);
// The same with the content copied from `source` (read in pieces).
ReplaceResult ReplaceFileWithCopy(const QString& target, const QString& source);

} // namespace qzs
