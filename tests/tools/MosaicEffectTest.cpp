#include "elements/ShapeEx.h"
#include "raster/RasterCommon.h"
#include "tools/MosaicEffect.h"

#include <gtest/gtest.h>
#include <QPainter>
#include <deque>

using namespace qzs;

namespace {

// Hands out the numbers it is given, in order, and notes every range it was asked for.
class ScriptedRandom : public TToolRandom {
public:
    explicit ScriptedRandom(std::deque<int> values) : m_values(std::move(values)) {}
    int Random(int n) override
    {
        asked.push_back(n);
        if (m_values.empty())
            return 0;
        const int v = m_values.front();
        m_values.pop_front();
        return v;
    }
    std::vector<int> asked;

private:
    std::deque<int> m_values;
};

class CountingRandom : public TToolRandom {
public:
    explicit CountingRandom(std::uint64_t seed) : m_inner(seed) {}
    int Random(int n) override
    {
        ++calls;
        return m_inner.Random(n);
    }
    int calls = 0;

private:
    TSeededRandom m_inner;
};

QImage Filled(int w, int h, QRgb c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

std::vector<QPoint> PixelsOf(const QImage& img, QRgb c)
{
    std::vector<QPoint> out;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == c)
                out.emplace_back(x, y);
    return out;
}

constexpr QRgb kRed = 0xFFFF0000u;
constexpr QRgb kWhite = 0xFFFFFFFFu;

} // namespace

TEST(MosaicEffect, PassCountIsCsPlusOne)
{
    // Outside the region a pass draws only its position: two numbers per pass.
    for (int cs : {1, 2, 7}) {
        QImage img = Filled(20, 20, kRed);
        CountingRandom random(5);
        TMosaicOptions o;
        o.cs = cs;
        ASSERT_TRUE(MosaicBitmap(img, TFrameRegion(), o, random));
        EXPECT_EQ(random.calls, 2 * (cs + 1)) << "cs " << cs;
        EXPECT_EQ(PixelsOf(img, kRed).size(), 400u);
    }
}

TEST(MosaicEffect, OneHitDrawsInItsOrder)
{
    // x, y, sign, dx, dy, nx - 1, ny - 1, k, ratio: the ranges asked tell the order.
    QImage img = Filled(40, 40, kRed);
    ScriptedRandom random({10, 20, 4, 3, 5, 0, 0, 0, 50});
    TMosaicOptions o;
    o.cs = 0;
    o.kuai = 1;
    o.zdbl = 1;
    ASSERT_TRUE(MosaicBitmap(img, TFrameRegion::Rectangle(40, 40), o, random));
    EXPECT_EQ(random.asked, (std::vector<int>{41, 41, 10, 15, 15, 1, 1, 1, 100}));
    // Block 1: exactly one pixel, at (x + 1, y + 1) after the offset.
    EXPECT_EQ(PixelsOf(img, kWhite), (std::vector<QPoint>{{14, 26}}));

    // An odd draw turns both offsets the other way.
    img = Filled(40, 40, kRed);
    ScriptedRandom back({10, 20, 7, 3, 5, 0, 0, 0, 50});
    ASSERT_TRUE(MosaicBitmap(img, TFrameRegion::Rectangle(40, 40), o, back));
    EXPECT_EQ(PixelsOf(img, kWhite), (std::vector<QPoint>{{8, 16}}));
}

TEST(MosaicEffect, BlockDropsTheFirstKCandidates)
{
    // nx = 2, ny = 3, k = 4: candidates (1,1) (1,2) (1,3) (2,1) (2,2) (2,3); the last two stay.
    QImage img = Filled(40, 40, kRed);
    ScriptedRandom random({10, 10, 0, 0, 0, 1, 2, 4});
    TMosaicOptions o;
    o.cs = 0;
    o.kuai = 5;
    o.zdbl = 0;
    ASSERT_TRUE(MosaicBitmap(img, TFrameRegion::Rectangle(40, 40), o, random));
    EXPECT_EQ(random.asked.back(), 6); // k is drawn below nx * ny; no ratio draw at 0
    EXPECT_EQ(PixelsOf(img, kWhite), (std::vector<QPoint>{{12, 12}, {12, 13}}));
}

TEST(MosaicEffect, RatioZeroNeverAndHundredAlwaysUsesTheFrameColour)
{
    const QRgb grey = 0xFF808080u;
    const TColor blue = 0xFF0000; // 0x00BBGGRR
    for (int ratio : {0, 100}) {
        QImage img = Filled(60, 60, grey);
        TSeededRandom random(11);
        TMosaicOptions o;
        o.cs = 3000;
        o.kuai = 3;
        o.zdbl = ratio;
        o.frameColor = blue;
        ASSERT_TRUE(MosaicBitmap(img, TFrameRegion::Rectangle(60, 60), o, random));
        const size_t white = PixelsOf(img, kWhite).size();
        const size_t frame = PixelsOf(img, 0xFF0000FFu).size();
        if (ratio == 0) {
            EXPECT_GT(white, 100u);
            EXPECT_EQ(frame, 0u);
        } else {
            EXPECT_EQ(white, 0u);
            EXPECT_GT(frame, 100u);
        }
    }
}

TEST(MosaicEffect, HitsBeyondTheEdgesLandOnTheLastColumnOrRow)
{
    struct Case {
        std::deque<int> draws;
        QPoint pixel;
    };
    const int w = 30, h = 20;
    // A region larger than the picture lets the first draw reach w and h.
    const std::vector<Case> cases = {
        {{w, 5, 0, 0, 0, 0, 0, 0, 99}, {w - 1, 6}},       // x = W
        {{4, h, 0, 0, 0, 0, 0, 0, 99}, {5, h - 1}},       // y = H
        {{w - 2, h - 2, 0, 14, 14, 0, 0, 0, 99}, {w - 1, h - 1}}, // the offset pushes out
        {{0, 0, 1, 14, 14, 0, 0, 0, 99}, {0, 0}},        // negative becomes 0
    };
    for (const Case& c : cases) {
        QImage img = Filled(w, h, kRed);
        ScriptedRandom random(c.draws);
        TMosaicOptions o;
        o.cs = 0;
        ASSERT_TRUE(MosaicBitmap(img, TFrameRegion::Rectangle(w + 10, h + 10), o, random));
        EXPECT_EQ(PixelsOf(img, kWhite), (std::vector<QPoint>{c.pixel})) << c.pixel.x() << "," << c.pixel.y();
    }
    // A whole block past the corner piles up on the corner pixel.
    QImage img = Filled(w, h, kRed);
    ScriptedRandom random({w, h, 0, 14, 14, 4, 4, 0, 99});
    TMosaicOptions o;
    o.cs = 0;
    o.kuai = 5;
    ASSERT_TRUE(MosaicBitmap(img, TFrameRegion::Rectangle(w + 10, h + 10), o, random));
    EXPECT_EQ(PixelsOf(img, kWhite), (std::vector<QPoint>{{w - 1, h - 1}}));
}

TEST(MosaicEffect, SameSeedSameSpotsAndCancelStops)
{
    const QImage start = Filled(80, 80, kRed);
    TMosaicOptions o;
    o.cs = 5000;
    o.kuai = 3;
    QImage a = start, b = start;
    TSeededRandom ra(42), rb(42);
    MosaicBitmap(a, TFrameRegion::Ellipse(80, 80), o, ra);
    MosaicBitmap(b, TFrameRegion::Ellipse(80, 80), o, rb);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, start);
    // Nothing lands where the ellipse is not, apart from offsets near its edge.
    EXPECT_EQ(a.pixel(0, 0), kRed);

    QImage c = start;
    TToolProgress progress;
    progress.cancel = true;
    TSeededRandom rc(42);
    EXPECT_FALSE(MosaicBitmap(c, TFrameRegion::Ellipse(80, 80), o, rc, &progress));
    EXPECT_EQ(progress.total.load(), 5001);
}

TEST(FrameRegion, ShapesByFrameKind)
{
    const TFrameRegion ellipse = TFrameRegion::ForFrame(0, 100, 60, QString());
    EXPECT_TRUE(ellipse.contains(50, 30));
    EXPECT_FALSE(ellipse.contains(2, 2));
    EXPECT_FALSE(ellipse.contains(50, 60));

    const TFrameRegion rect = TFrameRegion::ForFrame(1, 100, 60, QString());
    EXPECT_TRUE(rect.contains(0, 0));
    EXPECT_TRUE(rect.contains(99, 59));
    EXPECT_FALSE(rect.contains(100, 30));
    EXPECT_FALSE(rect.contains(-1, 30));

    // Corner ellipse 15 x 15 (min(100, 60) div 4): the very corner is out, the edge middle in.
    const TFrameRegion round = TFrameRegion::ForFrame(2, 100, 60, QString());
    EXPECT_FALSE(round.contains(0, 0));
    EXPECT_TRUE(round.contains(7, 7));
    EXPECT_TRUE(round.contains(0, 30));
    EXPECT_TRUE(round.contains(50, 0));
}

TEST(FrameRegion, DiamondFromTheFramesVertices)
{
    TShapeEx diamond;
    diamond.setBounds(0, 0, 120, 80);
    diamond.setShape(stDiamond);
    // Before its first paint a polygon kind has no vertices: no region.
    EXPECT_TRUE(TFrameRegion::ForFrame(7, 120, 80, diamond.VerticesText()).isEmpty());

    QImage canvas = Filled(120, 80, kWhite);
    {
        QPainter p(&canvas);
        diamond.paint(p);
    }
    const QString text = diamond.VerticesText();
    ASSERT_EQ(ParseVerticesText(text).size(), diamond.Vertices().size());
    const TFrameRegion region = TFrameRegion::ForFrame(7, 120, 80, text);
    ASSERT_FALSE(region.isEmpty());
    EXPECT_TRUE(region.contains(60, 40));  // centre
    EXPECT_TRUE(region.contains(60, 5));   // near the top vertex
    EXPECT_FALSE(region.contains(3, 3));   // corners of the box are outside
    EXPECT_FALSE(region.contains(116, 76));
    EXPECT_FALSE(region.contains(20, 10));

    // Hits on an empty region only count.
    QImage img = Filled(50, 50, kRed);
    TSeededRandom random(3);
    TMosaicOptions o;
    o.cs = 2000;
    MosaicBitmap(img, TFrameRegion::ForFrame(7, 50, 50, QString()), o, random);
    EXPECT_EQ(PixelsOf(img, kRed).size(), 2500u);
}

TEST(FrameRegion, VertexTextReading)
{
    EXPECT_EQ(ParseVerticesText("1,2\r\n30,4\r\n-5,60\r\n"), (std::vector<QPoint>{{1, 2}, {30, 4}, {-5, 60}}));
    EXPECT_EQ(ParseVerticesText("7,8\nbad\n9,x\n10,11"), (std::vector<QPoint>{{7, 8}, {10, 11}}));
    EXPECT_TRUE(ParseVerticesText(QString()).empty());
}
