/*
 * Exercises TShapeEx through its setters and through render, which paints it into an image, then
 * reads geometry from Box and Vertices and pixels through isWhite, isInk and inkBox. UseGdiplus
 * chooses between two renderers: the anti-aliased one is on by default, while the plain one draws
 * hard-edged pixels. Vertices and VerticesText are read only after a render.
 */
#include "elements/ShapeEx.h"

#include "InkProbe.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace qzs;
using namespace qzs::test;

TEST(ShapeEx, NewShapeDefaults)
{
    TShapeEx s;
    EXPECT_EQ(s.Width(), 65);
    EXPECT_EQ(s.Height(), 65);
    EXPECT_TRUE(s.UseGdiplus());
    EXPECT_EQ(s.Shape(), stRectangle);
    EXPECT_EQ(s.Pen(), (TPen{clBlack, 1, psSolid}));
    EXPECT_EQ(s.Brush(), (TBrush{bsSolid, clWhite}));
    EXPECT_EQ(s.BrushColor(), clWhite);
}

TEST(ShapeEx, BoxRectangle)
{
    // Rows show the pen inset: pen 5 on 65 gives X 2 and W 61, pen 4 on 100 by 60 gives 97 by 57,
    // and the square kinds centre a side of 60 at X 20 in a 100-wide control. In each row S is the
    // smaller of W and H.
    struct Case {
        int pen, width, height;
        TShapeType shape;
        int X, Y, W, H, S;
    } cases[] = {
        {0, 65, 65, stRectangle, 0, 0, 65, 65, 65},
        {5, 65, 65, stRectangle, 2, 2, 61, 61, 61},
        {1, 100, 60, stRectangle, 0, 0, 100, 60, 60},
        {1, 100, 60, stSquare, 20, 0, 60, 60, 60},
        {1, 100, 60, stRoundSquare, 20, 0, 60, 60, 60},
        {1, 100, 60, stCircle, 20, 0, 60, 60, 60},
        {1, 60, 100, stCircle, 0, 20, 60, 60, 60},
        {4, 100, 60, stEllipse, 2, 2, 97, 57, 57},
    };
    for (const auto& c : cases) {
        TShapeEx s;
        s.setBounds(0, 0, c.width, c.height);
        s.setPenWidth(c.pen);
        s.setShape(c.shape);
        const TShapeBox b = s.Box();
        EXPECT_EQ((std::array{b.X, b.Y, b.W, b.H, b.S}), (std::array{c.X, c.Y, c.W, c.H, c.S}))
            << "pen " << c.pen << " shape " << int(c.shape);
        // Wc and Hc are the integer halves of the control size, whatever the pen or the shape.
        EXPECT_EQ(b.Wc, c.width / 2);
        EXPECT_EQ(b.Hc, c.height / 2);
    }
}

TEST(ShapeEx, AngleIsKeptWithinOneTurn)
{
    // Angles are reduced into 0 to 359: -30 becomes 330, and 1000 becomes 280.
    const std::pair<int, int> cases[] = {{-30, 330}, {720, 0}, {360, 0}, {359, 359}, {-720, 0}, {1000, 280}};
    for (auto [in, stored] : cases) {
        TShapeEx s;
        s.setAngle(in);
        EXPECT_EQ(s.Angle(), stored) << in;
    }
    TShapeEx s;
    s.setAngle(45);
    const int repaints = s.RepaintCount();
    // Setting the angle it already has must not trigger another repaint.
    s.setAngle(45);
    EXPECT_EQ(s.RepaintCount(), repaints);
}

TEST(ShapeEx, AroundWidthIsLimitedByTheCurrentSize)
{
    TShapeEx s;
    s.setBounds(0, 0, 40, 80);
    // The around width is capped at half the smaller side at the moment it is set, 20 for a 40 by
    // 80 control, and a negative value becomes 0.
    s.setAroundWidth(50);
    EXPECT_EQ(s.AroundWidth(), 20);
    s.setBounds(0, 0, 10, 10); // not re-applied later
    EXPECT_EQ(s.AroundWidth(), 20);
    s.setAroundWidth(-4);
    EXPECT_EQ(s.AroundWidth(), 0);
}

TEST(ShapeEx, FillingStripeChoosesTheHatch)
{
    struct Case {
        QString stripe;
        int hatch;
    } cases[] = {
        {"7", 7}, {"99", 52}, {"-3", 0}, {"ab", 0}, {"0", 0}, {"52", 52}, {"", -1}, {"/no/such/picture.png", -1},
    };
    // Numeric stripes pick a hatch clamped to 0..52, and text that is no number gives 0. An empty
    // stripe or a picture path gives -1.
    for (const auto& c : cases) {
        TShapeEx s;
        s.setFillingStripe(c.stripe);
        EXPECT_EQ(s.StripeHatchStyle(), c.hatch) << c.stripe.toStdString();
    }
}

TEST(ShapeEx, BrushColorAloneDoesNotRepaintButTheNextPaintUsesIt)
{
    TShapeEx s;
    s.setPen({clRed, 2, psSolid});
    // setBrushColor leaves the repaint count unchanged, yet the next render must still paint the
    // middle pixel in that colour.
    const int repaints = s.RepaintCount();
    s.setBrushColor(0xFF0000); // blue
    EXPECT_EQ(s.RepaintCount(), repaints);
    const QImage img = render(s, 65, 65);
    EXPECT_EQ(QColor(img.pixel(32, 32)), QColor(0, 0, 255));
}

TEST(ShapeEx, ColorToArgbSwapsTheBytesAndLeavesSystemColoursUnresolved)
{
    // Colours keep red in the low byte. ColorToArgb swaps red and blue and sets alpha to FF, and
    // it converts a system colour as its raw value without looking it up.
    EXPECT_EQ(ColorToArgb(0x0000FF), 0xFFFF0000u);
    EXPECT_EQ(ColorToArgb(0x123456), 0xFF563412u);
    EXPECT_EQ(ColorToArgb(clWindowText), 0xFF080000u);
}

TEST(ShapeEx, PolygonVerticesAndTheirText)
{
    TShapeEx s;
    s.setUseGdiplus(false);
    s.setShape(stDiamond);
    render(s, 65, 65);
    // On 65 by 65 the plain renderer's diamond has its corners at the edge midpoints (32) and at
    // the edges (0 and 64). VerticesText writes one x,y pair per CRLF-ended line.
    EXPECT_EQ(s.Vertices(), (tpoints{{32, 0}, {0, 32}, {32, 64}, {64, 32}}));
    EXPECT_EQ(s.VerticesText(), QStringLiteral("32,0\r\n0,32\r\n32,64\r\n64,32\r\n"));

    s.setUseGdiplus(true);
    s.setShape(stTriangle1);
    // With around width 4, the triangle's corners move 4 pixels in from the control edges.
    s.setAroundWidth(4);
    render(s, 65, 65);
    EXPECT_EQ(s.Vertices(), (tpoints{{4, 60}, {60, 60}, {32, 4}}));

    // Kinds that are not polygons leave both the list and its text empty after a render, even
    // straight after a polygon kind.
    for (TShapeType kind : {stHLine, stVLine, stEllipse, stCircle, stDiagonal1, stRectangle}) {
        s.setShape(kind);
        render(s, 65, 65);
        EXPECT_TRUE(s.Vertices().empty()) << int(kind);
        EXPECT_TRUE(s.VerticesText().isEmpty());
    }
}

TEST(ShapeEx, AntiAliasedEllipseHasInkOnItsOutlineAndWhiteOutside)
{
    TShapeEx s;
    s.setShape(stEllipse);
    s.setBounds(0, 0, 80, 50);
    // A 3-pixel red pen with a clear brush: outline pixels must be mostly red, and the inside and
    // the corners white.
    s.setPen({clRed, 3, psSolid});
    s.setBrushStyle(bsClear);
    const QImage img = render(s, 80, 50);
    EXPECT_TRUE(isWhite(img.pixel(2, 2)));   // corner outside the ellipse
    EXPECT_TRUE(isWhite(img.pixel(40, 25))); // clear inside
    const QColor left(img.pixel(2, 24)), top(img.pixel(39, 2));
    EXPECT_GT(left.red(), 200);
    EXPECT_LT(left.green(), 80);
    EXPECT_LT(top.green(), 80);
    // anti-aliased: some pixels are neither ink nor paper
    bool blended = false;
    for (int y = 0; y < 50 && !blended; ++y)
        for (int x = 0; x < 80 && !blended; ++x) {
            const QColor c(img.pixel(x, y));
            // A green channel between 40 and 215 marks a pixel mixed from red ink and white paper.
            blended = c.green() > 40 && c.green() < 215;
        }
    EXPECT_TRUE(blended);
}

TEST(ShapeEx, ClearBrushLeavesTheInsideWhiteInBothRenderers)
{
    for (bool gdiplus : {false, true}) {
        TShapeEx s;
        s.setUseGdiplus(gdiplus);
        s.setShape(stRectangle);
        s.setPen({clBlack, 1, psSolid});
        // setBrush and setBrushColor both give blue, yet the clear style must keep the middle
        // white in either renderer.
        s.setBrush({bsClear, 0xFF0000});
        s.setBrushColor(0xFF0000);
        const QImage img = render(s, 65, 65);
        EXPECT_TRUE(isWhite(img.pixel(32, 32))) << gdiplus;
        EXPECT_TRUE(isInk(img.pixel(0, 32))) << gdiplus;
        EXPECT_TRUE(isInk(img.pixel(32, 64))) << gdiplus;
    }
}

TEST(ShapeEx, HardEdgedRectangleCoversExactlyItsBox)
{
    TShapeEx s;
    s.setUseGdiplus(false);
    s.setBounds(10, 5, 40, 30);
    s.setPen({clBlack, 1, psSolid});
    s.setBrush({bsSolid, 0x00FF00});
    const QImage img = render(s, 60, 50);
    // The plain renderer's ink fills the bounds 10,5 40 by 30 exactly, with the 1-pixel black
    // outline on its first and last pixels.
    EXPECT_EQ(inkBox(img), QRect(10, 5, 40, 30));
    EXPECT_EQ(QColor(img.pixel(10, 5)), QColor(Qt::black));
    EXPECT_EQ(QColor(img.pixel(49, 34)), QColor(Qt::black));
    EXPECT_EQ(QColor(img.pixel(30, 20)), QColor(0, 255, 0));
    // only black and green: no anti-aliasing
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 60; ++x) {
            // Alpha is masked off so only the RGB value is compared.
            const QRgb c = img.pixel(x, y) & 0xFFFFFF;
            ASSERT_TRUE(c == 0xFFFFFF || c == 0 || c == 0x00FF00) << x << "," << y;
        }
}

TEST(ShapeEx, HatchOutlineShowsBothColours)
{
    TShapeEx s;
    s.setBounds(0, 0, 80, 60);
    s.setPen({clRed, 12, psSolid});
    s.setBrushStyle(bsClear);
    s.setFillingStripe(QStringLiteral("12")); // one-pixel checkerboard
    const QImage img = render(s, 80, 60);
    // The block at x 2 to 7, rows 15 to 44, lies inside the 12-pixel left outline, so it must hold
    // many red and many white pixels.
    int red = 0, white = 0;
    for (int y = 15; y < 45; ++y)
        for (int x = 2; x < 8; ++x) {
            const QColor c(img.pixel(x, y));
            red += c == QColor(255, 0, 0);
            white += c == QColor(255, 255, 255);
        }
    EXPECT_GT(red, 50);
    EXPECT_GT(white, 50);
    EXPECT_TRUE(isWhite(img.pixel(40, 30))); // inside untouched
}

TEST(ShapeEx, PictureOutlineAndItsFallback)
{
    // The shape reads no file: its owner decodes the picture and hands it down.
    QImage green(4, 4, QImage::Format_RGB32);
    green.fill(QColor(0, 200, 0));
    struct Case {
        QString stripe;
        QImage picture;
        QColor band;
    } cases[] = {
        {QStringLiteral("/pictures/pattern.png"), green, QColor(0, 200, 0)},
        {QStringLiteral("/pictures/missing.png"), QImage(), QColor(255, 0, 0)},
        {QString(), green, QColor(255, 0, 0)}, // no stripe: the plain outline
    };
    // The band takes the picture only when there is both a stripe and a decoded picture. A stripe
    // with an empty image, or a picture with no stripe, draws the red pen.
    for (const auto& c : cases) {
        TShapeEx s;
        s.setPen({clRed, 8, psSolid});
        s.setBrushStyle(bsClear);
        s.setFillingStripe(c.stripe);
        s.setFillingPicture(c.picture);
        const QImage img = render(s, 65, 65);
        EXPECT_EQ(QColor(img.pixel(2, 32)), c.band) << c.stripe.toStdString();
    }
}

TEST(ShapeEx, AngleTurnsTheFigureAboutTheMiddle)
{
    TShapeEx s;
    s.setShape(stHLine);
    s.setPen({clBlack, 3, psSolid});
    // A horizontal line turned by 90 degrees must stand upright: at most 5 wide, at least 55 tall,
    // and centred near column 32.
    s.setAngle(90);
    const QImage img = render(s, 65, 65);
    const QRect box = inkBox(img);
    EXPECT_LE(box.width(), 5);
    EXPECT_GE(box.height(), 55);
    EXPECT_NEAR(box.center().x(), 32, 2);
}

TEST(ShapeEx, EveryKindDrawsInsideItsBoundsInBothRenderers)
{
    // Each shape kind, in each renderer, must draw some ink and keep it inside the bounds 10,10 50
    // by 40.
    for (int k = 0; k < ShapeTypeCount; ++k)
        for (bool gdiplus : {false, true}) {
            TShapeEx s;
            s.setShape(static_cast<TShapeType>(k));
            s.setUseGdiplus(gdiplus);
            s.setBounds(10, 10, 50, 40);
            s.setPen({clBlack, 2, psSolid});
            const QImage img = render(s, 70, 60);
            const QRect box = inkBox(img);
            EXPECT_FALSE(box.isNull()) << k << gdiplus;
            EXPECT_TRUE(QRect(10, 10, 50, 40).contains(box)) << k << gdiplus;
        }
}

TEST(ShapeEx, InvisibleShapeDrawsNothing)
{
    TShapeEx s;
    s.setVisible(false);
    EXPECT_TRUE(inkBox(render(s, 65, 65)).isNull());
}

// The plain renderer's figure fills its control exactly, with the same band on every side,
// for thin and wide, odd and even pens.
TEST(ShapeEx, HardEdgedFiguresFillTheControlWithEvenBands)
{
    struct Case { TShapeType kind; int w, h; };
    const Case cases[] = {{stRectangle, 151, 101}, {stRoundRect, 151, 101}, {stEllipse, 151, 101},
                          {stTriangle1, 151, 101}, {stTriangle2, 151, 101}, {stTriangle3, 151, 101},
                          {stTriangle4, 151, 101}, {stDiamond, 151, 151}, {stDiamond, 150, 100}};
    // For every listed kind and each pen width from 0 to 5, the ink box must equal the whole
    // control, for odd and even sizes alike.
    for (const Case& c : cases)
        for (int pw : {0, 1, 2, 3, 4, 5}) {
            TShapeEx s;
            s.setUseGdiplus(false);
            s.setShape(c.kind);
            s.setBounds(0, 0, c.w, c.h);
            s.setPen({clBlack, pw, psSolid});
            s.setBrushStyle(bsClear);
            const QImage img = render(s, c.w, c.h);
            EXPECT_EQ(inkBox(img), QRect(0, 0, c.w, c.h)) << int(c.kind) << " pen " << pw;
        }
    for (int pw : {1, 2, 3, 4, 5}) {
        TShapeEx s;
        s.setUseGdiplus(false);
        s.setBounds(0, 0, 60, 40);
        s.setPen({clBlack, pw, psSolid});
        s.setBrushStyle(bsClear);
        const QImage img = render(s, 60, 40);
        // run counts ink pixels from an edge inward, so each side's band of the rectangle must be
        // exactly the pen width.
        auto run = [&](int x, int y, int dx, int dy) {
            int n = 0;
            while (x >= 0 && y >= 0 && x < 60 && y < 40 && isInk(img.pixel(x, y))) {
                ++n;
                x += dx;
                y += dy;
            }
            return n;
        };
        EXPECT_EQ(run(0, 20, 1, 0), pw);
        EXPECT_EQ(run(59, 20, -1, 0), pw);
        EXPECT_EQ(run(30, 0, 0, 1), pw);
        EXPECT_EQ(run(30, 39, 0, -1), pw);
    }
}

TEST(ShapeEx, HardEdgedThinLinesStartOnTheirFirstPixel)
{
    // Solid and dashed thin lines must put ink on x 0 of row 15 and on y 0 of column 40, so a dash
    // pattern starts with ink.
    for (TPenStyle style : {psSolid, psDash}) {
        TShapeEx s;
        s.setUseGdiplus(false);
        s.setBounds(0, 0, 80, 30);
        s.setPen({clBlack, 1, style});
        s.setShape(stHLine);
        QImage img = render(s, 80, 30);
        EXPECT_TRUE(isInk(img.pixel(0, 15))) << int(style);
        s.setShape(stVLine);
        img = render(s, 80, 30);
        EXPECT_TRUE(isInk(img.pixel(40, 0))) << int(style);
    }
    TShapeEx s;
    s.setUseGdiplus(false);
    s.setBounds(0, 0, 80, 30);
    s.setPen({clBlack, 1, psSolid});
    s.setShape(stHLine);
    // A 1-pixel solid line covers exactly one row, 80 long, at y 15.
    EXPECT_EQ(inkBox(render(s, 80, 30)), QRect(0, 15, 80, 1));
}
