/*
 * Single-threaded versions of the image effects (blur, lightness, contrast, saturation and sponge)
 * that test_effects compares pixel for pixel with the library's ones. Each function works in place
 * on a 32-bit image. It first converts any other format to RGB32 through ensureRgb32, and returns
 * at once on a null image or on a setting that changes nothing. Lightness and contrast build a
 * 256-entry map and let applyTable run it over R, G and B, leaving alpha alone. Blur, saturation
 * and sponge walk the pixels themselves.
 */
#pragma once
// The image effects as they were before they ran on every core: kept so that the
// parallel ones are held to today's pixels.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>
#include <QImage>

namespace qzs::test::reference {

// Bounds an int to a channel's range 0..255, so sums and products that leave the byte saturate
// rather than wrap.
inline int clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

inline void ensureRgb32(QImage& image)
{
    // ARGB32 is kept as it is so its alpha takes part. Any other format, premultiplied ones
    // included, becomes RGB32, which the QRgb casts of scanLine below rely on.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
}

// Applies a per-channel lookup table to R, G and B.
inline void applyTable(QImage& image, const std::array<std::uint8_t, 256>& t)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = row[x];
            // Alpha is copied through; only the three colour channels are mapped.
            row[x] = qRgba(t[qRed(p)], t[qGreen(p)], t[qBlue(p)], qAlpha(p));
        }
    }
}


inline void ReferenceGaussianBlur(QImage& image, int radius)
{
    if (radius <= 0 || image.isNull())
        return;
    ensureRgb32(image);
    // Sigma is half the radius but never below 0.5: radius 1 gives 0.5, radius 2 gives 1.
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
    // Rounding each weight can leave the total a few units off 65536. The difference goes to the
    // centre weight, so a flat area keeps its exact value after both passes.
    kernel[radius] += 65536 - total;

    const int w = image.width(), h = image.height();
    // One buffer sized for the longer side serves both passes. A row or column is copied into line
    // before any of its pixels are overwritten, so the in-place writes never feed back into the
    // sums.
    std::vector<QRgb> line(std::max(w, h)), out(std::max(w, h));
    auto pass = [&](int n, auto get, auto set, int count) {
        for (int c = 0; c < count; ++c) {
            for (int i = 0; i < n; ++i)
                line[i] = get(c, i);
            for (int i = 0; i < n; ++i) {
                long r = 0, g = 0, b = 0, a = 0;
                for (int j = -radius; j <= radius; ++j) {
                    // Clamping the index repeats the edge pixel, which also lets the radius exceed
                    // the image: a 1x1 image blurred with radius 20 reads its one pixel 41 times
                    // and keeps it.
                    const QRgb p = line[std::clamp(i + j, 0, n - 1)]; // edges repeat
                    const int kw = kernel[j + radius];
                    r += qRed(p) * kw; g += qGreen(p) * kw; b += qBlue(p) * kw; a += qAlpha(p) * kw;
                }
                // Adding 32768 before the 16-bit shift rounds half up; a weighted sum of 65536 *
                // 100 + 40000 gives 101.
                out[i] = qRgba(clamp255(int((r + 32768) >> 16)), clamp255(int((g + 32768) >> 16)),
                               clamp255(int((b + 32768) >> 16)), clamp255(int((a + 32768) >> 16)));
            }
            for (int i = 0; i < n; ++i)
                set(c, i, out[i]);
        }
    };
    // The first pass runs along each of the h rows with n = w, the second along each of the w
    // columns with n = h, reading the rows the first pass already blurred.
    pass(w, [&](int y, int x) { return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]; },
         [&](int y, int x, QRgb v) { reinterpret_cast<QRgb*>(image.scanLine(y))[x] = v; }, h);
    pass(h, [&](int x, int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]; },
         [&](int x, int y, QRgb v) { reinterpret_cast<QRgb*>(image.scanLine(y))[x] = v; }, w);
}

inline void ReferenceAdjustLightness(QImage& image, int amount)
{
    if (amount == 0 || image.isNull())
        return;
    ensureRgb32(image);
    std::array<std::uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[i] = std::uint8_t(clamp255(i + amount));
    applyTable(image, t);
}

inline void ReferenceAdjustContrast(QImage& image, int percent)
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

inline void ReferenceAdjustSaturation(QImage& image, int position)
{
    const int s = position + 1; // -255 grey .. 0 unchanged .. 255 double
    if (s == 0 || image.isNull())
        return;
    ensureRgb32(image);
    const int scale = (255 + s) * 256 / 255; // in 1/256: 0 grey, 256 unchanged, 512 double
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = row[x];
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            // Integer luma with weights summing to 256: (150, 100, 100) gives 29450 >> 8 = 115,
            // and at scale 512 the pixel becomes (185, 85, 85).
            const int l = (r * 77 + g * 150 + b * 29) >> 8;
            row[x] = qRgba(clamp255(l + (r - l) * scale / 256), clamp255(l + (g - l) * scale / 256),
                           clamp255(l + (b - l) * scale / 256), qAlpha(p));
        }
    }
}

inline void ReferenceSponge(QImage& image, int amount)
{
    if (amount <= 0 || image.isNull())
        return;
    ensureRgb32(image);
    // Pixels are read from an unchanged copy, so a pixel already moved is never picked up and
    // moved again.
    const QImage src = image.copy();
    const int w = image.width(), h = image.height();
    // A fixed pseudo-random sequence: the same design always gives the same seal.
    std::uint32_t state = 0x9E3779B9u;
    // The state advances once per pixel in row-major order from the same start on every call, so a
    // version that matches this one has to draw the same value for each pixel.
    auto next = [&state] {
        state ^= state << 13; state ^= state >> 17; state ^= state << 5;
        return state;
    };
    const int span = 2 * amount + 1;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const std::uint32_t r = next();
            // The low bits pick the column offset and the bits from 16 up pick the row offset,
            // each in -amount..amount. Both are then clamped into the image, so pixels near an
            // edge take from inside it.
            const int sx = std::clamp(x + int(r % span) - amount, 0, w - 1);
            const int sy = std::clamp(y + int((r >> 16) % span) - amount, 0, h - 1);
            row[x] = reinterpret_cast<const QRgb*>(src.constScanLine(sy))[sx];
        }
    }
}


} // namespace qzs::test::reference
