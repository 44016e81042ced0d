/*
 * Moves tool pictures between files and memory, turning failures into QzError messages that start
 * with a translated prefix and the file's display path. Each step converts to 24-bit where needed,
 * encodes in memory and maps std::bad_alloc to "内存不足"; other exceptions pass through. The
 * transparency result is encoded to PNG and decoded again before it is returned, and
 * SaveTransparentPng encodes it once more with the resolution before the atomic write.
 */
#include "tools/ToolFiles.h"

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <new>
#include <unistd.h>

#include "raster/BitmapOps.h"
#include "raster/ImageCodecs.h"
#include "raster/ImageWriters.h"
#include "raster/NativePath.h"
#include "raster/PictureLoad.h"
#include "raster/RasterCommon.h"
#include "raster/SafeSave.h"

namespace qzs {

namespace {

QString saveFailedText() { return QCoreApplication::translate("qzs", "图像保存失败!"); }
QString processFailedText() { return QCoreApplication::translate("qzs", "图像处理失败!"); }

QzError OutOfMemory(const QString& prefix, const QString& fileName)
{
    return QzError(prefix + DisplayPath(fileName) + QStringLiteral("\r\n") + QCoreApplication::translate("qzs", "内存不足"));
}

} // namespace

TToolPicture LoadToolPicture(const QString& fileName)
{
    // Checked before decoding, so a missing or unreadable name fails with the load message.
    RequireReadableFile(fileName, QCoreApplication::translate("qzs", "图像加载失败!"));
    TToolPicture p;
    p.fileName = fileName;
    LoadPictureFile(fileName, p.image, QImage::Format_RGB32);
    try {
        p.image = To24Bit(p.image);
    } catch (const std::bad_alloc&) {
        throw OutOfMemory(QCoreApplication::translate("qzs", "图像加载失败!"), fileName);
    }
    p.dpi = GetImageDpi(fileName, 0);
    return p;
}

void RunToolEffect(const QString& fileName, const std::function<void()>& effect)
{
    try {
        // Only allocation failures are translated; any other exception reaches the caller as
        // thrown.
        effect();
    } catch (const std::bad_alloc&) {
        throw OutOfMemory(processFailedText(), fileName);
    }
}

QString ToolFileExtension(const QString& fileName)
{
    const QString name = fileName.trimmed().toLower();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // " Seal.PNG " gives ".png", "a.tar.gz" gives ".gz".
    return dot < 0 ? QString() : name.mid(dot);
}

void SaveToolImage(const QImage& image, const QString& fileName, const TToolSaveOptions& o)
{
    if (image.isNull())
        throw QzError(saveFailedText() + DisplayPath(fileName));
    // Refused before any encoding work; a null image is refused even earlier.
    RefuseOverwritingInputs(fileName, o.protectedFiles, saveFailedText());
    try {
        QImage copy = image;
        if (o.binarize)
            BinarizeBitmap(copy, o.threshold);
        copy = To24Bit(copy);
        // PNG, BMP and JPEG by their extension (.jpeg and the other JPEG names too);
        // anything else, a TIFF name too, gets GIF data
        const QString type = ImageTypeOfName(fileName);
        const bool own = type == QLatin1String("png") || type == QLatin1String("bmp") || type == QLatin1String("jpg");
        ImageFileOptions file;
        file.transparent = o.transparent;
        file.keyColor = o.keyColor;
        file.dpi = o.dpi;
        WriteImageFileByType(std::move(copy), fileName, own ? type : QStringLiteral("gif"), file);
    } catch (const std::bad_alloc&) {
        throw OutOfMemory(saveFailedText(), fileName);
    }
}

namespace {

// The transparency effect; failures raise processFailedText() + `named` + the reason.
QImage Transparent(const QImage& source, int opacity, const QString& named)
{
    if (source.isNull())
        return QImage();
    try {
        // The PNG round trip stays in memory: no temporary file.
        const QByteArray png = codec::EncodePngWithOpacity(To24Bit(source), std::clamp(opacity, 0, 100));
        QImage result = codec::DecodePng(png).image;
        if (result.format() != QImage::Format_ARGB32)
            result = result.convertToFormat(QImage::Format_ARGB32);
        // A conversion that yields a null image is reported as a lack of memory.
        if (result.isNull())
            throw std::bad_alloc();
        return result;
    } catch (const codec::Failure& e) {
        throw QzError(processFailedText() + named + QStringLiteral("\r\n") + codec::FailureReason(e));
    } catch (const std::bad_alloc&) {
        throw QzError(processFailedText() + named + QStringLiteral("\r\n") + QCoreApplication::translate("qzs", "内存不足"));
    }
}

} // namespace

QImage MakeTransparentImage(const QImage& source, int opacity)
{
    return Transparent(source, opacity, QString());
}

QImage MakeTransparentImage(const TToolPicture& source, int opacity)
{
    return Transparent(source.image, opacity, DisplayPath(source.fileName));
}

void SaveTransparentPng(const QImage& result, const QString& fileName, int dpi, const QStringList& protectedFiles)
{
    if (result.isNull())
        throw QzError(saveFailedText() + DisplayPath(fileName));
    RefuseOverwritingInputs(fileName, protectedFiles, saveFailedText());
    QByteArray data;
    try {
        data = codec::SetPngDpi(codec::EncodePngRgba(To32Bit(result)), dpi);
    } catch (const codec::Failure& e) {
        throw QzError(saveFailedText() + DisplayPath(fileName) + QStringLiteral("\r\n") + codec::FailureReason(e));
    } catch (const std::bad_alloc&) {
        throw OutOfMemory(saveFailedText(), fileName);
    }
    // Outside the try, so WriteFileAtomic's failures carry its own message rather than a codec or
    // memory one.
    WriteFileAtomic(fileName, data, saveFailedText());
}

} // namespace qzs
