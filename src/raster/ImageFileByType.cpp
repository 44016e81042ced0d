// Writing a finished image by the kind its extension names, with the resolution put in
// while encoding.
#include "raster/ByteSink.h"
#include "raster/ImageCodecs.h"
#include "raster/ImageWriters.h"
#include "raster/RasterCommon.h"

#include <QCoreApplication>

namespace qzs {

void WriteImageFileByType(QImage image, const QString& fileName, const QString& ext, const ImageFileOptions& o)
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
        throw QzError(failed + fileName + QStringLiteral("\r\n") + QString::fromUtf8(e.what()));
    } catch (const QzError&) {
        throw QzError(failed + fileName);
    }
    image = QImage(); // the largest seal is held once as pixels and once encoded, not twice
    if (data.isEmpty())
        throw QzError(failed + fileName);
    WriteFileAtomic(fileName, data, failed);
}

} // namespace qzs
