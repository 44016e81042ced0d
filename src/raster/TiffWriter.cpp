// TIFF writing on libtiff, and stamping the resolution of every page in place.
#include <QCoreApplication>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "raster/ImageCodecs.h"
#include "raster/ImageWriters.h"
#include "raster/NativePath.h"
#include "raster/RasterCommon.h"
#include "raster/TiffCommon.h"

namespace qzs {
namespace codec {

namespace {

// The error handler of every handle: formats into a 256-byte buffer, so longer text is cut, and
// keeps only the latest message in the TiffErrors passed as user. With a null user nothing is
// kept.
int KeepError(TIFF*, void* user, const char*, const char* fmt, va_list ap)
{
    if (user) {
        char buf[256];
        std::vsnprintf(buf, sizeof buf, fmt, ap);
        static_cast<TiffErrors*>(user)->last = buf;
    }
    return 1;
}

// Warnings are dropped so that they never reach the kept message.
int IgnoreWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

struct OptionsDel {
    void operator()(TIFFOpenOptions* o) const { TIFFOpenOptionsFree(o); }
};

std::unique_ptr<TIFFOpenOptions, OptionsDel> MakeOptions(TiffErrors* errors)
{
    std::unique_ptr<TIFFOpenOptions, OptionsDel> opts(TIFFOpenOptionsAlloc());
    if (opts) {
        // Caps any single allocation libtiff makes at four bytes per pixel of the largest allowed
        // image, the size of one full RGBA raster.
        TIFFOpenOptionsSetMaxSingleMemAlloc(opts.get(), tmsize_t(kMaxImagePixels) * 4);
        TIFFOpenOptionsSetErrorHandlerExtR(opts.get(), KeepError, errors);
        TIFFOpenOptionsSetWarningHandlerExtR(opts.get(), IgnoreWarning, nullptr);
    }
    return opts;
}

using MemoryFile = TiffMemory;

// Copies at most what remains after pos; at or past the end it returns 0. Example: 100 bytes, pos
// 90, size 20 gives 10 and pos 100.
tmsize_t MemRead(thandle_t h, void* buf, tmsize_t size)
{
    auto* m = static_cast<MemoryFile*>(h);
    const toff_t total = toff_t(m->data->size());
    if (size <= 0 || m->pos >= total)
        return 0;
    const tmsize_t n = tmsize_t(std::min<toff_t>(toff_t(size), total - m->pos));
    std::memcpy(buf, m->data->constData() + m->pos, size_t(n));
    m->pos += toff_t(n);
    return n;
}
// The memory handle is read-only (opened "rm"); -1 reports any write as failed.
tmsize_t MemWrite(thandle_t, void*, tmsize_t) { return -1; }
// SEEK_SET uses base 0. No bound is applied, so a position past the end is kept and MemRead then
// returns 0.
toff_t MemSeek(thandle_t h, toff_t off, int whence)
{
    auto* m = static_cast<MemoryFile*>(h);
    toff_t base = 0;
    if (whence == SEEK_CUR)
        base = m->pos;
    else if (whence == SEEK_END)
        base = toff_t(m->data->size());
    m->pos = base + off;
    return m->pos;
}
int MemClose(thandle_t) { return 0; }
toff_t MemSize(thandle_t h) { return toff_t(static_cast<MemoryFile*>(h)->data->size()); }
// Declines mapping, so libtiff reads through the read callback; the descriptor handles reuse this
// pair.
int MemMap(thandle_t, void**, toff_t*) { return 0; }
void MemUnmap(thandle_t, void*, toff_t) {}

} // namespace

namespace {

// Loops until size bytes are in, retrying on EINTR. End of file returns the short count; any other
// error records errno in err and returns -1.
tmsize_t FdRead(thandle_t h, void* buf, tmsize_t size)
{
    auto* f = static_cast<TiffFd*>(h);
    tmsize_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(f->fd, static_cast<char*>(buf) + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            f->err = errno;
            return -1;
        }
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

// Same loop as FdRead; on failure errno is recorded first, since FailTiff reports it in place of
// libtiff's message.
tmsize_t FdWrite(thandle_t h, void* buf, tmsize_t size)
{
    auto* f = static_cast<TiffFd*>(h);
    tmsize_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(f->fd, static_cast<const char*>(buf) + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Kept for the message: libtiff only says that a write failed.
            f->err = errno;
            return -1;
        }
        done += n;
    }
    return done;
}

toff_t FdSeek(thandle_t h, toff_t off, int whence)
{
    const off_t at = ::lseek(static_cast<TiffFd*>(h)->fd, off_t(off), whence);
    // A failed lseek maps to toff_t(-1), the failure value libtiff expects.
    return at < 0 ? toff_t(-1) : toff_t(at);
}

int FdClose(thandle_t) { return 0; } // the fd belongs to the caller

toff_t FdSize(thandle_t h)
{
    struct stat st {};
    // A failed fstat reports size 0.
    return ::fstat(static_cast<TiffFd*>(h)->fd, &st) == 0 ? toff_t(st.st_size) : 0;
}

} // namespace

TiffPtr OpenTiffFd(TiffFd& file, const char* mode, TiffErrors* errors)
{
    auto opts = MakeOptions(errors);
    // Rewinds because the descriptor may stand past the start: StampTiffFileDpi writes the bytes
    // just before opening. A failed rewind returns null with no message kept.
    if (::lseek(file.fd, 0, SEEK_SET) < 0)
        return nullptr;
    return TiffPtr(TIFFClientOpenExt("file", mode, &file, FdRead, FdWrite, FdSeek, FdClose, FdSize, MemMap,
                                     MemUnmap, opts.get()));
}

TiffPtr OpenTiffMemory(TiffMemory& memory, TiffErrors* errors)
{
    auto opts = MakeOptions(errors);
    // Resets the position so a TiffMemory can be opened again from the start.
    memory.pos = 0;
    return TiffPtr(TIFFClientOpenExt("memory", "rm", &memory, MemRead, MemWrite, MemSeek, MemClose, MemSize,
                                     MemMap, MemUnmap, opts.get()));
}

} // namespace codec

namespace {

// One page from a bitmap; false on any libtiff failure.
bool WritePage(TIFF* tif, const QImage& bitmap, float dpiX, float dpiY)
{
    const int w = bitmap.width();
    const int h = bitmap.height();
    // 1-bit images are written as bilevel; any other depth becomes RGBA when Is32Bit holds, else
    // RGB.
    const bool mono = bitmap.depth() == 1;
    const bool alpha = !mono && Is32Bit(bitmap);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(w));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(h));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, double(dpiX));
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, double(dpiY));
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    std::vector<unsigned char> row;
    if (mono) {
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        // A strip size of 0 asks libtiff for its default rows per strip.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
        const QImage m = bitmap.convertToFormat(QImage::Format_Mono);
        // Bit set = white for min-is-black.
        const bool oneIsWhite = m.colorCount() > 1 && qGray(m.color(1)) >= 128;
        // Maps the palette to min-is-black bits: with index 1 white they pass as they are; with
        // only index 0 white they are inverted; with neither white the row is all black. Example:
        // palette {white, black} gives oneIsWhite false and zeroIsWhite true, so every byte is
        // inverted.
        const bool zeroIsWhite = m.colorCount() > 0 && qGray(m.color(0)) >= 128;
        row.resize(size_t((w + 7) / 8));
        for (int y = 0; y < h; ++y) {
            const uchar* s = m.constScanLine(y);
            for (size_t i = 0; i < row.size(); ++i) {
                unsigned char v = s[i];
                if (!oneIsWhite && zeroIsWhite)
                    v = static_cast<unsigned char>(~v);
                else if (!oneIsWhite)
                    v = 0;
                row[i] = v;
            }
            if (TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) < 0)
                return false;
        }
        return TIFFWriteDirectory(tif) != 0;
    }
    const int spp = alpha ? 4 : 3;
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, spp);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    if (alpha) {
        // Declares the fourth sample as unassociated alpha.
        const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    // Strips of about 1 MiB: a few large writes instead of one per 8 KiB.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(std::max(1, (1 << 20) / std::max(1, w * spp))));
    const QImage src = alpha ? To32Bit(bitmap) : To24Bit(bitmap);
    row.resize(size_t(w) * spp);
    for (int y = 0; y < h; ++y) {
        // Each QRgb is unpacked into R, G, B (and A) bytes, the order PHOTOMETRIC_RGB with
        // contiguous planes expects.
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        unsigned char* d = row.data();
        for (int x = 0; x < w; ++x) {
            *d++ = static_cast<unsigned char>(qRed(s[x]));
            *d++ = static_cast<unsigned char>(qGreen(s[x]));
            *d++ = static_cast<unsigned char>(qBlue(s[x]));
            if (alpha)
                *d++ = static_cast<unsigned char>(qAlpha(s[x]));
        }
        if (TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) < 0)
            return false;
    }
    return TIFFWriteDirectory(tif) != 0;
}

} // namespace

namespace {

// A failed TIFF save: the system's reason when a write failed, else libtiff's words.
[[noreturn]] void FailTiff(const AtomicFile& out, const codec::TiffFd& io, const codec::TiffErrors& errors,
                           const QString& fail)
{
    // A recorded errno is reported through out.fail; otherwise libtiff's last message, if any,
    // follows the failure text after a CRLF.
    if (io.err)
        out.fail(io.err);
    throw QzError(errors.last.empty() ? fail : fail + QStringLiteral("\r\n") + QString::fromStdString(errors.last));
}

} // namespace

void SaveTiffFile(const QImage& bitmap, const QString& fileName, float dpiX, float dpiY)
{
    // Built once so every failure path reports the same text with the path.
    const QString fail = QCoreApplication::translate("qzs", "图像保存失败!") + DisplayPath(fileName);
    if (bitmap.isNull())
        throw QzError(fail);
    // The page is written through this file's descriptor; the old file is replaced only by the
    // commit after the block.
    AtomicFile out(fileName);
    {
        // The block closes the TIFF handle before commit, so every byte is written when the file
        // is replaced.
        codec::TiffErrors errors;
        codec::TiffFd io{out.fd()};
        codec::TiffPtr tif = codec::OpenTiffFd(io, "w", &errors);
        if (!tif || !WritePage(tif.get(), bitmap, dpiX, dpiY))
            FailTiff(out, io, errors, fail);
        // Released so the flush result can be checked and the handle closed explicitly before any
        // error checks.
        TIFF* raw = tif.release();
        const bool flushed = TIFFFlush(raw) != 0;
        TIFFClose(raw);
        // Any message libtiff kept fails the save, even when every call returned success.
        if (!flushed || io.err || !errors.last.empty())
            FailTiff(out, io, errors, fail);
    }
    out.commit();
}

void StampTiffFileDpi(const QString& fileName, const QByteArray& data, int count, int dpi)
{
    // Changed on a copy that replaces the file only when every page is done.
    const QString fail = QCoreApplication::translate("qzs", "图像保存失败!") + DisplayPath(fileName);
    AtomicFile out(fileName);
    // The original bytes are copied into the new file first; the handle then opens them "r+"
    // through the same descriptor, which OpenTiffFd rewinds.
    out.write(data.constData(), data.size());
    {
        codec::TiffErrors errors;
        codec::TiffFd io{out.fd()};
        codec::TiffPtr tif = codec::OpenTiffFd(io, "r+", &errors);
        if (!tif)
            throw QzError(QCoreApplication::translate("qzs", "图像加载失败!") + DisplayPath(fileName));
        // count comes from the caller; a page beyond the file's last fails with the load message,
        // leaving the original file in place.
        for (int i = 0; i < count; ++i) {
            if (!TIFFSetDirectory(tif.get(), tdir_t(i)))
                throw QzError(QCoreApplication::translate("qzs", "图像加载失败!") + DisplayPath(fileName));
            // TIFFRewriteDirectory writes the changed directory again and relinks it; the page's
            // image data is not rewritten.
            if (!TIFFSetField(tif.get(), TIFFTAG_XRESOLUTION, double(dpi))
                || !TIFFSetField(tif.get(), TIFFTAG_YRESOLUTION, double(dpi))
                || !TIFFSetField(tif.get(), TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH)
                || !TIFFRewriteDirectory(tif.get()))
                FailTiff(out, io, errors, fail);
        }
        // Flushed and closed explicitly, as in SaveTiffFile, so write errors during close are seen
        // before commit.
        TIFF* raw = tif.release();
        const bool flushed = TIFFFlush(raw) != 0;
        TIFFClose(raw);
        if (!flushed || io.err || !errors.last.empty())
            FailTiff(out, io, errors, fail);
    }
    out.commit();
}

} // namespace qzs
