#include "raster/RasterCommon.h"

#include <cstdio>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include "raster/SafeSave.h"

namespace qzs {

QImage To24Bit(const QImage& image)
{
    if (image.isNull())
        return QImage();
    if (image.format() == QImage::Format_RGB32)
        return image;
    QImage src = image.format() == QImage::Format_ARGB32 ? image
                                                          : image.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.size(), QImage::Format_RGB32);
    out.setDotsPerMeterX(image.dotsPerMeterX());
    out.setDotsPerMeterY(image.dotsPerMeterY());
    for (int y = 0; y < src.height(); ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x)
            d[x] = s[x] | 0xFF000000u;
    }
    return out;
}

QImage To32Bit(const QImage& image)
{
    if (image.isNull())
        return QImage();
    if (image.format() == QImage::Format_ARGB32)
        return image;
    return image.convertToFormat(QImage::Format_ARGB32);
}

bool Is32Bit(const QImage& image)
{
    return image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_ARGB32_Premultiplied;
}

QImage NewWhiteBitmap(int width, int height)
{
    if (width < 1 || height < 1)
        return QImage();
    QImage img(width, height, QImage::Format_RGB32);
    if (img.isNull())
        throw QzError(QStringLiteral("Gdiplus Error: OutOfMemory"));
    img.fill(0xFFFFFFFFu);
    return img;
}

bool ImageSizeAllowed(long long width, long long height)
{
    return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide
        && width * height <= kMaxImagePixels;
}

bool PixelsPlausible(long long width, long long height, long long fileBytes, long long pixelsPerByte)
{
    const long long pixels = width * height;
    return pixels <= kPlausibleFloorPixels || pixels / pixelsPerByte <= fileBytes;
}

int ScreenPixelsPerInch()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QScreen* s = QGuiApplication::primaryScreen()) {
            const int ppi = qRound(s->logicalDotsPerInchX());
            if (ppi > 0)
                return ppi;
        }
    }
    return 96;
}

QByteArray ReadWholeFile(const QString& fileName, const QString& failMessage)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw QzError(failMessage + fileName + QStringLiteral("\r\n") + f.errorString());
    if (f.size() > kMaxImageFileBytes)
        throw QzError(failMessage + fileName + QStringLiteral("\r\n") + QCoreApplication::translate("qzs", "文件过大"));
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw QzError(failMessage + fileName + QStringLiteral("\r\n") + f.errorString());
    return data;
}

void WriteFileAtomic(const QString& fileName, const QByteArray& data, const QString& failMessage)
{
    AtomicFile out(fileName, failMessage);
    out.write(data.constData(), data.size());
    out.commit();
}

} // namespace qzs
