// TIFF reading on libtiff, from memory; every page is a frame.
#include <cmath>
#include <vector>

#include "raster/ImageCodecs.h"
#include "raster/RasterCommon.h"
#include "raster/TiffCommon.h"

namespace qzs::codec {

namespace {

// libtiff stops counting at loops and absurd chains itself; this caps the walk.
constexpr int kMaxPages = 10000;

int CountPages(TIFF* tif)
{
    int n = 1;
    while (n < kMaxPages && TIFFReadDirectory(tif))
        ++n;
    return n;
}

int ResolutionDpi(TIFF* tif, ttag_t tag, uint16_t unit)
{
    float v = 0;
    if (!TIFFGetField(tif, tag, &v) || !std::isfinite(v) || v <= 0 || v > 1e6f)
        return 0;
    return int(std::lround(unit == RESUNIT_CENTIMETER ? v * 2.54 : v));
}

struct Opened {
    TiffMemory memory;
    TiffErrors errors;
    TiffPtr tif;
};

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
    if (frame < 0 || frame >= kMaxPages || !TIFFSetDirectory(tif, tdir_t(frame)))
        throw Failure("no such page");
}

} // namespace

ImageParams ProbeTiff(const QByteArray& data, int frame)
{
    Opened o;
    Open(o, data);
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
    char message[1024] = {};
    if (!TIFFRGBAImageOK(tif, message))
        throw Failure(message);
    // RGBA bytes, alpha premultiplied, top row first.
    QImage rgba(p.width, p.height, QImage::Format_RGBA8888_Premultiplied);
    if (rgba.isNull() || rgba.bytesPerLine() != qsizetype(p.width) * 4)
        throw Failure("out of memory");
    if (!TIFFReadRGBAImageOriented(tif, uint32_t(p.width), uint32_t(p.height),
                                   reinterpret_cast<uint32_t*>(rgba.bits()), ORIENTATION_TOPLEFT, 1))
        throw Failure(o.errors.last.empty() ? "corrupt TIFF data" : o.errors.last);
    Frame f;
    f.image = rgba.convertToFormat(QImage::Format_ARGB32);
    f.dpiX = p.dpiX;
    f.dpiY = p.dpiY;
    return f;
}

} // namespace qzs::codec
