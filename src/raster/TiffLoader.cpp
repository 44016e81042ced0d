// TIFF reading on libtiff, from memory; every page is a frame.
#include <algorithm>
#include <cmath>
#include <vector>

#include "raster/ImageCodecs.h"
#include "raster/RasterCommon.h"
#include "raster/TiffCommon.h"

namespace qzs::codec {

namespace {

// libtiff stops counting at loops and absurd chains itself; this caps the walk.
constexpr int kMaxPages = 10000;

// Steps forward through the directories and leaves the handle on the last one it read, so a caller
// must choose a page afterwards, as ProbeTiff does with SelectPage.
int CountPages(TIFF* tif)
{
    // Starts at 1 because the opened handle already stands on the first directory; a file with one
    // page returns 1 without TIFFReadDirectory ever succeeding.
    int n = 1;
    while (n < kMaxPages && TIFFReadDirectory(tif))
        ++n;
    return n;
}

// Gives 0 for a missing, non-finite, zero, negative or over-1e6 value; any unit other than
// centimetres is taken as inches. Example: 118.11 per centimetre gives 118.11 * 2.54 = 299.999,
// rounded to 300.
int ResolutionDpi(TIFF* tif, ttag_t tag, uint16_t unit)
{
    float v = 0;
    if (!TIFFGetField(tif, tag, &v) || !std::isfinite(v) || v <= 0 || v > 1e6f)
        return 0;
    return int(std::lround(unit == RESUNIT_CENTIMETER ? v * 2.54 : v));
}

// The most pixels one byte of the page's data can give, by its compression: a fax
// codes a blank row in a bit, deflate packs 1032 bytes into one, LZW 4096 into 12 bits.
long long MaxPixelsPerByte(TIFF* tif)
{
    uint16_t compression = COMPRESSION_NONE, bps = 1, spp = 1;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    // Pixels per stored byte: 1 bit with 1 sample gives 8, while 8 bits with 3 samples gives 8 /
    // 24 = 0, raised to 1.
    const long long pixelsPerRawByte = std::max(1LL, 8LL / std::max(1LL, (long long)(bps) * spp));
    switch (compression) {
    case COMPRESSION_NONE: return pixelsPerRawByte;
    case COMPRESSION_PACKBITS: return 64 * pixelsPerRawByte;
    case COMPRESSION_LZW: return 2731 * pixelsPerRawByte;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: return 1032 * pixelsPerRawByte;
    case COMPRESSION_JPEG:
    case COMPRESSION_OJPEG: return 64 * 8 * 8;
    default: return 32767 * 8; // fax and the rest: a row in a bit
    }
}

// The handle is declared last so it is destroyed first, closing it while the memory and the error
// record its callbacks use still exist.
struct Opened {
    TiffMemory memory;
    TiffErrors errors;
    TiffPtr tif;
};

// `data` must outlive `o`, since the read position keeps only a pointer to it.
void Open(Opened& o, const QByteArray& data)
{
    o.memory.data = &data;
    o.tif = OpenTiffMemory(o.memory, &o.errors);
    if (!o.tif)
        throw Failure(o.errors.last.empty() ? "not a TIFF file" : o.errors.last);
}

ImageParams PageParams(TIFF* tif)
{
    ImageParams p;
    p.type = ImageFileType::Tiff;
    uint32_t w = 0, h = 0;
    uint16_t bps = 1, spp = 1, unit = RESUNIT_INCH;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    // Checked before the width and height are narrowed to int.
    if (!ImageSizeAllowed(w, h))
        throw Failure("image too large");
    p.width = int(w);
    p.height = int(h);
    p.bitsPerSample = bps;
    p.samplesPerPixel = spp;
    p.dpiX = ResolutionDpi(tif, TIFFTAG_XRESOLUTION, unit);
    p.dpiY = ResolutionDpi(tif, TIFFTAG_YRESOLUTION, unit);
    return p;
}

void SelectPage(TIFF* tif, int frame)
{
    // The frame is bounded before the cast to tdir_t, so a negative frame cannot wrap into a large
    // directory number.
    if (frame < 0 || frame >= kMaxPages || !TIFFSetDirectory(tif, tdir_t(frame)))
        throw Failure("no such page");
}

} // namespace

ImageParams ProbeTiff(const QByteArray& data, int frame)
{
    Opened o;
    Open(o, data);
    // Counting moves the current directory, so the page is selected only after it.
    const int count = CountPages(o.tif.get());
    SelectPage(o.tif.get(), frame);
    ImageParams p = PageParams(o.tif.get());
    p.imageCount = count;
    return p;
}

Frame DecodeTiff(const QByteArray& data, int frame)
{
    Opened o;
    Open(o, data);
    TIFF* tif = o.tif.get();
    SelectPage(tif, frame);
    const ImageParams p = PageParams(tif);
    // TIFFRGBAImageOK fills this buffer with its reason when the page cannot be read as RGBA.
    char message[1024] = {};
    if (!TIFFRGBAImageOK(tif, message))
        throw Failure(message);
    // Refuses a page that claims more pixels than the file's bytes could hold at the page's
    // compression, before any pixel buffer is allocated.
    if (!PixelsPlausible(p.width, p.height, data.size(), MaxPixelsPerByte(tif)))
        throw Failure("file too small for the size it states");
    // RGBA bytes, alpha premultiplied, top row first.
    QImage rgba(p.width, p.height, QImage::Format_RGBA8888_Premultiplied);
    // libtiff fills the raster as one packed block, so rows must have no padding: each must be
    // exactly width * 4 bytes.
    if (rgba.isNull() || rgba.bytesPerLine() != qsizetype(p.width) * 4)
        throw Failure("out of memory");
    // The final 1 makes libtiff stop at the first error instead of filling on after it.
    if (!TIFFReadRGBAImageOriented(tif, uint32_t(p.width), uint32_t(p.height),
                                   reinterpret_cast<uint32_t*>(rgba.bits()), ORIENTATION_TOPLEFT, 1))
        throw Failure(o.errors.last.empty() ? "corrupt TIFF data" : o.errors.last);
    Frame f;
    // Converting an rvalue lets Qt reuse the buffer; the premultiplied RGBA bytes become ARGB32.
    f.image = std::move(rgba).convertToFormat(QImage::Format_ARGB32); // in place
    f.dpiX = p.dpiX;
    f.dpiY = p.dpiY;
    return f;
}

} // namespace qzs::codec
