// Seal images are mostly paper with a few colours: a row equal to the one above gets
// the Up filter (all zeros), any other row goes unfiltered, which the matcher below
// (runs, the pixel to the left, the pixel above) compresses as well as the adaptive
// filters do. Bands of rows are compressed on every core as separate raw deflate
// streams; each but the last ends with an empty stored block (a sync flush), so that the
// streams join into one.
#include "raster/PngEncodeFast.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <vector>
#include <QtEndian>
#include <libdeflate.h>
#include <zlib.h>

#include "raster/ImageCodecs.h"
#include "raster/ParallelRows.h"
#include "raster/RasterCommon.h"

namespace qzs {
namespace codec {

namespace {

// ---- Deflate for image rows ----------------------------------------------------------
//
// Seal rows are mostly long runs of one byte (paper), runs of one pixel (solid ink) and
// stretches like the row above; a general-purpose matcher spends its time hashing every
// byte of those. This one looks, at each place, at four distances only: one byte back,
// one pixel back, one row back and the last place the same four bytes began. Codes are
// each block's own (dynamic Huffman); a block that would not get smaller is stored.

constexpr int kMinMatch = 4;
// A match this long is taken without trying the other distances: in the long runs of
// paper each would find about the same.
constexpr size_t kGoodMatch = 16;
constexpr int kMaxMatch = 258;
constexpr size_t kMaxDistance = 32768;
constexpr size_t kBlockTokens = 1 << 16;
constexpr int kHashBits = 13;

constexpr unsigned short kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                            31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr unsigned char kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                            2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr unsigned short kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                          193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr unsigned char kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                          6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Length and distance codes by table.
struct CodeTables {
    unsigned char length[kMaxMatch + 1] = {};
    unsigned char distance[512] = {}; // [d - 1] up to 256, then [256 + (d - 1) / 128]
    CodeTables()
    {
        for (int len = 3; len <= kMaxMatch; ++len) {
            int c = 0;
            while (c < 28 && kLengthBase[c + 1] <= len)
                ++c;
            length[len] = static_cast<unsigned char>(c);
        }
        auto codeOf = [](int d) {
            int c = 0;
            while (c < 29 && kDistBase[c + 1] <= d)
                ++c;
            return static_cast<unsigned char>(c);
        };
        for (int d = 1; d <= 256; ++d)
            distance[d - 1] = codeOf(d);
        for (int k = 2; k < 256; ++k)
            distance[256 + k] = codeOf(k * 128 + 1);
    }
    int lengthCode(int len) const { return length[len]; }
    int distanceCode(int d) const { return d <= 256 ? distance[d - 1] : distance[256 + ((d - 1) >> 7)]; }
};
const CodeTables kCodes;

// Bits, low first, into the vector's bytes; room is made per block (room()), then
// written through without checks. finish() cuts the vector to what was written.
class BitSink {
public:
    explicit BitSink(std::vector<unsigned char>& out) : m_out(out), m_size(out.size()) {}
    void room(size_t bytes)
    {
        const size_t need = m_size + bytes + 16;
        if (m_out.size() < need)
            m_out.resize(std::max(need, m_out.size() * 2));
    }
    void put(quint32 bits, int count) // count <= 16
    {
        m_acc |= quint64(bits) << m_count;
        m_count += count;
        if (m_count >= 32) {
            qToLittleEndian(quint32(m_acc), m_out.data() + m_size);
            m_size += 4;
            m_acc >>= 32;
            m_count -= 32;
        }
    }
    void align()
    {
        for (; m_count > 0; m_count -= 8, m_acc >>= 8)
            m_out[m_size++] = static_cast<unsigned char>(m_acc);
        m_acc = 0;
        m_count = 0;
    }
    void bytes(const unsigned char* p, size_t n) // after align()
    {
        std::memcpy(m_out.data() + m_size, p, n);
        m_size += n;
    }
    void finish()
    {
        align();
        m_out.resize(m_size);
    }

private:
    std::vector<unsigned char>& m_out;
    size_t m_size;
    quint64 m_acc = 0;
    int m_count = 0;
};

// Huffman code lengths of at most maxBits for the symbols' frequencies, every code
// complete (an unused table gets two codes of one bit, as decoders want).
void BuildLengths(const quint32* freq, int n, int maxBits, unsigned char* len)
{
    struct Node {
        quint64 freq;
        int left, right; // right: the symbol of a leaf (left < 0)
    };
    std::vector<Node> nodes;
    nodes.reserve(size_t(2 * n));
    for (int i = 0; i < n; ++i) {
        len[i] = 0;
        if (freq[i])
            nodes.push_back({freq[i], -1, i});
    }
    if (nodes.size() < 2) {
        const int used = nodes.empty() ? 0 : nodes[0].right;
        len[used] = 1;
        len[used == 0 ? 1 : 0] = 1;
        return;
    }
    std::sort(nodes.begin(), nodes.end(),
              [](const Node& a, const Node& b) { return a.freq < b.freq || (a.freq == b.freq && a.right < b.right); });
    const size_t leaves = nodes.size();
    // Two queues: the leaves in order and the joined nodes, which come out in order too.
    size_t nextLeaf = 0, nextJoined = leaves;
    auto take = [&] {
        if (nextLeaf < leaves && (nextJoined >= nodes.size() || nodes[nextLeaf].freq <= nodes[nextJoined].freq))
            return int(nextLeaf++);
        return int(nextJoined++);
    };
    while ((leaves - nextLeaf) + (nodes.size() - nextJoined) > 1) {
        const int a = take(), b = take();
        nodes.push_back({nodes[size_t(a)].freq + nodes[size_t(b)].freq, a, b});
    }
    std::vector<int> depth(nodes.size(), 0);
    for (size_t i = nodes.size(); i-- > leaves;) {
        depth[size_t(nodes[i].left)] = depth[i] + 1;
        depth[size_t(nodes[i].right)] = depth[i] + 1;
    }
    int count[64] = {};
    for (size_t i = 0; i < leaves; ++i)
        ++count[std::min(depth[i], maxBits)];
    // Deeper leaves were moved up to maxBits; make room again by hanging a leaf of the
    // deepest full level one lower with one leaf from maxBits beside it.
    auto kraft = [&] {
        quint64 k = 0;
        for (int b = 1; b <= maxBits; ++b)
            k += quint64(count[b]) << (maxBits - b);
        return k;
    };
    while (kraft() > (quint64(1) << maxBits)) {
        int b = maxBits - 1;
        while (count[b] == 0)
            --b;
        --count[b];
        count[b + 1] += 2;
        --count[maxBits];
    }
    // The rarest symbols get the longest codes.
    size_t leaf = 0;
    for (int b = maxBits; b >= 1; --b)
        for (int k = 0; k < count[b]; ++k)
            len[nodes[leaf++].right] = static_cast<unsigned char>(b);
}

// Canonical codes, bit-reversed for writing low bit first.
void MakeCodes(const unsigned char* len, int n, unsigned short* code)
{
    int lengths[16] = {};
    for (int i = 0; i < n; ++i)
        ++lengths[len[i]];
    lengths[0] = 0;
    int next[16] = {};
    for (int b = 1, c = 0; b < 16; ++b) {
        c = (c + lengths[b - 1]) << 1;
        next[b] = c;
    }
    for (int i = 0; i < n; ++i) {
        if (!len[i])
            continue;
        unsigned v = unsigned(next[len[i]]++), r = 0;
        for (int k = 0; k < len[i]; ++k, v >>= 1)
            r = (r << 1) | (v & 1u);
        code[i] = static_cast<unsigned short>(r);
    }
}

// A literal byte, or a match: bit 31, length << 16, distance.
using Token = quint32;
constexpr Token kMatch = 0x80000000u;

struct BlockCodes {
    quint32 litFreq[286] = {};
    quint32 distFreq[30] = {};
};

// Writes the tokens as one dynamic block, or the bytes they stand for as stored blocks
// when that is shorter.
void WriteBlock(BitSink& out, const Token* tokens, size_t count, const BlockCodes& f, const unsigned char* raw,
                size_t rawSize, bool final)
{
    quint32 litFreq[286];
    std::copy(std::begin(f.litFreq), std::end(f.litFreq), litFreq);
    litFreq[256] = 1;
    unsigned char litLen[286], distLen[30];
    BuildLengths(litFreq, 286, 15, litLen);
    BuildLengths(f.distFreq, 30, 15, distLen);
    int nLit = 286;
    while (nLit > 257 && !litLen[nLit - 1])
        --nLit;
    int nDist = 30;
    while (nDist > 1 && !distLen[nDist - 1])
        --nDist;

    // The code lengths, run-length coded with symbols 16 (repeat), 17 and 18 (zeros).
    unsigned char all[286 + 30];
    std::copy(litLen, litLen + nLit, all);
    std::copy(distLen, distLen + nDist, all + nLit);
    const int nAll = nLit + nDist;
    std::vector<std::pair<unsigned char, unsigned char>> lengthSyms; // symbol, extra
    for (int i = 0; i < nAll;) {
        int j = i;
        while (j < nAll && all[j] == all[i])
            ++j;
        int run = j - i;
        if (all[i] == 0) {
            for (; run >= 11; run -= std::min(run, 138))
                lengthSyms.emplace_back(18, static_cast<unsigned char>(std::min(run, 138) - 11));
            if (run >= 3) {
                lengthSyms.emplace_back(17, static_cast<unsigned char>(run - 3));
                run = 0;
            }
            for (; run > 0; --run)
                lengthSyms.emplace_back(0, 0);
        } else {
            lengthSyms.emplace_back(all[i], 0);
            for (--run; run >= 3; run -= std::min(run, 6))
                lengthSyms.emplace_back(16, static_cast<unsigned char>(std::min(run, 6) - 3));
            for (; run > 0; --run)
                lengthSyms.emplace_back(all[i], 0);
        }
        i = j;
    }
    quint32 clFreq[19] = {};
    for (const auto& s : lengthSyms)
        ++clFreq[s.first];
    unsigned char clLen[19];
    BuildLengths(clFreq, 19, 7, clLen);
    static constexpr int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    int nCl = 19;
    while (nCl > 4 && !clLen[order[nCl - 1]])
        --nCl;

    // Its size in bits, against the bytes stored.
    quint64 bits = 3 + 14 + 3 * quint64(nCl);
    for (const auto& s : lengthSyms)
        bits += clLen[s.first] + (s.first == 16 ? 2 : s.first == 17 ? 3 : s.first == 18 ? 7 : 0);
    for (int i = 0; i < 286; ++i)
        bits += quint64(litFreq[i]) * litLen[i];
    for (int c = 0; c < 29; ++c)
        bits += quint64(litFreq[257 + c]) * kLengthExtra[c];
    for (int c = 0; c < 30; ++c)
        bits += quint64(f.distFreq[c]) * (distLen[c] + kDistExtra[c]);
    const quint64 storedBits = (quint64(rawSize) + 5 * ((rawSize + 65534) / 65535 + 1)) * 8;
    if (bits >= storedBits) {
        out.room(size_t(storedBits / 8) + 8);
        size_t pos = 0;
        do {
            const size_t n = std::min<size_t>(65535, rawSize - pos);
            out.put(final && pos + n == rawSize ? 1 : 0, 3); // BFINAL, type 0
            out.align();
            const unsigned char head[4] = {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                                           static_cast<unsigned char>(~n), static_cast<unsigned char>((~n) >> 8)};
            out.bytes(head, 4);
            out.bytes(raw + pos, n);
            pos += n;
        } while (pos < rawSize);
        return;
    }

    out.room(size_t(bits / 8) + 8);
    unsigned short clCode[19] = {}, litCode[286] = {}, distCode[30] = {};
    MakeCodes(clLen, 19, clCode);
    MakeCodes(litLen, 286, litCode);
    MakeCodes(distLen, 30, distCode);
    out.put(final ? 1 : 0, 1);
    out.put(2, 2);
    out.put(quint32(nLit - 257), 5);
    out.put(quint32(nDist - 1), 5);
    out.put(quint32(nCl - 4), 4);
    for (int i = 0; i < nCl; ++i)
        out.put(clLen[order[i]], 3);
    for (const auto& s : lengthSyms) {
        out.put(clCode[s.first], clLen[s.first]);
        if (s.first == 16)
            out.put(s.second, 2);
        else if (s.first == 17)
            out.put(s.second, 3);
        else if (s.first == 18)
            out.put(s.second, 7);
    }
    for (size_t i = 0; i < count; ++i) {
        const Token t = tokens[i];
        if (!(t & kMatch)) {
            out.put(litCode[t], litLen[t]);
            continue;
        }
        const int len = int((t >> 16) & 0x1FF), dist = int(t & 0xFFFF);
        const int lc = kCodes.lengthCode(len);
        out.put(litCode[257 + lc], litLen[257 + lc]);
        if (kLengthExtra[lc])
            out.put(quint32(len - kLengthBase[lc]), kLengthExtra[lc]);
        const int dc = kCodes.distanceCode(dist);
        out.put(distCode[dc], distLen[dc]);
        if (kDistExtra[dc])
            out.put(quint32(dist - kDistBase[dc]), kDistExtra[dc]);
    }
    out.put(litCode[256], litLen[256]);
}

size_t MatchLength(const unsigned char* a, const unsigned char* b, size_t max)
{
    size_t n = 0;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    for (; n + 8 <= max; n += 8) {
        quint64 x, y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (x != y)
            return n + size_t(__builtin_ctzll(x ^ y) >> 3);
    }
#endif
    while (n < max && a[n] == b[n])
        ++n;
    return n;
}

// Compresses `size` bytes of rows (`rowBytes` each, pixels of `bpp` bytes) into `out` as
// deflate blocks. The last block is final when `last`; otherwise the stream ends with an
// empty stored block, on a byte, so that the next band's stream can follow it.
void DeflateRows(const unsigned char* data, size_t size, size_t rowBytes, size_t bpp, bool last,
                 std::vector<quint32>& head, std::vector<Token>& tokens, std::vector<unsigned char>& out)
{
    BitSink sink(out);
    constexpr quint32 kNone = 0xFFFFFFFFu;
    head.assign(size_t(1) << kHashBits, kNone);
    const auto hashAt = [&](size_t p) {
        quint32 v;
        std::memcpy(&v, data + p, 4);
        return (v * 2654435761u) >> (32 - kHashBits);
    };
    size_t i = 0;
    do {
        tokens.clear();
        BlockCodes freq;
        const size_t blockStart = i;
        while (i < size && tokens.size() < kBlockTokens) {
            const size_t max = std::min<size_t>(kMaxMatch, size - i);
            size_t best = 0, bestDistance = 0;
            const bool four = max >= size_t(kMinMatch);
            quint32 here = 0;
            if (four)
                std::memcpy(&here, data + i, 4);
            const auto tryDistance = [&](size_t d) {
                if (!four || d == 0 || d > i || d > kMaxDistance)
                    return;
                quint32 there;
                std::memcpy(&there, data + i - d, 4);
                if (there != here)
                    return; // shorter than any match worth its codes
                const size_t n = MatchLength(data + i, data + i - d, max);
                if (n > best) {
                    best = n;
                    bestDistance = d;
                }
            };
            const size_t good = std::min<size_t>(max, kGoodMatch);
            tryDistance(bpp);
            if (best < good)
                tryDistance(rowBytes);
            if (best < good)
                tryDistance(1);
            if (best < good && four) {
                const quint32 h = hashAt(i);
                const quint32 seen = head[h];
                head[h] = quint32(i);
                if (seen != kNone)
                    tryDistance(i - seen);
            }
            if (best >= size_t(kMinMatch)) {
                tokens.push_back(kMatch | Token(best << 16) | Token(bestDistance));
                ++freq.litFreq[257 + kCodes.lengthCode(int(best))];
                ++freq.distFreq[kCodes.distanceCode(int(bestDistance))];
                i += best;
            } else {
                tokens.push_back(data[i]);
                ++freq.litFreq[data[i]];
                ++i;
            }
        }
        WriteBlock(sink, tokens.data(), tokens.size(), freq, data + blockStart, i - blockStart, last && i >= size);
    } while (i < size);
    if (!last) {
        sink.room(8);
        sink.put(0, 3);
        sink.align();
        const unsigned char flush[4] = {0x00, 0x00, 0xFF, 0xFF};
        sink.bytes(flush, 4);
    }
    sink.finish();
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
        // Without a branch or a table, so that the compiler can take many pixels at once:
        // most pixels are white, the rest ink, in no order a predictor could learn.
        // x / 100 is (x * 5243) >> 19 for every x below 43699 (here at most 255 * 100).
        const quint32 opacity = quint32(l.opacity);
        for (int x = 0; x < w; ++x) {
            const quint32 v = s[x];
            const quint32 a = ((v >> 24) * opacity * 5243u) >> 19;
            const quint32 rgba = ((v >> 16) & 0xFFu) | (v & 0xFF00u) | ((v & 0xFFu) << 16) | (a << 24);
            const quint32 keep = ((v & 0xFFFFFFu) == 0xFFFFFFu || a == 0) ? 0u : ~0u;
            const quint32 pixel = qToLittleEndian(rgba & keep);
            std::memcpy(d + 4 * x, &pixel, 4);
        }
    }
}

// Buffers one worker reuses from band to band: fresh large blocks would cost a page
// fault per 4 KiB each time. Each thread keeps its own from image to image, so a batch
// of small seals allocates no compressor and no buffer per file; buffers of big images
// are let go after them.
struct Scratch {
    std::unique_ptr<unsigned char[]> raw;
    size_t rawSize = 0;
    std::vector<quint32> head;
    std::vector<Token> tokens;
    unsigned char* rawBuffer(size_t n)
    {
        if (n > rawSize) {
            raw.reset(new unsigned char[n]);
            rawSize = n;
        }
        return raw.get();
    }
    void releaseLarge()
    {
        constexpr size_t kKept = 2 << 20;
        if (rawSize > kKept) {
            raw.reset();
            rawSize = 0;
        }
    }
};

Scratch& ThreadScratch()
{
    thread_local Scratch scratch;
    return scratch;
}

struct Band {
    std::vector<unsigned char> data; // raw deflate, joinable unless it is the last band
    quint32 adler = 1;
    size_t rawSize = 0;
    bool ok = false;
};

void CompressBand(const Layout& l, int first, int last, bool lastBand, Scratch& scratch, Band& band)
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
    band.data.clear();
    band.data.reserve(n / 8 + 64);
    DeflateRows(raw, n, rowBytes, size_t(l.channels), lastBand, scratch.head, scratch.tokens, band.data);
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
    std::atomic<int> next{0};
    ParallelRows(workers, 1, [&](int, int) {
        Scratch& scratch = ThreadScratch();
        for (int band; (band = next.fetch_add(1)) < bandCount;) {
            const int y0 = band * rowsPerBand;
            const int y1 = std::min(l.height, y0 + rowsPerBand);
            Band& slot = bands[size_t(band)];
            try {
                CompressBand(l, y0, y1, band == bandCount - 1, scratch, slot);
            } catch (const std::bad_alloc&) {
                slot = Band();
                next = bandCount; // the others stop too
            }
        }
        scratch.releaseLarge();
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
    // The sink in memory never refuses: what fails here is memory.
    if (!ok)
        throw Failure("out of memory");
    return out;
}

} // namespace codec
} // namespace qzs
