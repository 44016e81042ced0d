/*
 * Builds a white-backed bicubic rotation of an image to compare other output against.
 * ReferenceRotate may first pad the source with white through ReferenceCenter. It then sizes a
 * white destination with RotatedSize and hands both images to ReferenceRotateInto. That function
 * maps each destination pixel back into the premultiplied source and weighs a 4×4 neighbourhood
 * with ReferenceCubicWeights. Each result is clamped with ReferenceClampByte and composited over
 * white with ReferenceOver. When padding, the final size comes from the unpadded source, and the
 * result is cropped back to it around its centre.
 */
#pragma once
// The bicubic rotation as it was before it ran on every core with the uniform-block
// mask: one thread, sixteen loads per pixel. Kept to hold today's pixels to ±1.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <QImage>
#include <QPainter>

#include "raster/BitmapOps.h"

namespace qzs::test {

// Cubic weights with the a = -0.5 kernel for taps at -1, 0, 1 and 2 from the sample's floor. For
// any f they sum to 1, and f = 0 gives {0, 1, 0, 0}, so an exact pixel position copies that pixel.
inline void ReferenceCubicWeights(float f, float w[4])
{
    const float f2 = f * f;
    const float f3 = f2 * f;
    w[0] = -0.5f * f3 + f2 - 0.5f * f;
    w[1] = 1.5f * f3 - 2.5f * f2 + 1.0f;
    w[2] = -1.5f * f3 + 2.0f * f2 + 0.5f * f;
    w[3] = 0.5f * f3 - 0.5f * f2;
}

// Rounds to nearest and clamps to 0..255, because cubic weights can overshoot either end. For
// example, 254.6 gives 255 and -3.2 gives 0.
inline int ReferenceClampByte(float v)
{
    return v <= 0.0f ? 0 : v >= 255.0f ? 255 : int(v + 0.5f);
}

// Composites a premultiplied pixel over an opaque background. Colour is first capped at alpha,
// since overshoot can leave a channel above it, and then bg scaled by 255 - a is added with
// rounding. For a = 128 over white, (255 × 127 + 127) / 255 = 127 is added to each channel.
inline QRgb ReferenceOver(int a, int r, int g, int b, QRgb bg)
{
    r = std::min(r, a);
    g = std::min(g, a);
    b = std::min(b, a);
    const int inv = 255 - a;
    return qRgb(r + (qRed(bg) * inv + 127) / 255, g + (qGreen(bg) * inv + 127) / 255,
                b + (qBlue(bg) * inv + 127) / 255);
}

inline void ReferenceRotateInto(const QImage& source, QImage& dest, double angle, int offX, int offY)
{
    const QImage src = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int sw = src.width();
    const int sh = src.height();
    // The angle is converted to radians in long double, and a near-zero sine or cosine is snapped
    // to exactly zero so that multiples of 90 degrees step along whole pixels.
    const long double theta = static_cast<long double>(angle) / 180.0L * std::numbers::pi_v<long double>;
    double c = static_cast<double>(std::cos(theta));
    double s = static_cast<double>(std::sin(theta));
    if (std::fabs(s) < 1e-12) s = 0.0;
    if (std::fabs(c) < 1e-12) c = 0.0;
    const double cx = dest.width() / 2.0;
    const double cy = dest.height() / 2.0;
    const QRgb* base = reinterpret_cast<const QRgb*>(src.constBits());
    const qsizetype stride = src.bytesPerLine() / 4;
    const QRgb white = 0xFFFFFFFFu;
    // The 2^20 bias keeps u and v positive across the sampled range, so int() truncation acts as
    // floor for coordinates down to -2; u0 and v0 subtract it again.
    constexpr double kBias = 1 << 20;
    for (int y = 0; y < dest.height(); ++y) {
        QRgb* out = reinterpret_cast<QRgb*>(dest.scanLine(y));
        const double dy = y + 0.5 - cy;
        const double dx0 = 0.5 - cx;
        // Inverse mapping: the destination pixel centre, taken relative to the destination centre,
        // is rotated back, shifted by the source's offset inside dest and moved by -0.5 into
        // sample coordinates. Each step in x then adds c to u and subtracts s from v.
        double u = c * dx0 + s * dy + cx - offX - 0.5 + kBias;
        double v = -s * dx0 + c * dy + cy - offY - 0.5 + kBias;
        for (int x = 0; x < dest.width(); ++x, u += c, v -= s) {
            // Taps span floor(u)-1 to floor(u)+2, so a sample touches the source only for u in
            // [-2, sw + 1), and likewise for v. Outside that range every tap misses and the pixel
            // is plain white.
            if (u < kBias - 2 || v < kBias - 2 || u >= kBias + sw + 1 || v >= kBias + sh + 1) {
                out[x] = white;
                continue;
            }
            const int ub = int(u);
            const int vb = int(v);
            const int u0 = ub - int(kBias);
            const int v0 = vb - int(kBias);
            const float fu = float(u - ub);
            const float fv = float(v - vb);
            // When the whole 4×4 footprint lies in range, the per-tap bounds checks are skipped.
            // Otherwise out-of-range taps add nothing, so edges fade toward white once composited.
            const bool inside = u0 >= 1 && v0 >= 1 && u0 + 2 < sw && v0 + 2 < sh;
            float wu[4], wv[4];
            ReferenceCubicWeights(fu, wu);
            ReferenceCubicWeights(fv, wv);
            float a = 0, r = 0, g = 0, b = 0;
            for (int j = 0; j < 4; ++j) {
                const int yy = v0 - 1 + j;
                if (!inside && (yy < 0 || yy >= sh))
                    continue;
                const QRgb* row = base + stride * yy;
                float ra = 0, rr = 0, rg = 0, rb = 0;
                for (int i = 0; i < 4; ++i) {
                    const int xx = u0 - 1 + i;
                    if (!inside && (xx < 0 || xx >= sw))
                        continue;
                    const QRgb p = row[xx];
                    const float w = wu[i];
                    ra += w * float(p >> 24);
                    rr += w * float((p >> 16) & 0xFF);
                    rg += w * float((p >> 8) & 0xFF);
                    rb += w * float(p & 0xFF);
                }
                a += wv[j] * ra;
                r += wv[j] * rr;
                g += wv[j] * rg;
                b += wv[j] * rb;
            }
            out[x] = ReferenceOver(ReferenceClampByte(a), ReferenceClampByte(r), ReferenceClampByte(g),
                                   ReferenceClampByte(b), white);
        }
    }
}

// Returns a null image for a zero or negative size, which the callers test with isNull.
inline QImage ReferenceWhite(int w, int h)
{
    if (w < 1 || h < 1)
        return QImage();
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(0xFFFFFFFFu);
    return img;
}

// Replaces bitmap with a white width × height canvas that holds it centred. A canvas smaller than
// the bitmap crops it evenly through negative offsets, and a null bitmap yields plain white.
inline void ReferenceCenter(QImage& bitmap, int width, int height)
{
    QImage canvas = ReferenceWhite(width, height);
    if (!canvas.isNull() && !bitmap.isNull()) {
        QPainter p(&canvas);
        p.drawImage(QPoint((width - bitmap.width()) / 2, (height - bitmap.height()) / 2), bitmap);
    }
    bitmap = canvas;
}

inline QImage ReferenceRotate(QImage source, bool padEdges, double angle)
{
    // keep holds the rotated size of the unpadded source and is used at the end to crop the padded
    // result back.
    TSize keep;
    if (padEdges) {
        keep = RotatedSize(source.width(), source.height(), float(angle));
        // Adds five white pixels on each side (10 halved by the integer division in
        // ReferenceCenter), so the cubic taps read white at the border.
        ReferenceCenter(source, source.width() + 10, source.height() + 10);
    }
    const TSize size = RotatedSize(source.width(), source.height(), float(angle));
    QImage dest = ReferenceWhite(size.width, size.height);
    if (!dest.isNull() && !source.isNull())
        ReferenceRotateInto(source, dest, angle, (dest.width() - source.width()) / 2,
                            (dest.height() - source.height()) / 2);
    if (padEdges)
        ReferenceCenter(dest, keep.width, keep.height);
    return dest;
}

} // namespace qzs::test
