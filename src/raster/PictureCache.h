#pragma once
// Pictures decoded once per file and change. The designer generates the seal at every
// change of a control; a picture whose file did not change (same file, size and change
// times) is not decoded again. Errors are never kept: a file that failed is read again
// next time.
#include <QImage>
#include <QString>

namespace qzs {

// The name, taken as bytes, is that of something that exists and is no folder.
bool PictureFileExists(const QString& fileName);

// LoadPictureFile(fileName, bitmap, QImage::Format_RGB32), decoded once per change of
// the file.
float LoadPictureFileCached(const QString& fileName, QImage& bitmap);
// LoadPictureKeepingAlpha, the same way.
QImage LoadPictureKeepingAlphaCached(const QString& fileName);

// How many pictures the cache has decoded so far (for the tests).
int PictureCacheDecodes();

} // namespace qzs
