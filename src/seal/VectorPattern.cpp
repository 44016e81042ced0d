/*
 * Turns a region filled with a repeating tile into flat pieces of one colour each, in device
 * pixels. PatternPieces first looks, colour by colour, for tile lines made entirely of that
 * colour: rows, columns, and diagonals when the tile is square. It repeats those lines across the
 * region as bands and cuts each band where its middle line meets the region's outline. Any ink the
 * bands leave in the tile is sampled pixel by pixel through ForEachInkStrip and merged into
 * rectangles. Throughout, white and fully transparent tile pixels count as no ink.
 */
#include "seal/VectorPattern.h"

#include <QPainter>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace qzs {
namespace {

// A family of parallel lines of a tile, in tile pixels: u is the coordinate across
// the lines, t the one along them.
enum class Family { Rows, Columns, Down, Up };

// Rows keep y fixed and columns keep x fixed. Down lines keep x - y fixed and Up lines keep x + y
// fixed, so neighbouring lines of cells lie one unit of u apart.
double uOf(Family f, QPointF p)
{
    switch (f) {
    case Family::Rows: return p.y();
    case Family::Columns: return p.x();
    case Family::Down: return p.x() - p.y();
    case Family::Up: return p.x() + p.y();
    }
    return 0;
}

// t is y for every family except Rows, so each diagonal is walked row by row.
double tOf(Family f, QPointF p) { return f == Family::Rows ? p.x() : p.y(); }

// Undoes uOf and tOf: for example, Up with u = 5 and t = 2 gives back the point (3, 2).
QPointF pointOf(Family f, double u, double t)
{
    switch (f) {
    case Family::Rows: return {t, u};
    case Family::Columns: return {u, t};
    case Family::Down: return {u + t, t};
    case Family::Up: return {u - t, t};
    }
    return {};
}

// Runs of set flags on a circle of n places: (first, length), first in [0, n).
std::vector<std::pair<int, int>> cyclicRuns(const std::vector<bool>& set)
{
    const int n = int(set.size());
    std::vector<std::pair<int, int>> runs;
    // When every place is set there is one run starting at 0. An empty vector also ends up here
    // and gives (0, 0).
    if (std::all_of(set.begin(), set.end(), [](bool b) { return b; })) {
        runs.push_back({0, n});
        return runs;
    }
    int start = 0;
    // Finds a cleared place followed by a set one, so the walk below starts just before a run and
    // a run that wraps past n - 1 is not split in two.
    while (start < n && !(!set[start] && set[(start + 1) % n]))
        ++start;
    if (start == n)
        return runs; // nothing set
    // Example: [1,0,0,1,1] starts at 2 and gives one run (3, 3), covering places 3, 4 and 0.
    for (int k = 1; k <= n; ++k) {
        const int i = (start + k) % n;
        if (!set[i])
            continue;
        if (runs.empty() || !set[(i + n - 1) % n])
            runs.push_back({i, 1});
        else
            ++runs.back().second;
    }
    return runs;
}

struct Edge {
    QPointF a, b;
};

// Stretches of the line u = c inside the region, as [t0, t1] pairs.
std::vector<std::pair<double, double>> inside(const std::vector<Edge>& edges, Family f, double c, bool winding)
{
    std::vector<std::pair<double, int>> hits;
    for (const Edge& e : edges) {
        const double ua = uOf(f, e.a), ub = uOf(f, e.b);
        // The test is half-open, so an edge that touches the line only at one end counts once, and
        // an edge lying along the line counts not at all.
        if ((ua <= c) == (ub <= c))
            continue;
        const double ta = tOf(f, e.a), tb = tOf(f, e.b);
        // Records t where the edge crosses the line, with +1 when the edge goes up in u and -1
        // when it goes down; these signs feed the winding count.
        hits.push_back({ta + (c - ua) / (ub - ua) * (tb - ta), ub > ua ? 1 : -1});
    }
    // Sorted by t; at equal t, -1 comes before +1.
    std::sort(hits.begin(), hits.end());
    std::vector<std::pair<double, double>> spans;
    int w = 0;
    for (size_t i = 0; i + 1 < hits.size(); ++i) {
        w += hits[i].second;
        // w is the count after hit i, so the fill rule decides whether the stretch up to hit i + 1
        // is inside.
        const bool in = winding ? w != 0 : (w & 1) != 0;
        if (in && hits[i + 1].first > hits[i].first) {
            // Stretches that meet end to end are joined into one.
            if (!spans.empty() && spans.back().second == hits[i].first)
                spans.back().second = hits[i + 1].first;
            else
                spans.push_back({hits[i].first, hits[i + 1].first});
        }
    }
    return spans;
}

} // namespace

void ForEachInkStrip(const QPainterPath& region, const QImage& tile, const QTransform& toPattern,
                     const QRect& box, const std::function<bool(const QRect&, const QImage&)>& use)
{
    // Box is in device pixels. Each strip of at most 256 rows gets its own mask, so memory stays
    // bounded for large boxes.
    constexpr int kStrip = 256;
    const int tw = tile.width(), th = tile.height();
    for (int top = box.top(); top <= box.bottom(); top += kStrip) {
        const QRect strip(box.left(), top, box.width(), std::min(kStrip, box.bottom() + 1 - top));
        QImage ink(strip.size(), QImage::Format_ARGB32);
        ink.fill(0);
        {
            QPainter mp(&ink);
            mp.translate(-strip.topLeft());
            mp.fillPath(region, Qt::black);
        }
        for (int y = 0; y < strip.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(ink.scanLine(y));
            for (int x = 0; x < strip.width(); ++x) {
                // A pixel the region covers by less than half is no ink.
                if (qAlpha(row[x]) < 128) {
                    row[x] = 0;
                    continue;
                }
                // Maps the pixel centre into tile space and wraps it into the tile even when
                // negative: x = -1 in a tile 8 wide gives column 7.
                const QPointF q = toPattern.map(QPointF(strip.x() + x + 0.5, strip.y() + y + 0.5));
                const int tx = ((int(std::floor(q.x())) % tw) + tw) % tw;
                const int ty = ((int(std::floor(q.y())) % th) + th) % th;
                const QRgb c = tile.pixel(tx, ty);
                row[x] = (qAlpha(c) == 0 || (c & 0xFFFFFFu) == 0xFFFFFFu) ? 0 : (c | 0xFF000000u);
            }
        }
        // Returning false from the callback ends the walk early.
        if (!use(strip, ink))
            return;
    }
}

// Returns false only when the tile has more than maxColours ink colours, and then adds nothing.
// Otherwise it appends to pieces, which it never clears.
bool PatternPieces(const QPainterPath& region, const QImage& tileIn, const QTransform& toPattern,
                   const QRect& deviceBounds, int maxColours, std::vector<PatternPiece>& pieces)
{
    const QImage tile = tileIn.convertToFormat(QImage::Format_ARGB32);
    const int W = tile.width(), H = tile.height();
    auto inkAt = [&](int x, int y) -> QRgb {
        const QRgb c = tile.pixel(x, y);
        return (qAlpha(c) == 0 || (c & 0xFFFFFFu) == 0xFFFFFFu) ? 0 : (c | 0xFF000000u);
    };
    QSet<QRgb> colours;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (const QRgb c = inkAt(x, y))
                colours.insert(c);
    if (colours.size() > maxColours)
        return false;
    // Nothing is added when the tile has no ink or the region lies outside the device bounds.
    const QRect box = region.boundingRect().toAlignedRect().intersected(deviceBounds);
    if (colours.isEmpty() || box.isEmpty())
        return true;

    // The region's outline in tile pixels.
    std::vector<Edge> edges;
    // Each subpath polygon gets a closing edge from its last point back to its first.
    for (const QPolygonF& poly : toPattern.map(region).toSubpathPolygons()) {
        for (int i = 0; i < poly.size(); ++i)
            edges.push_back({poly[i], poly[(i + 1) % poly.size()]});
    }
    const bool winding = region.fillRule() == Qt::WindingFill;
    const QTransform toDevice = toPattern.inverted();
    // The box corners give the range of u over which each band must be repeated.
    const QPolygonF corners = toPattern.map(QPolygonF(QRectF(box)));

    // Cells taken by a band are cleared here; whatever remains is drawn as rectangles further
    // down.
    QImage left = tile; // what the lines do not cover
    for (const QRgb colour : colours) {
        auto is = [&](int x, int y) { return inkAt(((x % W) + W) % W, ((y % H) + H) % H) == colour; };
        struct Band {
            Family f;
            double a, b; // u from a to b, repeated every period
            int period;
        };
        std::vector<Band> bands;
        // `minGap`: diagonals one cell apart are a chequer of dots, not lines
        auto collect = [&](Family f, int n, int period, double shift, const std::function<bool(int, int)>& cell,
                           int along, const std::function<void(int, int)>& clear, int minGap) {
            // full[k] is true when all `along` cells on line k have this colour.
            std::vector<bool> full(n);
            for (int k = 0; k < n; ++k) {
                bool all = true;
                for (int s = 0; s < along && all; ++s)
                    all = cell(k, s);
                full[k] = all;
            }
            const auto runs = cyclicRuns(full);
            for (size_t r = 0; r < runs.size(); ++r) {
                const auto& [first, len] = runs[r];
                const int nextFirst = runs[(r + 1) % runs.size()].first;
                // Counts the empty lines between the end of this run and the start of the next,
                // going around the circle.
                const int gap = ((nextFirst - first - len) % n + n) % n;
                if (runs.size() > 1 && gap < minGap)
                    return;
            }
            for (const auto& [first, len] : runs) {
                // A run of len lines becomes one band len wide in u. For diagonals, shift centres
                // the band on the cell centres, which lie at u = k for Down and u = k + 1 for Up.
                bands.push_back({f, first + shift, first + len + shift, period});
                for (int k = first; k < first + len; ++k)
                    for (int s = 0; s < along; ++s)
                        clear(k % n, s);
            }
        };
        auto clearCell = [&](int x, int y) {
            x = ((x % W) + W) % W;
            y = ((y % H) + H) % H;
            // A cell on both a full row and a full column is cleared twice. Its columns are found
            // from the tile, not from `left`, so both bands cover it.
            if (inkAt(x, y) == colour)
                left.setPixel(x, y, 0);
        };
        collect(Family::Rows, H, H, 0, [&](int k, int s) { return is(s, k); }, W,
                [&](int k, int s) { clearCell(s, k); }, 0);
        collect(Family::Columns, W, W, 0, [&](int k, int s) { return is(k, s); }, H,
                [&](int k, int s) { clearCell(k, s); }, 0);
        // Diagonal lines wrap around the tile only when it is square.
        if (W == H) {
            // cells with x - y = k, and with x + y = k
            collect(Family::Down, W, W, -0.5, [&](int k, int s) { return is(s + k, s); }, H,
                    [&](int k, int s) { clearCell(s + k, s); }, 2);
            collect(Family::Up, W, W, 0.5, [&](int k, int s) { return is(k - s, s); }, H,
                    [&](int k, int s) { clearCell(k - s, s); }, 2);
        }
        for (const Band& band : bands) {
            double umin = 1e300, umax = -1e300;
            for (const QPointF& p : corners) {
                umin = std::min(umin, uOf(band.f, p));
                umax = std::max(umax, uOf(band.f, p));
            }
            // The repetitions j run from first to last and cover the corners' u range. Example:
            // period 8, band [2, 3], u from -5 to 20 gives j = -1..3, i.e. bands [-6, -5] through
            // [26, 27].
            const long first = long(std::floor((umin - band.b) / band.period));
            const long last = long(std::ceil((umax - band.a) / band.period));
            for (long j = first; j <= last; ++j) {
                const double a = band.a + double(j) * band.period, b = band.b + double(j) * band.period;
                // The region is cut only along the band's middle line, so each piece ends straight
                // across at the t where that line enters and leaves the region.
                for (const auto& [t0, t1] : inside(edges, band.f, (a + b) / 2, winding)) {
                    QPolygonF piece = toDevice.map(QPolygonF{pointOf(band.f, a, t0), pointOf(band.f, b, t0),
                                                             pointOf(band.f, b, t1), pointOf(band.f, a, t1)});
                    // one turning sense for all pieces, the runs' too: crossing bands add up
                    // instead of cancelling
                    const QPolygonF& q = piece;
                    // Twice the signed area of the first three corners, which gives the quad's
                    // turning sense.
                    const double area = (q[1].x() - q[0].x()) * (q[2].y() - q[0].y())
                                      - (q[2].x() - q[0].x()) * (q[1].y() - q[0].y());
                    if (area < 0)
                        std::reverse(piece.begin(), piece.end());
                    pieces.push_back({colour, piece});
                }
            }
        }
    }

    // Dots and other leftovers: whole-pixel runs, grown downwards while rows repeat.
    bool anyLeft = false;
    // Checks the tile rather than the region, so a tile whose ink is fully covered by bands skips
    // the pixel pass.
    for (int y = 0; y < H && !anyLeft; ++y)
        for (int x = 0; x < W && !anyLeft; ++x)
            anyLeft = inkAt(x, y) != 0 && left.pixel(x, y) != 0;
    if (!anyLeft)
        return true;
    struct Open {
        int top, rows;
    };
    // Keyed by colour and device x range. `open` holds the rectangles still growing from the row
    // above.
    std::map<std::tuple<QRgb, int, int>, Open> open, next;
    auto close = [&](const std::tuple<QRgb, int, int>& key, const Open& o) {
        const auto [c, x0, x1] = key;
        // A QPolygonF built from a QRectF runs top-left, top-right, bottom-right, bottom-left,
        // which is the same positive sense the band pieces are given.
        pieces.push_back({c, QPolygonF(QRectF(x0, o.top, x1 - x0, o.rows))});
    };
    // `left` goes through the same ink rule, so cleared cells yield no pixels. `open` lives
    // outside the callback, so rectangles carry on across strip borders.
    ForEachInkStrip(region, left, toPattern, box, [&](const QRect& strip, const QImage& ink) {
        for (int y = 0; y < ink.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(ink.constScanLine(y));
            next.clear();
            for (int x = 0; x < ink.width();) {
                const QRgb c = row[x];
                int e = x + 1;
                while (e < ink.width() && row[e] == c)
                    ++e;
                if (c != 0) {
                    const auto key = std::make_tuple(c, strip.x() + x, strip.x() + e);
                    auto it = open.find(key);
                    // A run with the same colour and x range as one in the row above extends that
                    // rectangle by a row; any other run starts a new rectangle on this row.
                    next[key] = it != open.end() ? Open{it->second.top, it->second.rows + 1} : Open{strip.y() + y, 1};
                    if (it != open.end())
                        open.erase(it);
                }
                x = e;
            }
            // Rectangles from the row above that were not continued here are finished.
            for (const auto& [key, o] : open)
                close(key, o);
            open.swap(next);
        }
        return true;
    });
    // Rectangles still open after the last row are finished here.
    for (const auto& [key, o] : open)
        close(key, o);
    return true;
}

} // namespace qzs
