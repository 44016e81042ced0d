// JPEG writing on libjpeg(-turbo), and stamping the JFIF density.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include "raster/ImageCodecs.h"
#include "raster/NativePath.h"
#include "raster/ImageWriters.h"
#include "raster/JpegCommon.h"
#include "raster/RasterCommon.h"

#include <QCoreApplication>

namespace qzs {
namespace codec {

namespace {

// Formats the message into JpegError.message, then longjmps to the setjmp of Compress, ReadHeader
// or ReadPixels, which then return false; the cast holds because the jpeg_error_mgr is JpegError's
// first member.
void ErrorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Keeps libjpeg from printing; EmitMessage still counts warnings.
void OutputMessage(j_common_ptr) {}

void EmitMessage(j_common_ptr cinfo, int level)
{
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    if (level < 0) {
        ++cinfo->err->num_warnings;
        // Negative levels are warnings and the rest are trace messages, which are ignored; a
        // JWRN_JPEG_EOF warning sets hitEof, which DecodeJpeg turns into a failure.
        if (cinfo->err->msg_code == JWRN_JPEG_EOF)
            err->hitEof = true;
    }
}

// Ties the compress object and jpeg_mem_dest's output buffer to one scope, so both are released
// whether Compress returns normally or after a longjmp.
struct Compressor {
    jpeg_compress_struct cinfo{};
    JpegError err{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    ~Compressor()
    {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
    }
};

// The setjmp has to sit in this frame, which stays live while libjpeg runs; a jump back makes the
// call return false with the message in c->err.
bool Compress(Compressor* c, const QImage* image, int quality, int dpi)
{
    if (setjmp(c->err.jump))
        return false;
    jpeg_create_compress(&c->cinfo);
    jpeg_mem_dest(&c->cinfo, &c->buffer, &c->size);
    c->cinfo.image_width = JDIMENSION(image->width());
    c->cinfo.image_height = JDIMENSION(image->height());
    c->cinfo.input_components = 4;
    c->cinfo.in_color_space = JCS_EXT_BGRX; // QImage RGB32 byte order
    // jpeg_set_defaults picks the JPEG colour space from in_color_space, so it must come after
    // that field is set; quality and density set afterwards replace its defaults.
    jpeg_set_defaults(&c->cinfo);
    jpeg_set_quality(&c->cinfo, quality, TRUE);
    if (dpi > 0) {
        c->cinfo.density_unit = 1; // dots per inch
        // Both axes get the same value; a dpi above 65535 is stored as 65535, and 0 or less leaves
        // libjpeg's default density.
        c->cinfo.X_density = UINT16(std::clamp(dpi, 1, 65535));
        c->cinfo.Y_density = c->cinfo.X_density;
    }
    jpeg_start_compress(&c->cinfo, TRUE);
    while (c->cinfo.next_scanline < c->cinfo.image_height) {
        // libjpeg's row type is non-const, hence the cast on the image's constant scanline.
        JSAMPROW row = const_cast<JSAMPROW>(image->constScanLine(int(c->cinfo.next_scanline)));
        jpeg_write_scanlines(&c->cinfo, &row, 1);
    }
    jpeg_finish_compress(&c->cinfo);
    return true;
}

} // namespace

// Must run before jpeg_create_compress or jpeg_create_decompress, which already use cinfo->err;
// clearing message and hitEof means a failure without text throws an empty reason.
void InstallJpegErrorHandler(jpeg_common_struct* cinfo, JpegError* err)
{
    cinfo->err = jpeg_std_error(&err->mgr);
    err->mgr.error_exit = ErrorExit;
    err->mgr.output_message = OutputMessage;
    err->mgr.emit_message = EmitMessage;
    err->message[0] = 0;
    err->hitEof = false;
}

QByteArray EncodeJpeg(const QImage& image, int quality, int dpi)
{
    // ARGB32 is compressed in place as BGRX, its alpha ignored like the 24-bit copy's.
    const QImage rgb = image.format() == QImage::Format_ARGB32 ? image : To24Bit(image);
    // 65500 is the largest dimension libjpeg accepts, so larger images fail here with a clear
    // reason.
    if (rgb.isNull() || rgb.width() > 65500 || rgb.height() > 65500)
        throw Failure("image size not allowed in JPEG");
    Compressor c;
    InstallJpegErrorHandler(reinterpret_cast<jpeg_common_struct*>(&c.cinfo), &c.err);
    // Quality is clamped, so 0 becomes 1 and 150 becomes 100.
    if (!Compress(&c, &rgb, std::clamp(quality, 1, 100), dpi))
        throw Failure(c.err.message);
    // The bytes are copied out; Compressor's destructor then frees libjpeg's buffer.
    return QByteArray(reinterpret_cast<const char*>(c.buffer), qsizetype(c.size));
}

QByteArray SetJpegDpi(const QByteArray& jpeg, int dpi)
{
    // The entropy-coded data is copied untouched: only the JFIF APP0 segment is
    // patched, or a new one is put right after SOI.
    const auto* d = reinterpret_cast<const unsigned char*>(jpeg.constData());
    const size_t n = size_t(jpeg.size());
    // At least the SOI marker plus a following marker is needed.
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8)
        throw Failure("not a JPEG file");
    const int density = std::clamp(dpi, 1, 65535);
    const unsigned char hi = static_cast<unsigned char>(density >> 8);
    const unsigned char lo = static_cast<unsigned char>(density & 0xFF);
    size_t pos = 2;
    // Walks the marker segments after SOI; stops at SOS or EOI, or when the next byte is no
    // marker, and a JFIF APP0 is then inserted.
    while (pos + 4 <= n && d[pos] == 0xFF) {
        const unsigned char marker = d[pos + 1];
        if (marker == 0xFF) { // fill byte
            ++pos;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            break;
        // The length counts its own two bytes, so the next marker is at pos + 2 + len; for
        // example, an APP0 of length 16 at pos 2 puts the next marker at 20.
        const size_t len = (size_t(d[pos + 2]) << 8) | d[pos + 3];
        if (len < 2 || pos + 2 + len > n)
            throw Failure("corrupt JPEG segment");
        // Only the unit and density bytes are overwritten, big-endian; for dpi 300, hi is 1 and lo
        // is 44.
        if (marker == 0xE0 && len >= 16 && std::memcmp(d + pos + 4, "JFIF\0", 5) == 0) {
            QByteArray out = jpeg;
            char* p = out.data() + pos + 4;
            p[7] = 1; // dots per inch
            p[8] = char(hi);
            p[9] = char(lo);
            p[10] = char(hi);
            p[11] = char(lo);
            return out;
        }
        pos += 2 + len;
    }
    // A new segment with the density on both axes goes right after SOI, and everything after SOI
    // is copied unchanged.
    const unsigned char app0[18] = {0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0x01,
                                    0x01, 0x01, hi,   lo,   hi,  lo,  0x00, 0x00};
    QByteArray out = jpeg.left(2);
    out.append(reinterpret_cast<const char*>(app0), 18);
    out.append(jpeg.mid(2));
    return out;
}

} // namespace codec

// No dpi is passed, so no density is written, and a codec failure loses its reason here, unlike
// WriteImageFileByType, which appends FailureReason.
void SaveJpegFile(const QImage& bitmap, const QString& fileName, int quality)
{
    QByteArray data;
    try {
        data = codec::EncodeJpeg(bitmap, quality);
    } catch (const codec::Failure&) {
        throw QzError(QCoreApplication::translate("qzs", "图像保存失败!") + DisplayPath(fileName));
    }
    WriteFileAtomic(fileName, data, QCoreApplication::translate("qzs", "图像保存失败!"));
}

} // namespace qzs
