// JPEG reading on libjpeg(-turbo), from memory, with the JFIF density.
#include <algorithm>
#include <cmath>
#include <limits>
#include "raster/ImageCodecs.h"
#include "raster/JpegCommon.h"
#include "raster/RasterCommon.h"

namespace qzs::codec {

namespace {

// Progressive files can carry endless scans; real ones have a few dozen.
constexpr int kMaxScans = 500;
// Every scan walks all the blocks of its components, however little it holds: a file
// of a few hundred bytes per scan can repeat a scan until decoding takes minutes. The
// scans of a file may together visit each block this many times (the usual progression
// visits it about five times) ...
constexpr long long kMaxBlockPasses = 32;
// ... and a small picture may always take this many block visits.
constexpr long long kMinBlockVisits = 1LL << 22;

// The decoder's progress hook, counting the blocks that the scans read so far.
struct WorkMonitor {
    jpeg_progress_mgr mgr{};
    long long limit = 0;
    long long visits = 0;
    int countedScan = 0;
    bool exceeded = false;
};

long long BlocksOfScan(const jpeg_decompress_struct& d)
{
    long long blocks = 0;
    for (int i = 0; i < d.comps_in_scan; ++i)
        if (const jpeg_component_info* c = d.cur_comp_info[i])
            blocks += (long long)c->width_in_blocks * c->height_in_blocks;
    return blocks;
}

void Progress(j_common_ptr cinfo)
{
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    auto* m = reinterpret_cast<WorkMonitor*>(cinfo->progress);
    if (d->input_scan_number == m->countedScan)
        return;
    // A new scan is about to be read: its blocks are counted before they are visited.
    m->countedScan = d->input_scan_number;
    m->visits += BlocksOfScan(*d);
    if (d->input_scan_number > kMaxScans || m->visits > m->limit) {
        m->exceeded = true;
        (*cinfo->err->error_exit)(cinfo);
    }
}

struct Decompressor {
    jpeg_decompress_struct cinfo{};
    JpegError err{};
    WorkMonitor progress{};
    ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
};

bool ReadHeader(Decompressor* d, const QByteArray* data)
{
    if (setjmp(d->err.jump))
        return false;
    jpeg_create_decompress(&d->cinfo);
    d->progress.mgr.progress_monitor = Progress;
    d->progress.limit = std::numeric_limits<long long>::max();
    d->cinfo.progress = &d->progress.mgr;
    jpeg_mem_src(&d->cinfo, reinterpret_cast<const unsigned char*>(data->constData()),
                 static_cast<unsigned long>(data->size()));
    jpeg_read_header(&d->cinfo, TRUE);
    // The components' sizes in blocks are known once the frame header is read.
    long long blocks = 0;
    for (int i = 0; i < d->cinfo.num_components; ++i)
        blocks += (long long)d->cinfo.comp_info[i].width_in_blocks * d->cinfo.comp_info[i].height_in_blocks;
    d->progress.limit = std::max(kMinBlockVisits, kMaxBlockPasses * blocks);
    return true;
}

bool ReadPixels(Decompressor* d, QImage* image, bool cmyk)
{
    if (setjmp(d->err.jump))
        return false;
    d->cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&d->cinfo);
    if (int(d->cinfo.output_width) != image->width() || int(d->cinfo.output_height) != image->height()
        || d->cinfo.output_components != 4)
        (*d->cinfo.err->error_exit)(reinterpret_cast<j_common_ptr>(&d->cinfo));
    while (d->cinfo.output_scanline < d->cinfo.output_height) {
        JSAMPROW row = image->scanLine(int(d->cinfo.output_scanline));
        jpeg_read_scanlines(&d->cinfo, &row, 1);
    }
    jpeg_finish_decompress(&d->cinfo);
    return true;
}

// JFIF density in dots per inch: 0 when the file gives only an aspect ratio.
void Density(const jpeg_decompress_struct& c, bool reported, int& x, int& y)
{
    x = y = 0;
    if (!c.saw_JFIF_marker)
        return;
    switch (c.density_unit) {
    case 0:
        // A bare aspect ratio; the parameter report passes it on as it stands.
        if (reported) {
            x = c.X_density;
            y = c.Y_density;
        }
        break;
    case 1:
        x = c.X_density;
        y = c.Y_density;
        break;
    case 2: // dots per centimetre
        x = int(std::lround(c.X_density * 2.54));
        y = int(std::lround(c.Y_density * 2.54));
        break;
    default:
        break;
    }
}

} // namespace

ImageParams ProbeJpeg(const QByteArray& data)
{
    Decompressor d;
    InstallJpegErrorHandler(reinterpret_cast<jpeg_common_struct*>(&d.cinfo), &d.err);
    if (!ReadHeader(&d, &data))
        throw Failure(d.err.message);
    ImageParams p;
    p.type = ImageFileType::Jpeg;
    p.width = int(d.cinfo.image_width);
    p.height = int(d.cinfo.image_height);
    p.bitsPerSample = d.cinfo.data_precision;
    p.samplesPerPixel = d.cinfo.num_components;
    Density(d.cinfo, true, p.dpiX, p.dpiY);
    p.imageCount = 1;
    if (!ImageSizeAllowed(p.width, p.height))
        throw Failure("image too large");
    return p;
}

Frame DecodeJpeg(const QByteArray& data)
{
    Decompressor d;
    InstallJpegErrorHandler(reinterpret_cast<jpeg_common_struct*>(&d.cinfo), &d.err);
    if (!ReadHeader(&d, &data))
        throw Failure(d.err.message);
    const int w = int(d.cinfo.image_width);
    const int h = int(d.cinfo.image_height);
    if (!ImageSizeAllowed(w, h))
        throw Failure("image too large");
    // Huffman coding spends at least one bit on each 8 x 8 block; arithmetic coding
    // can do far better on a flat picture.
    if (!PixelsPlausible(w, h, data.size(), d.cinfo.arith_code ? 64 * 8 * 8 : 64 * 8))
        throw Failure("file too small for the size it states");
    const bool cmyk = d.cinfo.jpeg_color_space == JCS_CMYK || d.cinfo.jpeg_color_space == JCS_YCCK;
    Frame f;
    f.image = QImage(w, h, QImage::Format_ARGB32);
    if (f.image.isNull())
        throw Failure("out of memory");
    if (!ReadPixels(&d, &f.image, cmyk))
        throw Failure(d.progress.exceeded ? "too many scans for the picture's size (decoding work is bounded)"
                                          : d.err.message);
    // A file that ends early decodes with grey filler; that is a broken file.
    if (d.err.hitEof)
        throw Failure("premature end of JPEG data");
    if (cmyk) {
        // Adobe writes CMYK inverted; that is what is met in practice.
        const bool inverted = d.cinfo.saw_Adobe_marker;
        for (int y = 0; y < h; ++y) {
            uchar* p = f.image.scanLine(y);
            QRgb* out = reinterpret_cast<QRgb*>(p);
            for (int x = 0; x < w; ++x) {
                int c = p[x * 4], m = p[x * 4 + 1], yy = p[x * 4 + 2], k = p[x * 4 + 3];
                if (!inverted) {
                    c = 255 - c;
                    m = 255 - m;
                    yy = 255 - yy;
                    k = 255 - k;
                }
                out[x] = qRgb(c * k / 255, m * k / 255, yy * k / 255);
            }
        }
    }
    int dx = 0, dy = 0;
    Density(d.cinfo, false, dx, dy);
    f.dpiX = dx;
    f.dpiY = dy;
    return f;
}

} // namespace qzs::codec
