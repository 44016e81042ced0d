/*
 * Checks how TCorners turns a polyline and a radius into alternating straight pieces and corner
 * arcs, and how RoundRectPath builds a closed rounded rectangle. BuildPath fills the line and arc
 * fields that the geometry checks read, so those checks run after it.
 */
#include "elements/RoundedCorners.h"

#include <gtest/gtest.h>

using namespace qzs;

namespace {

// Both helpers throw when the item at i has the other kind or i is past the end, so a wrong
// alternation fails the test instead of reading the wrong fields.
TCornersLine& lineAt(TCorners& c, size_t i) { return dynamic_cast<TCornersLine&>(*c.Items.at(i)); }
TCornersArc& arcAt(TCorners& c, size_t i) { return dynamic_cast<TCornersArc&>(*c.Items.at(i)); }

} // namespace

TEST(RoundedCorners, ItemsAlternateLinesAndArcs)
{
    // n points give n-1 lines with n-2 arcs between them: 2 points give one line, 4 give 5 items.
    TCorners two({{0, 0}, {10, 0}}, 5);
    EXPECT_EQ(two.Items.size(), 1u);

    TCorners open({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 2);
    EXPECT_EQ(open.Items.size(), 5u); // line arc line arc line

    // Repeating the first point closes the outline, so these 4 points give 3 lines and 3 arcs.
    TCorners closed({{0, 0}, {10, 0}, {10, 10}, {0, 0}}, 2);
    EXPECT_EQ(closed.Items.size(), 6u); // an arc after the last line too
    EXPECT_NE(dynamic_cast<TCornersArc*>(closed.Items.back().get()), nullptr);
}

TEST(RoundedCorners, RectangleCornersAreQuarterCircles)
{
    // Radius 10 on a 100 by 60 rectangle: every arc box is 20 wide, and the top edge is drawn from
    // x 10 to 90 because each corner takes 10 from it.
    TCorners c({{0, 0}, {100, 0}, {100, 60}, {0, 60}, {0, 0}}, 10);
    QPainterPath path;
    c.BuildPath(path);
    for (size_t i = 1; i < 8; i += 2) {
        EXPECT_TRUE(arcAt(c, i).Active);
        EXPECT_NEAR(arcAt(c, i).Width, 20, 1e-3);
        EXPECT_NEAR(arcAt(c, i).SweepAngle, 90, 1e-3);
    }
    EXPECT_NEAR(lineAt(c, 0).DrawStartX, 10, 1e-3);
    EXPECT_NEAR(lineAt(c, 0).DrawEndX, 90, 1e-3);
    EXPECT_NEAR(arcAt(c, 1).X, 80, 1e-3); // top-right corner circle centred at (90, 10)
    EXPECT_NEAR(arcAt(c, 1).Y, 0, 1e-3);
    EXPECT_NEAR(arcAt(c, 1).StartAngle, -90, 1e-3);

    const QRectF bounds = path.boundingRect();
    EXPECT_NEAR(bounds.left(), 0, 1e-3);
    EXPECT_NEAR(bounds.right(), 100, 1e-3);
    EXPECT_NEAR(bounds.bottom(), 60, 1e-3);
    EXPECT_FALSE(path.contains(QPointF(1, 1)));   // the corner is cut away
    EXPECT_TRUE(path.contains(QPointF(50, 30)));
}

TEST(RoundedCorners, CornerShrinksToHalfTheShorterSegment)
{
    // The 10-long first segment limits the requested radius 50 to 5, so the arc box is 10 wide at
    // (0, 0), the first line stops at x 5 and the second starts at y 5.
    TCorners c({{0, 0}, {10, 0}, {10, 100}}, 50);
    QPainterPath path;
    c.BuildPath(path);
    const TCornersArc& arc = arcAt(c, 1);
    EXPECT_TRUE(arc.Active);
    EXPECT_NEAR(arc.Width, 10, 1e-3); // radius 5
    EXPECT_NEAR(arc.X, 0, 1e-3);
    EXPECT_NEAR(arc.Y, 0, 1e-3);
    EXPECT_NEAR(lineAt(c, 0).DrawEndX, 5, 1e-3);
    EXPECT_NEAR(lineAt(c, 2).DrawStartY, 5, 1e-3);
}

TEST(RoundedCorners, StraightJointGetsNoArc)
{
    // Collinear points, including a joint that folds back along its own line, leave the arc
    // inactive and both lines at their full ends.
    for (const TPoints& pts : {TPoints{{0, 0}, {10, 0}, {20, 0}}, TPoints{{0, 0}, {10, 10}, {20, 20}},
                               TPoints{{0, 0}, {10, 0}, {3, 0}}}) {
        TCorners c(pts, 4);
        QPainterPath path;
        c.BuildPath(path);
        EXPECT_FALSE(arcAt(c, 1).Active);
        EXPECT_FLOAT_EQ(lineAt(c, 0).DrawEndX, lineAt(c, 0).EndX());
        EXPECT_FLOAT_EQ(lineAt(c, 2).DrawStartX, lineAt(c, 2).StartX());
    }
}

TEST(RoundedCorners, RoundRectPathOfNoRadiusIsTheRectangle)
{
    const QPainterPath path = RoundRectPath(2, 3, 20, 10, 0);
    EXPECT_EQ(path.fillRule(), Qt::OddEvenFill);
    EXPECT_NEAR(path.boundingRect().left(), 2, 1e-3);
    EXPECT_NEAR(path.boundingRect().width(), 20, 1e-3);
    EXPECT_NEAR(path.boundingRect().height(), 10, 1e-3);
    EXPECT_TRUE(path.contains(QPointF(2.5, 3.5)));
}

TEST(RoundedCorners, PiecesJoinWithoutSlivers)
{
    // a joining segment of almost no length strokes as a miter spike
    const QPainterPath path = RoundRectPath(1, 1, 72, 57, 14);
    for (int i = 1; i < path.elementCount(); ++i) {
        const auto e = path.elementAt(i);
        if (!e.isLineTo())
            continue;
        const QPointF d = QPointF(e) - QPointF(path.elementAt(i - 1));
        // Each straight piece is either of zero length or longer than 0.01 in Manhattan length.
        EXPECT_TRUE(d.manhattanLength() == 0 || d.manhattanLength() > 0.01) << i;
    }
}
