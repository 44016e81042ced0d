// Stamping the resolution into a written image file, format by format, without
// decoding the pixels.
#include "raster/ImageCodecs.h"
#include "raster/NativePath.h"
#include "raster/ImageWriters.h"
#include "raster/PictureLoad.h"
#include "raster/RasterCommon.h"
#include "raster/TiffCommon.h"

#include <QCoreApplication>

namespace qzs {

// The image count is read before the bytes, and only the TIFF branch uses it.
void SetImageFileDpi(const QString& fileName, int dpi)
{
    const int count = CountImagesInFile(fileName);
    const QByteArray data = ReadWholeFile(fileName, QCoreApplication::translate("qzs", "图像加载失败!"));
    QByteArray stamped;
    try {
        switch (codec::DetectType(data)) {
        case ImageFileType::Png:
            stamped = codec::SetPngDpi(data, dpi);
            break;
        case ImageFileType::Jpeg:
            stamped = codec::SetJpegDpi(data, dpi);
            break;
        case ImageFileType::Bmp:
            stamped = codec::SetBmpDpi(data, dpi);
            break;
        case ImageFileType::Tiff:
            // TIFF returns at once because StampTiffFileDpi writes the file itself, so the
            // WriteFileAtomic at the end runs only for PNG, JPEG and BMP.
            StampTiffFileDpi(fileName, data, count, dpi);
            return;
        case ImageFileType::Gif:
        case ImageFileType::Ico:
        case ImageFileType::Unknown:
            // No resolution field: the file stays as written.
            return;
        }
    } catch (const codec::Failure&) {
        // A stamping failure is reported as a load failure of this file, and the codec's own
        // reason is dropped.
        throw QzError(QCoreApplication::translate("qzs", "图像加载失败!") + DisplayPath(fileName));
    }
    WriteFileAtomic(fileName, stamped, QCoreApplication::translate("qzs", "图像保存失败!"));
}

} // namespace qzs
