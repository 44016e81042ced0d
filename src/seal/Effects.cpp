#include "seal/Effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "raster/ParallelRows.h"

namespace qzs {
namespace {

inline int clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

void ensureRgb32(QImage& image)
{
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
}

// Applies a per-channel lookup table to R, G and B.
void applyTable(QImage& image, const std::array<std::uint8_t, 256>& t)
{
    uchar* bits = image.bits(); // detaches once, before the workers start
    const qsizetype stride = image.bytesPerLine();
    const int w = image.width();
    ParallelRows(image.height(), 32, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            auto* row = reinterpret_cast<QRgb*>(bits + stride * y);
            for (int x = 0; x < w; ++x) {
                const QRgb p = row[x];
                row[x] = qRgba(t[qRed(p)], t[qGreen(p)], t[qBlue(p)], qAlpha(p));
            }
        }
    });
}

// The xorshift32 step is linear over bits, so the state n steps on is a 32 x 32 bit
// matrix power: each band of the sponge starts where one thread would have been.
struct BitMatrix {
    std::uint32_t col[32];
    std::uint32_t apply(std::uint32_t v) const
    {
        std::uint32_t r = 0;
        for (int i = 0; v; ++i, v >>= 1)
            if (v & 1u)
                r ^= col[i];
        return r;
    }
    BitMatrix after(const BitMatrix& first) const
    {
        BitMatrix m;
        for (int i = 0; i < 32; ++i)
            m.col[i] = apply(first.col[i]);
        return m;
    }
};

inline std::uint32_t xorshift(std::uint32_t state)
{
    state ^= state << 13; state ^= state >> 17; state ^= state << 5;
    return state;
}

std::uint32_t xorshiftJump(std::uint32_t state, std::uint64_t steps)
{
    BitMatrix step;
    for (int i = 0; i < 32; ++i)
        step.col[i] = xorshift(std::uint32_t(1) << i);
    while (steps) {
        if (steps & 1u)
            state = step.apply(state);
        step = step.after(step);
        steps >>= 1;
    }
    return state;
}

} // namespace

void GaussianBlur(QImage& image, int radius)
{
    if (radius <= 0 || image.isNull())
        return;
    ensureRgb32(image);
    const double sigma = std::max(0.5, radius / 2.0);
    std::vector<int> kernel(2 * radius + 1);
    double sum = 0;
    std::vector<double> k(2 * radius + 1);
    for (int i = -radius; i <= radius; ++i)
        sum += k[i + radius] = std::exp(-(i * i) / (2 * sigma * sigma));
    // Fixed point weights summing to 1 << 16.
    int total = 0;
    for (int i = 0; i < int(k.size()); ++i)
        total += kernel[i] = int(std::lround(k[i] / sum * 65536));
    kernel[radius] += 65536 - total;

    const int w = image.width(), h = image.height();
    // Weighted sum of the window; a window of one colour gives that colour again
    // (the weights sum to exactly 1 << 16), which is most of a seal.
    // 255 << 16 fits an int: the four channel sums stay in 32 bits, which vectorises.
    auto blend = [&](auto at) {
        int sum[4] = {32768, 32768, 32768, 32768};
        for (int j = -radius; j <= radius; ++j) {
            const QRgb p = at(j);
            const int kw = kernel[j + radius];
            const int ch[4] = {int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF), int(p >> 24)};
            for (int c = 0; c < 4; ++c)
                sum[c] += ch[c] * kw;
        }
        return QRgb(clamp255(sum[0] >> 16)) | (QRgb(clamp255(sum[1] >> 16)) << 8)
            | (QRgb(clamp255(sum[2] >> 16)) << 16) | (QRgb(clamp255(sum[3] >> 16)) << 24);
    };
    // Horizontal pass, rows into a copy; edges repeat.
    QImage mid(w, h, image.format());
    if (mid.isNull())
        throw std::bad_alloc();
    const uchar* srcBits = image.constBits();
    uchar* midBits = mid.bits();
    const qsizetype stride = image.bytesPerLine();
    const qsizetype midStride = mid.bytesPerLine();
    ParallelRows(h, 16, [&](int first, int last) {
        std::vector<int> runStart(static_cast<size_t>(w));
        for (int y = first; y < last; ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(srcBits + stride * y);
            QRgb* out = reinterpret_cast<QRgb*>(midBits + midStride * y);
            runStart[0] = 0;
            for (int x = 1; x < w; ++x)
                runStart[size_t(x)] = in[x] == in[x - 1] ? runStart[size_t(x - 1)] : x;
            for (int x = 0; x < w; ++x) {
                const int lo = std::max(0, x - radius), hi = std::min(w - 1, x + radius);
                if (runStart[size_t(hi)] <= lo)
                    out[x] = in[x];
                else
                    out[x] = blend([&](int j) { return in[std::clamp(x + j, 0, w - 1)]; });
            }
        }
    });
    // Vertical pass, row by row back into the image; lastChange[x] is the latest row at
    // or before the window's lower end whose pixel in column x differs from the one above.
    uchar* dstBits = image.bits();
    ParallelRows(h, 16, [&](int first, int last) {
        std::vector<int> lastChange(size_t(w), std::max(0, first - radius));
        int lead = std::max(0, first - radius);
        auto midRow = [&](int y) { return reinterpret_cast<const QRgb*>(midBits + midStride * y); };
        for (int y = first; y < last; ++y) {
            const int lo = std::max(0, y - radius), hi = std::min(h - 1, y + radius);
            while (lead < hi) {
                ++lead;
                const QRgb* a = midRow(lead - 1);
                const QRgb* b = midRow(lead);
                for (int x = 0; x < w; ++x)
                    if (a[x] != b[x])
                        lastChange[size_t(x)] = lead;
            }
            QRgb* out = reinterpret_cast<QRgb*>(dstBits + stride * y);
            const QRgb* here = midRow(y);
            for (int x = 0; x < w; ++x) {
                if (lastChange[size_t(x)] <= lo)
                    out[x] = here[x];
                else
                    out[x] = blend([&](int j) { return midRow(std::clamp(y + j, 0, h - 1))[x]; });
            }
        }
    });
}

void AdjustLightness(QImage& image, int amount)
{
    if (amount == 0 || image.isNull())
        return;
    ensureRgb32(image);
    std::array<std::uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[i] = std::uint8_t(clamp255(i + amount));
    applyTable(image, t);
}

void AdjustContrast(QImage& image, int percent)
{
    if (percent == 0 || image.isNull())
        return;
    ensureRgb32(image);
    // Positive values stretch away from mid-grey, negative ones flatten toward it.
    const double f = percent > 0 ? 1.0 + percent / 100.0 : 1.0 / (1.0 - percent / 100.0);
    std::array<std::uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[i] = std::uint8_t(clamp255(int(std::lround((i - 128) * f + 128))));
    applyTable(image, t);
}

void AdjustSaturation(QImage& image, int position)
{
    const int s = position + 1; // -255 grey .. 0 unchanged .. 255 double
    if (s == 0 || image.isNull())
        return;
    ensureRgb32(image);
    const int scale = (255 + s) * 256 / 255; // in 1/256: 0 grey, 256 unchanged, 512 double
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int w = image.width();
    ParallelRows(image.height(), 32, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            auto* row = reinterpret_cast<QRgb*>(bits + stride * y);
            QRgb before = 0, after = 0;
            bool known = false;
            for (int x = 0; x < w; ++x) {
                const QRgb p = row[x];
                if (known && p == before) { // runs of paper and ink
                    row[x] = after;
                    continue;
                }
                const int r = qRed(p), g = qGreen(p), b = qBlue(p);
                const int l = (r * 77 + g * 150 + b * 29) >> 8;
                before = p;
                after = qRgba(clamp255(l + (r - l) * scale / 256), clamp255(l + (g - l) * scale / 256),
                              clamp255(l + (b - l) * scale / 256), qAlpha(p));
                known = true;
                row[x] = after;
            }
        }
    });
}

void Sponge(QImage& image, int amount)
{
    if (amount <= 0 || image.isNull())
        return;
    ensureRgb32(image);
    const QImage src = image.copy();
    const int w = image.width(), h = image.height();
    // A fixed pseudo-random sequence in raster order: the same design always gives the
    // same seal, whatever the number of cores.
    const std::uint32_t seed = 0x9E3779B9u;
    const int span = 2 * amount + 1;
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const uchar* srcBits = src.constBits();
    ParallelRows(h, 32, [&](int first, int last) {
        std::uint32_t state = xorshiftJump(seed, std::uint64_t(first) * std::uint64_t(w));
        // r % span by a multiplication (exact for every 32-bit r): a division per
        // channel of randomness cost more than the rest of the loop.
        const std::uint64_t magic = ~std::uint64_t(0) / std::uint64_t(span) + 1;
        const auto mod = [&](std::uint32_t r) {
            return int((static_cast<unsigned __int128>(magic * r) * std::uint64_t(span)) >> 64);
        };
        for (int y = first; y < last; ++y) {
            auto* row = reinterpret_cast<QRgb*>(bits + stride * y);
            for (int x = 0; x < w; ++x) {
                state = xorshift(state);
                const std::uint32_t r = state;
                const int sx = std::clamp(x + mod(r) - amount, 0, w - 1);
                const int sy = std::clamp(y + mod(r >> 16) - amount, 0, h - 1);
                row[x] = reinterpret_cast<const QRgb*>(srcBits + stride * sy)[sx];
            }
        }
    });
}

void ApplyEffects(QImage& image, const EffectSettings& s)
{
    if (s.isIdentity())
        return;
    GaussianBlur(image, s.gaussianBlur);
    AdjustLightness(image, s.lightness);
    AdjustContrast(image, s.contrast);
    AdjustSaturation(image, s.saturation);
    Sponge(image, s.sponge);
}

} // namespace qzs
