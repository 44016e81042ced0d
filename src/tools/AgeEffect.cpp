#include "tools/AgeEffect.h"

#include "raster/ParallelRows.h"

#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace qzs {

namespace {

// Sizes of an impression's features in millimetres of the seal, so that a seal ages
// alike at any resolution.
constexpr double kPressureMm = 8.0; // the hand's uneven pressure
constexpr double kPatchMm = 1.2;    // patches where the pad held too little ink
constexpr double kGrainMm = 0.14;   // paper fibres
constexpr double kEdgeMm = 0.25;    // how far an edge soaks and frays
constexpr double kFrayMm = 0.3;     // the wiggle of a frayed edge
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

// Written as selects, so that loops over them vectorise.
inline float Clamp(float v, float lo, float hi)
{
    v = v < lo ? lo : v;
    return v > hi ? hi : v;
}

// 0 below lo, 1 from lo + 1 / invWidth on, smooth between.
inline float Ramp(float lo, float invWidth, float v)
{
    return SmoothStep(Clamp((v - lo) * invWidth, 0.0f, 1.0f));
}
constexpr float kGapRamp = 1.0f / 0.14f;  // a gap's border, in patch noise
constexpr float kEdgeRamp = 1.0f / 0.32f; // an edge's softness, in window coverage

// One octave of value noise: hashed values at the points of a square lattice,
// interpolated smoothly. Every value is a function of the lattice point and the
// seed alone, so each band of rows computes its own, whatever the thread count.
// Pixel coordinates are >= 0. A row is prepared once (the two lattice rows around it
// blended), then added along x cell by cell.
class NoiseOctave {
public:
    // Features smaller than a pixel are averaged away as a pixel would: the lattice
    // stays at one pixel and the octave loses contrast in proportion.
    NoiseOctave(double sizePx, std::uint64_t key, float weight)
        : m_spacing(std::max(1.0, sizePx)), m_inv(1.0 / m_spacing), m_key(key),
          m_weight(weight * float(std::min(1.0, sizePx)))
    {
    }

    // Prepares row y for the pixels x0 .. x1 - 1.
    void row(int y, int x0, int x1)
    {
        const double fy = (y + 0.5) * m_inv;
        const std::int64_t iy = std::int64_t(fy);
        const float wy = SmoothStep(float(fy - double(iy)));
        const std::int64_t c0 = cell(x0);
        const std::int64_t c1 = cell(x1 - 1) + 2;
        if (iy != m_iy || c0 < m_c0 || c1 > m_c0 + std::int64_t(m_top.size())) {
            const bool next = iy == m_iy + 1 && c0 == m_c0 && c1 == m_c0 + std::int64_t(m_top.size());
            m_iy = iy;
            m_c0 = c0;
            m_top.resize(size_t(c1 - c0));
            m_bottom.resize(size_t(c1 - c0));
            if (next)
                std::swap(m_top, m_bottom);
            for (std::int64_t c = c0; c < c1; ++c) {
                if (!next)
                    m_top[size_t(c - c0)] = LatticeValue(c, iy, m_key);
                m_bottom[size_t(c - c0)] = LatticeValue(c, iy + 1, m_key);
            }
        }
        m_row.resize(m_top.size());
        for (size_t i = 0; i < m_top.size(); ++i)
            m_row[i] = m_top[i] + (m_bottom[i] - m_top[i]) * wy;
    }

    // out[x - x0] += weight * (noise(x) - 0.5) for x0 .. x1 - 1 of the prepared row.
    void add(float* out, int x0, int x1) const
    {
        const float inv = float(m_inv);
        const float weight = m_weight;
        int x = x0;
        while (x < x1) {
            // The pixels of one lattice cell, found with the same rounding for every pixel.
            const std::int64_t c = cell(x);
            int end = int(std::min<double>(x1, std::ceil((double(c) + 1) * m_spacing - 0.5)));
            end = std::max(end, x + 1);
            while (end < x1 && cell(end) == c)
                ++end;
            while (end > x + 1 && cell(end - 1) != c)
                --end;
            const float r0 = m_row[size_t(c - m_c0)] - 0.5f;
            const float d = m_row[size_t(c + 1 - m_c0)] - m_row[size_t(c - m_c0)];
            const float off = float(0.5 * m_inv - double(c));
            float* o = out + (x - x0);
            const int n = end - x;
            for (int i = 0; i < n; ++i) {
                // Rounding may put t a hair outside 0 .. 1, where the curve is flat.
                const float t = float(x + i) * inv + off;
                o[i] += weight * (r0 + d * (t * t * (3.0f - 2.0f * t)));
            }
            x = end;
        }
    }

private:
    std::int64_t cell(int x) const { return std::int64_t((x + 0.5) * m_inv); }

    double m_spacing, m_inv;
    std::uint64_t m_key;
    float m_weight;
    std::int64_t m_iy = std::numeric_limits<std::int64_t>::min();
    std::int64_t m_c0 = 0;
    std::vector<float> m_top, m_bottom, m_row;
};

enum class Octaves { One, Two };

// One octave, or two with the second at about half the size: values about 0 .. 1
// around 0.5.
class Noise {
public:
    Noise(double sizePx, std::uint64_t key, Octaves octaves)
        : m_a(sizePx, Mix(key), octaves == Octaves::Two ? 0.65f : 1.0f), m_b(sizePx * 0.47, Mix(key + 1), 0.35f),
          m_fine(octaves == Octaves::Two)
    {
    }
    void row(int y, int x0, int x1)
    {
        m_a.row(y, x0, x1);
        if (m_fine)
            m_b.row(y, x0, x1);
    }
    void fill(float* out, int x0, int x1) const
    {
        std::fill(out, out + (x1 - x0), 0.5f);
        m_a.add(out, x0, x1);
        if (m_fine)
            m_b.add(out, x0, x1);
    }

private:
    NoiseOctave m_a, m_b;
    bool m_fine;
};

// A zero-filled plane; pages never written cost nothing.
template <class T>
class ZeroPlane {
public:
    explicit ZeroPlane(size_t count) : m_data(static_cast<T*>(std::calloc(std::max<size_t>(count, 1), sizeof(T))))
    {
        if (!m_data)
            throw std::bad_alloc();
    }
    T* row(int y, int w) { return m_data.get() + size_t(y) * size_t(w); }
    const T* row(int y, int w) const { return m_data.get() + size_t(y) * size_t(w); }

private:
    struct Free {
        void operator()(T* p) const { std::free(p); }
    };
    std::unique_ptr<T, Free> m_data;
};

// Density of ink: how far a pixel is from the white of the paper, per channel.
inline std::uint32_t Density(QRgb c)
{
    return 0xFFFFFFu - (c & 0xFFFFFFu); // each byte 255 - channel
}

inline std::uint8_t Densest(std::uint32_t d)
{
    return std::uint8_t(std::max({d & 0xFF, (d >> 8) & 0xFF, d >> 16}));
}

// Three channel bytes spread into 21-bit lanes, so that one addition sums all three.
inline std::uint64_t Lanes(std::uint32_t d)
{
    return std::uint64_t(d & 0xFF) | (std::uint64_t(d & 0xFF00) << 13) | (std::uint64_t(d & 0xFF0000) << 26);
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
    px = std::min(std::max(px, kMinEdgePx), 4001.0);
    e.r = std::max(1, int(std::ceil((px - 1) / 2)));
    e.f = float((px - (2 * e.r - 1)) / 2);
    return e;
}

// Maximum over the window of 2r + 1 values: out[i] = max(in[i .. i + 2r]), with
// in holding n + 2r values (van Herk / Gil-Werman, three comparisons a value).
void SlidingMax(const std::uint8_t* in, int n, int r, std::uint8_t* out, std::vector<std::uint8_t>& pre,
                std::vector<std::uint8_t>& suf)
{
    const int k = 2 * r + 1;
    const int len = n + 2 * r;
    pre.resize(size_t(len));
    suf.resize(size_t(len));
    for (int b = 0; b < len; b += k) {
        const int e = std::min(len, b + k);
        std::uint8_t m = 0;
        for (int i = b; i < e; ++i)
            pre[size_t(i)] = m = std::max(m, in[i]);
        m = 0;
        for (int i = e - 1; i >= b; --i)
            suf[size_t(i)] = m = std::max(m, in[i]);
    }
    for (int i = 0; i < n; ++i)
        out[i] = std::max(suf[size_t(i)], pre[size_t(i + 2 * r)]);
}

// The edge window's mean of each channel along a stretch: lanes hold the densities
// of pixels -r .. n + r - 1 of it, sums their running totals from the first on.
void WindowMeans(const std::uint64_t* __restrict lanes, const std::uint64_t* __restrict sums, int n, int r,
                 std::uint32_t innerWeight, std::uint32_t endWeight, std::uint32_t* __restrict out)
{
    for (int i = 0; i < n; ++i) {
        const std::uint64_t inner = sums[i + 2 * r] - sums[i + 1]; // taps -(r - 1) .. r - 1
        const std::uint64_t ends = lanes[i] + lanes[i + 2 * r];
        const std::uint32_t v0 = (std::uint32_t(inner & 0x1FFFFF) * innerWeight
                                  + std::uint32_t(ends & 0x1FFFFF) * endWeight + 32768u) >> 16;
        const std::uint32_t v1 = (std::uint32_t((inner >> 21) & 0x1FFFFF) * innerWeight
                                  + std::uint32_t((ends >> 21) & 0x1FFFFF) * endWeight + 32768u) >> 16;
        const std::uint32_t v2 = (std::uint32_t(inner >> 42) * innerWeight
                                  + std::uint32_t(ends >> 42) * endWeight + 32768u) >> 16;
        out[i] = (v0 < 255u ? v0 : 255u) | (v1 < 255u ? v1 : 255u) << 8 | (v2 < 255u ? v2 : 255u) << 16;
    }
}

struct Span {
    int x0 = 0, x1 = 0; // empty when x0 >= x1
    bool empty() const { return x0 >= x1; }
};

// How the strength shows.
struct Wear {
    float s;       // strength 0 .. 1
    float gapAt;   // patch noise below this is a gap
    float edgeAt;  // window coverage at which an edge lies
    float fray;    // how far the paper moves an edge, in window coverage
    float reshape; // how far edges fray instead of keeping the original's shape
    float bleed;   // how much of the ink beside an edge soaks into the paper
};

Wear WearOf(int strength)
{
    Wear p;
    p.s = float(strength) / 100.0f;
    // About 3 % of the solid ink in gaps at 30, 12 % at 60, 30 % at 90.
    p.gapAt = 0.0775f + 0.375f * p.s;
    p.edgeAt = 0.38f;
    p.fray = 1.2f * p.s;
    p.reshape = std::min(1.0f, 4.0f * p.s);
    p.bleed = 0.25f * p.s * p.s;
    return p;
}

// One stretch of a row near ink: what the two passes know of each pixel, and the
// noise along it.
struct Stretch {
    int len = 0;
    const std::uint64_t* acc;  // sums of the inner rows' means, in lanes
    const std::uint32_t* endA; // the window's end rows' means
    const std::uint32_t* endB;
    const std::uint8_t* vmax;  // the window's densest channel
    const float* pressure;
    const float* patches;
    const float* grain;
    const float* fray;
    float dx0, dxStep, uyDy; // the pressure's slope along the row
    QRgb* line;
};

struct Scratch {
    explicit Scratch(size_t n) : mean{std::vector<float>(n), std::vector<float>(n), std::vector<float>(n)}, top(n),
        keep(n), edge(n)
    {
    }
    std::vector<float> mean[3], top, keep, edge;
};

// The impression along one stretch, in three plain loops over arrays so that they
// vectorise.

// The window's mean ink per channel, and the densest mean.
void ChannelMeans(int len, const std::uint64_t* __restrict acc, const std::uint32_t* __restrict endA,
                  const std::uint32_t* __restrict endB, float f, float invWidth, float* __restrict m0,
                  float* __restrict m1, float* __restrict m2, float* __restrict top)
{
    for (int n = 0; n < len; ++n) {
        const std::uint64_t a = acc[n];
        const std::uint32_t x = endA[n], y = endB[n];
        const float v0 = (float(int(a & 0x1FFFFF)) + f * float(int((x & 0xFF) + (y & 0xFF)))) * invWidth;
        const float v1 = (float(int((a >> 21) & 0x1FFFFF)) + f * float(int(((x >> 8) & 0xFF) + ((y >> 8) & 0xFF))))
                         * invWidth;
        const float v2 = (float(int((a >> 42) & 0x1FFFFF)) + f * float(int((x >> 16) + (y >> 16)))) * invWidth;
        m0[n] = v0;
        m1[n] = v1;
        m2[n] = v2;
        const float t = v0 > v1 ? v0 : v1;
        top[n] = t > v2 ? t : v2;
    }
}

// How much of the ink stays (keep), and what turns the window's mean into the frayed
// edge's ink (edge).
void WearAlong(int len, const float* __restrict pressure, const float* __restrict patches,
               const float* __restrict grain, const float* __restrict fray, const std::uint8_t* __restrict vmax,
               const float* __restrict top, float dx0, float dxStep, float ux, float uyDy, const Wear p,
               float* __restrict keep, float* __restrict edge)
{
    const float s = p.s, gapLo = p.gapAt - 0.05f, edgeLo = p.edgeAt - 0.16f, frayBy = p.fray;
    for (int n = 0; n < len; ++n) {
        // Pressure: a hand tilts the stamp, so one side gets less, plus a slow
        // unevenness across the face.
        const float dx = dx0 + float(n) * dxStep;
        const float tilt = Clamp(0.5f + 0.5f * (ux * dx + uyDy), 0.0f, 1.0f);
        const float deficit = 0.65f * tilt * tilt + 0.35f * pressure[n];
        const float g = grain[n] - 0.5f;
        // Patches where the pad held too little ink, a few more where the pressure
        // was low, their borders frayed by the paper's grain.
        const float load = patches[n] + 0.25f * g - 0.25f * s * (deficit - 0.4f);
        const float gap = Ramp(gapLo, kGapRamp, load);
        // What stays is lighter where the pressure was low, and mottled by the paper,
        // the more so where the stamp barely touched.
        const float density
            = Clamp(1.0f - s * (0.05f + 0.65f * deficit) + s * (0.25f + 0.6f * deficit) * g, 0.05f, 1.0f);
        keep[n] = gap * density;
        // The edge frays where the paper's fibres took less ink, and ink soaks a little
        // into the paper beside it. Coverage of the window is 0 .. 1 whatever the
        // ink's colour; the window's ink at full density is its mean times m / top.
        const float m = float(int(vmax[n])); // > 0 along a stretch
        const float t = top[n];
        const float cover = Clamp(t / m, 0.0f, 1.0f);
        const float at = edgeLo + frayBy * (fray[n] - 0.5f);
        edge[n] = Ramp(at, kEdgeRamp, cover) * m / (t > 0.0f ? t : 1.0f);
    }
}

// The pixels: ink fades toward the paper's white, edges take their frayed shape.
void ImpressAlong(int len, const float* __restrict m0, const float* __restrict m1, const float* __restrict m2,
                  const float* __restrict top, const float* __restrict keep, const float* __restrict edge,
                  float reshape, float bleed, QRgb* __restrict line)
{
    for (int n = 0; n < len; ++n) {
        const QRgb was = line[n];
        const float k = keep[n], e = edge[n];
        const float shaped[3] = {m0[n] * e, m1[n] * e, m2[n] * e};
        QRgb out = 0xFF000000u;
        for (int ch = 0; ch < 3; ++ch) {
            const float own = float(int(255 - ((was >> (8 * ch)) & 0xFF)));
            const float d = shaped[ch] - own;
            const float aged = (own + d * (d < 0.0f ? reshape : bleed)) * k + 0.5f;
            out |= QRgb(255 - int(aged < 255.0f ? aged : 255.0f)) << (8 * ch);
        }
        // A faint speck the window rounds away stays as it is.
        line[n] = top[n] > 0.0f ? out : was;
    }
}

void Impress(const Stretch& st, Scratch& sc, const EdgeWindow& win, const Wear p, const float ux)
{
    float* m0 = sc.mean[0].data();
    float* m1 = sc.mean[1].data();
    float* m2 = sc.mean[2].data();
    ChannelMeans(st.len, st.acc, st.endA, st.endB, win.f, 1.0f / win.width(), m0, m1, m2, sc.top.data());
    WearAlong(st.len, st.pressure, st.patches, st.grain, st.fray, st.vmax, sc.top.data(), st.dx0, st.dxStep, ux,
              st.uyDy, p, sc.keep.data(), sc.edge.data());
    ImpressAlong(st.len, m0, m1, m2, sc.top.data(), sc.keep.data(), sc.edge.data(), p.reshape, p.bleed, st.line);
}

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
    // The pixels are ours before the bands start: a shared picture detached from
    // several threads at once would not be.
    uchar* const bits = bitmap.bits();
    const qsizetype stride = bitmap.bytesPerLine();
    auto pixelRow = [&](int y) { return reinterpret_cast<QRgb*>(bits + y * stride); };
    const double dpi = std::isfinite(options.dpi) && options.dpi >= 1 ? std::min(options.dpi, 1e5) : 96.0;
    const double pxPerMm = dpi / 25.4;
    const Wear p = WearOf(strength);

    std::atomic<bool> cancelled{false};
    auto stopped = [&] {
        if (progress && progress->cancel.load(std::memory_order_relaxed))
            cancelled = true;
        return cancelled.load(std::memory_order_relaxed);
    };
    auto rowDone = [&] {
        if (progress)
            progress->done.fetch_add(1, std::memory_order_relaxed);
    };

    // Pass 1, along rows: the edge window's mean ink of each channel and the densest
    // channel's maximum, near ink only; the rest of both planes stays zero.
    const EdgeWindow win = EdgeWindowFor(kEdgeMm * pxPerMm);
    const int r = win.r;
    // The window's weights in 16-bit fixed point.
    const std::uint32_t innerWeight = std::uint32_t(std::lround(65536.0 / win.width()));
    const std::uint32_t endWeight = std::uint32_t(std::lround(65536.0 * win.f / win.width()));
    ZeroPlane<std::uint32_t> meanH(size_t(w) * size_t(h));
    ZeroPlane<std::uint8_t> maxH(size_t(w) * size_t(h));
    std::vector<Span> ink(static_cast<size_t>(h)); // each row's non-white pixels

    ParallelRows(h, 64, [&](int first, int last) {
        std::vector<std::uint64_t> lanes, sums;
        std::vector<std::uint8_t> dmax, pre, suf;
        for (int y = first; y < last; ++y) {
            if (stopped())
                return;
            rowDone();
            const QRgb* line = pixelRow(y);
            int x = 0;
            while (x < w && (line[x] & 0xFFFFFFu) == 0xFFFFFFu)
                ++x;
            if (x == w)
                continue;
            int b = w;
            while ((line[b - 1] & 0xFFFFFFu) == 0xFFFFFFu)
                --b;
            ink[size_t(y)] = {x, b};
            std::uint32_t* mean = meanH.row(y, w);
            std::uint8_t* mx = maxH.row(y, w);
            // Stretches of ink with r pixels of paper either side, overlapping ones joined.
            while (x < b) {
                int end = x;
                for (;;) {
                    while (end < b && (line[end] & 0xFFFFFFu) != 0xFFFFFFu)
                        ++end;
                    int next = end;
                    while (next < b && (line[next] & 0xFFFFFFu) == 0xFFFFFFu)
                        ++next;
                    if (next >= b || next - end > 2 * r)
                        break;
                    end = next;
                }
                const int p0 = std::max(0, x - r), p1 = std::min(w, end + r);
                const int n = p1 - p0;
                // Pixels p0 - r .. p1 + r - 1, paper outside the picture, and the sums
                // of their densities from the first on.
                lanes.assign(size_t(n + 2 * r), 0u);
                dmax.assign(size_t(n + 2 * r), 0);
                for (int i = std::max(0, p0 - r); i < std::min(w, p1 + r); ++i) {
                    const std::uint32_t d = Density(line[i]);
                    lanes[size_t(i - p0 + r)] = Lanes(d);
                    dmax[size_t(i - p0 + r)] = Densest(d);
                }
                sums.resize(size_t(n + 2 * r + 1));
                sums[0] = 0;
                for (int i = 0; i < n + 2 * r; ++i)
                    sums[size_t(i + 1)] = sums[size_t(i)] + lanes[size_t(i)];
                WindowMeans(lanes.data(), sums.data(), n, r, innerWeight, endWeight, mean + p0);
                SlidingMax(dmax.data(), n, r, mx + p0, pre, suf);
                x = end;
                while (x < b && (line[x] & 0xFFFFFFu) == 0xFFFFFFu)
                    ++x;
            }
        }
    });
    if (cancelled)
        return false;

    // Everything is placed on the seal's ink, not on the picture: a seal with more or
    // less margin ages alike.
    Span inkX{w, 0};
    int inkY0 = h, inkY1 = 0;
    for (int y = 0; y < h; ++y) {
        const Span& sp = ink[size_t(y)];
        if (sp.empty())
            continue;
        inkX.x0 = std::min(inkX.x0, sp.x0);
        inkX.x1 = std::max(inkX.x1, sp.x1);
        inkY0 = std::min(inkY0, y);
        inkY1 = y + 1;
    }
    if (inkX.empty()) {
        if (progress)
            progress->done = 2LL * h;
        return true; // nothing but paper
    }
    // Noise coordinates count from a little above and left of the ink, so that every
    // pixel the ink can reach lies at a positive place.
    const int ox = inkX.x0 - r - 2, oy = inkY0 - r - 2;
    // The seed chooses the side the hand pressed less and every noise field.
    const std::uint64_t seed = Mix(options.seed ^ 0x5EA1A9EDull);
    const double angle = 6.283185307179586 * LatticeValue(0, 0, seed);
    const float ux = float(std::cos(angle)), uy = float(std::sin(angle));
    const float cx = 0.5f * float(inkX.x0 + inkX.x1), cy = 0.5f * float(inkY0 + inkY1);
    const float invRadius = 2.0f / float(std::max({inkX.x1 - inkX.x0, inkY1 - inkY0, 1}));
    const int ax0 = std::max(0, inkX.x0 - r), ax1 = std::min(w, inkX.x1 + r); // what the ink reaches
    const int k = 2 * r + 1; // rows of the vertical window

    auto hasInk = [&](int j) { return j >= 0 && j < h && !ink[size_t(j)].empty(); };

    // Pass 2, down the columns: the window's mean colour (running sums) and maximum
    // (van Herk blocks of k rows), then the impression at each pixel near ink.
    ParallelRows(h, 64, [&](int first, int last) {
        Noise pressure(kPressureMm * pxPerMm, seed + 10, Octaves::One);
        Noise patches(kPatchMm * pxPerMm, seed + 20, Octaves::Two);
        Noise grain(kGrainMm * pxPerMm, seed + 30, Octaves::Two);
        Noise fray(kFrayMm * pxPerMm, seed + 40, Octaves::One);
        const int aw = ax1 - ax0;
        const size_t n = static_cast<size_t>(aw);
        std::vector<std::uint64_t> acc(n, 0);
        std::vector<std::uint8_t> prefix(n, 0), suffix(static_cast<size_t>(k) * n, 0), vmax(n);
        std::vector<float> fPressure(n), fPatches(n), fGrain(n), fFray(n);
        std::vector<std::uint32_t> zeros(n, 0u); // the end rows of a window beyond the ink
        Scratch scratch(n);

        auto addRow = [&](int j, int sign) {
            if (!hasInk(j))
                return;
            const std::uint32_t* m = meanH.row(j, w) + ax0;
            if (sign > 0)
                for (int i = 0; i < aw; ++i)
                    acc[size_t(i)] += Lanes(m[i]);
            else
                for (int i = 0; i < aw; ++i)
                    acc[size_t(i)] -= Lanes(m[i]);
        };
        auto maxInto = [&](std::uint8_t* dst, int j) {
            if (!hasInk(j))
                return;
            const std::uint8_t* m = maxH.row(j, w) + ax0;
            for (int i = 0; i < aw; ++i)
                dst[i] = std::max(dst[i], m[i]);
        };
        // Blocks of k rows counted from row -k, so that rows from -r on have one.
        auto blockStart = [&](int j) { return (j + k) / k * k - k; };

        // Inner rows of the first row, and the prefix maximum of row first + r.
        for (int j = first - r + 1; j <= first + r - 1; ++j)
            addRow(j, +1);
        for (int j = blockStart(first + r); j <= first + r; ++j)
            maxInto(prefix.data(), j);
        int suffixBlock = std::numeric_limits<int>::min();

        for (int y = first; y < last; ++y) {
            if (stopped())
                return;
            rowDone();
            // Suffix maxima of the block that holds row y - r, from its end backwards.
            const int top = y - r;
            const int sb = blockStart(top);
            if (sb != suffixBlock) {
                suffixBlock = sb;
                for (int j = sb + k - 1; j >= std::max(sb, top); --j) {
                    std::uint8_t* row = suffix.data() + size_t(j - sb) * aw;
                    if (j == sb + k - 1)
                        std::fill(row, row + aw, std::uint8_t(0));
                    else
                        std::memcpy(row, row + aw, size_t(aw));
                    maxInto(row, j);
                }
            }
            bool any = false;
            for (int j = y - r; j <= y + r && !any; ++j)
                any = hasInk(j);
            if (any) {
                const std::uint8_t* suf = suffix.data() + size_t(top - sb) * aw;
                for (int i = 0; i < aw; ++i)
                    vmax[size_t(i)] = std::max(suf[i], prefix[size_t(i)]);
                const std::uint32_t* endA = hasInk(y - r) ? meanH.row(y - r, w) + ax0 : nullptr;
                const std::uint32_t* endB = hasInk(y + r) ? meanH.row(y + r, w) + ax0 : nullptr;
                QRgb* line = pixelRow(y) + ax0;
                const float dy = (float(y) + 0.5f - cy) * invRadius;
                for (Noise* noise : {&pressure, &patches, &grain, &fray})
                    noise->row(y - oy, ax0 - ox, ax1 - ox);
                int i = 0;
                while (i < aw) {
                    while (i < aw && vmax[size_t(i)] == 0)
                        ++i;
                    int end = i;
                    while (end < aw && vmax[size_t(end)] != 0)
                        ++end;
                    if (i == end)
                        break;
                    // Noise along this stretch, in coordinates from the ink's corner.
                    const int lx0 = ax0 + i - ox, lx1 = ax0 + end - ox;
                    pressure.fill(fPressure.data(), lx0, lx1);
                    patches.fill(fPatches.data(), lx0, lx1);
                    grain.fill(fGrain.data(), lx0, lx1);
                    fray.fill(fFray.data(), lx0, lx1);
                    Stretch st;
                    st.len = end - i;
                    st.acc = acc.data() + i;
                    st.endA = (endA ? endA : zeros.data()) + i;
                    st.endB = (endB ? endB : zeros.data()) + i;
                    st.vmax = vmax.data() + i;
                    st.pressure = fPressure.data();
                    st.patches = fPatches.data();
                    st.grain = fGrain.data();
                    st.fray = fFray.data();
                    st.dx0 = (float(ax0 + i) + 0.5f - cx) * invRadius;
                    st.dxStep = invRadius;
                    st.uyDy = uy * dy;
                    st.line = line + i;
                    Impress(st, scratch, win, p, ux);
                    i = end;
                }
            }
            // Slide down one row: the inner rows, the prefix maximum of row y + 1 + r.
            addRow(y + r, +1);
            addRow(y - r + 1, -1);
            const int bottom = y + 1 + r;
            if (bottom == blockStart(bottom))
                std::fill(prefix.begin(), prefix.end(), std::uint8_t(0));
            maxInto(prefix.data(), bottom);
        }
    });
    if (cancelled)
        return false;
    return true;
}

} // namespace qzs
