// BMP writing of our own: BITMAPFILEHEADER + BITMAPINFOHEADER, rows bottom-up.
#include <algorithm>
#include <cstring>
#include <vector>

#include "raster/ByteSink.h"
#include "raster/NativePath.h"
#include "raster/ImageCodecs.h"
#include "raster/ImageWriters.h"
#include "raster/RasterCommon.h"

#include <QCoreApplication>

namespace qzs {
namespace codec {

namespace {

void Put16(QByteArray& b, int at, quint16 v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}
void Put32(QByteArray& b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

} // namespace

QByteArray EncodeBmp(const QImage& image, int pelsPerMeter)
{
    if (image.isNull())
        throw Failure("empty image");
    QByteArray out;
    const ByteSink append = [&out](const unsigned char* d, size_t n) {
        out.append(reinterpret_cast<const char*>(d), qsizetype(n));
        return true;
    };
    if (!WriteBmp(image, pelsPerMeter, append))
        throw Failure("image too large for BMP");
    return out;
}

bool WriteBmp(const QImage& image, int pelsPerMeter, const ByteSink& sink)
{
    if (image.isNull())
        return false;
    const bool alpha = Is32Bit(image);
    const bool direct = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
    const QImage src = direct ? image : alpha ? To32Bit(image) : To24Bit(image);
    const int w = src.width();
    const int h = src.height();
    const int bpp = alpha ? 32 : 24;
    const qint64 stride = (qint64(w) * bpp / 8 + 3) & ~qint64(3);
    const qint64 imageSize = stride * h;
    if (imageSize + 54 > 0x7FFFFFFF)
        return false;
    QByteArray header(54, '\0');
    header[0] = 'B';
    header[1] = 'M';
    Put32(header, 2, quint32(54 + imageSize));
    Put32(header, 10, 54);
    Put32(header, 14, 40);
    Put32(header, 18, quint32(w));
    Put32(header, 22, quint32(h)); // positive: bottom-up
    Put16(header, 26, 1);
    Put16(header, 28, quint16(bpp));
    Put32(header, 30, 0); // BI_RGB
    Put32(header, 34, quint32(imageSize));
    Put32(header, 38, quint32(pelsPerMeter));
    Put32(header, 42, quint32(pelsPerMeter));
    if (!sink(reinterpret_cast<const unsigned char*>(header.constData()), 54))
        return false;
    // Pieces of about 256 KiB, converted into one buffer that stays in the cache while
    // the write copies it out: the pixels cross main memory once on each side.
    const int rowsPerPiece = int(std::clamp<qint64>((256 << 10) / stride, 1, h));
    const qint64 rowBytes = qint64(w) * bpp / 8;
    std::vector<char> buf(size_t(stride) * size_t(rowsPerPiece) + 1); // slack for the 4-byte stores
    for (int first = 0; first < h; first += rowsPerPiece) {
        // File rows first.. are image rows from the bottom up.
        const int count = std::min(rowsPerPiece, h - first);
        for (int i = 0; i < count; ++i) {
            const int y = h - 1 - (first + i);
            const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
            char* d = buf.data() + size_t(stride) * size_t(i);
            if (alpha) {
                std::memcpy(d, s, size_t(rowBytes)); // BGRA is QRgb in little-endian order
            } else {
                // Little-endian QRgb starts with B, G, R: four bytes stored, three kept.
                for (int x = 0; x < w; ++x, d += 3)
                    std::memcpy(d, s + x, 4);
            }
            std::memset(buf.data() + size_t(stride) * size_t(i) + size_t(rowBytes), 0, size_t(stride - rowBytes));
        }
        if (!sink(reinterpret_cast<const unsigned char*>(buf.data()), size_t(stride) * size_t(count)))
            return false;
    }
    return true;
}

int BmpPelsPerMeter(int dpi)
{
    return int(RoundEven(dpi * 39.370079));
}

QByteArray SetBmpDpi(const QByteArray& bmp, int dpi)
{
    if (bmp.size() < 18 || bmp[0] != 'B' || bmp[1] != 'M')
        throw Failure("not a BMP file");
    const auto* d = reinterpret_cast<const unsigned char*>(bmp.constData());
    const quint32 headerSize = quint32(d[14]) | (quint32(d[15]) << 8) | (quint32(d[16]) << 16) | (quint32(d[17]) << 24);
    if (headerSize < 40 || bmp.size() < 14 + 40) {
        // The old OS/2 header has no resolution: written anew with a full header.
        return EncodeBmp(DecodeBmp(bmp).image, BmpPelsPerMeter(dpi));
    }
    QByteArray out = bmp;
    const quint32 ppm = quint32(BmpPelsPerMeter(dpi));
    Put32(out, 38, ppm);
    Put32(out, 42, ppm);
    return out;
}

} // namespace codec

void SaveBmpFile(const QImage& bitmap, const QString& fileName)
{
    if (bitmap.isNull())
        throw QzError(QCoreApplication::translate("qzs", "图像保存失败!") + DisplayPath(fileName));
    WriteFileAtomicStreamed(fileName, QCoreApplication::translate("qzs", "图像保存失败!"),
                            [&](const codec::ByteSink& sink) { return codec::WriteBmp(bitmap, 0, sink); });
}

} // namespace qzs
