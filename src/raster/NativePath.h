#pragma once
// File names are bytes. A name that is not valid UTF-8 (a GBK name from an older
// system, say) must reach the file system exactly as it was given, so names are
// decoded with every byte that is not part of a valid UTF-8 sequence kept as a lone
// surrogate U+DC80..U+DCFF, and encoded back the same way. Names made of valid UTF-8
// come out as Qt's own decoding would give them.
//
// Qt's file classes (QFile, QFileInfo, QImageReader ...) encode names their own way
// and turn such a surrogate into "?": a name that came from outside is opened through
// NativePath() and the POSIX calls, or through an fd handed to QFile.
#include <QByteArray>
#include <QString>

namespace qzs {

QString PathFromNative(const QByteArray& bytes);
inline QString PathFromNative(const char* bytes) { return PathFromNative(QByteArray(bytes)); }
QByteArray NativePath(const QString& path);

// The name as it may be shown to a user: kept bytes become U+FFFD.
QString DisplayPath(const QString& path);

} // namespace qzs
