#pragma once
// Whole-file replacement for the format store, the settings file and their copies, on the
// same temporary-file replacement as every image save (raster/SafeSave.h): a failed or
// killed write leaves the old file as it was.
#include <QByteArray>
#include <QString>
#include <functional>

#include "raster/SafeSave.h"

namespace qzs {

// FollowLinks (the file a path names once symbolic links are followed) and the check
// that a save does not write over its own inputs (RefuseOverwritingInputs) come from
// raster/SafeSave.h. Names are bytes (raster/NativePath.h).
//
// Two paths name the same file: the same device and inode when both exist (so links,
// hard links, ".", ".." and "//" all count), otherwise the same name in the same folder
// once links are resolved.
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
