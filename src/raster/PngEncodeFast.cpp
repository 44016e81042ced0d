// Seal images are mostly paper with a few colours: a row equal to the one above gets
// the Up filter (all zeros), any other row goes unfiltered, which libdeflate's matching
// compresses as well as the adaptive filters do. Bands of rows are compressed on every
// core as separate raw deflate streams; each but the last is then made non-final and
// closed with an empty stored block (a sync flush), so that the streams join into one.
#include "raster/PngEncodeFast.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <vector>
#include <libdeflate.h>
#include <zlib.h>

#include "raster/ImageCodecs.h"
#include "raster/ParallelRows.h"
#include "raster/RasterCommon.h"

namespace qzs {
namespace codec {

namespace {

// ---- Walking a deflate stream to its last block --------------------------------------

class BitReader {
public:
    BitReader(const unsigned char* data, size_t size) : m_data(data), m_bits(size * 8) {}
    bool ok() const { return m_ok; }
    size_t pos() const { return m_pos; }
    unsigned bit()
    {
        if (m_pos >= m_bits) {
            m_ok = false;
            return 0;
        }
        const unsigned b = (m_data[m_pos >> 3] >> (m_pos & 7)) & 1u;
        ++m_pos;
        return b;
    }
    unsigned bits(int n)
    {
        unsigned v = 0;
        for (int i = 0; i < n; ++i)
            v |= bit() << i;
        return v;
    }
    void align() { m_pos = (m_pos + 7) & ~size_t(7); }
    void skip(size_t n)
    {
        if (n > m_bits - std::min(m_pos, m_bits))
            m_ok = false;
        m_pos += n;
    }
private:
    const unsigned char* m_data;
    size_t m_bits;
    size_t m_pos = 0;
    bool m_ok = true;
};

struct Huffman {
    short count[16] = {};
    short symbol[320] = {};
};

bool BuildHuffman(Huffman& h, const unsigned char* lengths, int n)
{
    std::fill(std::begin(h.count), std::end(h.count), short(0));
    for (int i = 0; i < n; ++i)
        ++h.count[lengths[i]];
    short offs[16] = {};
    for (int len = 1; len < 15; ++len)
        offs[len + 1] = short(offs[len] + h.count[len]);
    for (int i = 0; i < n; ++i)
        if (lengths[i])
            h.symbol[offs[lengths[i]]++] = short(i);
    return true;
}

int Decode(BitReader& in, const Huffman& h)
{
    int code = 0, first = 0, index = 0;
    for (int len = 1; len <= 15; ++len) {
        code |= int(in.bit());
        const int count = h.count[len];
        if (code - count < first)
            return h.symbol[index + (code - first)];
        index += count;
        first = (first + count) << 1;
        code <<= 1;
        if (!in.ok())
            return -1;
    }
    return -1;
}

constexpr unsigned char kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                            2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr unsigned char kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                          6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

bool SkipCodes(BitReader& in, const Huffman& lit, const Huffman& dist)
{
    for (;;) {
        const int sym = Decode(in, lit);
        if (sym < 0 || !in.ok())
            return false;
        if (sym == 256)
            return true;
        if (sym > 256) {
            const int l = sym - 257;
            if (l >= 29)
                return false;
            in.skip(kLengthExtra[l]);
            const int d = Decode(in, dist);
            if (d < 0 || d >= 30)
                return false;
            in.skip(kDistExtra[d]);
        }
    }
}

bool ReadDynamic(BitReader& in, Huffman& lit, Huffman& dist)
{
    static constexpr unsigned char order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    const int nlen = int(in.bits(5)) + 257;
    const int ndist = int(in.bits(5)) + 1;
    const int ncode = int(in.bits(4)) + 4;
    if (nlen > 286 || ndist > 30)
        return false;
    unsigned char lengths[320] = {};
    for (int i = 0; i < ncode; ++i)
        lengths[order[i]] = static_cast<unsigned char>(in.bits(3));
    Huffman lencode;
    BuildHuffman(lencode, lengths, 19);
    int index = 0;
    while (index < nlen + ndist) {
        int sym = Decode(in, lencode);
        if (sym < 0 || !in.ok())
            return false;
        if (sym < 16) {
            lengths[index++] = static_cast<unsigned char>(sym);
            continue;
        }
        unsigned char len = 0;
        int rep;
        if (sym == 16) {
            if (index == 0)
                return false;
            len = lengths[index - 1];
            rep = 3 + int(in.bits(2));
        } else if (sym == 17) {
            rep = 3 + int(in.bits(3));
        } else {
            rep = 11 + int(in.bits(7));
        }
        if (index + rep > nlen + ndist)
            return false;
        while (rep--)
            lengths[index++] = len;
    }
    BuildHuffman(lit, lengths, nlen);
    BuildHuffman(dist, lengths + nlen, ndist);
    return in.ok();
}

// Bit position of the last block's BFINAL bit and of the bit after that block.
bool FindLastBlock(const unsigned char* data, size_t size, size_t& header, size_t& end)
{
    BitReader in(data, size);
    Huffman fixedLit, fixedDist;
    {
        unsigned char l[288];
        std::fill(l, l + 144, 8);
        std::fill(l + 144, l + 256, 9);
        std::fill(l + 256, l + 280, 7);
        std::fill(l + 280, l + 288, 8);
        BuildHuffman(fixedLit, l, 288);
        unsigned char d[30];
        std::fill(d, d + 30, 5);
        BuildHuffman(fixedDist, d, 30);
    }
    for (;;) {
        header = in.pos();
        const unsigned final = in.bit();
        const unsigned type = in.bits(2);
        if (!in.ok())
            return false;
        if (type == 0) {
            in.align();
            const unsigned len = in.bits(16);
            const unsigned nlen = in.bits(16);
            if ((len ^ 0xFFFFu) != nlen)
                return false;
            in.skip(size_t(len) * 8);
        } else if (type == 1) {
            if (!SkipCodes(in, fixedLit, fixedDist))
                return false;
        } else if (type == 2) {
            Huffman lit, dist;
            if (!ReadDynamic(in, lit, dist) || !SkipCodes(in, lit, dist))
                return false;
        } else {
            return false;
        }
        if (!in.ok())
            return false;
        if (final) {
            end = in.pos();
            return true;
        }
    }
}

// ---- Rows ----------------------------------------------------------------------------

struct Layout {
    const uchar* bits;
    qsizetype stride;
    int width;
    int height;
    int channels;
    int opacity;
    QRgb alphaFill; // ORed into RGB32 pixels written as RGBA: their alpha byte means nothing
};

void ConvertRow(const Layout& l, int y, unsigned char* d)
{
    const QRgb* s = reinterpret_cast<const QRgb*>(l.bits + l.stride * y);
    const int w = l.width;
    if (l.channels == 3) {
        for (int x = 0; x < w; ++x, d += 3) {
            const QRgb v = s[x];
            d[0] = static_cast<unsigned char>(v >> 16);
            d[1] = static_cast<unsigned char>(v >> 8);
            d[2] = static_cast<unsigned char>(v);
        }
    } else if (l.opacity < 0) {
        for (int x = 0; x < w; ++x, d += 4) {
            const QRgb v = s[x] | l.alphaFill;
            d[0] = static_cast<unsigned char>(v >> 16);
            d[1] = static_cast<unsigned char>(v >> 8);
            d[2] = static_cast<unsigned char>(v);
            d[3] = static_cast<unsigned char>(v >> 24);
        }
    } else {
        for (int x = 0; x < w; ++x, d += 4) {
            const QRgb v = s[x];
            const unsigned a = (v >> 24) * unsigned(l.opacity) / 100u;
            if ((v & 0xFFFFFFu) == 0xFFFFFFu || a == 0) {
                std::memset(d, 0, 4);
            } else {
                d[0] = static_cast<unsigned char>(v >> 16);
                d[1] = static_cast<unsigned char>(v >> 8);
                d[2] = static_cast<unsigned char>(v);
                d[3] = static_cast<unsigned char>(a);
            }
        }
    }
}

// Buffers one worker reuses from band to band: fresh large blocks would cost a page
// fault per 4 KiB each time.
struct Scratch {
    std::unique_ptr<unsigned char[]> raw, packed;
    size_t rawSize = 0, packedSize = 0;
    libdeflate_compressor* compressor = nullptr;
    int level = -1;
    ~Scratch() { libdeflate_free_compressor(compressor); }
    unsigned char* rawBuffer(size_t n)
    {
        if (n > rawSize) {
            raw.reset(new unsigned char[n]);
            rawSize = n;
        }
        return raw.get();
    }
    unsigned char* packedBuffer(size_t n)
    {
        if (n > packedSize) {
            packed.reset(new unsigned char[n]);
            packedSize = n;
        }
        return packed.get();
    }
};

struct Band {
    std::vector<unsigned char> data; // raw deflate, joinable unless it is the last band
    quint32 adler = 1;
    size_t rawSize = 0;
    bool ok = false;
};

// Empty stored blocks of at most 65535 bytes: the way out when a stream cannot be joined.
void StoreUncompressed(const unsigned char* raw, size_t n, bool last, std::vector<unsigned char>& out)
{
    out.clear();
    size_t pos = 0;
    do {
        const size_t len = std::min<size_t>(65535, n - pos);
        const bool final = last && pos + len == n;
        out.push_back(final ? 1 : 0);
        out.push_back(static_cast<unsigned char>(len));
        out.push_back(static_cast<unsigned char>(len >> 8));
        out.push_back(static_cast<unsigned char>(~len));
        out.push_back(static_cast<unsigned char>((~len) >> 8));
        out.insert(out.end(), raw + pos, raw + pos + len);
        pos += len;
    } while (pos < n);
}

void CompressBand(const Layout& l, int first, int last, bool lastBand, int level, Scratch& scratch, Band& band)
{
    const size_t rowBytes = size_t(l.width) * l.channels + 1;
    const size_t n = rowBytes * size_t(last - first);
    unsigned char* const raw = scratch.rawBuffer(n);
    const size_t srcRow = size_t(l.width) * 4;
    for (int y = first; y < last; ++y) {
        unsigned char* d = raw + rowBytes * size_t(y - first);
        if (y > 0 && std::memcmp(l.bits + l.stride * y, l.bits + l.stride * (y - 1), srcRow) == 0) {
            d[0] = 2; // Up: the row above again
            std::memset(d + 1, 0, rowBytes - 1);
        } else {
            d[0] = 0;
            ConvertRow(l, y, d + 1);
        }
    }
    band.rawSize = n;
    band.adler = quint32(libdeflate_adler32(1, raw, n));

    if (scratch.level != level) {
        libdeflate_free_compressor(scratch.compressor);
        scratch.compressor = libdeflate_alloc_compressor(level);
        scratch.level = level;
    }
    size_t size = 0;
    if (scratch.compressor) {
        const size_t bound = libdeflate_deflate_compress_bound(scratch.compressor, n);
        unsigned char* packed = scratch.packedBuffer(bound);
        size = libdeflate_deflate_compress(scratch.compressor, raw, n, packed, bound);
        band.data.assign(packed, packed + size);
    }
    size_t header = 0, end = 0;
    if (size == 0 || (!lastBand && !FindLastBlock(band.data.data(), size, header, end))) {
        StoreUncompressed(raw, n, lastBand, band.data);
        band.ok = true;
        return;
    }
    if (!lastBand) {
        // Clear BFINAL of the last block, then an empty non-final stored block: three
        // zero bits, padding to the byte, LEN 0 and NLEN 0xFFFF.
        band.data[header >> 3] &= static_cast<unsigned char>(~(1u << (header & 7)));
        const size_t bytes = (end + 3 + 7) / 8;
        band.data.resize(bytes, 0);
        if (end & 7)
            band.data[end >> 3] &= static_cast<unsigned char>((1u << (end & 7)) - 1);
        for (size_t i = (end + 7) / 8; i < bytes; ++i)
            band.data[i] = 0;
        const unsigned char flush[4] = {0x00, 0x00, 0xFF, 0xFF};
        band.data.insert(band.data.end(), flush, flush + 4);
    }
    band.ok = true;
}

// ---- Chunks --------------------------------------------------------------------------

void PutBE32(unsigned char* p, quint32 v)
{
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

class ChunkWriter {
public:
    explicit ChunkWriter(const ByteSink& sink) : m_sink(sink) {}
    bool ok() const { return m_ok; }
    void raw(const void* data, size_t n)
    {
        if (m_ok && n)
            m_ok = m_sink(static_cast<const unsigned char*>(data), n);
    }
    void begin(const char* type, size_t length)
    {
        unsigned char head[8];
        PutBE32(head, quint32(length));
        std::memcpy(head + 4, type, 4);
        raw(head, 8);
        m_crc = crc32(0, head + 4, 4);
    }
    void data(const void* p, size_t n)
    {
        // crc32 takes a 32-bit length.
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t done = 0; done < n;) {
            const size_t part = std::min<size_t>(n - done, 1u << 30);
            m_crc = crc32(m_crc, b + done, uInt(part));
            done += part;
        }
        raw(p, n);
    }
    void end()
    {
        unsigned char c[4];
        PutBE32(c, quint32(m_crc));
        raw(c, 4);
    }
private:
    const ByteSink& m_sink;
    uLong m_crc = 0;
    bool m_ok = true;
};

} // namespace

bool WritePngFast(const QImage& image, const PngFastOptions& o, const ByteSink& sink)
{
    if (image.isNull())
        return false;
    QImage converted;
    const QImage* img = &image;
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32) {
        converted = o.alpha ? To32Bit(image) : To24Bit(image);
        if (converted.isNull())
            return false;
        img = &converted;
    }
    const Layout l{img->constBits(), img->bytesPerLine(), img->width(), img->height(), o.alpha ? 4 : 3,
                   o.alpha && o.opacity >= 0 ? std::clamp(o.opacity, 0, 100) : -1,
                   img->format() == QImage::Format_RGB32 ? 0xFF000000u : 0u};
    if (qint64(l.width) * l.channels + 1 > 0x7FFFFFFF)
        return false;

    ChunkWriter out(sink);
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.raw(sig, 8);
    unsigned char ihdr[13];
    PutBE32(ihdr, quint32(l.width));
    PutBE32(ihdr + 4, quint32(l.height));
    ihdr[8] = 8;
    ihdr[9] = o.alpha ? 6 : 2;
    ihdr[10] = ihdr[11] = ihdr[12] = 0;
    out.begin("IHDR", 13);
    out.data(ihdr, 13);
    out.end();
    if (o.dpi > 0) {
        // the resolution goes in while encoding: no second pass over the file
        unsigned char phys[9];
        const quint32 ppm = quint32(DpiToPpm(o.dpi));
        PutBE32(phys, ppm);
        PutBE32(phys + 4, ppm);
        phys[8] = 1; // unit: metre
        out.begin("pHYs", 9);
        out.data(phys, 9);
        out.end();
    }
    if (!o.alpha && o.keyed) {
        const unsigned char trns[6] = {0, static_cast<unsigned char>(qRed(o.keyRgb)), 0,
                                       static_cast<unsigned char>(qGreen(o.keyRgb)), 0,
                                       static_cast<unsigned char>(qBlue(o.keyRgb))};
        out.begin("tRNS", 6);
        out.data(trns, 6);
        out.end();
    }

    const size_t rowBytes = size_t(l.width) * l.channels + 1;
    const int rowsPerBand = int(std::clamp<size_t>(size_t(std::max(1, o.bandBytes)) / rowBytes, 1, size_t(l.height)));
    const int bandCount = (l.height + rowsPerBand - 1) / rowsPerBand;
    // Workers take the next band as they finish one, so a band of dense ink does not
    // hold the other cores up; the compressed bands are small and written in order after.
    const int workers = std::min(WorkerCount(), bandCount);
    std::vector<Band> bands(static_cast<size_t>(bandCount));
    std::vector<Scratch> scratch(static_cast<size_t>(workers));
    std::atomic<int> next{0};
    ParallelRows(workers, 1, [&](int first, int last) {
        for (int w = first; w < last; ++w)
            for (int band; (band = next.fetch_add(1)) < bandCount;) {
                const int y0 = band * rowsPerBand;
                const int y1 = std::min(l.height, y0 + rowsPerBand);
                Band& slot = bands[size_t(band)];
                try {
                    CompressBand(l, y0, y1, band == bandCount - 1, o.level, scratch[size_t(w)], slot);
                } catch (const std::bad_alloc&) {
                    slot = Band();
                    next = bandCount; // the others stop too
                }
            }
    });
    bool memoryOk = true;
    quint32 adler = 1;
    for (int i = 0; i < bandCount && out.ok(); ++i) {
        Band& slot = bands[size_t(i)];
        if (!slot.ok) {
            memoryOk = false;
            break;
        }
        const bool firstBand = i == 0;
        const bool lastBand = i == bandCount - 1;
        adler = firstBand ? slot.adler : quint32(adler32_combine(adler, slot.adler, z_off_t(slot.rawSize)));
        unsigned char tail[4];
        PutBE32(tail, adler);
        out.begin("IDAT", slot.data.size() + (firstBand ? 2 : 0) + (lastBand ? 4 : 0));
        if (firstBand) {
            static const unsigned char zhead[2] = {0x78, 0x5E};
            out.data(zhead, 2);
        }
        out.data(slot.data.data(), slot.data.size());
        if (lastBand)
            out.data(tail, 4);
        out.end();
        slot = Band();
    }
    if (!memoryOk)
        return false;
    out.begin("IEND", 0);
    out.end();
    return out.ok();
}

bool WritePngFast(const QImage& image, const PngFastOptions& options, std::FILE* file)
{
    return WritePngFast(image, options, [file](const unsigned char* d, size_t n) {
        return std::fwrite(d, 1, n, file) == n;
    });
}

QByteArray EncodePngFast(const QImage& image, const PngFastOptions& options)
{
    if (image.isNull())
        throw Failure("empty image");
    QByteArray out;
    bool ok = false;
    try {
        ok = WritePngFast(image, options, [&out](const unsigned char* d, size_t n) {
            out.append(reinterpret_cast<const char*>(d), qsizetype(n));
            return true;
        });
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok)
        throw Failure("PNG encoding failed");
    return out;
}

} // namespace codec
} // namespace qzs
