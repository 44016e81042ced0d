#include "raster/BitmapOps.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>
#include <QPainter>

#include "raster/ImageCodecs.h"
#include "raster/RasterCommon.h"

namespace qzs {

namespace {

// Catmull-Rom (a = -0.5), the usual "high quality bicubic" kernel.
inline float Cubic(float t)
{
    t = std::fabs(t);
    if (t < 1.0f)
        return (1.5f * t - 2.5f) * t * t + 1.0f;
    if (t < 2.0f)
        return ((-0.5f * t + 2.5f) * t - 4.0f) * t + 2.0f;
    return 0.0f;
}

// The four Catmull-Rom taps for a sample at fraction f past the second one.
inline void CubicWeights(float f, float w[4])
{
    const float f2 = f * f;
    const float f3 = f2 * f;
    w[0] = -0.5f * f3 + f2 - 0.5f * f;
    w[1] = 1.5f * f3 - 2.5f * f2 + 1.0f;
    w[2] = -1.5f * f3 + 2.0f * f2 + 0.5f * f;
    w[3] = 0.5f * f3 - 0.5f * f2;
}

inline int ClampByte(float v)
{
    return v <= 0.0f ? 0 : v >= 255.0f ? 255 : int(v + 0.5f);
}

// Premultiplied colour with alpha a over an opaque background.
inline QRgb OverBackground(int a, int r, int g, int b, QRgb bg)
{
    r = std::min(r, a);
    g = std::min(g, a);
    b = std::min(b, a);
    const int inv = 255 - a;
    return qRgb(r + (qRed(bg) * inv + 127) / 255, g + (qGreen(bg) * inv + 127) / 255,
                b + (qBlue(bg) * inv + 127) / 255);
}

// Inverse-maps every destination pixel centre into the source and samples 4 x 4
// neighbours; pixels outside the source count as transparent, which gives the
// anti-aliased edge over the white destination.
void RotateInto(const QImage& source, QImage& dest, double angle, int offX, int offY)
{
    const QImage src = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int sw = src.width();
    const int sh = src.height();
    const long double theta = static_cast<long double>(angle) / 180.0L * std::numbers::pi_v<long double>;
    double c = static_cast<double>(std::cos(theta));
    double s = static_cast<double>(std::sin(theta));
    // Quarter turns land exactly on pixel centres.
    if (std::fabs(s) < 1e-12) s = 0.0;
    if (std::fabs(c) < 1e-12) c = 0.0;
    const double cx = dest.width() / 2.0;
    const double cy = dest.height() / 2.0;
    const QRgb* base = reinterpret_cast<const QRgb*>(src.constBits());
    const qsizetype stride = src.bytesPerLine() / 4;
    const QRgb white = 0xFFFFFFFFu;

    // Biased so that truncation is floor for every coordinate that can matter.
    constexpr double kBias = 1 << 20;
    for (int y = 0; y < dest.height(); ++y) {
        QRgb* out = reinterpret_cast<QRgb*>(dest.scanLine(y));
        const double dy = y + 0.5 - cy;
        const double dx0 = 0.5 - cx;
        double u = c * dx0 + s * dy + cx - offX - 0.5 + kBias;
        double v = -s * dx0 + c * dy + cy - offY - 0.5 + kBias;
        for (int x = 0; x < dest.width(); ++x, u += c, v -= s) {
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
            const bool inside = u0 >= 1 && v0 >= 1 && u0 + 2 < sw && v0 + 2 < sh;
            if (inside) {
                // Most of a seal is paper: a white neighbourhood samples to white.
                const QRgb* r0 = base + stride * (v0 - 1) + (u0 - 1);
                bool allWhite = true;
                for (int j = 0; j < 4 && allWhite; ++j, r0 += stride)
                    allWhite = (r0[0] & r0[1] & r0[2] & r0[3]) == white;
                if (allWhite) {
                    out[x] = white;
                    continue;
                }
            }
            float wu[4], wv[4];
            CubicWeights(fu, wu);
            CubicWeights(fv, wv);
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
            out[x] = OverBackground(ClampByte(a), ClampByte(r), ClampByte(g), ClampByte(b), white);
        }
    }
}

struct Contribution {
    int first = 0;
    std::vector<float> weights;
};

// Filter taps for one axis; widened when shrinking so every source pixel counts.
std::vector<Contribution> Contributions(int srcLen, int dstLen)
{
    std::vector<Contribution> list(dstLen);
    const double scale = double(dstLen) / srcLen;
    const double filterScale = std::min(1.0, scale);
    const double support = 2.0 / filterScale;
    for (int j = 0; j < dstLen; ++j) {
        const double center = (j + 0.5) / scale - 0.5;
        const int first = int(std::floor(center - support)) + 1;
        const int last = int(std::floor(center + support));
        Contribution& c = list[j];
        c.first = first;
        double sum = 0;
        for (int i = first; i <= last; ++i) {
            const float w = Cubic(float((i - center) * filterScale));
            c.weights.push_back(w);
            sum += w;
        }
        if (sum != 0)
            for (float& w : c.weights)
                w = float(w / sum);
    }
    return list;
}

} // namespace

TSize RotatedSize(int width, int height, float angle)
{
    const long double theta = static_cast<long double>(angle) / 180.0L * std::numbers::pi_v<long double>;
    const long double c = std::cos(theta);
    const long double s = std::sin(theta);
    const long double w = width - 1;
    const long double h = height - 1;
    const long double nw = std::max(std::fabs(c * w + s * h), std::fabs(c * w - s * h));
    const long double nh = std::max(std::fabs(s * w - c * h), std::fabs(s * w + c * h));
    return {int(std::trunc(nw + 0.5L)), int(std::trunc(nh + 0.5L))};
}

void RotateBitmapTo(QImage& source, QImage& dest, bool padEdges, double angle)
{
    if (angle == 0) {
        dest = source.copy();
        return;
    }
    TSize keep;
    if (padEdges) {
        keep = RotatedSize(source.width(), source.height(), float(angle));
        CenterOnWhiteCanvas(source, source.width() + 10, source.height() + 10);
    }
    const TSize size = RotatedSize(source.width(), source.height(), float(angle));
    dest = NewWhiteBitmap(size.width, size.height);
    if (!dest.isNull() && !source.isNull()) {
        // Integer division truncates toward zero, as the offsets are meant to.
        const int offX = (dest.width() - source.width()) / 2;
        const int offY = (dest.height() - source.height()) / 2;
        RotateInto(source, dest, angle, offX, offY);
    }
    if (padEdges)
        CenterOnWhiteCanvas(dest, keep.width, keep.height);
}

void RotateBitmap(QImage& bitmap, bool padEdges, double angle)
{
    QImage tmp;
    RotateBitmapTo(bitmap, tmp, padEdges, angle);
    bitmap = tmp;
}

void CenterOnWhiteCanvas(QImage& bitmap, int width, int height)
{
    QImage canvas = NewWhiteBitmap(width, height);
    if (!canvas.isNull() && !bitmap.isNull()) {
        QPainter p(&canvas);
        p.drawImage(QPoint((width - bitmap.width()) / 2, (height - bitmap.height()) / 2), bitmap);
    }
    bitmap = canvas;
}

void ResampleBitmap(const QImage& source, QImage& dest, int width, int height, TColor background)
{
    const QRgb bg = TColorToRgb(background);
    if (width < 1 || height < 1) {
        dest = QImage();
        return;
    }
    QImage out(width, height, QImage::Format_RGB32);
    if (out.isNull())
        throw QzError(QStringLiteral("Gdiplus Error: OutOfMemory"));
    out.fill(bg);
    if (source.isNull()) {
        dest = out;
        return;
    }
    const QImage src = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int sw = src.width();
    const int sh = src.height();
    const auto cols = Contributions(sw, width);
    const auto rows = Contributions(sh, height);

    // Horizontal pass into floats, then vertical pass; edges repeat the border pixel.
    std::vector<float> mid(size_t(width) * sh * 4);
    for (int y = 0; y < sh; ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        float* m = mid.data() + size_t(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            const Contribution& c = cols[x];
            float a = 0, r = 0, g = 0, b = 0;
            for (size_t k = 0; k < c.weights.size(); ++k) {
                const QRgb p = s[std::clamp(c.first + int(k), 0, sw - 1)];
                const float w = c.weights[k];
                a += w * float(p >> 24);
                r += w * float((p >> 16) & 0xFF);
                g += w * float((p >> 8) & 0xFF);
                b += w * float(p & 0xFF);
            }
            m[x * 4] = a;
            m[x * 4 + 1] = r;
            m[x * 4 + 2] = g;
            m[x * 4 + 3] = b;
        }
    }
    for (int y = 0; y < height; ++y) {
        const Contribution& c = rows[y];
        QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            float a = 0, r = 0, g = 0, b = 0;
            for (size_t k = 0; k < c.weights.size(); ++k) {
                const float* m = mid.data() + (size_t(std::clamp(c.first + int(k), 0, sh - 1)) * width + x) * 4;
                const float w = c.weights[k];
                a += w * m[0];
                r += w * m[1];
                g += w * m[2];
                b += w * m[3];
            }
            d[x] = OverBackground(ClampByte(a), ClampByte(r), ClampByte(g), ClampByte(b), bg);
        }
    }
    dest = out;
}

void ScaleBitmap(const QImage& source, QImage& dest, TColor background, double factor)
{
    const int w = int(RoundEven(source.width() * factor));
    const int h = int(RoundEven(source.height() * factor));
    ResampleBitmap(source, dest, w, h, background);
}

bool FindInkBounds(const QImage& bitmap, TColor background, TInkRect& rect)
{
    rect = {};
    if (bitmap.isNull())
        return false;
    const QImage img = (bitmap.format() == QImage::Format_RGB32 || bitmap.format() == QImage::Format_ARGB32)
        ? bitmap
        : bitmap.convertToFormat(QImage::Format_ARGB32);
    const QRgb bg = TColorToRgb(background) & 0xFFFFFFu;
    const int W = img.width();
    const int H = img.height();
    auto ink = [&](int x, int y) {
        return (reinterpret_cast<const QRgb*>(img.constScanLine(y))[x] & 0xFFFFFFu) != bg;
    };
    auto columnHasInk = [&](int x) {
        for (int y = 0; y < H; ++y)
            if (ink(x, y))
                return true;
        return false;
    };
    auto rowHasInk = [&](int y, int from, int to) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = from; x <= to; ++x)
            if ((row[x] & 0xFFFFFFu) != bg)
                return true;
        return false;
    };
    int left = 0;
    while (left < W && !columnHasInk(left))
        ++left;
    if (left == W)
        return false;
    int right = W - 1;
    while (right > left && !columnHasInk(right))
        --right;
    int top = 0;
    while (top < H - 1 && !rowHasInk(top, left, right))
        ++top;
    int bottom = H - 1;
    while (bottom > top && !rowHasInk(bottom, left, right))
        --bottom;
    rect.left = left > 0 ? left - 1 : left;
    rect.right = right < W - 1 ? right + 1 : right;
    rect.top = top > 0 ? top - 1 : top;
    rect.bottom = bottom < H - 1 ? bottom + 1 : bottom;
    return true;
}

void CropBitmap(QImage& bitmap, const TInkRect& rect)
{
    const QRect r = QRect(QPoint(rect.left, rect.top), QPoint(rect.right, rect.bottom)).intersected(bitmap.rect());
    bitmap = r.isEmpty() ? QImage() : To24Bit(bitmap.copy(r));
}

bool CropWhiteMargins(QImage& bitmap)
{
    TInkRect rect;
    if (FindInkBounds(bitmap, clWhite, rect)) {
        CropBitmap(bitmap, rect);
        return true;
    }
    bitmap = NewWhiteBitmap(1, 1);
    return false;
}

void BinarizeBitmap(QImage& bitmap, int threshold)
{
    if (bitmap.isNull())
        return;
    // convertToFormat gives opaque alpha to formats that had none.
    QImage copy = bitmap.format() == QImage::Format_ARGB32 ? bitmap.copy()
                                                           : bitmap.convertToFormat(QImage::Format_ARGB32);
    const int w = copy.width();
    for (int y = 0; y < copy.height(); ++y) {
        QRgb* p = reinterpret_cast<QRgb*>(copy.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb v = p[x];
            p[x] = (v & 0xFF000000u) | (int(v & 0xFF) < threshold ? 0u : 0xFFFFFFu);
        }
    }
    bitmap = copy;
}

void FlattenThroughPng(QImage& bitmap, TColor keyColor)
{
    // An RGB PNG is lossless and its tRNS key only marks keyColor pixels transparent,
    // which the key-coloured background then shows as keyColor again: the round trip
    // gives back the 24-bit pixels, so the file step itself is left out.
    Q_UNUSED(keyColor);
    bitmap = To24Bit(bitmap);
}

void DrawGraphicToBitmap(const QImage& graphic, QImage& bitmap)
{
    bitmap = QImage();
    if (graphic.isNull())
        return;
    bitmap = NewWhiteBitmap(graphic.width(), graphic.height());
    QPainter p(&bitmap);
    p.drawImage(QPoint(0, 0), graphic);
}

} // namespace qzs
