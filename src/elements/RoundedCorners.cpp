/*
 * Rounds the corners of a polyline and appends the result to a QPainterPath. TCorners splits the
 * points into alternating line and arc items, adding one arc per inner corner and one more when
 * the polyline closes on itself. BuildPath runs RoundCorner for each line, arc, next-line triple,
 * which trims the two lines' drawn ends and fits the arc between them. It then appends every item
 * in order, and joinTo merges pieces that already meet. RoundRectPath uses this to build a closed
 * rectangle with rounded corners.
 */
#include "elements/RoundedCorners.h"

#include <cmath>
#include <numbers>

namespace qzs {

namespace {

// Pieces that meet within rounding noise join without a joining segment: a segment of
// almost no length gets a wild direction and a miter spike when stroked.
void joinTo(QPainterPath& path, QPointF p)
{
    // The first piece starts the path; after it, a gap above 0.01 in either axis is bridged by a
    // straight segment and smaller gaps are ignored.
    if (path.isEmpty()) {
        path.moveTo(p);
        return;
    }
    const QPointF d = path.currentPosition() - p;
    if (std::abs(d.x()) > 0.01 || std::abs(d.y()) > 0.01)
        path.lineTo(p);
}

} // namespace

TCornersLine::TCornersLine(float sx, float sy, float ex, float ey)
{
    // The setters also set the drawn coordinates, so an untrimmed line draws end to end.
    setStartX(sx);
    setStartY(sy);
    setEndX(ex);
    setEndY(ey);
}

void TCornersLine::AddToPath(QPainterPath& path) const
{
    if (!Active)
        return;
    const double dx = DrawEndX - DrawStartX, dy = DrawEndY - DrawStartY;
    // A line whose two ends were both trimmed to the same point, as when the radius is capped at
    // half its length, is left out.
    if (std::sqrt(dx * dx + dy * dy) <= 0.01)
        return;
    joinTo(path, QPointF(DrawStartX, DrawStartY));
    path.lineTo(DrawEndX, DrawEndY);
}

void TCornersArc::AddToPath(QPainterPath& path) const
{
    if (!Active)
        return;
    // Zero radius gives an arc of no size, which adds only its corner point.
    if (Width <= 0 || Height <= 0) {
        // an arc of no size is just its point
        joinTo(path, QPointF(X + Width / 2, Y + Height / 2));
        return;
    }
    const QRectF box(X, Y, Width, Height);
    // Qt counts angles counter-clockwise on the screen
    QPainterPath arc;
    // Angles are negated because the arc stores them clockwise on screen, while Qt counts them
    // counter-clockwise.
    arc.arcMoveTo(box, -StartAngle);
    arc.arcTo(box, -StartAngle, -SweepAngle);
    // The temporary arc's pieces are copied into the main path: move and line points through
    // joinTo, and each curve with its two control elements consumed together.
    for (int i = 0; i < arc.elementCount(); ++i) {
        const QPainterPath::Element e = arc.elementAt(i);
        if (e.isMoveTo()) {
            joinTo(path, e);
        } else if (e.isLineTo()) {
            joinTo(path, e);
        } else if (e.isCurveTo() && i + 2 < arc.elementCount()) {
            path.cubicTo(e, arc.elementAt(i + 1), arc.elementAt(i + 2));
            i += 2;
        }
    }
}

TCorners::TCorners(const TPoints& points, float radius) : Points(points), Radius(radius)
{
    const size_t n = Points.size();
    if (n < 2)
        return;
    if (n == 2) {
        Items.push_back(std::make_unique<TCornersLine>(Points[0].x, Points[0].y, Points[1].x, Points[1].y));
        return;
    }
    // A polyline whose last point repeats its first also gets an arc after its last line, to round
    // the closing corner.
    const bool closed = Points.front().x == Points.back().x && Points.front().y == Points.back().y;
    for (size_t i = 0; i + 1 < n; ++i) {
        Items.push_back(std::make_unique<TCornersLine>(Points[i].x, Points[i].y, Points[i + 1].x,
                                                       Points[i + 1].y));
        if (i + 2 < n || closed)
            Items.push_back(std::make_unique<TCornersArc>());
    }
}

void TCorners::RoundCorner(TCornersLine& L, TCornersLine& N, TCornersArc& C, float radius)
{
    // a1 points from the corner back along L and a2 points from the corner along N. Their
    // difference is the turn, and d, the distance from the corner to each tangent point, is radius
    // / tan(turn / 2).
    const double a1 = std::atan2(static_cast<double>(L.StartY() - L.EndY()), static_cast<double>(L.StartX() - L.EndX()));
    const double a2 = std::atan2(static_cast<double>(N.EndY() - N.StartY()), static_cast<double>(N.EndX() - N.StartX()));
    const float delta = static_cast<float>(a2 - a1);
    // straight on, or straight back: the lines simply meet
    if (delta == 0.0f || std::fabs(delta) == static_cast<float>(std::numbers::pi)) {
        C.Active = false;
        return;
    }
    double d = radius / std::tan(delta / 2.0);
    double r = radius;
    const double h1 = std::hypot(static_cast<double>(L.EndX() - L.StartX()), static_cast<double>(L.EndY() - L.StartY())) / 2;
    const double h2 = std::hypot(static_cast<double>(N.EndX() - N.StartX()), static_cast<double>(N.EndY() - N.StartY())) / 2;
    // When a tangent point would fall past the middle of either line, d is capped at the shorter
    // half and the radius is shrunk to fit. Example: a right-angle corner with halves 50 and 25
    // and radius 40 gets d = 25 and radius 25.
    if (std::fabs(d) > h1 || std::fabs(d) > h2) {
        const double m = std::min(h1, h2);
        d = d >= 0 ? m : -m;
        r = std::tan(delta / 2.0) * d;
    }
    const double ad = std::fabs(d);
    // Only L's end and N's start are trimmed, both measured from the untrimmed corner, so the two
    // corners of one line never disturb each other and BuildPath can be rerun.
    L.DrawEndX = static_cast<float>(L.EndX() + ad * std::cos(a1));
    L.DrawEndY = static_cast<float>(L.EndY() + ad * std::sin(a1));
    TCornersLine& next = N;
    next.DrawStartX = static_cast<float>(N.StartX() + ad * std::cos(a2));
    next.DrawStartY = static_cast<float>(N.StartY() + ad * std::sin(a2));

    // The centre lies on the bisector of the corner. Example: a right then down corner at (100, 0)
    // with radius 10 trims to (90, 0) and (100, 10). The centre is (90, 10), with start angle -90
    // and sweep 90 degrees.
    const double beta = a1 + delta / 2.0;
    const double m = r / std::sin(delta / 2.0);
    double cx, cy;
    if (d > 0) {
        cx = L.EndX() + m * std::cos(beta);
        cy = L.EndY() + m * std::sin(beta);
    } else {
        cx = L.EndX() - m * std::cos(beta);
        cy = L.EndY() - m * std::sin(beta);
    }
    const double s = std::atan2(L.DrawEndY - cy, L.DrawEndX - cx);
    const double e = std::atan2(next.DrawStartY - cy, next.DrawStartX - cx);
    double sweep = e - s;
    // The sweep is wrapped into -pi to pi so the arc takes the short way between the tangent
    // points.
    if (sweep > std::numbers::pi)
        sweep -= 2 * std::numbers::pi;
    if (sweep < -std::numbers::pi)
        sweep += 2 * std::numbers::pi;
    C.Active = true;
    C.X = static_cast<float>(cx - r);
    C.Y = static_cast<float>(cy - r);
    C.Width = static_cast<float>(2 * r);
    C.Height = static_cast<float>(2 * r);
    // The factor converts radians to degrees.
    C.StartAngle = static_cast<float>(s * 57.29577951308232);
    C.SweepAngle = static_cast<float>(sweep * 57.29577951308232);
}

void TCorners::BuildPath(QPainterPath& path)
{
    for (size_t k = 0; k + 1 < Items.size(); k += 2) {
        auto* line = dynamic_cast<TCornersLine*>(Items[k].get());
        auto* arc = dynamic_cast<TCornersArc*>(Items[k + 1].get());
        // The last line's next line is the first one, which matters only for a closed polyline:
        // only then does an arc follow the last line.
        auto* next = dynamic_cast<TCornersLine*>(Items[k + 2 < Items.size() ? k + 2 : 0].get());
        // Stopping at the first triple that is not line, arc, line leaves the remaining corners
        // sharp.
        if (!line || !arc || !next)
            break;
        RoundCorner(*line, *next, *arc, Radius);
    }
    for (const auto& item : Items)
        item->AddToPath(path);
}

QPainterPath RoundRectPath(float x, float y, float w, float h, float r)
{
    // The five points run clockwise on screen and repeat the first, so all four corners get an
    // arc.
    TCorners corners({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}}, r);
    QPainterPath path;
    corners.BuildPath(path);
    // the last arc ends within rounding noise of the start: close there exactly
    const int last = path.elementCount() - 1;
    if (last > 0) {
        const QPointF start = path.elementAt(0), end = path.elementAt(last);
        // The last point is snapped onto the first only when it is within 0.01, so closing adds no
        // tiny closing segment.
        if (std::abs(end.x() - start.x()) <= 0.01 && std::abs(end.y() - start.y()) <= 0.01)
            path.setElementPositionAt(last, start.x(), start.y());
    }
    path.closeSubpath();
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

} // namespace qzs
