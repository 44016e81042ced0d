/*
 * Reads a whole picture file into memory, asks the codec layer for its parameters or decoded
 * frames, and turns them into bitmaps for drawing. A codec::Failure while handling a named file is
 * caught and thrown again as QzError, made from a translated message and the display form of the
 * name. Pictures meant for drawing are flattened over white by OverWhite before they are converted
 * to their final depth.
 */
#include "raster/PictureLoad.h"

#include <QCoreApplication>
#include <cerrno>
#include <new>
#include <QPainter>
#include <unistd.h>

#include "raster/BitmapOps.h"
#include "raster/NativePath.h"
#include "raster/RasterCommon.h"

namespace qzs {

namespace {

QByteArray ReadPicture(const QString& fileName, const QString& failMessage)
{
    return ReadWholeFile(fileName, failMessage);
}

// The decoded picture over white, in its own pixels: a large picture is not held twice.
QImage OverWhite(QImage image)
{
    if (image.isNull())
        return image;
    // Any other format, premultiplied ARGB included, is first converted to straight ARGB32, so the
    // blend below sees unpremultiplied channels.
    if (image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb v = row[x];
            const int a = qAlpha(v);
            if (a == 255)
                continue;
            // Source over white, rounded as the painter rounds.
            const auto over = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
            row[x] = qRgb(over(qRed(v)), over(qGreen(v)), over(qBlue(v)));
        }
    }
    // Every pixel now has alpha 255: opaque ones were skipped, and blended ones were set by qRgb.
    // The same pixels can therefore be relabelled RGB32 without a copy.
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

} // namespace

ImageParams ReadImageParams(const QString& fileName, int frame)
{
    // The message with the name is used for probe failures and unknown types; the read itself is
    // given the bare message.
    const QString fail = QCoreApplication::translate("qzs", "图像信息获取失败!") + DisplayPath(fileName);
    const QByteArray data = ReadPicture(fileName, QCoreApplication::translate("qzs", "图像信息获取失败!"));
    ImageParams p;
    try {
        p = codec::Probe(data, frame);
    } catch (const codec::Failure&) {
        throw QzError(fail);
    }
    if (p.type == ImageFileType::Unknown)
        throw QzError(fail);
    return p;
}

float LoadPictureFrame(const QString& fileName, QImage& bitmap, int frameIndex)
{
    // Cleared first, so a caller that catches an error is left with a null bitmap rather than the
    // previous picture.
    bitmap = QImage();
    const QByteArray data = ReadPicture(fileName, QCoreApplication::translate("qzs", "获取图像参数失败!"));
    ImageParams params;
    try {
        // Frame 0 is probed first to learn how many images the file holds. An index out of range
        // then gets its own message before any frame is probed or decoded.
        params = codec::Probe(data, 0);
    } catch (const codec::Failure&) {
        throw QzError(QCoreApplication::translate("qzs", "获取图像参数失败!") + DisplayPath(fileName));
    }
    if (params.type == ImageFileType::Unknown)
        throw QzError(QCoreApplication::translate("qzs", "未知的图片类型!") + DisplayPath(fileName));
    if (frameIndex < 0)
        throw QzError(QCoreApplication::translate("qzs", "文件中图片序号不能小于0") + QStringLiteral("\r\n") + DisplayPath(fileName));
    if (frameIndex >= params.imageCount)
        throw QzError(QCoreApplication::translate("qzs", "文件中图片序号不能大于或等于") + QString::number(params.imageCount)
                      + QStringLiteral("\r\n") + DisplayPath(fileName));
    // Probed again so that the mono test below uses the chosen frame's own bit depth and samples
    // per pixel.
    if (frameIndex > 0) {
        try {
            params = codec::Probe(data, frameIndex);
        } catch (const codec::Failure&) {
            throw QzError(QCoreApplication::translate("qzs", "获取图像参数失败!") + DisplayPath(fileName));
        }
    }
    const bool mono = params.bitsPerSample == 1 && params.samplesPerPixel == 1;
    codec::Frame frame;
    try {
        frame = codec::Decode(data, frameIndex);
    } catch (const codec::Failure& e) {
        throw QzError(QCoreApplication::translate("qzs", "图像加载失败!") + DisplayPath(fileName) + QStringLiteral("\r\n") + codec::FailureReason(e));
    } catch (const std::bad_alloc&) {
        throw QzError(QCoreApplication::translate("qzs", "图像加载失败!") + DisplayPath(fileName) + QStringLiteral("\r\n内存不足"));
    }
    try {
        QImage canvas = OverWhite(std::move(frame.image));
        // A 1-bit, one-sample frame goes back to one bit with ThresholdDither, so each pixel is
        // thresholded rather than dithered.
        bitmap = mono ? canvas.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither) : canvas;
        // A null result means a conversion could not get memory. It is thrown as bad_alloc so it
        // shares the out-of-memory message.
        if (bitmap.isNull())
            throw std::bad_alloc();
    } catch (const std::bad_alloc&) {
        throw QzError(QCoreApplication::translate("qzs", "图像加载失败!") + DisplayPath(fileName) + QStringLiteral("\r\n内存不足"));
    }
    // Example: a frame stating 300 x 0 gives 300, one stating 0 x 200 gives 200, and 0 x 0 gives
    // the screen's pixels per inch.
    double dpi = frame.dpiX > 0 ? frame.dpiX : frame.dpiY;
    if (dpi <= 0)
        dpi = ScreenPixelsPerInch();
    return float(dpi);
}

float LoadPictureFile(const QString& fileName, QImage& bitmap, QImage::Format format)
{
    const float dpi = LoadPictureFrame(fileName, bitmap, 0);
    try {
        // RGB32 goes through To24Bit, and any other format through Qt's conversion. A 1-bit frame
        // from LoadPictureFrame is converted here too.
        bitmap = format == QImage::Format_RGB32 ? To24Bit(bitmap) : bitmap.convertToFormat(format);
        if (bitmap.isNull())
            throw std::bad_alloc();
    } catch (const std::bad_alloc&) {
        throw QzError(QCoreApplication::translate("qzs", "图像加载失败!") + DisplayPath(fileName) + QStringLiteral("\r\n内存不足"));
    }
    return dpi;
}

QImage DecodePictureKeepingAlpha(const QByteArray& data)
{
    // Checked before decoding, so content of no known type fails with a reason of its own.
    if (codec::DetectType(data) == ImageFileType::Unknown)
        throw codec::Failure("unknown image type");
    QImage image = codec::Decode(data, 0).image;
    if (image.isNull())
        throw codec::Failure("out of memory");
    return image;
}

QImage LoadPictureKeepingAlpha(const QString& fileName)
{
    const QByteArray data = ReadPicture(fileName, QCoreApplication::translate("qzs", "图像加载失败!"));
    try {
        return DecodePictureKeepingAlpha(data);
    } catch (const codec::Failure& e) {
        throw QzError(QCoreApplication::translate("qzs", "图像加载失败!") + DisplayPath(fileName) + QStringLiteral("\r\n")
                      + codec::FailureReason(e));
    } catch (const std::bad_alloc&) {
        throw QzError(QCoreApplication::translate("qzs", "图像加载失败!") + DisplayPath(fileName) + QStringLiteral("\r\n内存不足"));
    }
}

void LoadPictureGdiplus(const QString& fileName, QImage& bitmap)
{
    const QByteArray data = ReadPicture(fileName, QCoreApplication::translate("qzs", "图像加载失败!"));
    try {
        // Only codec::Failure becomes QzError here, and the message carries the name but no
        // reason.
        bitmap = OverWhite(std::move(codec::Decode(data, 0).image));
    } catch (const codec::Failure&) {
        throw QzError(QCoreApplication::translate("qzs", "图像加载失败!") + DisplayPath(fileName));
    }
}

void LoadGifFile(const QString& fileName, QImage& bitmap)
{
    const QByteArray data = ReadPicture(fileName, QCoreApplication::translate("qzs", "图像加载失败!"));
    codec::Frame frame;
    try {
        // The content, not the name, must be GIF. Any other type fails with the same message as a
        // GIF that cannot be decoded.
        if (codec::DetectType(data) != ImageFileType::Gif)
            throw codec::Failure("not a GIF file");
        frame = codec::DecodeGif(data, 0);
    } catch (const codec::Failure&) {
        throw QzError(QCoreApplication::translate("qzs", "图像加载失败!") + DisplayPath(fileName));
    }
    DrawGraphicToBitmap(frame.image, bitmap);
}

TImageInfo GetImageInfo(const QString& fileName, int frameIndex)
{
    const ImageParams p = ReadImageParams(fileName, frameIndex);
    // ReadImageParams passes the index on to the probe. This check makes a negative or too large
    // index fail with this message whatever the probe returned.
    if (frameIndex < 0 || frameIndex >= p.imageCount)
        throw QzError(QCoreApplication::translate("qzs", "图像信息获取失败!") + DisplayPath(fileName));
    const int screen = ScreenPixelsPerInch();
    TImageInfo info;
    info.width = p.width;
    info.height = p.height;
    // Example: a file stating 0 x 150 gets 150 on both axes, and one stating neither gets the
    // screen value on both.
    info.dpiX = p.dpiX > 0 ? p.dpiX : p.dpiY > 0 ? p.dpiY : screen;
    info.dpiY = p.dpiY > 0 ? p.dpiY : p.dpiX > 0 ? p.dpiX : screen;
    if (p.type == ImageFileType::Jpeg && info.dpiY <= 2) {
        // 1 x 1 is usually a bare aspect ratio; only a full decode tells a real
        // density (in inches or centimetres) from none.
        try {
            // The file is read a second time for the full decode. Its horizontal value then sets
            // both axes, or the screen's value when it states none.
            const codec::Frame f = codec::DecodeJpeg(ReadPicture(fileName, QCoreApplication::translate("qzs", "图像信息获取失败!")));
            const int dpi = f.dpiX > 0 ? int(f.dpiX) : screen;
            info.dpiX = info.dpiY = dpi;
        } catch (const codec::Failure&) {
            throw QzError(QCoreApplication::translate("qzs", "图像信息获取失败!") + DisplayPath(fileName));
        }
    }
    return info;
}

int GetImageDpi(const QString& fileName, int frameIndex)
{
    // Only the horizontal value is returned, after the fallbacks and the JPEG handling of
    // GetImageInfo.
    return GetImageInfo(fileName, frameIndex).dpiX;
}

int CountImagesInFile(const QString& fileName)
{
    // A file we may not read, or a pipe, is not an invalid picture: say why it cannot be read.
    RequireReadableFile(fileName, QCoreApplication::translate("qzs", "图像信息获取失败!"));
    // An error from ReadImageParams is caught so its message can be placed inside the
    // not-a-valid-picture message. A count below 1 with no error gets the same message with
    // nothing kept.
    QString kept;
    int count = 0;
    try {
        count = ReadImageParams(fileName, 0).imageCount;
    } catch (const QzError& e) {
        kept = e.message();
    }
    if (count >= 1)
        return count;
    throw QzError(QCoreApplication::translate("qzs", "文件不是合法的图像文件!") + kept + QStringLiteral("\r\n") + DisplayPath(fileName));
}

TDialogFilter SetPictureDialogFilter(const QString& extensions, const QString& defaultExt)
{
    TDialogFilter result;
    QStringList patterns;
    // Commas and semicolons both separate patterns, and blank parts are dropped. An empty or
    // all-separator list therefore returns an empty filter and an empty default extension.
    for (const QString& part : QString(extensions).replace(',', ';').split(';'))
        if (!part.trimmed().isEmpty())
            patterns << part.trimmed();
    if (patterns.isEmpty())
        return result;
    const QString joined = patterns.join(';');
    // Example: "*.bmp,*.jpg" gives label(*.bmp;*.jpg)|*.bmp;*.jpg|*.bmp|*.bmp|*.jpg|*.jpg. That is
    // an all-types entry, then one description and pattern pair per extension.
    result.filter = QCoreApplication::translate("qzs", "所有支持类型") + "(" + joined + QStringLiteral(")|") + joined;
    for (const QString& p : patterns)
        result.filter += '|' + p + '|' + p;
    const QString& first = patterns.first();
    const qsizetype dot = first.indexOf('.');
    // Everything after the first pattern's first dot: "*.tar.gz" gives "tar.gz", and a pattern
    // without a dot gives an empty extension.
    result.defaultExt = dot >= 0 ? first.mid(dot + 1) : QString();
    if (!defaultExt.isEmpty())
        result.defaultExt = defaultExt;
    return result;
}

} // namespace qzs
