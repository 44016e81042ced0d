#pragma once
// The outline hatches of a vector seal. A hatch is an 8 x 8 pixel tile repeated over
// the figure; its straight lines (rows, columns, diagonals) become bands cut to the
// figure, and only what is left (dots, bricks, waves) goes out as whole-pixel runs.
#include <QImage>
#include <QPainterPath>
#include <QPolygonF>
#include <QRect>
#include <QTransform>
#include <functional>
#include <vector>

namespace qzs {

struct PatternPiece {
    QRgb colour;       // opaque
    QPolygonF polygon; // device pixels
};

// The ink of `tile` (white and transparent pixels are paper) over `region`, both in
// device pixels; `toPattern` maps device pixels to tile pixels. Returns false, with
// nothing added, when the tile has more than `maxColours` inks: it is a picture.
bool PatternPieces(const QPainterPath& region, const QImage& tile, const QTransform& toPattern,
                   const QRect& deviceBounds, int maxColours, std::vector<PatternPiece>& pieces);

// The region's pixels (centre inside) coloured by the tile, strip by strip of at most
// 256 rows, as transparent-where-paper images; `use` returns false to stop.
void ForEachInkStrip(const QPainterPath& region, const QImage& tile, const QTransform& toPattern,
                     const QRect& box, const std::function<bool(const QRect& strip, const QImage& ink)>& use);

} // namespace qzs
