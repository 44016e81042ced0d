/*
 * Builds a GIF byte stream for a Format_RGB32 image without quantising. A first pass over the scan
 * lines collects each distinct colour into a ColourIndex in row order and gives up at the 257th
 * colour. The caller's fixed colours are then appended while there is room. The header, colour
 * table, looping and graphic control extensions and image descriptor are written by hand.
 * LzwWriter then compresses palette indices that are looked up again, pixel by pixel, through the
 * same ColourIndex. Both passes skip the lookup when a pixel equals its left neighbour.
 */
#include "raster/GifEncodeExact.h"

#include <cstring>
#include <vector>

#include "raster/RasterCommon.h"

namespace qzs {
namespace codec {

namespace {

// Colour -> palette index, open addressing; 24-bit keys, 0xFFFFFFFF marks a free slot.
class ColourIndex {
public:
    // kFree can never equal a stored key, because find masks each colour to 24 bits before storing
    // it.
    ColourIndex() { std::fill(std::begin(m_keys), std::end(m_keys), kFree); }
    // Index of c, added when new; -1 once a 257th colour turns up.
    int find(QRgb c)
    {
        c &= 0xFFFFFFu;
        // Multiplicative hashing: the top 9 bits of the 32-bit product pick one of 512 slots. With
        // at most 256 keys the table stays at most half full, so linear probing always reaches the
        // key or a free slot.
        unsigned h = (c * 2654435761u) >> 23; // 9 bits
        for (;; h = (h + 1) & 511u) {
            if (m_keys[h] == c)
                return m_values[h];
            if (m_keys[h] == kFree) {
                // A new colour that arrives when 256 are stored is refused without being inserted,
                // so count never exceeds 256 and every index fits the unsigned char values.
                if (count == 256)
                    return -1;
                m_keys[h] = c;
                m_values[h] = static_cast<unsigned char>(count);
                colours[count] = c;
                return count++;
            }
        }
    }
    // colours[i] is the colour with index i, in the order the colours were first added.
    QRgb colours[256] = {};
    int count = 0;
private:
    static constexpr quint32 kFree = 0xFFFFFFFFu;
    quint32 m_keys[512];
    unsigned char m_values[512] = {};
};

// GIF LZW as giflib writes it: clear code first, codes widen when the next code no
// longer fits, a clear when the table is full, the last code and end-of-information.
class LzwWriter {
public:
    // The minimum code size byte goes out before any sub-block, and the first code in the data is
    // a clear.
    LzwWriter(QByteArray& out, int minCodeSize) : m_out(out), m_min(minCodeSize)
    {
        m_clear = 1 << minCodeSize;
        m_eoi = m_clear + 1;
        m_out.append(char(minCodeSize));
        reset();
        put(m_clear);
    }
    void pixel(int p)
    {
        // Only the very first pixel lands here; after that m_current always holds the code of the
        // string matched so far.
        if (m_current < 0) {
            m_current = p;
            return;
        }
        // The current code (at most 12 bits) and the next index (8 bits) form the dictionary key,
        // so pixel values must stay below 256.
        const quint32 key = (quint32(m_current) << 8) | quint32(p);
        // The top 13 bits pick one of 8192 slots; fewer than 4096 entries are ever stored, so
        // probing ends at the key or at an empty slot.
        unsigned h = (key * 2654435761u) >> 19; // 13 bits
        for (;; h = (h + 1) & (kSlots - 1)) {
            // A slot stamped with an older generation counts as empty, so reset empties the table
            // by bumping m_generation instead of wiping three arrays.
            if (m_stamp[h] != m_generation)
                break;
            if (m_key[h] == key) {
                m_current = m_code[h];
                return;
            }
        }
        // No longer match: the code of the longest known string goes out, p starts a new string,
        // and the pair is stored in the empty slot where the probe stopped.
        put(m_current);
        m_current = p;
        // At 4095 the table is full: a clear code is written at the current width and the table
        // restarts, without storing this pair.
        if (m_running >= 4095) {
            put(m_clear);
            reset();
        } else {
            m_stamp[h] = m_generation;
            m_key[h] = key;
            m_code[h] = static_cast<quint16>(m_running++);
        }
    }
    // The pending string goes out first, then end-of-information, then any partial byte with zero
    // high bits, the last sub-block and the zero-length block terminator.
    void finish()
    {
        if (m_current >= 0)
            put(m_current);
        put(m_eoi);
        if (m_nbits > 0)
            byte(static_cast<unsigned char>(m_acc));
        flushBlock();
        m_out.append(char(0));
    }
private:
    static constexpr unsigned kSlots = 8192;
    void reset()
    {
        // Codes below m_clear are pixel indices, and clear and eoi follow them. For example,
        // minCodeSize 2 gives clear 4, eoi 5, a first new code of 6, and 3-bit codes until code 8
        // is due.
        m_running = m_eoi + 1;
        m_bits = m_min + 1;
        m_max = 1 << m_bits;
        // When the counter wraps to 0, old stamps could match again, so they are wiped. The
        // generation restarts at 1 because 0 is the stamp of a never-used slot.
        if (++m_generation == 0) {
            std::fill(std::begin(m_stamp), std::end(m_stamp), 0u);
            m_generation = 1;
        }
    }
    void put(int code)
    {
        // Codes are packed least significant bit first, and each full byte leaves the accumulator
        // at once.
        m_acc |= quint32(code) << m_nbits;
        m_nbits += m_bits;
        while (m_nbits >= 8) {
            byte(static_cast<unsigned char>(m_acc));
            m_acc >>= 8;
            m_nbits -= 8;
        }
        // The width grows once the next code to assign no longer fits. For example, at 3 bits with
        // m_max 8, m_running reaching 8 makes the following codes 4 bits wide. The width stops at
        // 12 bits.
        if (m_running >= m_max && code <= 4095 && m_bits < 12)
            m_max = 1 << ++m_bits;
    }
    void byte(unsigned char b)
    {
        m_block[m_blockLen++] = b;
        // A GIF data sub-block holds at most 255 bytes and is preceded by its length.
        if (m_blockLen == 255)
            flushBlock();
    }
    void flushBlock()
    {
        if (m_blockLen == 0)
            return;
        m_out.append(char(m_blockLen));
        m_out.append(reinterpret_cast<const char*>(m_block), m_blockLen);
        m_blockLen = 0;
    }
    QByteArray& m_out;
    int m_min, m_clear = 0, m_eoi = 0, m_running = 0, m_bits = 0, m_max = 0;
    int m_current = -1;
    quint32 m_acc = 0;
    int m_nbits = 0;
    unsigned char m_block[255];
    int m_blockLen = 0;
    quint32 m_generation = 0;
    quint32 m_stamp[kSlots] = {};
    quint32 m_key[kSlots] = {};
    quint16 m_code[kSlots] = {};
};

void Put16(QByteArray& b, int v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

} // namespace

std::optional<TGifPicture> MakeGifExact(const QImage& rgb, bool transparent, TColor keyColor,
                                        const unsigned char (*fixed)[3], int fixedCount)
{
    // Anything but a non-null RGB32 image that fits GIF's 16-bit size fields gives an empty
    // result, so the caller can fall back to another writer.
    if (rgb.isNull() || rgb.format() != QImage::Format_RGB32 || rgb.width() > 65535 || rgb.height() > 65535)
        return std::nullopt;
    const int w = rgb.width();
    const int h = rgb.height();
    ColourIndex index;
    for (int y = 0; y < h; ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        // ~s[0] differs from the first pixel, so the first pixel of every row is always looked up.
        QRgb last = ~s[0];
        for (int x = 0; x < w; ++x) {
            if (s[x] == last)
                continue;
            last = s[x];
            if (index.find(last) < 0)
                return std::nullopt;
        }
    }

    // used counts the image's own colours; only these are eligible as the transparent index.
    const int used = index.count;
    // Pixels only ever look up the image's own colours, so added ones stay unused.
    for (int i = 0; i < fixedCount && index.count < 256; ++i)
        index.find(qRgb(fixed[i][0], fixed[i][1], fixed[i][2]));

    TGifPicture pic;
    pic.width = w;
    pic.height = h;
    for (int i = 0; i < index.count; ++i)
        pic.palette.push_back(index.colours[i] | 0xFF000000u);
    if (transparent) {
        // The image's own colours come first, each used by a pixel.
        const QRgb key = TColorToRgb(keyColor);
        // indexOf gives -1 when the key is absent. A key found only among the fixed colours sits
        // at or past used, which also yields -1.
        const int at = int(pic.palette.indexOf(key));
        pic.transparentIndex = at < used ? at : -1;
    }
    // The smallest table of at least count entries, with at least 2 entries. For example, 5
    // colours give bits 3 and an 8-entry table, and 1 colour gives bits 1.
    int bits = 1;
    while ((1 << bits) < index.count)
        ++bits;

    QByteArray& out = pic.data;
    out.reserve(1024);
    out.append("GIF89a", 6);
    Put16(out, w);
    Put16(out, h);
    out.append(char(0x80 | (7 << 4) | (bits - 1))); // global table, 8-bit colour resolution
    out.append(char(0));                             // background
    out.append(char(0));                             // aspect
    // Table entries past count are padded with black.
    for (int i = 0; i < (1 << bits); ++i) {
        const QRgb c = i < index.count ? index.colours[i] : 0;
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    // Looping extension: NETSCAPE2.0, loop count 0 (for ever).
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    // Graphic control: no disposal, no delay, the transparent index if any.
    const char gce[8] = {'\x21', '\xF9', 4, char(pic.transparentIndex >= 0 ? 1 : 0), 0, 0,
                         char(pic.transparentIndex >= 0 ? pic.transparentIndex : 0xFF), 0};
    out.append(gce, 8);
    // Image descriptor: the frame sits at 0,0 with the full size, and the zero flags byte means no
    // local table and no interlace.
    out.append(char(0x2C));
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, w);
    Put16(out, h);
    out.append(char(0));
    {
        // GIF needs a minimum code size of at least 2, so one- and two-colour images still start
        // with 3-bit codes.
        LzwWriter lzw(out, std::max(2, bits));
        for (int y = 0; y < h; ++y) {
            const QRgb* s = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            QRgb last = ~s[0];
            int idx = 0;
            for (int x = 0; x < w; ++x) {
                if (s[x] != last) {
                    last = s[x];
                    // Every colour was added in the first pass, so this lookup always finds an
                    // existing index and adds nothing.
                    idx = index.find(last);
                }
                lzw.pixel(idx);
            }
        }
        lzw.finish();
    }
    // The GIF trailer byte ends the file.
    out.append(char(0x3B));
    return pic;
}

} // namespace codec
} // namespace qzs
