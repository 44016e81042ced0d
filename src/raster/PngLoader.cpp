// PNG reading on libpng, from memory.
#include <csetjmp>
#include <cstring>
#include <vector>
#include <png.h>

#include "raster/ImageCodecs.h"
#include "raster/RasterCommon.h"

namespace qzs::codec {

namespace {

// Read cursor over the caller's bytes, handed to libpng as both its io pointer and its error
// pointer. The bytes are borrowed, so the QByteArray given to PngReader must outlive the reader;
// error holds the last libpng message for fail().
struct PngSource {
    const unsigned char* data;
    size_t size;
    size_t pos;
    char error[200];
};

// Serves libpng's reads from memory. The test is written as len > size - pos so it cannot
// overflow, because pos never passes size; a short buffer raises png_error, which jumps back to
// the setjmp in ReadHeader or ReadPixels.
void ReadFn(png_structp png, png_bytep out, png_size_t len)
{
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (len > src->size - src->pos)
        png_error(png, "unexpected end of data");
    std::memcpy(out, src->data + src->pos, len);
    src->pos += len;
}

// At most 199 characters are copied into a buffer that started zeroed, so the last byte stays a
// terminator. png_longjmp hands control to the active setjmp; this function must not return
// normally.
void ErrorFn(png_structp png, png_const_charp msg)
{
    auto* src = static_cast<PngSource*>(png_get_error_ptr(png));
    std::strncpy(src->error, msg ? msg : "png error", sizeof src->error - 1);
    png_longjmp(png, 1);
}

// Warnings are ignored rather than reported.
void WarningFn(png_structp, png_const_charp) {}

class PngReader {
public:
    explicit PngReader(const QByteArray& data)
    {
        // The error text starts empty so fail() can tell whether libpng recorded a message.
        m_src = {reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()), 0, {}};
        // The eight-byte signature is checked before any libpng state is created.
        if (data.size() < 8 || png_sig_cmp(m_src.data, 0, 8) != 0)
            throw Failure("not a PNG file");
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &m_src, ErrorFn, WarningFn);
        if (!m_png)
            throw Failure("out of memory");
        m_info = png_create_info_struct(m_png);
        if (!m_info)
            throw Failure("out of memory");
        png_set_read_fn(m_png, &m_src, ReadFn);
        // Sides above kMaxImageSide make png_read_info fail before any pixel memory is allocated.
        png_set_user_limits(m_png, kMaxImageSide, kMaxImageSide);
        png_set_chunk_malloc_max(m_png, 16 * 1024 * 1024);
        // Chunks we never use are skipped unread: libpng only warns about an oversized
        // text chunk and then allocates its announced length anyway.
        static const png_byte unused[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0tIME\0pCAL\0sCAL\0hIST\0";
        // Each name takes five bytes, four letters and a terminator; the literal's own extra
        // terminator makes 51 bytes, and 51 / 5 still gives the ten names.
        png_set_keep_unknown_chunks(m_png, PNG_HANDLE_CHUNK_NEVER, unused, int(sizeof unused / 5));
        png_set_chunk_cache_max(m_png, 64);
    }
    // m_info is passed only when it was created, since libpng is given nullptr for a missing info
    // struct.
    ~PngReader() { png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    png_structp png() const { return m_png; }
    png_infop info() const { return m_info; }
    // Falls back to a generic message when libpng left none.
    [[noreturn]] void fail() const { throw Failure(m_src.error[0] ? m_src.error : "corrupt PNG"); }

private:
    PngSource m_src;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

// No object with a destructor lives in the frames that setjmp guards.
bool ReadHeader(png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    return true;
}

// The transforms turn every colour type and depth into 8-bit samples in B, G, R, A byte order,
// with 0xFF filled in where the file has no alpha; on a little-endian machine that is the layout
// of Format_ARGB32. Interlace handling makes png_read_image merge all passes into whole rows.
bool ReadPixels(png_structp png, png_infop info, QImage* image, std::vector<png_bytep>* rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // After the transforms each row must be exactly 4 bytes per pixel, or png_read_image would
    // write past the QImage scan lines.
    if (png_get_rowbytes(png, info) != size_t(image->width()) * 4)
        png_error(png, "unexpected row size");
    png_read_image(png, rows->data());
    png_read_end(png, nullptr);
    return true;
}

ImageParams ParamsFromInfo(png_structp png, png_infop info)
{
    ImageParams p;
    p.type = ImageFileType::Png;
    p.width = int(png_get_image_width(png, info));
    p.height = int(png_get_image_height(png, info));
    p.bitsPerSample = png_get_bit_depth(png, info);
    // Channel count as stored in the file, before the transforms that ReadPixels applies.
    p.samplesPerPixel = png_get_channels(png, info);
    png_uint_32 rx = 0, ry = 0;
    int unit = 0;
    // Only a metre-based pHYs is turned into dpi; with no unit or no chunk the dpi fields are left
    // as ImageParams sets them.
    if (png_get_pHYs(png, info, &rx, &ry, &unit) && unit == PNG_RESOLUTION_METER) {
        p.dpiX = PpmToDpi(rx);
        p.dpiY = PpmToDpi(ry);
    }
    p.imageCount = 1;
    return p;
}

} // namespace

// Reads the signature and header chunks only, so no pixel memory is allocated.
ImageParams ProbePng(const QByteArray& data)
{
    PngReader r(data);
    if (!ReadHeader(r.png(), r.info()))
        r.fail();
    ImageParams p = ParamsFromInfo(r.png(), r.info());
    if (!ImageSizeAllowed(p.width, p.height))
        throw Failure("image too large");
    return p;
}

Frame DecodePng(const QByteArray& data)
{
    PngReader r(data);
    if (!ReadHeader(r.png(), r.info()))
        r.fail();
    const ImageParams p = ParamsFromInfo(r.png(), r.info());
    if (!ImageSizeAllowed(p.width, p.height))
        throw Failure("image too large");
    // Deflate packs at most 1032 bytes into one, a byte holds up to 8 pixels.
    if (!PixelsPlausible(p.width, p.height, data.size(), 1032 * 8))
        throw Failure("file too small for the size it states");
    Frame f;
    f.image = QImage(p.width, p.height, QImage::Format_ARGB32);
    if (f.image.isNull())
        throw Failure("out of memory");
    // The row table is built here because ReadPixels runs under setjmp and may hold no object with
    // a destructor; every pointer targets the frame's own scan lines, so pixels are decoded in
    // place.
    std::vector<png_bytep> rows(size_t(p.height));
    for (int y = 0; y < p.height; ++y)
        rows[size_t(y)] = f.image.scanLine(y);
    // On failure the partly filled frame is dropped when fail() throws.
    if (!ReadPixels(r.png(), r.info(), &f.image, &rows))
        r.fail();
    f.dpiX = p.dpiX;
    f.dpiY = p.dpiY;
    return f;
}

} // namespace qzs::codec
