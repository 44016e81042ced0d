// Writing a finished image by the kind its extension names, with the resolution put in
// while encoding.
#include "raster/ByteSink.h"
#include "raster/NativePath.h"
#include "raster/ImageCodecs.h"
#include "raster/ImageWriters.h"
#include "raster/RasterCommon.h"

#include <QCoreApplication>
#include <new>

namespace qzs {

namespace {

void WriteByType(QImage image, const QString& fileName, const QString& ext, const ImageFileOptions& o)
{
    const QString failed = QCoreApplication::translate("qzs", "图像保存失败!");
    if (ext == "tif") {
        SaveTiffFile(image, fileName, float(o.dpi), float(o.dpi));
        return;
    }
    if (ext == "bmp") {
        // streamed in pieces: a BMP of the largest seal is over a gigabyte
        WriteFileAtomicStreamed(fileName, failed, [&](const codec::ByteSink& sink) {
            return codec::WriteBmp(image, codec::BmpPelsPerMeter(o.dpi), sink);
        });
        return;
    }
    QByteArray data;
    try {
        if (ext == "png" && o.opacity >= 100)
            data = codec::EncodePng(image, o.transparent, clWhite, o.dpi);
        else if (ext == "png")
            // Straight from the bitmap: the same pixels as through a plain PNG, without
            // the temporary file and a second encoding.
            data = codec::EncodePngWithOpacity(image, o.opacity, o.dpi);
        else if (ext == "jpg")
            data = codec::EncodeJpeg(image, 100, o.dpi);
        else
            // Any other extension, .gif included, gets GIF data; GIF has no resolution.
            data = MakeGifPicture(image, o.transparent, o.keyColor).data;
    } catch (const codec::Failure& e) {
        throw QzError(failed + DisplayPath(fileName) + QStringLiteral("\r\n") + codec::FailureReason(e));
    } catch (const QzError&) {
        throw QzError(failed + DisplayPath(fileName));
    }
    image = QImage(); // the largest seal is held once as pixels and once encoded, not twice
    if (data.isEmpty())
        throw QzError(failed + DisplayPath(fileName));
    WriteFileAtomic(fileName, data, failed);
}

} // namespace

const ImageTypeName kImageTypeNames[11] = {
    {"png", "png"}, {"bmp", "bmp"}, {"jpg", "jpg"}, {"jpeg", "jpg"}, {"jpe", "jpg"}, {"jfif", "jpg"},
    {"tif", "tif"}, {"tiff", "tif"}, {"gif", "gif"}, {"svg", "svg"}, {"pdf", "pdf"},
};

QString ImageTypeOfExtension(const QString& ext)
{
    const QString lower = ext.toLower();
    for (const ImageTypeName& t : kImageTypeNames)
        if (lower == QLatin1String(t.extension))
            return QString::fromLatin1(t.type);
    return {};
}

QString ImageTypeOfName(const QString& fileName)
{
    const QString base = fileName.mid(fileName.lastIndexOf('/') + 1);
    const qsizetype dot = base.lastIndexOf('.');
    return dot < 0 ? QString() : ImageTypeOfExtension(base.mid(dot + 1));
}

void WriteImageFileByType(QImage image, const QString& fileName, const QString& ext, const ImageFileOptions& o)
{
    try {
        WriteByType(std::move(image), fileName, ext, o);
    } catch (const std::bad_alloc&) {
        throw QzError(QCoreApplication::translate("qzs", "图像保存失败!") + DisplayPath(fileName) + QStringLiteral("\r\n内存不足"));
    }
}

} // namespace qzs
