/*
 * Converts between UTF-16 text and GBK bytes with iconv. Encoding goes unit by unit through a
 * process-wide cache that fills lazily, while decoding converts one or two bytes at a time on a
 * per-thread converter. The round trip, the double-byte test and the character split all use the
 * same per-unit lookup, so they agree on which units GBK holds.
 */
#include "elements/Gbk.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cerrno>
#include <iconv.h>

namespace qzs {

namespace {

class Iconv {
public:
    // iconv_open signals failure with (iconv_t)-1, which valid() tests before any use and before
    // closing.
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (valid())
            iconv_close(m_cd);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return m_cd; }

private:
    iconv_t m_cd;
};

// GBK form of one unit, looked up the first time it is asked for and remembered:
// bit 31 known, bits 16..17 length (0: not in GBK), bits 8..15 lead, bits 0..7 trail.
// Encoding the whole BMP up front took 65536 conversions at every start.
std::atomic<std::uint32_t> g_units[65536];

std::uint32_t Lookup(char16_t u)
{
    // Zero means not yet looked up. Every computed entry carries bit 31, so an entry for a unit
    // GBK lacks is still non-zero and is not converted again. Two threads may compute the same
    // entry at once, which only stores the same value twice.
    std::uint32_t v = g_units[u].load(std::memory_order_acquire);
    if (v)
        return v;
    v = 0x80000000u;
    // ASCII is its own single byte with no converter call, so 0x41 becomes 0x80014100; surrogate
    // halves skip conversion and stay at length 0.
    if (u < 0x80) {
        v |= (1u << 16) | (std::uint32_t(u) << 8);
    } else if (u < 0xD800 || u > 0xDFFF) {
        thread_local Iconv cd("GBK", "UTF-16LE");
        if (cd.valid()) {
            // UTF-16LE wants the low byte first.
            char in[2] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
            char out[8];
            char* pin = in;
            char* pout = out;
            size_t inLeft = 2, outLeft = sizeof out;
            // The call with null buffers resets the converter's shift state before each unit.
            iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd.get(), &pin, &inLeft, &pout, &outLeft) != static_cast<size_t>(-1)) {
                const size_t n = sizeof out - outLeft;
                // Only a one- or two-byte result is kept; anything else leaves the unit
                // unencodable.
                if (n == 1 || n == 2)
                    v |= (std::uint32_t(n) << 16) | (std::uint32_t(static_cast<std::uint8_t>(out[0])) << 8)
                        | (n == 2 ? std::uint32_t(static_cast<std::uint8_t>(out[1])) : 0u);
            }
        }
    }
    g_units[u].store(v, std::memory_order_release);
    return v;
}

struct Unit {
    int length;
    std::uint8_t lead, trail;
};

Unit UnitOf(char16_t u)
{
    const std::uint32_t v = Lookup(u);
    return {int((v >> 16) & 3), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

} // namespace

QByteArray UnitToAnsi(QChar unit)
{
    const Unit t = UnitOf(unit.unicode());
    switch (t.length) {
    case 1:
        return QByteArray(1, static_cast<char>(t.lead));
    case 2: {
        QByteArray b(2, '\0');
        b[0] = static_cast<char>(t.lead);
        b[1] = static_cast<char>(t.trail);
        return b;
    }
    default:
        return QByteArrayLiteral("?");
    }
}

QByteArray ToAnsi(const QString& text)
{
    // Byte by byte into one buffer: the format store converts every key name it reads.
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    char* d = out.data();
    for (QChar c : text) {
        const Unit t = UnitOf(c.unicode());
        if (t.length == 0) {
            *d++ = '?';
            continue;
        }
        *d++ = static_cast<char>(t.lead);
        if (t.length == 2)
            *d++ = static_cast<char>(t.trail);
    }
    out.truncate(d - out.data());
    return out;
}

QString FromAnsi(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    // One converter per thread: opening one costs more than most texts take to convert.
    thread_local Iconv cd("UTF-16LE", "GBK");
    int i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out += QChar(b);
            ++i;
            continue;
        }
        // A lead byte takes its trail byte with it; GBK has no longer sequences.
        const int n = (i + 1 < bytes.size()) ? 2 : 1;
        char in[2] = {bytes[i], n == 2 ? bytes[i + 1] : '\0'};
        char16_t outBuf[2];
        char* pin = in;
        char* pout = reinterpret_cast<char*>(outBuf);
        size_t inLeft = static_cast<size_t>(n), outLeft = sizeof outBuf;
        if (cd.valid()) {
            iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
            // Exactly one UTF-16 unit must come out, leaving two bytes of the four-byte buffer. On
            // any failure one question mark is written and only one byte is consumed, so the
            // following byte is retried as the start of a character.
            if (iconv(cd.get(), &pin, &inLeft, &pout, &outLeft) != static_cast<size_t>(-1)
                && outLeft == 2) {
                out += QChar(outBuf[0]);
                i += n;
                continue;
            }
        }
        out += QLatin1Char('?');
        ++i;
    }
    return out;
}

QString AnsiRoundTrip(const QString& text)
{
    QString out = text;
    // The length never changes: each unencodable unit, surrogate halves included, becomes one
    // question mark.
    for (QChar& c : out)
        if (UnitOf(c.unicode()).length == 0)
            c = QLatin1Char('?');
    return out;
}

bool IsDoubleByteCaption(const QString& caption)
{
    // Only a two-byte unit adds length, since an unencodable unit becomes a single question mark;
    // 中A gives three bytes for two units.
    return ToAnsi(caption).size() > caption.size();
}

QStringList SplitCharacters(const QString& text)
{
    QStringList list;
    const QByteArray question = QByteArrayLiteral("?");
    qsizetype i = 0;
    while (i < text.size()) {
        const QByteArray a = UnitToAnsi(text[i]);
        // Any unit whose bytes are not a lone question mark is one character. A unit that is
        // unencodable, or is itself a question mark, pairs with the next unit only when that one
        // also reads as a question mark.
        if (a.size() == 2 || a != question) {
            list << QString(text[i]);
            ++i;
        } else if (i == text.size() - 1) {
            list << QString(text[i]);
            ++i;
        } else if (UnitToAnsi(text[i + 1]) == question) {
            // a surrogate pair (or two question marks) is one character
            list << text.mid(i, 2);
            i += 2;
        } else {
            list << QString(text[i]);
            ++i;
        }
    }
    return list;
}

} // namespace qzs
