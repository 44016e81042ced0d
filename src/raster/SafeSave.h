#pragma once
// Replacing a file without ever leaving it half-written.
//
// The new content goes to a temporary file with a short name of our own in the
// target's folder (".qzstampora-XXXXXX.tmp", so a target name of any valid length
// works) and is renamed over the target only when it is complete and on disk. A
// target that exists must be a regular file; a symbolic link is followed, so the
// link stays and its target gets the new content. A replaced file keeps its
// permission bits, a new one follows the umask. A temporary file left behind by a
// killed run is removed by the next save into that folder: while a save runs it
// holds a lock on its temporary file, so only files nobody holds are removed.
#include <QString>
#include <sys/types.h>

namespace qzs {

// Where a save really writes, found before any work is done.
struct SaveTarget {
    QString path;        // the file to replace, after following symbolic links
    bool exists = false;
    mode_t mode = 0;     // permission bits of the existing file
    uid_t owner = 0;
    gid_t group = 0;
};

// Raises failMessage + userPath + "\r\n" + the reason when the path cannot be saved
// to: an existing target that is not a regular file, a link loop, a missing folder.
SaveTarget ResolveSaveTarget(const QString& userPath, const QString& failMessage);

// Prefix and suffix of our temporary files, for the clean-up (and the tests).
inline constexpr const char* kTempPrefix = ".qzstampora-";
inline constexpr const char* kTempSuffix = ".tmp";

// Removes temporary files of ours in `folder` that no running save holds.
// Returns how many were removed. Never follows links, never touches other files.
int RemoveStaleTemporaries(const QString& folder);

// The system's reason for errno `err`, in the user's language where the system
// has it.
QString SystemReason(int err);

} // namespace qzs
