// PNG writing: RGB with a tRNS key colour, RGBA, and pHYs stamping. The pixels are
// encoded by our own band encoder (PngEncodeFast: libdeflate on every core); zlib only
// gives the chunk checksums.
#include <algorithm>
#include <cstring>
#include <vector>
#include <zlib.h>

#include "raster/ImageCodecs.h"
#include "raster/NativePath.h"
#include "raster/ImageWriters.h"
#include "raster/PngEncodeFast.h"
#include "raster/RasterCommon.h"

#include <QCoreApplication>

namespace qzs {
namespace codec {

namespace {

// Rows are converted band by band, so a seal of any size needs no second full copy.
QByteArray Encode(const QImage& image, bool alpha, const QRgb* key, int opacity = -1, int dpi = 0)
{
    // A null image is rejected here before any options are built.
    if (image.isNull())
        throw Failure("empty image");
    PngFastOptions o;
    o.alpha = alpha;
    // The tRNS key is used only when a key pointer is given; keyRgb stays 0 otherwise.
    o.keyed = key != nullptr;
    o.keyRgb = key ? *key : 0;
    o.opacity = opacity;
    o.dpi = dpi;
    return EncodePngFast(image, o);
}

// PNG stores lengths and numbers big-endian, most significant byte first.
void PutBE32(unsigned char* p, quint32 v)
{
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

quint32 GetBE32(const unsigned char* p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

} // namespace

// trns lives on this stack frame and is read inside Encode before the call returns; transparent
// false means no tRNS chunk.
QByteArray EncodePng(const QImage& image, bool transparent, TColor key, int dpi)
{
    // RGB32 and ARGB32 are read in place (alpha dropped); others become a 24-bit copy.
    const QRgb trns = TColorToRgb(key);
    return Encode(image, false, transparent ? &trns : nullptr, -1, dpi);
}

QByteArray EncodePngRgba(const QImage& image)
{
    // Alpha is written as it is, with opacity -1 and no pHYs.
    return Encode(image, true, nullptr);
}

QByteArray EncodePngWithOpacity(const QImage& image, int opacity, int dpi)
{
    // Other formats become ARGB32 first. The opacity is clamped, so 150 becomes 100 and -5 becomes
    // 0.
    const QImage src = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
        ? image
        : To32Bit(image);
    return Encode(src, true, nullptr, std::clamp(opacity, 0, 100), dpi);
}

// Walks the chunks in order, copying every one except pHYs and adding a fresh pHYs straight after
// the first IHDR.
QByteArray SetPngDpi(const QByteArray& png, int dpi)
{
    // Chunks are copied as they are; any pHYs is dropped and a new one follows IHDR.
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto* d = reinterpret_cast<const unsigned char*>(png.constData());
    const size_t n = size_t(png.size());
    if (n < 8 || std::memcmp(d, sig, 8) != 0)
        throw Failure("not a PNG file");
    QByteArray out(reinterpret_cast<const char*>(sig), 8);
    size_t pos = 8;
    bool stamped = false;
    while (pos < n) {
        // Every chunk needs at least 12 bytes: length, type and CRC.
        if (n - pos < 12)
            throw Failure("truncated chunk");
        const quint32 len = GetBE32(d + pos);
        // The comparison subtracts from n - pos instead of adding to len, so it cannot overflow;
        // with 20 bytes left, len may be at most 8.
        if (len > n - pos - 12)
            throw Failure("truncated chunk");
        const char* type = reinterpret_cast<const char*>(d + pos + 4);
        const size_t total = size_t(len) + 12;
        if (std::memcmp(type, "pHYs", 4) != 0)
            out.append(reinterpret_cast<const char*>(d + pos), qsizetype(total));
        if (!stamped && std::memcmp(type, "IHDR", 4) == 0) {
            // 21 bytes are 4 for the length, 4 for the type, 9 of data and 4 of CRC; the CRC
            // covers the 13 bytes of type and data starting at chunk + 4.
            unsigned char chunk[21];
            PutBE32(chunk, 9);
            std::memcpy(chunk + 4, "pHYs", 4);
            // For example, 300 dpi gives 300 / 0.0254 = 11811.02, rounded to 11811 pixels per
            // metre.
            const quint32 ppm = quint32(DpiToPpm(dpi));
            PutBE32(chunk + 8, ppm);
            PutBE32(chunk + 12, ppm);
            chunk[16] = 1; // unit: metre
            PutBE32(chunk + 17, quint32(crc32(crc32(0, nullptr, 0), chunk + 4, 13)));
            out.append(reinterpret_cast<const char*>(chunk), 21);
            stamped = true;
        }
        pos += total;
        // Anything after IEND is not copied.
        if (std::memcmp(type, "IEND", 4) == 0)
            break;
    }
    // Reached when no IHDR came before IEND or the end of the data.
    if (!stamped)
        throw Failure("no IHDR chunk");
    return out;
}

// For example, 11811 pixels per metre gives 11811 × 0.0254 = 299.9994, rounded to 300 dpi.
int PpmToDpi(double ppm)
{
    return int(RoundEven(ppm * 0.0254));
}

int DpiToPpm(int dpi)
{
    return int(RoundEven(dpi / 0.0254));
}

} // namespace codec

// Encoding failures are turned into a QzError that carries the file's display path; the write
// reports its own failures with the same message.
void SavePngFile(const QImage& bitmap, const QString& fileName, bool transparent, TColor keyColor)
{
    QByteArray data;
    try {
        data = codec::EncodePng(bitmap, transparent, keyColor);
    } catch (const codec::Failure&) {
        throw QzError(QCoreApplication::translate("qzs", "图像保存失败!") + DisplayPath(fileName));
    }
    WriteFileAtomic(fileName, data, QCoreApplication::translate("qzs", "图像保存失败!"));
}

void SavePngWithOpacity(const QImage& bitmap, const QString& targetFile, int opacity)
{
    QByteArray data;
    try {
        data = codec::EncodePngWithOpacity(bitmap, opacity);
    } catch (const codec::Failure&) {
        throw QzError(QCoreApplication::translate("qzs", "图像保存失败!") + DisplayPath(targetFile));
    }
    WriteFileAtomic(targetFile, data, QCoreApplication::translate("qzs", "图像保存失败!"));
}

// Decodes the source, applies the opacity to the pixels in memory, then writes them as RGBA.
void SavePngWithOpacity(const QString& sourceFile, const QString& targetFile, int opacity)
{
    const QByteArray src = ReadWholeFile(sourceFile, QCoreApplication::translate("qzs", "图像加载失败!"));
    QImage image;
    try {
        image = codec::DecodePng(src).image;
    } catch (const codec::Failure&) {
        throw QzError(QCoreApplication::translate("qzs", "图像加载失败!") + DisplayPath(sourceFile));
    }
    opacity = std::clamp(opacity, 0, 100);
    // Drawn onto a fully transparent target: white drops out, everything else keeps
    // its colour with alpha scaled.
    for (int y = 0; y < image.height(); ++y) {
        QRgb* p = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb v = p[x];
            // Alpha is scaled with integer division: alpha 200 at opacity 50 gives 100, and alpha
            // 1 at opacity 99 gives 0.
            const int a = qAlpha(v) * opacity / 100;
            // Pure white of any alpha, and pixels whose scaled alpha reaches 0, become 0, fully
            // transparent; every other pixel keeps its RGB with the new alpha.
            p[x] = ((v & 0xFFFFFFu) == 0xFFFFFFu || a == 0) ? 0u : ((v & 0xFFFFFFu) | (QRgb(a) << 24));
        }
    }
    QByteArray data;
    try {
        data = codec::EncodePngRgba(image);
    } catch (const codec::Failure&) {
        throw QzError(QCoreApplication::translate("qzs", "图像保存失败!") + DisplayPath(targetFile));
    }
    WriteFileAtomic(targetFile, data, QCoreApplication::translate("qzs", "图像保存失败!"));
}

} // namespace qzs
