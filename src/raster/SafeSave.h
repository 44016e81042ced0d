#pragma once
// Replacing a file without ever leaving it half-written: the one way every file of the
// program is written (images, the store, the settings, help texts, the launcher).
//
// The new content goes to a temporary file with a short name of our own in the
// target's folder (".qzstampora-" + 8 random characters + 4 check characters + ".tmp",
// so a target name of any valid length works) and is renamed over the target only when
// it is complete and on disk. Names are bytes (raster/NativePath.h) and are used as
// given.
//
// What may be replaced: an existing target must be a regular file the caller may
// write (for root: one with a write bit); a symbolic link is followed, so the link
// stays and its target gets the new content, but only where the kernel's protected
// link rule would follow it: a link in a sticky world-writable folder (/tmp) is
// followed only when it belongs to the caller or to the folder's owner. A replaced
// file keeps its permission bits (and, for root, its owner), a new one follows the
// umask.
//
// A temporary file left behind by a killed run is removed by the next save into that
// folder: only names carrying our check characters are touched, and while a save runs
// it holds a lock on its temporary file, so only files nobody holds are removed.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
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
// to: an existing target that is not a regular file or may not be written, a link the
// protected-link rule does not follow, a link loop.
SaveTarget ResolveSaveTarget(const QString& userPath, const QString& failMessage);

// Prefix and suffix of our temporary files.
inline constexpr const char* kTempPrefix = ".qzstampora-";
inline constexpr const char* kTempSuffix = ".tmp";
// A fresh name for a temporary file of ours (no folder), and whether a name is one.
QByteArray NewTemporaryName();
bool IsOurTemporaryName(const char* name);

// Removes temporary files of ours in `folder` that no running save holds.
// Returns how many were removed. Never follows links, never touches other files.
int RemoveStaleTemporaries(const QString& folder);

// The system's reason for errno `err`, in the user's language where the system
// has it.
QString SystemReason(int err);

// The file a path names once symbolic links are followed (the path itself when it is
// no link). A dangling link names the file it would create.
QString FollowLinks(const QString& path);

// Two paths name the same file: the same device and inode when both exist (links,
// hard links, ".", ".." and "//" all end there), otherwise the same name in the same
// folder once the folder's links are resolved.
bool IsSameFile(const QString& a, const QString& b);
// A save must never write over a file the command reads from or keeps its data in:
// raises failMessage + target + "\r\n" + the reason when `target` is one of `inputs`
// (empty entries are skipped).
void RefuseOverwritingInputs(const QString& target, const QStringList& inputs, const QString& failMessage);

// For the tests: every save reports the steps that make it durable, in order, right
// after each succeeded. DataSynced: the temporary file's data is on disk (fd is the
// temporary file); Renamed: the temporary file `from` now is `to`; FolderSynced: the
// folder's entry is on disk (fd is the folder). An empty observer reports nothing.
enum class SaveStep { DataSynced, Renamed, FolderSynced };
struct SaveEvent {
    SaveStep step;
    int fd = -1;
    QByteArray from, to;
};
void SetSaveObserver(std::function<void(const SaveEvent&)> observer);

} // namespace qzs
