#include "raster/RasterCommon.h"

#include <cstdio>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryFile>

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

AtomicFile::AtomicFile(const QString& target) : m_target(target)
{
    const QFileInfo info(target);
    QTemporaryFile tmp(info.absolutePath() + "/." + info.fileName() + ".XXXXXX");
    tmp.setAutoRemove(false);
    if (!tmp.open())
        throw QzError(QStringLiteral("图像保存失败!") + target);
    m_temp = tmp.fileName();
    tmp.close();
}

AtomicFile::~AtomicFile()
{
    if (!m_done)
        QFile::remove(m_temp);
}

void AtomicFile::commit()
{
    // rename(2) replaces the target in one step; QFile::rename refuses to.
    QFile::setPermissions(m_temp, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                      | QFileDevice::ReadOther);
    if (std::rename(QFile::encodeName(m_temp).constData(), QFile::encodeName(m_target).constData()) != 0)
        throw QzError(QStringLiteral("图像保存失败!") + m_target);
    m_done = true;
}

QByteArray ReadWholeFile(const QString& fileName, const QString& failMessage)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw QzError(failMessage + fileName);
    if (f.size() > kMaxImageFileBytes)
        throw QzError(failMessage + fileName);
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw QzError(failMessage + fileName);
    return data;
}

void WriteFileAtomic(const QString& fileName, const QByteArray& data, const QString& failMessage)
{
    AtomicFile out(fileName);
    QFile f(out.tempPath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size() || !f.flush())
        throw QzError(failMessage + fileName);
    f.close();
    if (f.error() != QFileDevice::NoError)
        throw QzError(failMessage + fileName);
    out.commit();
}

} // namespace qzs
