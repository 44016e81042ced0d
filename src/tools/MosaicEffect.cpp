/*
 * Two raster effects for the seal tools and their helpers. A TFrameRegion is built once from a
 * QRegion into per-row spans and then answers hit tests. MosaicBitmap draws positions from a
 * TToolRandom, keeps only those inside the region and paints small partial blocks, so a
 * TSeededRandom with the same seed repeats the same pixels for the same inputs. SoftenBitmap
 * copies the picture into three column-major channel planes, averages in place with running row
 * and window sums, and copies the planes back at the end. Both make the bitmap 24-bit first and
 * poll a shared TToolProgress to report and to stop early.
 */
#include "tools/MosaicEffect.h"

#include <QRegion>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <chrono>

#include "raster/RasterCommon.h"

namespace qzs {

TFrameRegion TFrameRegion::FromRegion(const QRegion& region)
{
    TFrameRegion r;
    // An empty region leaves m_rows empty, so contains is false for every point and isEmpty is
    // true.
    if (region.isEmpty())
        return r;
    const QRect box = region.boundingRect();
    r.m_top = box.top();
    r.m_rows.resize(size_t(box.height()));
    // Each rectangle adds one half-open span [left, right + 1) to every row it covers, rows
    // counted from the box's top; QRect(3, 5, 4, 2) with the box top at 5 gives the span (3, 7) in
    // rows 0 and 1.
    for (const QRect& rect : region)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            r.m_rows[size_t(y - r.m_top)].emplace_back(rect.left(), rect.right() + 1);
    return r;
}

TFrameRegion TFrameRegion::Ellipse(int width, int height)
{
    if (width < 1 || height < 1)
        return {};
    return FromRegion(QRegion(0, 0, width, height, QRegion::Ellipse));
}

TFrameRegion TFrameRegion::Rectangle(int width, int height)
{
    if (width < 1 || height < 1)
        return {};
    return FromRegion(QRegion(0, 0, width, height));
}

TFrameRegion TFrameRegion::RoundRect(int width, int height, int corner)
{
    if (width < 1 || height < 1)
        return {};
    // The corner may not exceed the shorter side; a corner of 0 or 1 falls back to the plain
    // rectangle.
    corner = std::clamp(corner, 0, std::min(width, height));
    if (corner < 2)
        return Rectangle(width, height);
    // The straight middle bands and an ellipse of the corner's size in each corner.
    const int half = corner / 2;
    // Each band is inset by half the corner, and the corner ellipses fill the gaps; 100 x 60
    // through ForFrame gets corner 15 and half 7, so bands (7, 0, 86, 60) and (0, 7, 100, 46) plus
    // four 15 x 15 ellipses.
    QRegion r(half, 0, width - 2 * half, height);
    r += QRegion(0, half, width, height - 2 * half);
    r += QRegion(0, 0, corner, corner, QRegion::Ellipse);
    r += QRegion(width - corner, 0, corner, corner, QRegion::Ellipse);
    r += QRegion(0, height - corner, corner, corner, QRegion::Ellipse);
    r += QRegion(width - corner, height - corner, corner, corner, QRegion::Ellipse);
    return FromRegion(r);
}

TFrameRegion TFrameRegion::Polygon(const std::vector<QPoint>& points)
{
    // Fewer than three points give the empty region, which is also what vertex text with fewer
    // than three readable lines yields.
    if (points.size() < 3)
        return {};
    return FromRegion(QRegion(QPolygon(QList<QPoint>(points.begin(), points.end())), Qt::WindingFill));
}

TFrameRegion TFrameRegion::ForFrame(int frameKind, int width, int height, const QString& verticesText)
{
    switch (frameKind) {
    case 0:
        return Ellipse(width, height);
    case 1:
        return Rectangle(width, height);
    case 2:
        return RoundRect(width, height, std::min(width, height) / 4);
    default:
        return Polygon(ParseVerticesText(verticesText));
    }
}

bool TFrameRegion::contains(int x, int y) const
{
    // Kept in long long so y - m_top cannot overflow int for extreme arguments.
    const long long row = (long long)y - m_top;
    if (row < 0 || row >= (long long)m_rows.size())
        return false;
    for (const auto& [x0, x1] : m_rows[size_t(row)])
        if (x >= x0 && x < x1)
            return true;
    return false;
}

std::vector<QPoint> ParseVerticesText(const QString& text)
{
    std::vector<QPoint> points;
    // Split on any run of CR and LF, so both line-end styles and blank lines work; "12, 34" gives
    // (12, 34), while "a,5" and "1,2,3" (whose y part is "2,3") are dropped.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const int comma = line.indexOf(QLatin1Char(','));
        if (comma < 0)
            continue;
        bool okX = false, okY = false;
        const int x = line.left(comma).trimmed().toInt(&okX);
        const int y = line.mid(comma + 1).trimmed().toInt(&okY);
        if (okX && okY)
            points.emplace_back(x, y);
    }
    return points;
}

TSeededRandom::TSeededRandom()
    : m_engine(std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count())
               ^ (std::uint64_t(std::random_device{}()) << 32))
{
}

TSeededRandom::TSeededRandom(std::uint64_t seed) : m_engine(seed) {}

int TSeededRandom::Random(int n)
{
    // n of 0 or 1 returns 0 without drawing from the engine, so such calls leave the later
    // sequence of a seeded generator unchanged.
    if (n <= 1)
        return 0;
    return int(std::uniform_int_distribution<int>(0, n - 1)(m_engine));
}

namespace {

// How often a running effect looks at the cancel flag and reports how far it came.
constexpr long long kMosaicReportEvery = 4096;

} // namespace

bool MosaicBitmap(QImage& bitmap, const TFrameRegion& region, const TMosaicOptions& o, TToolRandom& random,
                   TToolProgress* progress)
{
    bitmap = To24Bit(bitmap);
    // cs counts extra passes: the default 1500 gives 1501 attempts, and a negative value still
    // gives one.
    const long long passes = (long long)std::max(o.cs, 0) + 1;
    if (progress) {
        progress->total = passes;
        progress->done = 0;
    }
    // A null bitmap returns success at once, with done left at 0.
    if (bitmap.isNull())
        return true;
    const int w = bitmap.width();
    const int h = bitmap.height();
    const int block = std::max(o.kuai, 1);
    const QRgb white = 0xFFFFFFFFu;
    const QRgb ink = TColorToRgb(o.frameColor);
    for (long long t = 0; t < passes; ++t) {
        // The flag is read only every 4096 passes, so a cancel takes effect at the next multiple.
        if (progress && t % kMosaicReportEvery == 0) {
            progress->done.store(t, std::memory_order_relaxed);
            if (progress->cancel.load(std::memory_order_relaxed))
                return false;
        }
        // Positions run 0..w and 0..h inclusive; an attempt outside the region still uses up a
        // pass, so a small outline receives fewer blocks.
        int x = random.Random(w + 1);
        int y = random.Random(h + 1);
        if (!region.contains(x, y))
            continue;
        // One sign serves both axes, so the 0..14 pixel jitter moves the block up-left or
        // down-right; five of Random(10)'s ten values are even, making both directions equally
        // likely.
        const int s = random.Random(10) % 2 == 0 ? 1 : -1;
        x += s * random.Random(15);
        y += s * random.Random(15);
        const int nx = random.Random(block) + 1;
        const int ny = random.Random(block) + 1;
        // The first k cells in row order (i outer) are skipped: with nx = 2, ny = 3 and k = 4 only
        // (x + 2, y + 2) and (x + 2, y + 3) are painted.
        const int k = random.Random(nx * ny);
        QRgb colour = white;
        // Random(100) is drawn only when zdbl > 0, so switching zdbl between 0 and a positive
        // value shifts every later number of a seeded generator.
        if (o.zdbl > 0 && random.Random(100) < o.zdbl)
            colour = ink;
        int n = 0;
        for (int i = 1; i <= nx; ++i)
            for (int j = 1; j <= ny; ++j) {
                if (n++ < k)
                    continue;
                // Cells start one pixel right of and below (x, y) and are clamped rather than
                // dropped at the edges, so a block past the border paints the border row or
                // column.
                const int px = std::max(std::min(x + i, w - 1), 0);
                const int py = std::max(std::min(y + j, h - 1), 0);
                reinterpret_cast<QRgb*>(bitmap.scanLine(py))[px] = colour;
            }
    }
    if (progress)
        progress->done = passes;
    return true;
}

bool SoftenBitmap(QImage& bitmap, int factor, TToolProgress* progress)
{
    bitmap = To24Bit(bitmap);
    const int w = bitmap.width();
    const int h = bitmap.height();
    if (progress) {
        progress->total = w;
        progress->done = 0;
    }
    // Made odd and at least 1: 4 becomes 5 with c = 2, while 0 or 1 gives c = 0 and the early
    // return below leaves the 24-bit copy unchanged.
    int n = std::max(factor, 1);
    if (n % 2 == 0)
        ++n;
    const int c = n / 2;
    if (bitmap.isNull() || c == 0) {
        if (progress)
            progress->done = w;
        return true;
    }

    // Column-major channel planes, as the effect walks column by column.
    const size_t count = size_t(w) * size_t(h);
    std::vector<std::uint8_t> plane[3];
    for (auto& p : plane)
        p.resize(count);
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(bitmap.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // Plane 0 holds blue and plane 2 red; the copy back at the end reads them in that
            // order.
            const size_t at = size_t(x) * h + y;
            plane[0][at] = std::uint8_t(qBlue(line[x]));
            plane[1][at] = std::uint8_t(qGreen(line[x]));
            plane[2][at] = std::uint8_t(qRed(line[x]));
        }
    }

    // rowSum[ch][y]: the sum over the window's columns in row y, with the current
    // values (columns left of x already softened, the rest not yet). Writing a pixel
    // back adjusts it and the running window sum, so every window sees exactly the
    // values the in-place walk would.
    std::vector<long long> rowSum[3];
    for (auto& r : rowSum)
        r.assign(size_t(h), 0);
    auto addColumn = [&](int col, int sign) {
        for (int ch = 0; ch < 3; ++ch) {
            const std::uint8_t* p = plane[ch].data() + size_t(col) * h;
            long long* r = rowSum[ch].data();
            for (int y = 0; y < h; ++y)
                r[y] += sign * p[y];
        }
    };
    for (int col = 0; col <= std::min(c, w - 1); ++col)
        addColumn(col, +1);

    for (int x = 0; x < w; ++x) {
        if (progress) {
            progress->done.store(x, std::memory_order_relaxed);
            if (progress->cancel.load(std::memory_order_relaxed))
                return false;
        }
        // Window width clipped at the edges: w = 10, c = 2 gives 3 columns at x = 0, 5 at x = 4
        // and 3 at x = 9.
        const int cols = std::min(x + c, w - 1) - std::max(x - c, 0) + 1;
        long long win[3] = {0, 0, 0};
        for (int ch = 0; ch < 3; ++ch)
            for (int y = 0; y <= std::min(c, h - 1); ++y)
                win[ch] += rowSum[ch][size_t(y)];
        for (int y = 0; y < h; ++y) {
            const int rows = std::min(y + c, h - 1) - std::max(y - c, 0) + 1;
            // The divisor is the clipped area, so a corner pixel with c = 2 averages 9 values, not
            // 25.
            const long long pixels = (long long)cols * rows;
            const size_t at = size_t(x) * h + y;
            for (int ch = 0; ch < 3; ++ch) {
                const int old = plane[ch][at];
                // Rounded, not truncated: a mean a hair below 255 would otherwise turn
                // white into 254, and written back at once that 254 spreads over the
                // whole picture, leaving no white to make transparent.
                const int now = int((2 * win[ch] + pixels) / (2 * pixels));
                plane[ch][at] = std::uint8_t(now);
                // Adding the difference keeps rowSum equal to the planes' current values, so when
                // column x later leaves the window addColumn subtracts exactly what was counted
                // for it.
                rowSum[ch][size_t(y)] += now - old;
                win[ch] += now - old;
            }
            // Slide the window one row down.
            if (y + 1 < h) {
                for (int ch = 0; ch < 3; ++ch) {
                    if (y + 1 + c <= h - 1)
                        win[ch] += rowSum[ch][size_t(y + 1 + c)];
                    if (y - c >= 0)
                        win[ch] -= rowSum[ch][size_t(y - c)];
                }
            }
        }
        // Slide the window one column right.
        if (x - c >= 0)
            addColumn(x - c, -1);
        // The entering column is still unsoftened and is added from the planes as they now stand.
        if (x + 1 + c <= w - 1)
            addColumn(x + 1 + c, +1);
    }

    // A cancel returns before this copy, leaving the bitmap as To24Bit made it.
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const size_t at = size_t(x) * h + y;
            line[x] = qRgb(plane[2][at], plane[1][at], plane[0][at]);
        }
    }
    if (progress)
        progress->done = w;
    return true;
}

} // namespace qzs
