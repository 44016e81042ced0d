#pragma once
// The mosaic tool's two effects on a bitmap, without any window: "马赛克处理" scatters
// small blocks of white (and a share of the frame colour) inside the seal's outline so
// the ink looks worn; "柔化处理" softens with a box average. Both work on a 24-bit
// bitmap and can be cancelled from another thread.
#include <QImage>
#include <QPoint>
#include <QString>
#include <atomic>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "elements/QzTypes.h"

namespace qzs {

// The main frame's outline, placed with its bounding box at (0, 0). Held as spans per
// row, so a hit test costs the same whatever the shape.
class TFrameRegion {
public:
    TFrameRegion() = default; // no points at all
    static TFrameRegion Ellipse(int width, int height);
    static TFrameRegion Rectangle(int width, int height);
    // Corner ellipse corner x corner.
    static TFrameRegion RoundRect(int width, int height, int corner);
    // Filled with the winding rule.
    static TFrameRegion Polygon(const std::vector<QPoint>& points);
    // By the index of the main frame's kind list: 0 ellipse, 1 rectangle, 2 rounded
    // rectangle (corner min(w, h) div 4), otherwise the polygon of verticesText.
    static TFrameRegion ForFrame(int frameKind, int width, int height, const QString& verticesText);

    bool contains(int x, int y) const;
    bool isEmpty() const { return m_rows.empty(); }

private:
    static TFrameRegion FromRegion(const class QRegion& region);
    int m_top = 0;
    std::vector<std::vector<std::pair<int, int>>> m_rows; // [x0, x1) per row from m_top
};

// "x,y" per line, x before the first comma; lines that do not read as two numbers
// are left out.
std::vector<QPoint> ParseVerticesText(const QString& text);

// Uniform whole numbers 0 ... n - 1 ("Random(n)").
class TToolRandom {
public:
    virtual ~TToolRandom() = default;
    virtual int Random(int n) = 0;
};

// A Mersenne twister, seeded as given or from the clock.
class TSeededRandom : public TToolRandom {
public:
    TSeededRandom(); // from the clock
    explicit TSeededRandom(std::uint64_t seed);
    int Random(int n) override;

private:
    std::mt19937_64 m_engine;
};

// Shared with the thread that runs an effect: how far it came and whether to stop.
struct TToolProgress {
    std::atomic<long long> done{0};
    std::atomic<long long> total{0};
    std::atomic<bool> cancel{false};
};

struct TMosaicOptions {
    int cs = 1500;             // e_cs: passes - 1
    int kuai = 1;              // e_kuai: largest block side
    int zdbl = 1;              // e_zdbl: percent of blocks in the frame colour
    TColor frameColor = clRed; // the main frame's pen colour
};

// The mosaic effect on bitmap (made 24-bit). Returns false when cancelled; the bitmap
// is then partly done, callers keep a copy to go back to.
bool MosaicBitmap(QImage& bitmap, const TFrameRegion& region, const TMosaicOptions& options,
                   TToolRandom& random, TToolProgress* progress = nullptr);

// The soften effect (made 24-bit): every pixel, column by column, becomes the mean of
// the n x n window around it (n = factor, made odd), clipped at the edges and rounded to
// the nearest value; the result is written back at once, so later windows see softened
// pixels. A white area stays white.
bool SoftenBitmap(QImage& bitmap, int factor, TToolProgress* progress = nullptr);

} // namespace qzs
