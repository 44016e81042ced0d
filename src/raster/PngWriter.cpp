// PNG writing on libpng: RGB with a tRNS key colour, RGBA, and pHYs stamping.
#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>
#include <png.h>
#include <zlib.h>

#include "raster/ImageCodecs.h"
#include "raster/ImageWriters.h"
#include "raster/RasterCommon.h"

namespace qzs {
namespace codec {

namespace {

void WriteFn(png_structp png, png_bytep data, png_size_t len)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(len));
}
void FlushFn(png_structp) {}
void ErrorFn(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void WarningFn(png_structp, png_const_charp) {}

class PngWriteHandle {
public:
    PngWriteHandle()
    {
        m_png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorFn, WarningFn);
        if (m_png)
            m_info = png_create_info_struct(m_png);
        if (!m_png || !m_info)
            throw Failure("out of memory");
    }
    ~PngWriteHandle() { png_destroy_write_struct(&m_png, &m_info); }
    PngWriteHandle(const PngWriteHandle&) = delete;
    PngWriteHandle& operator=(const PngWriteHandle&) = delete;
    png_structp png() const { return m_png; }
    png_infop info() const { return m_info; }
private:
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

// Fills one output row (RGB or RGBA bytes) for image row y.
using RowFiller = void (*)(const void* ctx, int y, unsigned char* row);

// The setjmp frame holds no C++ objects: libpng's errors jump straight back here.
bool WriteRows(png_structp png, png_infop info, QByteArray* out, int width, int height, int colorType,
               const png_color_16* trns, int dpi, RowFiller fill, const void* ctx, unsigned char* row)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, WriteFn, FlushFn);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (trns)
        png_set_tRNS(png, info, nullptr, 0, const_cast<png_color_16p>(trns));
    if (dpi > 0)
        png_set_pHYs(png, info, png_uint_32(DpiToPpm(dpi)), png_uint_32(DpiToPpm(dpi)), PNG_RESOLUTION_METER);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        fill(ctx, y, row);
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    return true;
}

struct RowSource {
    const QImage* image;
    bool alpha;
    int opacity; // < 0: pixels as they are
};

void FillRow(const void* ctx, int y, unsigned char* d)
{
    const RowSource& src = *static_cast<const RowSource*>(ctx);
    const QRgb* s = reinterpret_cast<const QRgb*>(src.image->constScanLine(y));
    const int w = src.image->width();
    for (int x = 0; x < w; ++x) {
        QRgb v = s[x];
        if (src.opacity >= 0) {
            // White drops out, everything else keeps its colour with alpha scaled.
            const int a = qAlpha(v) * src.opacity / 100;
            v = ((v & 0xFFFFFFu) == 0xFFFFFFu || a == 0) ? 0u : ((v & 0xFFFFFFu) | (QRgb(a) << 24));
        }
        *d++ = static_cast<unsigned char>(qRed(v));
        *d++ = static_cast<unsigned char>(qGreen(v));
        *d++ = static_cast<unsigned char>(qBlue(v));
        if (src.alpha)
            *d++ = static_cast<unsigned char>(qAlpha(v));
    }
}

// Rows are converted one at a time, so a seal of any size needs no second full copy.
QByteArray Encode(const QImage& image, bool alpha, const png_color_16* trns, int opacity = -1, int dpi = 0)
{
    if (image.isNull())
        throw Failure("empty image");
    const RowSource src{&image, alpha, opacity};
    std::vector<unsigned char> row(size_t(image.width()) * (alpha ? 4 : 3));
    PngWriteHandle h;
    QByteArray out;
    if (!WriteRows(h.png(), h.info(), &out, image.width(), image.height(),
                   alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, trns, dpi, FillRow, &src, row.data()))
        throw Failure("PNG encoding failed");
    return out;
}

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

QByteArray EncodePng(const QImage& image, bool transparent, TColor key, int dpi)
{
    const QImage rgb = To24Bit(image);
    png_color_16 trns{};
    trns.red = static_cast<png_uint_16>(key & 0xFF);
    trns.green = static_cast<png_uint_16>((key >> 8) & 0xFF);
    trns.blue = static_cast<png_uint_16>((key >> 16) & 0xFF);
    return Encode(rgb, false, transparent ? &trns : nullptr, -1, dpi);
}

QByteArray EncodePngRgba(const QImage& image)
{
    return Encode(To32Bit(image), true, nullptr);
}

QByteArray EncodePngWithOpacity(const QImage& image, int opacity, int dpi)
{
    const QImage src = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
        ? image
        : To32Bit(image);
    return Encode(src, true, nullptr, std::clamp(opacity, 0, 100), dpi);
}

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
        if (n - pos < 12)
            throw Failure("truncated chunk");
        const quint32 len = GetBE32(d + pos);
        if (len > n - pos - 12)
            throw Failure("truncated chunk");
        const char* type = reinterpret_cast<const char*>(d + pos + 4);
        const size_t total = size_t(len) + 12;
        if (std::memcmp(type, "pHYs", 4) != 0)
            out.append(reinterpret_cast<const char*>(d + pos), qsizetype(total));
        if (!stamped && std::memcmp(type, "IHDR", 4) == 0) {
            unsigned char chunk[21];
            PutBE32(chunk, 9);
            std::memcpy(chunk + 4, "pHYs", 4);
            const quint32 ppm = quint32(DpiToPpm(dpi));
            PutBE32(chunk + 8, ppm);
            PutBE32(chunk + 12, ppm);
            chunk[16] = 1; // unit: metre
            PutBE32(chunk + 17, quint32(crc32(crc32(0, nullptr, 0), chunk + 4, 13)));
            out.append(reinterpret_cast<const char*>(chunk), 21);
            stamped = true;
        }
        pos += total;
        if (std::memcmp(type, "IEND", 4) == 0)
            break;
    }
    if (!stamped)
        throw Failure("no IHDR chunk");
    return out;
}

int PpmToDpi(double ppm)
{
    return int(RoundEven(ppm * 0.0254));
}

int DpiToPpm(int dpi)
{
    return int(RoundEven(dpi / 0.0254));
}

} // namespace codec

void SavePngFile(const QImage& bitmap, const QString& fileName, bool transparent, TColor keyColor)
{
    QByteArray data;
    try {
        data = codec::EncodePng(bitmap, transparent, keyColor);
    } catch (const codec::Failure&) {
        throw QzError(QStringLiteral("图像保存失败!") + fileName);
    }
    WriteFileAtomic(fileName, data, QStringLiteral("图像保存失败!"));
}

void SavePngWithOpacity(const QImage& bitmap, const QString& targetFile, int opacity)
{
    QByteArray data;
    try {
        data = codec::EncodePngWithOpacity(bitmap, opacity);
    } catch (const codec::Failure&) {
        throw QzError(QStringLiteral("图像保存失败!") + targetFile);
    }
    WriteFileAtomic(targetFile, data, QStringLiteral("图像保存失败!"));
}

void SavePngWithOpacity(const QString& sourceFile, const QString& targetFile, int opacity)
{
    const QByteArray src = ReadWholeFile(sourceFile, QStringLiteral("图像加载失败!"));
    QImage image;
    try {
        image = codec::DecodePng(src).image;
    } catch (const codec::Failure&) {
        throw QzError(QStringLiteral("图像加载失败!") + sourceFile);
    }
    opacity = std::clamp(opacity, 0, 100);
    // Drawn onto a fully transparent target: white drops out, everything else keeps
    // its colour with alpha scaled.
    for (int y = 0; y < image.height(); ++y) {
        QRgb* p = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb v = p[x];
            const int a = qAlpha(v) * opacity / 100;
            p[x] = ((v & 0xFFFFFFu) == 0xFFFFFFu || a == 0) ? 0u : ((v & 0xFFFFFFu) | (QRgb(a) << 24));
        }
    }
    QByteArray data;
    try {
        data = codec::EncodePngRgba(image);
    } catch (const codec::Failure&) {
        throw QzError(QStringLiteral("图像保存失败!") + targetFile);
    }
    WriteFileAtomic(targetFile, data, QStringLiteral("图像保存失败!"));
}

} // namespace qzs
