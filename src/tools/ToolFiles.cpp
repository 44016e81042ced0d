#include "tools/ToolFiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>

#include "raster/BitmapOps.h"
#include "raster/ImageCodecs.h"
#include "raster/ImageWriters.h"
#include "raster/PictureLoad.h"
#include "raster/RasterCommon.h"

namespace qzs {

TToolPicture LoadToolPicture(const QString& fileName)
{
    if (!QFileInfo(fileName).isFile())
        throw QzError(QCoreApplication::translate("qzs", "文件不存在!") + fileName);
    TToolPicture p;
    LoadPictureFile(fileName, p.image, QImage::Format_RGB32);
    p.image = To24Bit(p.image);
    p.dpi = GetImageDpi(fileName, 0);
    return p;
}

QString ToolFileExtension(const QString& fileName)
{
    const QString name = fileName.trimmed().toLower();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

void SaveToolImage(const QImage& image, const QString& fileName, const TToolSaveOptions& o)
{
    if (image.isNull())
        throw QzError(QCoreApplication::translate("qzs", "图像保存失败!") + fileName);
    QImage copy = image;
    if (o.binarize)
        BinarizeBitmap(copy, o.threshold);
    copy = To24Bit(copy);
    // PNG, BMP and JPEG by their extension; anything else, a TIFF name too, gets GIF data
    const QString ext = ToolFileExtension(fileName).mid(1);
    ImageFileOptions file;
    file.transparent = o.transparent;
    file.keyColor = o.keyColor;
    file.dpi = o.dpi;
    WriteImageFileByType(std::move(copy), fileName, ext == "tif" ? QStringLiteral("gif") : ext, file);
}

QImage MakeTransparentImage(const QImage& source, int opacity)
{
    if (source.isNull())
        return QImage();
    try {
        // The PNG round trip stays in memory: no temporary file.
        const QByteArray png = codec::EncodePngWithOpacity(To24Bit(source), std::clamp(opacity, 0, 100));
        QImage result = codec::DecodePng(png).image;
        if (result.format() != QImage::Format_ARGB32)
            result = result.convertToFormat(QImage::Format_ARGB32);
        return result;
    } catch (const codec::Failure& e) {
        throw QzError(QStringLiteral("Gdiplus Error: GenericError"));
    }
}

void SaveTransparentPng(const QImage& result, const QString& fileName, int dpi)
{
    if (result.isNull())
        throw QzError(QCoreApplication::translate("qzs", "图像保存失败!") + fileName);
    QByteArray data;
    try {
        data = codec::SetPngDpi(codec::EncodePngRgba(To32Bit(result)), dpi);
    } catch (const codec::Failure&) {
        throw QzError(QCoreApplication::translate("qzs", "图像保存失败!") + fileName);
    }
    WriteFileAtomic(fileName, data, QCoreApplication::translate("qzs", "图像保存失败!"));
}

} // namespace qzs
