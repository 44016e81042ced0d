#include "raster/BitmapOps.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <new>
#include <numbers>
#include <vector>
#include <QPainter>

#include "raster/ImageCodecs.h"
#include "raster/ParallelRows.h"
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

constexpr unsigned char kUniformWhite = 2;

// For every source position (x, y): 1 when the 4 x 4 block with (x, y) as its top-left
// corner holds one colour, kUniformWhite when that colour is opaque white. Most of a seal
// is paper and solid ink, where the bicubic sample is that colour again, so one byte
// replaces sixteen loads per pixel. blockWhite marks the source blocks of block x block
// pixels that are all white: positions whose 4 x 4 window stays inside such blocks are
// white without looking.
std::vector<unsigned char> UniformBlocks(const QRgb* base, qsizetype stride, int sw, int sh, QRgb fill,
                                         const std::vector<unsigned char>& blockWhite, int bw, int block)
{
    std::vector<unsigned char> mask(size_t(sw) * size_t(sh));
    const int bh = (sh + block - 1) / block;
    const auto whiteBlock = [&](int bx, int by) {
        return bx >= bw || by >= bh || blockWhite[size_t(by) * bw + size_t(bx)];
    };
    ParallelRows(sh, 64, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            unsigned char* m = mask.data() + size_t(y) * sw;
            const QRgb* r0 = base + stride * y;
            const int by = y / block;
            for (int bx = 0; bx < bw; ++bx) {
                const int x0 = bx * block, x1 = std::min(sw, x0 + block);
                const bool clean = whiteBlock(bx, by) && whiteBlock(bx + 1, by) && whiteBlock(bx, by + 1)
                    && whiteBlock(bx + 1, by + 1);
                for (int x = x0; x < x1; ++x) {
                    if (x + 3 >= sw || y + 3 >= sh) {
                        m[x] = 0;
                        continue;
                    }
                    if (clean) {
                        m[x] = kUniformWhite;
                        continue;
                    }
                    const QRgb c = r0[x] | fill;
                    bool same = true;
                    for (int j = 0; j < 4 && same; ++j) {
                        const QRgb* r = r0 + stride * j + x;
                        same = (r[0] | fill) == c && (r[1] | fill) == c && (r[2] | fill) == c && (r[3] | fill) == c;
                    }
                    m[x] = !same ? 0 : c == 0xFFFFFFFFu ? kUniformWhite : 1;
                }
            }
        }
    });
    return mask;
}

// Inverse-maps every destination pixel centre into the source and samples 4 x 4
// neighbours; pixels outside the source count as transparent, which gives the
// anti-aliased edge over the white destination. The result is fullW x fullH; render()
// writes any window of it, so a trimmed or cropped result needs no full-size
// intermediate; pixels of the window outside that result are white.
// pad > 0: the source is taken as surrounded by pad opaque white pixels, as
// CenterOnWhiteCanvas would make it, without making that copy.
class Turner {
public:
    Turner(const QImage& source, double angle, int offX, int offY, int fullW, int fullH, int pad = 0)
        : m_offX(offX), m_offY(offY), m_fullW(fullW), m_fullH(fullH), m_pad(pad)
    {
        // An opaque RGB32 source already is premultiplied ARGB once its alpha byte is set.
        const bool opaque = source.format() == QImage::Format_RGB32;
        m_src = opaque ? source : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        m_fill = opaque ? 0xFF000000u : 0u;
        m_sw = m_src.width();
        m_sh = m_src.height();
        const long double theta = static_cast<long double>(angle) / 180.0L * std::numbers::pi_v<long double>;
        m_c = static_cast<double>(std::cos(theta));
        m_s = static_cast<double>(std::sin(theta));
        // Quarter turns land exactly on pixel centres.
        if (std::fabs(m_s) < 1e-12) m_s = 0.0;
        if (std::fabs(m_c) < 1e-12) m_c = 0.0;
        m_base = reinterpret_cast<const QRgb*>(m_src.constBits());
        m_stride = m_src.bytesPerLine() / 4;
        // Source blocks of kBlock x kBlock that are all opaque white: a tile whose samples
        // all come from such blocks (or from the white padding) is paper without any sampling.
        const int sw = m_sw, sh = m_sh, bw = (sw + kBlock - 1) / kBlock, bh = (sh + kBlock - 1) / kBlock;
        const QRgb fill = m_fill;
        const QRgb* base = m_base;
        const qsizetype stride = m_stride;
        m_bw = bw;
        m_blockWhite.assign(size_t(bw) * size_t(bh), 1);
        ParallelRows(bh, 4, [&](int first, int last) {
            for (int by = first; by < last; ++by)
                for (int y = by * kBlock; y < std::min(sh, (by + 1) * kBlock); ++y) {
                    const QRgb* r = base + stride * y;
                    unsigned char* b = m_blockWhite.data() + size_t(by) * bw;
                    for (int x = 0; x < sw; ++x)
                        if ((r[x] | fill) != kWhite)
                            b[x / kBlock] = 0;
                }
        });
        m_uniform = UniformBlocks(base, stride, sw, sh, fill, m_blockWhite, bw, kBlock);
    }

    // Where in the result (full coordinates) the source pixel centre (x, y) lands.
    void forward(double x, double y, double& fx, double& fy) const
    {
        const double cx = m_fullW / 2.0, cy = m_fullH / 2.0;
        const double u = x + m_pad - cx + m_offX + 0.5, v = y + m_pad - cy + m_offY + 0.5;
        fx = m_c * u - m_s * v + cx - 0.5;
        fy = m_s * u + m_c * v + cy - 0.5;
    }

    // The source holds nothing but white (the result is all white).
    bool allWhite() const
    {
        return std::all_of(m_blockWhite.begin(), m_blockWhite.end(), [](unsigned char b) { return b != 0; });
    }
    // The bounding box of the source's non-white blocks (source pixels), or false.
    bool inkBlocks(QRect& box) const
    {
        const int bh = m_bw ? int(m_blockWhite.size() / size_t(m_bw)) : 0;
        for (int by = 0; by < bh; ++by)
            for (int bx = 0; bx < m_bw; ++bx)
                if (!m_blockWhite[size_t(by) * m_bw + size_t(bx)])
                    box |= QRect(bx * kBlock, by * kBlock, kBlock, kBlock);
        box &= QRect(0, 0, m_sw, m_sh);
        return !box.isEmpty();
    }

    // dest (all of it) = the window of the result whose top-left pixel is (winX, winY).
    void render(QImage& dest, int winX, int winY) const
    {
        const QRgb fill = m_fill;
        const int sw = m_sw, sh = m_sh, bw = m_bw, pad = m_pad, offX = m_offX, offY = m_offY;
        const int fullW = m_fullW, fullH = m_fullH;
        const double c = m_c, s = m_s;
        const double cx = fullW / 2.0;
        const double cy = fullH / 2.0;
        const QRgb* base = m_base;
        const qsizetype stride = m_stride;
        const QRgb white = kWhite;
        const std::vector<unsigned char>& blockWhite = m_blockWhite;
        const std::vector<unsigned char>& uniform = m_uniform;
        const int pw = sw + 2 * pad;
        const int ph = sh + 2 * pad;
        const auto at = [&](int xx, int yy) -> QRgb {
            const int ox = xx - pad, oy = yy - pad;
            return unsigned(ox) < unsigned(sw) && unsigned(oy) < unsigned(sh) ? base[stride * oy + ox] | fill : white;
        };

        // Biased so that truncation is floor for every coordinate that can matter.
        constexpr double kBias = 1 << 20;
        // One stretch of a destination row; u and v start from the exact formula at x0.
        const auto span = [&](int y, int x0, int x1) {
            QRgb* out = reinterpret_cast<QRgb*>(dest.scanLine(y));
            const int fy = y + winY;
            if (fy < 0 || fy >= fullH) {
                std::fill(out + x0, out + x1, white);
                return;
            }
            const double dy = fy + 0.5 - cy;
            const double dx0 = winX + x0 + 0.5 - cx;
            double u = c * dx0 + s * dy + cx - offX - 0.5 + kBias;
            double v = -s * dx0 + c * dy + cy - offY - 0.5 + kBias;
            for (int x = x0; x < x1; ++x, u += c, v -= s) {
                const int fx = x + winX;
                if (fx < 0 || fx >= fullW || u < kBias - 2 || v < kBias - 2 || u >= kBias + pw + 1
                    || v >= kBias + ph + 1) {
                    out[x] = white;
                    continue;
                }
                const int ub = int(u);
                const int vb = int(v);
                const int u0 = ub - int(kBias);
                const int v0 = vb - int(kBias);
                const bool inside = u0 >= 1 && v0 >= 1 && u0 + 2 < pw && v0 + 2 < ph;
                const int bx = u0 - 1 - pad, by = v0 - 1 - pad;
                if (bx >= 0 && by >= 0 && bx + 3 < sw && by + 3 < sh) {
                    const unsigned char m = uniform[size_t(by) * sw + size_t(bx)];
                    if (m == kUniformWhite) {
                        out[x] = white;
                        continue;
                    }
                    if (m) {
                        const QRgb p = base[stride * by + bx] | fill;
                        out[x] = OverBackground(int(p >> 24), int((p >> 16) & 0xFF), int((p >> 8) & 0xFF),
                                                int(p & 0xFF), white);
                        continue;
                    }
                }
                const float fu = float(u - ub);
                const float fv = float(v - vb);
                float wu[4], wv[4];
                CubicWeights(fu, wu);
                CubicWeights(fv, wv);
                float a = 0, r = 0, g = 0, b = 0;
                for (int j = 0; j < 4; ++j) {
                    const int yy = v0 - 1 + j;
                    if (!inside && (yy < 0 || yy >= ph))
                        continue;
                    float ra = 0, rr = 0, rg = 0, rb = 0;
                    for (int i = 0; i < 4; ++i) {
                        const int xx = u0 - 1 + i;
                        if (!inside && (xx < 0 || xx >= pw))
                            continue;
                        const QRgb p = at(xx, yy);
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
        };
        // The source position of destination pixel (x, y), unbiased.
        const auto sourceAt = [&](int x, int y, double& u, double& v) {
            const double dx = winX + x + 0.5 - cx, dy = winY + y + 0.5 - cy;
            u = c * dx + s * dy + cx - offX - 0.5;
            v = -s * dx + c * dy + cy - offY - 0.5;
        };
        const auto tileIsPaper = [&](int x0, int y0, int x1, int y1) {
            double umin = 1e18, umax = -1e18, vmin = 1e18, vmax = -1e18;
            for (int cy2 : {y0, y1 - 1})
                for (int cx2 : {x0, x1 - 1}) {
                    double u, v;
                    sourceAt(cx2, cy2, u, v);
                    umin = std::min(umin, u), umax = std::max(umax, u);
                    vmin = std::min(vmin, v), vmax = std::max(vmax, v);
                }
            // Taps reach one pixel before and two after; one more for rounding.
            const int l = int(std::floor(umin)) - 2, r = int(std::floor(umax)) + 3;
            const int t = int(std::floor(vmin)) - 2, b = int(std::floor(vmax)) + 3;
            if (r < -3 || l > pw + 2 || b < -3 || t > ph + 2)
                return true; // wholly outside the source: the white destination
            if (l < 0 || t < 0 || r >= pw || b >= ph)
                return false; // reaches the transparent outside: an edge
            const int ol = std::max(0, l - pad), orr = std::min(sw - 1, r - pad);
            const int ot = std::max(0, t - pad), ob = std::min(sh - 1, b - pad);
            for (int by = ot / kBlock; by <= ob / kBlock && ot <= ob; ++by)
                for (int bx = ol / kBlock; bx <= orr / kBlock && ol <= orr; ++bx)
                    if (!blockWhite[size_t(by) * bw + size_t(bx)])
                        return false;
            return true;
        };
        // Tiles: a turned row crosses a new source row at almost every pixel, a tile keeps
        // the source it reads in cache.
        constexpr int kTile = 64;
        const int dw = dest.width();
        ParallelRows(dest.height(), kTile, [&](int firstRow, int lastRow) {
            for (int ty = firstRow; ty < lastRow; ty += kTile)
                for (int tx = 0; tx < dw; tx += kTile) {
                    const int y1 = std::min(ty + kTile, lastRow), x1 = std::min(tx + kTile, dw);
                    if (tileIsPaper(tx, ty, x1, y1)) {
                        for (int y = ty; y < y1; ++y) {
                            QRgb* out = reinterpret_cast<QRgb*>(dest.scanLine(y));
                            std::fill(out + tx, out + x1, white);
                        }
                        continue;
                    }
                    for (int y = ty; y < y1; ++y)
                        span(y, tx, x1);
                }
        });
    }

private:
    static constexpr int kBlock = 32;
    static constexpr QRgb kWhite = 0xFFFFFFFFu;
    QImage m_src;
    QRgb m_fill = 0;
    int m_sw = 0, m_sh = 0, m_bw = 0;
    double m_c = 1, m_s = 0;
    const QRgb* m_base = nullptr;
    qsizetype m_stride = 0;
    int m_offX, m_offY, m_fullW, m_fullH, m_pad;
    std::vector<unsigned char> m_blockWhite;
    std::vector<unsigned char> m_uniform;
};

void RotateInto(const QImage& source, QImage& dest, double angle, int offX, int offY, int fullW, int fullH,
                int winX, int winY, int pad = 0)
{
    Turner(source, angle, offX, offY, fullW, fullH, pad).render(dest, winX, winY);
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

namespace {

// virtualPad: the caller has no use for a padded source (RotateBitmap replaces it), and
// an opaque source padded with white is the same as white around it: no padded copy.
void Rotate(QImage& source, QImage& dest, bool padEdges, double angle, bool virtualPad)
{
    if (angle == 0) {
        dest = source.copy();
        return;
    }
    TSize keep;
    int pad = 0;
    int srcW = source.width(), srcH = source.height();
    if (padEdges) {
        keep = RotatedSize(source.width(), source.height(), float(angle));
        if (virtualPad && source.format() == QImage::Format_RGB32) {
            pad = 5;
            srcW += 10;
            srcH += 10;
        } else {
            CenterOnWhiteCanvas(source, source.width() + 10, source.height() + 10);
            srcW = source.width();
            srcH = source.height();
        }
    }
    const TSize size = RotatedSize(srcW, srcH, float(angle));
    // With padding the result is trimmed back to keep, centred as CenterOnWhiteCanvas
    // would; the rotation writes that window straight away.
    const TSize out = padEdges ? keep : size;
    if (out.width < 1 || out.height < 1 || size.width < 1 || size.height < 1) {
        dest = padEdges ? NewWhiteBitmap(keep.width, keep.height) : NewWhiteBitmap(size.width, size.height);
        return;
    }
    // Every pixel is written below, so no white fill first.
    dest = QImage(out.width, out.height, QImage::Format_RGB32);
    if (dest.isNull())
        throw QzError(QStringLiteral("Gdiplus Error: OutOfMemory"));
    // Integer division truncates toward zero, as the offsets are meant to.
    const int winX = -((out.width - size.width) / 2);
    const int winY = -((out.height - size.height) / 2);
    if (source.isNull()) {
        dest.fill(0xFFFFFFFFu);
        return;
    }
    const int offX = (size.width - srcW) / 2;
    const int offY = (size.height - srcH) / 2;
    RotateInto(source, dest, angle, offX, offY, size.width, size.height, winX, winY, pad);
}

} // namespace

void RotateBitmapTo(QImage& source, QImage& dest, bool padEdges, double angle)
{
    Rotate(source, dest, padEdges, angle, false);
}

void RotateBitmap(QImage& bitmap, bool padEdges, double angle)
{
    QImage tmp;
    Rotate(bitmap, tmp, padEdges, angle, true);
    bitmap = tmp;
}

bool RotateAndCropWhite(QImage& bitmap, bool padEdges, double angle)
{
    // Only an opaque bitmap is padded without a copy; the rest takes the plain way.
    if (angle == 0 || !padEdges || bitmap.isNull() || bitmap.format() != QImage::Format_RGB32) {
        RotateBitmap(bitmap, padEdges, angle);
        return CropWhiteMargins(bitmap);
    }
    // The geometry of Rotate with the white padding left virtual.
    const int pad = 5;
    const int srcW = bitmap.width() + 2 * pad, srcH = bitmap.height() + 2 * pad;
    const TSize keep = RotatedSize(bitmap.width(), bitmap.height(), float(angle));
    const TSize size = RotatedSize(srcW, srcH, float(angle));
    if (keep.width < 1 || keep.height < 1 || size.width < 1 || size.height < 1) {
        RotateBitmap(bitmap, padEdges, angle);
        return CropWhiteMargins(bitmap);
    }
    const int winX = -((keep.width - size.width) / 2);
    const int winY = -((keep.height - size.height) / 2);
    const Turner turner(bitmap, angle, (size.width - srcW) / 2, (size.height - srcH) / 2, size.width, size.height,
                        pad);
    // Only pixels near the source's ink can be anything but white: the turned corners of
    // its non-white blocks, widened by the reach of the taps, bound the search.
    QRect ink;
    QRect source;
    if (turner.inkBlocks(source)) {
        double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
        for (const double x : {double(source.left()) - 3, double(source.right()) + 3})
            for (const double y : {double(source.top()) - 3, double(source.bottom()) + 3}) {
                double fx = 0, fy = 0;
                turner.forward(x, y, fx, fy);
                minX = std::min(minX, fx - winX), maxX = std::max(maxX, fx - winX);
                minY = std::min(minY, fy - winY), maxY = std::max(maxY, fy - winY);
            }
        const QRect window = QRect(QPoint(int(std::floor(minX)) - 4, int(std::floor(minY)) - 4),
                                   QPoint(int(std::ceil(maxX)) + 4, int(std::ceil(maxY)) + 4))
                                 .intersected(QRect(0, 0, keep.width, keep.height));
        // Found band by band in a small strip: the whole turned image is never held.
        constexpr int kBand = 256;
        QImage strip(window.width(), std::min(kBand, window.height()), QImage::Format_RGB32);
        if (!window.isEmpty() && strip.isNull())
            throw std::bad_alloc();
        for (int y0 = window.top(); y0 <= window.bottom(); y0 += kBand) {
            const int rows = std::min(kBand, window.bottom() + 1 - y0);
            QImage part(strip.bits(), strip.width(), rows, strip.bytesPerLine(), QImage::Format_RGB32);
            turner.render(part, winX + window.left(), winY + y0);
            for (int y = 0; y < rows; ++y) {
                const QRgb* row = reinterpret_cast<const QRgb*>(part.constScanLine(y));
                int first = -1, last = -1;
                for (int x = 0; x < part.width(); ++x)
                    if ((row[x] & 0xFFFFFFu) != 0xFFFFFFu) {
                        if (first < 0)
                            first = x;
                        last = x;
                    }
                if (first >= 0)
                    ink |= QRect(window.left() + first, y0 + y, last - first + 1, 1);
            }
        }
    }
    if (ink.isEmpty()) {
        bitmap = NewWhiteBitmap(1, 1);
        return false;
    }
    // Widened by a pixel where there is room, as FindInkBounds does.
    const QRect crop = ink.adjusted(-1, -1, 1, 1).intersected(QRect(0, 0, keep.width, keep.height));
    QImage out(crop.width(), crop.height(), QImage::Format_RGB32);
    if (out.isNull())
        throw std::bad_alloc();
    turner.render(out, winX + crop.left(), winY + crop.top());
    bitmap = out;
    return true;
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

namespace {

void ReleaseParent(void* parent)
{
    delete static_cast<QImage*>(parent);
}

} // namespace

void CropBitmap(QImage& bitmap, const TInkRect& rect)
{
    const QRect r = QRect(QPoint(rect.left, rect.top), QPoint(rect.right, rect.bottom)).intersected(bitmap.rect());
    if (r.isEmpty()) {
        bitmap = QImage();
        return;
    }
    if (bitmap.format() == QImage::Format_RGB32 || bitmap.format() == QImage::Format_ARGB32) {
        // A read-only view of the rectangle that keeps its parent alive: a seal as large
        // as the program makes is not copied just to drop its margin. Writing to the view
        // makes it a copy of its own (QImage on const data), so the parent never changes.
        const QImage parent = bitmap.format() == QImage::Format_RGB32 ? bitmap : To24Bit(bitmap);
        const uchar* first = parent.constBits() + parent.bytesPerLine() * r.top() + qsizetype(r.left()) * 4;
        QImage view(first, r.width(), r.height(), parent.bytesPerLine(), QImage::Format_RGB32, ReleaseParent,
                    new QImage(parent));
        view.setDotsPerMeterX(bitmap.dotsPerMeterX());
        view.setDotsPerMeterY(bitmap.dotsPerMeterY());
        bitmap = view;
        return;
    }
    bitmap = To24Bit(bitmap.copy(r));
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
