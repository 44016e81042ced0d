// BMP and ICO reading through Qt's image readers, with our own header probing
// (bit depth, resolution, image count) done before anything is allocated.
#include <algorithm>
#include <QBuffer>
#include <QImageReader>

#include "raster/ImageCodecs.h"
#include "raster/RasterCommon.h"

namespace qzs::codec {

namespace {

// Little-endian reads with no bounds check; callers must first make sure four bytes (two for Le16)
// exist at the offset.
quint32 Le32(const QByteArray& d, qsizetype at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(d.constData()) + at;
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}
quint16 Le16(const QByteArray& d, qsizetype at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(d.constData()) + at;
    return quint16(p[0] | (p[1] << 8));
}

// width and height come from the caller's own header probe, so limits are checked before Qt
// allocates anything.
QImage ReadWithQt(const QByteArray& data, const char* format, int index, int width, int height)
{
    if (!ImageSizeAllowed(width, height))
        throw Failure("image too large");
    // Run-length BMP: one "delta" of 4 bytes skips up to 255 x 255 pixels.
    if (!PixelsPlausible(width, height, data.size(), 255 * 255 / 4))
        throw Failure("file too small for the size it states");
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Orientation metadata is not applied, so the image comes back as stored.
    reader.setAutoTransform(false);
    // Qt's default cap (128 MiB) is below our own picture limit; ours was checked above.
    reader.setAllocationLimit(int(kMaxImagePixels * 4 / (1024 * 1024)) + 64);
    // Image 0 is read without a jump.
    if (index > 0 && !reader.jumpToImage(index))
        throw Failure("no such image");
    const QSize size = reader.size();
    // Qt's own header reading may disagree with our probe, so its size is checked as well.
    if (size.isValid() && !ImageSizeAllowed(size.width(), size.height()))
        throw Failure("image too large");
    QImage image;
    if (!reader.read(&image) || image.isNull())
        throw Failure(reader.errorString().toStdString());
    // Callers always get ARGB32, whatever Qt decoded.
    return image.convertToFormat(QImage::Format_ARGB32);
}

struct IcoEntry {
    int width;
    int height;
    int bits;
};

// Checks the 6-byte header, which has reserved 0 and type 1 for icons or 2 for cursors, then makes
// sure the whole directory of 16-byte entries fits; 3 entries need 6 + 48 = 54 bytes. A count of 0
// passes.
int IcoCount(const QByteArray& data)
{
    if (data.size() < 6 || Le16(data, 0) != 0 || (Le16(data, 2) != 1 && Le16(data, 2) != 2))
        throw Failure("not an icon file");
    const int count = Le16(data, 4);
    if (data.size() < 6 + qsizetype(count) * 16)
        throw Failure("truncated icon directory");
    return count;
}

IcoEntry IcoEntryAt(const QByteArray& data, int index)
{
    const qsizetype at = 6 + qsizetype(index) * 16;
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData()) + at;
    // A size byte of 0 stands for 256; the bit count is the directory's, at entry offset 6.
    IcoEntry e{p[0] ? p[0] : 256, p[1] ? p[1] : 256, Le16(data, at + 6)};
    const quint32 size = Le32(data, at + 8);
    const quint32 offset = Le32(data, at + 12);
    // offset is compared first so the subtraction cannot wrap.
    if (offset > quint32(data.size()) || size > quint32(data.size()) - offset)
        throw Failure("icon image outside the file");
    // The image's own header knows better than the directory.
    const qsizetype img = qsizetype(offset);
    // A 40-byte bitmap header overrides the directory; its height covers the colour rows and the
    // mask rows stacked, so it is halved, for example 64 to 32.
    if (size >= 40 && Le32(data, img) == 40) {
        e.width = int(Le32(data, img + 4));
        e.height = int(Le32(data, img + 8)) / 2;
        e.bits = Le16(data, img + 14);
    } else if (size >= 24 && data.mid(img, 4) == "\x89PNG") {
        e.width = int((quint32(quint8(data[img + 16])) << 24) | (quint32(quint8(data[img + 17])) << 16)
                      | (quint32(quint8(data[img + 18])) << 8) | quint32(quint8(data[img + 19])));
        e.height = int((quint32(quint8(data[img + 20])) << 24) | (quint32(quint8(data[img + 21])) << 16)
                       | (quint32(quint8(data[img + 22])) << 8) | quint32(quint8(data[img + 23])));
        e.bits = 32;
    }
    if (e.bits == 0)
        e.bits = 32;
    return e;
}

// Sixteen bits map to three 5-bit samples, 32 bits to four 8-bit samples, and other counts above 8
// to three 8-bit samples; 8 bits or fewer give one sample of that depth.
void BitsToParams(int bits, ImageParams& p)
{
    if (bits <= 8) {
        p.bitsPerSample = bits;
        p.samplesPerPixel = 1;
    } else if (bits == 16) {
        p.bitsPerSample = 5;
        p.samplesPerPixel = 3;
    } else {
        p.bitsPerSample = 8;
        p.samplesPerPixel = bits == 32 ? 4 : 3;
    }
}

} // namespace

// Needs 26 bytes for the 14-byte file header and a 12-byte core header; the core header holds
// 16-bit sizes at 18 and 20, and larger headers hold 32-bit sizes plus pixels-per-metre at 38 and
// 42.
ImageParams ProbeBmp(const QByteArray& data)
{
    if (data.size() < 26 || data[0] != 'B' || data[1] != 'M')
        throw Failure("not a BMP file");
    ImageParams p;
    p.type = ImageFileType::Bmp;
    const quint32 headerSize = Le32(data, 14);
    if (headerSize == 12) {
        p.width = Le16(data, 18);
        p.height = Le16(data, 20);
        BitsToParams(Le16(data, 24), p);
    } else if (headerSize >= 40 && data.size() >= 54) {
        p.width = int(Le32(data, 18));
        // A negative height marks a top-down bitmap; it is widened to 64 bits before negation, so
        // -100 becomes 100.
        const qint64 h = qint32(Le32(data, 22));
        p.height = int(h < 0 ? -h : h);
        BitsToParams(Le16(data, 28), p);
        p.dpiX = PpmToDpi(qint32(Le32(data, 38)));
        p.dpiY = PpmToDpi(qint32(Le32(data, 42)));
    } else {
        throw Failure("corrupt BMP header");
    }
    if (!ImageSizeAllowed(p.width, p.height))
        throw Failure("image too large");
    p.imageCount = 1;
    return p;
}

Frame DecodeBmp(const QByteArray& data)
{
    const ImageParams p = ProbeBmp(data);
    // Qt fills missing rows silently; an uncompressed bitmap must hold them all.
    const quint32 headerSize = Le32(data, 14);
    if (headerSize >= 40) {
        const quint32 compression = Le32(data, 30);
        const int bits = Le16(data, 28);
        // Compression 0 and 3 store rows uncompressed, padded to 4 bytes. Width 10 at 24 bits
        // gives (240 + 31) / 32 × 4 = 32 bytes per row, and the pixel offset at byte 10 plus all
        // rows must fit in the file.
        if (compression == 0 || compression == 3) {
            const qint64 stride = ((qint64(p.width) * bits + 31) / 32) * 4;
            if (qint64(Le32(data, 10)) + stride * p.height > data.size())
                throw Failure("truncated BMP pixel data");
        }
    }
    Frame f;
    f.image = ReadWithQt(data, "bmp", 0, p.width, p.height);
    f.dpiX = p.dpiX;
    f.dpiY = p.dpiY;
    return f;
}

ImageParams ProbeIco(const QByteArray& data, int frame)
{
    ImageParams p;
    p.type = ImageFileType::Ico;
    p.imageCount = IcoCount(data);
    // Frame 0 is accepted even for an empty directory; then no entry is read, and width and height
    // are not set here.
    if (frame < 0 || frame >= std::max(p.imageCount, 1)) {
        throw Failure("no such image");
    }
    if (p.imageCount > 0) {
        const IcoEntry e = IcoEntryAt(data, frame);
        p.width = e.width;
        p.height = e.height;
        BitsToParams(e.bits, p);
        if (!ImageSizeAllowed(p.width, p.height))
            throw Failure("image too large");
    }
    return p;
}

Frame DecodeIco(const QByteArray& data, int frame)
{
    // Unlike ProbeIco, an empty directory is rejected here, since any frame number is then out of
    // range.
    const int count = IcoCount(data);
    if (frame < 0 || frame >= count)
        throw Failure("no such image");
    const IcoEntry e = IcoEntryAt(data, frame);
    Frame f;
    // Limits are checked against the sizes from the directory or the embedded header.
    f.image = ReadWithQt(data, "ico", frame, e.width, e.height);
    return f;
}

} // namespace qzs::codec
