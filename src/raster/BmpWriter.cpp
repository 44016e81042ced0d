// BMP writing of our own: BITMAPFILEHEADER + BITMAPINFOHEADER, rows bottom-up.
#include <cstring>

#include "raster/ImageCodecs.h"
#include "raster/ImageWriters.h"
#include "raster/RasterCommon.h"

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
    const bool alpha = Is32Bit(image);
    const QImage src = alpha ? To32Bit(image) : To24Bit(image);
    const int w = src.width();
    const int h = src.height();
    const int bpp = alpha ? 32 : 24;
    const qint64 stride = (qint64(w) * bpp / 8 + 3) & ~qint64(3);
    const qint64 imageSize = stride * h;
    if (imageSize + 54 > 0x7FFFFFFF)
        throw Failure("image too large for BMP");
    QByteArray out(qsizetype(54 + imageSize), '\0');
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, quint32(54 + imageSize));
    Put32(out, 10, 54);
    Put32(out, 14, 40);
    Put32(out, 18, quint32(w));
    Put32(out, 22, quint32(h)); // positive: bottom-up
    Put16(out, 26, 1);
    Put16(out, 28, quint16(bpp));
    Put32(out, 30, 0); // BI_RGB
    Put32(out, 34, quint32(imageSize));
    Put32(out, 38, quint32(pelsPerMeter));
    Put32(out, 42, quint32(pelsPerMeter));
    char* pixels = out.data() + 54;
    for (int y = 0; y < h; ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        char* d = pixels + (h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            *d++ = char(qBlue(s[x]));
            *d++ = char(qGreen(s[x]));
            *d++ = char(qRed(s[x]));
            if (alpha)
                *d++ = char(qAlpha(s[x]));
        }
    }
    return out;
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
    QByteArray data;
    try {
        data = codec::EncodeBmp(bitmap);
    } catch (const codec::Failure&) {
        throw QzError(QStringLiteral("图像保存失败!") + fileName);
    }
    WriteFileAtomic(fileName, data, QStringLiteral("图像保存失败!"));
}

} // namespace qzs
