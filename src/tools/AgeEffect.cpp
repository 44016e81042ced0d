#include "tools/AgeEffect.h"

#include "raster/ParallelRows.h"

#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace qzs {

namespace {

// Sizes of an impression's features in millimetres of the seal, so that a seal ages
// alike at any resolution.
constexpr double kPressureMm = 9.0; // the hand's uneven pressure
constexpr double kPatchMm = 1.2;    // patches where the pad held too little ink
constexpr double kGrainMm = 0.14;   // paper fibres
constexpr double kEdgeMm = 0.16;    // how far an edge soaks and frays
constexpr double kMinEdgePx = 2.0;  // below two pixels an edge has no room to fray

inline std::uint64_t Mix(std::uint64_t z)
{
    z ^= z >> 30;
    z *= 0xBF58476D1CE4E5B9ull;
    z ^= z >> 27;
    z *= 0x94D049BB133111EBull;
    z ^= z >> 31;
    return z;
}

inline float LatticeValue(std::int64_t ix, std::int64_t iy, std::uint64_t key)
{
    const std::uint64_t h = Mix(key ^ (std::uint64_t(ix) * 0x9E3779B97F4A7C15ull)
                                ^ (std::uint64_t(iy) * 0xC2B2AE3D27D4EB4Full));
    return float(h >> 40) * (1.0f / 16777216.0f);
}

inline float SmoothStep(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

inline float Ramp(float lo, float hi, float v)
{
    const float t = std::clamp((v - lo) / (hi - lo), 0.0f, 1.0f);
    return SmoothStep(t);
}

// One octave of value noise: hashed values at the points of a square lattice,
// interpolated smoothly. Every value is a function of the lattice point and the
// seed alone, so each band of rows computes its own, whatever the thread count.
// A row is prepared once (the two lattice rows around it blended) and then read
// along x.
class NoiseOctave {
public:
    NoiseOctave(double spacingPx, std::uint64_t key) : m_inv(1.0 / spacingPx), m_key(key) {}

    // Prepares row y for the pixels x0 .. x1 - 1.
    void row(int y, int x0, int x1)
    {
        const double fy = (y + 0.5) * m_inv;
        const std::int64_t iy = std::int64_t(std::floor(fy));
        const float wy = SmoothStep(float(fy - double(iy)));
        const std::int64_t c0 = std::int64_t(std::floor((x0 + 0.5) * m_inv));
        const std::int64_t c1 = std::int64_t(std::floor((x1 - 0.5) * m_inv)) + 2;
        if (iy != m_iy || c0 < m_c0 || c1 > m_c0 + std::int64_t(m_top.size())) {
            m_iy = iy;
            m_c0 = c0;
            m_top.resize(size_t(c1 - c0));
            m_bottom.resize(size_t(c1 - c0));
            for (std::int64_t c = c0; c < c1; ++c) {
                m_top[size_t(c - c0)] = LatticeValue(c, iy, m_key);
                m_bottom[size_t(c - c0)] = LatticeValue(c, iy + 1, m_key);
            }
        }
        m_row.resize(m_top.size());
        for (size_t i = 0; i < m_top.size(); ++i)
            m_row[i] = m_top[i] + (m_bottom[i] - m_top[i]) * wy;
    }

    float at(int x) const
    {
        const double fx = (x + 0.5) * m_inv;
        const std::int64_t ix = std::int64_t(fx); // fx >= 0
        const float w = SmoothStep(float(fx - double(ix)));
        const float* r = m_row.data() + (ix - m_c0);
        return r[0] + (r[1] - r[0]) * w;
    }

private:
    double m_inv;
    std::uint64_t m_key;
    std::int64_t m_iy = std::numeric_limits<std::int64_t>::min();
    std::int64_t m_c0 = 0;
    std::vector<float> m_top, m_bottom, m_row;
};

// Two octaves, the second at about half the size, values about 0 .. 1 around 0.5.
// Features smaller than a pixel are averaged away as a pixel would: their octave keeps
// a lattice of one pixel and loses contrast in proportion.
class Noise {
public:
    Noise(double sizePx, std::uint64_t key)
        : m_a(std::max(1.0, sizePx), Mix(key)), m_b(std::max(1.0, sizePx * 0.47), Mix(key + 1)),
          m_ka(0.65f * float(std::min(1.0, sizePx))), m_kb(0.35f * float(std::min(1.0, sizePx * 0.47)))
    {
    }
    void row(int y, int x0, int x1)
    {
        m_a.row(y, x0, x1);
        m_b.row(y, x0, x1);
    }
    float at(int x) const
    {
        return 0.5f + m_ka * (m_a.at(x) - 0.5f) + m_kb * (m_b.at(x) - 0.5f);
    }

private:
    NoiseOctave m_a, m_b;
    float m_ka, m_kb;
};

// Density of ink: how far a pixel is from the white of the paper, per channel.
inline std::uint32_t Density(QRgb c)
{
    return (0xFFFFFFu - (c & 0xFFFFFFu)); // each byte 255 - channel
}

// The edge window: inner taps -(r-1) .. r-1 at full weight, the two end taps at
// weight f, so that its width 2r - 1 + 2f can be any real number >= 1.
struct EdgeWindow {
    int r = 1;
    float f = 0.5f;
    float width() const { return float(2 * r - 1) + 2 * f; }
};

EdgeWindow EdgeWindowFor(double px)
{
    EdgeWindow e;
    px = std::max(px, kMinEdgePx);
    e.r = std::max(1, int(std::ceil((px - 1) / 2)));
    e.f = float((px - (2 * e.r - 1)) / 2);
    return e;
}

// The ink of a row: pixels x0 .. x1 - 1 hold all that is not white.
struct Span {
    int x0 = 0, x1 = 0; // empty when x0 >= x1
    bool empty() const { return x0 >= x1; }
};

} // namespace

bool AgeBitmap(QImage& bitmap, const TAgeOptions& options, TToolProgress* progress)
{
    if (progress) {
        progress->total = 0;
        progress->done = 0;
    }
    const int strength = std::clamp(options.strength, 0, 100);
    if (bitmap.isNull() || strength == 0)
        return true;

    // Transparent parts are paper.
    if (bitmap.hasAlphaChannel()) {
        QImage paper(bitmap.size(), QImage::Format_RGB32);
        paper.setDotsPerMeterX(bitmap.dotsPerMeterX());
        paper.setDotsPerMeterY(bitmap.dotsPerMeterY());
        paper.fill(Qt::white);
        QPainter(&paper).drawImage(0, 0, bitmap);
        bitmap = paper;
    } else if (bitmap.format() != QImage::Format_RGB32) {
        bitmap = bitmap.convertToFormat(QImage::Format_RGB32);
    }

    const int w = bitmap.width();
    const int h = bitmap.height();
    if (progress)
        progress->total = 2LL * h;
    const double dpi = std::isfinite(options.dpi) && options.dpi >= 1 ? std::min(options.dpi, 1e5) : 96.0;
    const double pxPerMm = dpi / 25.4;
    const float s = float(strength) / 100.0f;
    struct {
        float gapAt;   // patch noise below this is a gap
        float edgeAt;  // window coverage at which an edge lies
        float fray;    // how far the paper moves an edge, in window coverage
        float reshape; // how far edges fray instead of keeping the original's shape
        float bleed;   // how much of the ink beside an edge soaks into the paper
    } p;
    // 3 % of the solid ink in gaps at 30, 12 % at 60, 30 % at 90.
    p.gapAt = 0.0775f + 0.375f * s;
    p.edgeAt = 0.38f;
    p.fray = 1.0f * s;
    p.reshape = std::min(1.0f, 4.0f * s);
    p.bleed = 0.15f * s * s;

    // Pass 1, along rows: the edge window's mean ink of each channel and the densest
    // channel's maximum. Rows of plain paper are noted so the second pass skips them.
    const EdgeWindow win = EdgeWindowFor(kEdgeMm * pxPerMm);
    const int r = win.r;
    const float invWidth = 1.0f / win.width();
    const size_t count = size_t(w) * size_t(h);
    std::vector<std::uint32_t> meanH(count);
    std::vector<std::uint8_t> maxH(count);
    std::vector<Span> spans(static_cast<size_t>(h));
    std::atomic<bool> cancelled{false};

    auto stopped = [&] {
        if (progress && progress->cancel.load(std::memory_order_relaxed))
            cancelled = true;
        return cancelled.load(std::memory_order_relaxed);
    };

    ParallelRows(h, 64, [&](int first, int last) {
        std::vector<std::uint32_t> dens(size_t(w + 2 * r));
        std::vector<std::uint8_t> dmax(size_t(w + 2 * r));
        for (int y = first; y < last; ++y) {
            if (stopped())
                return;
            const QRgb* line = reinterpret_cast<const QRgb*>(bitmap.constScanLine(y));
            std::uint32_t* mean = meanH.data() + size_t(y) * w;
            std::uint8_t* mx = maxH.data() + size_t(y) * w;
            int a = 0;
            while (a < w && (line[a] & 0xFFFFFFu) == 0xFFFFFFu)
                ++a;
            if (a == w) {
                std::memset(mean, 0, size_t(w) * 4);
                std::memset(mx, 0, size_t(w));
                if (progress)
                    progress->done.fetch_add(1, std::memory_order_relaxed);
                continue;
            }
            int b = w;
            while ((line[b - 1] & 0xFFFFFFu) == 0xFFFFFFu)
                --b;
            const int x0 = std::max(0, a - r);
            const int x1 = std::min(w, b + r);
            spans[size_t(y)] = {a, b};
            std::memset(mean, 0, size_t(x0) * 4);
            std::memset(mx, 0, size_t(x0));
            std::memset(mean + x1, 0, size_t(w - x1) * 4);
            std::memset(mx + x1, 0, size_t(w - x1));
            // Densities with r pixels of paper on either side.
            std::fill(dens.begin(), dens.end(), 0u);
            std::fill(dmax.begin(), dmax.end(), std::uint8_t(0));
            for (int x = a; x < b; ++x) {
                const std::uint32_t d = Density(line[x]);
                dens[size_t(x + r)] = d;
                dmax[size_t(x + r)] = std::uint8_t(std::max({d & 0xFF, (d >> 8) & 0xFF, d >> 16}));
            }
            // Running sums of the inner taps, per channel.
            int sum[3] = {0, 0, 0};
            auto add = [&](std::uint32_t d, int sign) {
                sum[0] += sign * int(d & 0xFF);
                sum[1] += sign * int((d >> 8) & 0xFF);
                sum[2] += sign * int(d >> 16);
            };
            for (int i = x0 - (r - 1); i <= x0 + (r - 1); ++i)
                if (i >= 0 && i < w)
                    add(dens[size_t(i + r)], +1);
            for (int x = x0; x < x1; ++x) {
                const std::uint32_t lo = x - r >= 0 ? dens[size_t(x)] : 0u;
                const std::uint32_t hi = x + r < w ? dens[size_t(x + 2 * r)] : 0u;
                std::uint32_t out = 0;
                for (int ch = 0; ch < 3; ++ch) {
                    const float v = (float(sum[ch]) + win.f * float(((lo >> (8 * ch)) & 0xFF) + ((hi >> (8 * ch)) & 0xFF)))
                                    * invWidth;
                    out |= std::uint32_t(std::min(255.0f, v + 0.5f)) << (8 * ch);
                }
                mean[x] = out;
                std::uint8_t m = 0;
                for (int i = x; i <= x + 2 * r; ++i)
                    m = std::max(m, dmax[size_t(i)]);
                mx[x] = m;
                // Slide: x + r enters the inner taps, x - r + 1 leaves them.
                if (x + r < w)
                    add(dens[size_t(x + 2 * r)], +1);
                if (x - r + 1 >= 0)
                    add(dens[size_t(x + 1)], -1);
            }
            if (progress)
                progress->done.fetch_add(1, std::memory_order_relaxed);
        }
    });
    if (cancelled)
        return false;

    // Everything is placed on the seal's ink, not on the picture: a seal with more or
    // less margin ages alike. The seed chooses the side the hand pressed less and
    // every noise field.
    Span inkX{w, 0};
    int inkY0 = h, inkY1 = 0;
    for (int y = 0; y < h; ++y) {
        const Span& sp = spans[size_t(y)];
        if (sp.empty())
            continue;
        inkX.x0 = std::min(inkX.x0, sp.x0);
        inkX.x1 = std::max(inkX.x1, sp.x1);
        inkY0 = std::min(inkY0, y);
        inkY1 = y + 1;
    }
    if (inkX.empty())
        return true; // nothing but paper
    // Noise coordinates count from a little above and left of the ink, so that every
    // pixel the ink can reach lies at a positive place.
    const int ox = inkX.x0 - r - 2, oy = inkY0 - r - 2;
    const std::uint64_t seed = Mix(options.seed ^ 0x5EA1A9EDull);
    const double angle = 6.283185307179586 * LatticeValue(0, 0, seed);
    const float ux = float(std::cos(angle)), uy = float(std::sin(angle));
    const float cx = 0.5f * float(inkX.x0 + inkX.x1), cy = 0.5f * float(inkY0 + inkY1);
    const float invRadius = 2.0f / float(std::max({inkX.x1 - inkX.x0, inkY1 - inkY0, 1}));

    // Pass 2, down the columns: the window's mean colour and maximum, then the
    // impression at each pixel near ink.
    ParallelRows(h, 64, [&](int first, int last) {
        Noise pressure(kPressureMm * pxPerMm, seed + 10);
        Noise patches(kPatchMm * pxPerMm, seed + 20);
        Noise grain(kGrainMm * pxPerMm, seed + 30);
        Noise fray(kEdgeMm * pxPerMm, seed + 40);
        std::vector<int> acc[3];
        for (auto& v : acc)
            v.resize(size_t(w));
        std::vector<std::uint8_t> colMax(static_cast<size_t>(w));
        for (int y = first; y < last; ++y) {
            if (stopped())
                return;
            if (progress)
                progress->done.fetch_add(1, std::memory_order_relaxed);
            Span span{w, 0};
            for (int j = std::max(0, y - r); j <= std::min(h - 1, y + r); ++j)
                if (!spans[size_t(j)].empty()) {
                    span.x0 = std::min(span.x0, spans[size_t(j)].x0);
                    span.x1 = std::max(span.x1, spans[size_t(j)].x1);
                }
            if (span.empty())
                continue;
            const int x0 = std::max(0, span.x0 - r), x1 = std::min(w, span.x1 + r);
            for (auto& v : acc)
                std::fill(v.begin() + x0, v.begin() + x1, 0);
            std::fill(colMax.begin() + x0, colMax.begin() + x1, std::uint8_t(0));
            for (int j = y - r; j <= y + r; ++j) {
                if (j < 0 || j >= h || spans[size_t(j)].empty())
                    continue;
                const std::uint32_t* mean = meanH.data() + size_t(j) * w;
                const std::uint8_t* mx = maxH.data() + size_t(j) * w;
                const bool end = j == y - r || j == y + r;
                const int weight = end ? 0 : 1;
                for (int x = x0; x < x1; ++x)
                    colMax[size_t(x)] = std::max(colMax[size_t(x)], mx[x]);
                if (end)
                    continue;
                (void)weight;
                for (int x = x0; x < x1; ++x) {
                    const std::uint32_t d = mean[x];
                    acc[0][size_t(x)] += int(d & 0xFF);
                    acc[1][size_t(x)] += int((d >> 8) & 0xFF);
                    acc[2][size_t(x)] += int(d >> 16);
                }
            }
            const std::uint32_t* endA = y - r >= 0 ? meanH.data() + size_t(y - r) * w : nullptr;
            const std::uint32_t* endB = y + r < h ? meanH.data() + size_t(y + r) * w : nullptr;

            pressure.row(y - oy, x0 - ox, x1 - ox);
            patches.row(y - oy, x0 - ox, x1 - ox);
            grain.row(y - oy, x0 - ox, x1 - ox);
            fray.row(y - oy, x0 - ox, x1 - ox);
            QRgb* line = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
            const float dy = (float(y) + 0.5f - cy) * invRadius;
            for (int x = x0; x < x1; ++x) {
                const int m = colMax[size_t(x)];
                if (m == 0)
                    continue; // paper far from any ink stays as it is
                float mean[3];
                for (int ch = 0; ch < 3; ++ch) {
                    const int ea = endA ? int((endA[x] >> (8 * ch)) & 0xFF) : 0;
                    const int eb = endB ? int((endB[x] >> (8 * ch)) & 0xFF) : 0;
                    mean[ch] = (float(acc[ch][size_t(x)]) + win.f * float(ea + eb)) * invWidth;
                }
                const float top = std::max({mean[0], mean[1], mean[2]});
                if (top <= 0.0f) {
                    line[x] = 0xFFFFFFFFu;
                    continue;
                }
                // Coverage of the window by ink 0 .. 1, whatever the ink's colour.
                const float cover = std::min(1.0f, top / float(m));

                // Pressure: a hand tilts the stamp, so one side gets less, plus a
                // slow unevenness across the face.
                const float dx = (float(x) + 0.5f - cx) * invRadius;
                const float tilt = std::clamp(0.5f + 0.5f * (ux * dx + uy * dy), 0.0f, 1.0f);
                const float deficit = 0.65f * tilt * tilt + 0.35f * pressure.at(x - ox);
                const float g = grain.at(x - ox) - 0.5f;

                // Patches where the pad held too little ink, a few more where the
                // pressure was low, their borders frayed by the paper's grain.
                const float load = patches.at(x - ox) + 0.25f * g - 0.25f * s * (deficit - 0.4f);
                const float gap = Ramp(p.gapAt - 0.03f, p.gapAt + 0.06f, load);
                // What stays is lighter where the pressure was low, and mottled by the
                // paper, the more so where the stamp barely touched.
                const float density = std::clamp(
                    1.0f - s * (0.05f + 0.65f * deficit) + s * (0.25f + 0.6f * deficit) * g, 0.05f, 1.0f);

                // The edge frays where the paper's fibres took less ink, and ink soaks a
                // little into the paper beside it.
                const float at = p.edgeAt + p.fray * (fray.at(x - ox) - 0.5f);
                const float edge = Ramp(at - 0.18f, at + 0.18f, cover);

                const float keep = gap * density;
                const float toFull = float(m) / top; // the window's ink at full density
                QRgb out = 0xFF000000u;
                for (int ch = 0; ch < 3; ++ch) {
                    const float own = float(255 - int((line[x] >> (8 * ch)) & 0xFF));
                    const float shaped = mean[ch] * toFull * edge;
                    const float aged = shaped < own ? own + (shaped - own) * p.reshape : own + (shaped - own) * p.bleed;
                    out |= QRgb(255 - int(std::min(255.0f, aged * keep + 0.5f))) << (8 * ch);
                }
                line[x] = out;
            }
        }
    });
    if (cancelled)
        return false;
    return true;
}

} // namespace qzs
