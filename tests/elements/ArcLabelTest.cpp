/*
 * Tests the arc label: its setters clamp and normalise values, and Layout places each character at
 * an angle, a reference point and a turn. It also checks that painting puts ink where Layout says,
 * and that DrawFont and MeasureFont derive sizes and weights from the forced word properties. Most
 * cases start from workedExample, whose three 20 x 20 characters give round numbers, and inspect
 * Layout's glyphs or pixels from InkProbe's render.
 */
#include "elements/ArcLabel.h"

#include "InkProbe.h"

#include <gtest/gtest.h>

using namespace qzs;
using namespace qzs::test;

namespace {

// Three characters that measure 20 x 20 each on a 200 x 200 label with radius 10.
TQzArcLabel workedExample()
{
    TQzArcLabel a;
    a.setBounds(0, 0, 200, 200);
    a.setradius(10);
    a.setFont(FontValue::pixels(QStringLiteral("宋体"), 20, clBlack));
    a.setCaption(QStringLiteral("口口口"));
    return a;
}

} // namespace

TEST(ArcLabel, AngleSetters)
{
    // Angles are kept within 0..720: a negative value gains 360 until it is not negative (-90 to
    // 270), and a value above 720 loses 360 (1000 to 640, 1080 to 720).
    const std::pair<int, int> cases[] = {{-90, 270}, {1000, 640}, {720, 720}, {1080, 720}, {-360, 0}, {45, 45}};
    for (auto [in, stored] : cases) {
        TQzArcLabel a;
        a.setAngleBegin(in);
        a.setAngleEnd(in);
        EXPECT_EQ(a.AngleBegin(), stored) << in;
        EXPECT_EQ(a.AngleEnd(), stored) << in;
    }
    TQzArcLabel a;
    // A negative radius becomes 0, word height is capped at 400, word width is raised to at least
    // 5, and word weight is capped at 15.
    a.setradius(-5);
    EXPECT_EQ(a.radius(), 0);
    a.setWordHeight(1000);
    a.setWordWidth(1);
    a.setWordWeight(99);
    EXPECT_EQ(a.WordHeight(), 400);
    EXPECT_EQ(a.WordWidth(), 5);
    EXPECT_EQ(a.WordWeight(), 15);
    a.setWordLeft(5);
    a.setWordTop(5); // compared with its own value, not with WordLeft
    EXPECT_EQ(a.WordTop(), 5);
}

TEST(ArcLabel, WorkedExample)
{
    TQzArcLabel a = workedExample();
    const auto glyphs = a.Layout();
    ASSERT_EQ(glyphs.size(), 3u);
    // 180, 270 and 360 are 9, 12 and 3 o'clock, as the pixel test below confirms. The expected
    // turn is 270 minus theta, which keeps each character's foot towards the centre: 270 - 180 =
    // 90 and 270 - 360 = -90.
    const int thetas[] = {180, 270, 360};
    const QPoint refs[] = {{10, 110}, {90, 10}, {190, 90}};
    const int turns[] = {90, 0, -90};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(glyphs[i].extent, QSize(20, 20));
        EXPECT_EQ(glyphs[i].theta, thetas[i]);
        EXPECT_EQ(glyphs[i].reference, refs[i]);
        EXPECT_EQ(glyphs[i].turn, turns[i]);
    }
}

TEST(ArcLabel, WorkedExampleReversed)
{
    TQzArcLabel a = workedExample();
    a.setAngleBegin(30);
    a.setAngleEnd(150);
    a.setReverse(true);
    const auto glyphs = a.Layout();
    ASSERT_EQ(glyphs.size(), 3u);
    // Reversed, the characters run from the end angle back to the begin angle. Each expected turn
    // is 450 minus theta (450 - 150 = 300), which is the upright turn plus half a turn, so the
    // text reads the other way.
    const int thetas[] = {150, 90, 30};
    const QPoint refs[] = {{34, 126}, {90, 170}, {156, 144}};
    const int turns[] = {300, 360, 420};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(glyphs[i].theta, thetas[i]);
        EXPECT_EQ(glyphs[i].reference, refs[i]);
        EXPECT_EQ(glyphs[i].turn, turns[i]);
    }
}

TEST(ArcLabel, TurnedGlyphsLandWhereTheyArePlaced)
{
    TQzArcLabel a = workedExample();
    const QImage img = render(a, 200, 200);
    // 9 o'clock: cell turned a quarter to the left, x 10..30, y 90..110
    EXPECT_GT(inkCount(img, QRect(10, 90, 20, 20)), 30);
    // 12 o'clock: upright cell at (90, 10)
    EXPECT_GT(inkCount(img, QRect(90, 10, 20, 20)), 30);
    // 3 o'clock: x 170..190, y 90..110
    EXPECT_GT(inkCount(img, QRect(170, 90, 20, 20)), 30);
    // The arc lies at radius 90 around (100, 100), so the middle of the label stays blank.
    EXPECT_EQ(inkCount(img, QRect(40, 40, 120, 120)), 0);
    const QRect box = inkBox(img);
    // The arc spans only the upper half circle, so the ink ends a little below the centre line.
    EXPECT_TRUE(QRect(8, 8, 184, 104).contains(box));
}

TEST(ArcLabel, SwappedAnglesAreStoredInOrder)
{
    TQzArcLabel a = workedExample();
    a.setAngleBegin(400);
    a.setAngleEnd(100);
    const auto glyphs = a.Layout();
    // The setters keep the begin angle below the end angle. Layout then spreads the characters
    // from 100 to 400, with the middle one at (100 + 400) / 2 = 250.
    EXPECT_EQ(a.AngleBegin(), 100);
    EXPECT_EQ(a.AngleEnd(), 400);
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs.front().theta, 100);
    EXPECT_EQ(glyphs[1].theta, 250);
    EXPECT_EQ(glyphs.back().theta, 400);
}

TEST(ArcLabel, CharacterAngles)
{
    // The first and last characters sit on the two angles and the others are evenly spaced. A lone
    // character takes the midpoint: 180..361 gives 270.5, which rounds to 270. A surrogate pair
    // counts as one character.
    struct Case {
        QString caption;
        int begin, end;
        std::vector<int> thetas;
    } cases[] = {
        {QStringLiteral("印"), 180, 361, {270}},
        {QStringLiteral("印章"), 200, 340, {200, 340}},
        {QStringLiteral("一二三四五"), 180, 360, {180, 225, 270, 315, 360}},
        // the running value is rounded half to even: 180, 202.5, 225, 247.5, 270
        {QStringLiteral("一二三四五"), 180, 270, {180, 202, 225, 248, 270}},
        {QStringLiteral("ab\U00020000"), 0, 100, {0, 50, 100}},
    };
    for (const auto& c : cases) {
        TQzArcLabel a = workedExample();
        a.setCaption(c.caption);
        a.setAngleBegin(c.begin);
        a.setAngleEnd(c.end);
        std::vector<int> got;
        for (const auto& g : a.Layout())
            got.push_back(g.theta);
        EXPECT_EQ(got, c.thetas) << c.caption.toStdString();
    }
}

TEST(ArcLabel, EqualAnglesOrEmptyCaptionDrawNoText)
{
    TQzArcLabel a = workedExample();
    a.setAngleBegin(200);
    a.setAngleEnd(200);
    // With no span to spread over, Layout yields no glyphs and nothing is drawn.
    EXPECT_TRUE(a.Layout().empty());
    EXPECT_EQ(inkCount(render(a, 200, 200)), 0);

    TQzArcLabel empty;
    empty.setBounds(0, 0, 30, 20);
    empty.setTransparent(false);
    // Colours are stored with red in the low byte, so 0x0000FF fills the opaque background red.
    empty.setColor(0x0000FF);
    const QImage img = render(empty, 30, 20);
    EXPECT_EQ(QColor(img.pixel(0, 0)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(img.pixel(29, 19)), QColor(255, 0, 0));
}

TEST(ArcLabel, ForcedWidthHalvesForDoubleByteCaptions)
{
    TQzArcLabel a = workedExample();
    a.setMandatoryWordSize(true);
    a.setWordWidth(17);
    a.setCaption(QStringLiteral("ABC"));
    // Forced width is halved with integer division (17 to 8) once the caption holds any
    // double-byte character. Escapement is the turn in tenths of a degree, and height is the word
    // height.
    EXPECT_EQ(a.DrawFont(0).width, 17);
    a.setCaption(QStringLiteral("AB中"));
    EXPECT_EQ(a.DrawFont(0).width, 8);
    EXPECT_EQ(a.DrawFont(90).escapement, 900);
    EXPECT_EQ(a.DrawFont(0).height, a.WordHeight());
}

TEST(ArcLabel, WeightAndStroke)
{
    struct Case {
        int weight;
        int fontWeight;
    } cases[] = {{9, 900}, {10, 1000}, {15, 1500}, {0, 0}};
    for (const auto& c : cases) {
        TQzArcLabel a = workedExample();
        a.setMandatoryWordSize(true);
        a.setWordWeight(c.weight);
        // The font weight is the word weight times 100, both for drawing and for measuring.
        EXPECT_EQ(a.DrawFont(0).weight, c.fontWeight);
        EXPECT_EQ(a.MeasureFont().weight, c.fontWeight);
    }
    auto ink = [](bool mandatory, int weight) {
        TQzArcLabel a = workedExample();
        a.setMandatoryWordSize(mandatory);
        a.setWordHeight(20);
        a.setWordWidth(10);
        a.setWordWeight(weight);
        return render(a, 200, 200);
    };
    // With forced size, each weight step above 9 adds stroke ink (see strokeText with WordWeight()
    // - 9 below). Without forced size, the weight has no effect at all.
    EXPECT_GT(inkCount(ink(true, 15)), inkCount(ink(true, 10)) + 100);
    EXPECT_GT(inkCount(ink(true, 10)), inkCount(ink(true, 9)));
    EXPECT_EQ(ink(false, 3), ink(false, 15));
}

TEST(ArcLabel, OffsetsMoveEveryCharacter)
{
    TQzArcLabel a = workedExample();
    a.setWordLeft(-4);
    a.setWordTop(7);
    const auto glyphs = a.Layout();
    // The word offsets add to every reference point: (10, 110) becomes (6, 117) and (190, 90)
    // becomes (186, 97).
    EXPECT_EQ(glyphs[0].reference, QPoint(6, 117));
    EXPECT_EQ(glyphs[2].reference, QPoint(186, 97));
}

TEST(ArcLabel, ShapesSharedByRepeatedCharactersDrawAsEachAlone)
{
    // Characters repeat and turns repeat: each must still look as if drawn on its own.
    struct Case {
        bool mandatory;
        const char* caption;
        int begin, end;
    };
    const Case cases[] = {
        {false, "印章印Aa印章印Aa印章", 150, 390},
        {true, "印章印Aa印章印Aa印章", 150, 390},
        {true, "印印印印印印印印章章章章章章章章", 200, 203}, // many at the same turn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        SCOPED_TRACE(c.mandatory);
        TQzArcLabel a;
        a.setBounds(0, 0, 240, 240);
        a.setradius(8);
        a.setFont(FontValue::pixels(QStringLiteral("宋体"), 22, clRed));
        a.setCaption(QString::fromUtf8(c.caption));
        a.setAngleBegin(c.begin);
        a.setAngleEnd(c.end);
        a.setMandatoryWordSize(c.mandatory);
        a.setWordHeight(24);
        a.setWordWidth(18);
        a.setWordWeight(13);
        // The label's own painting is compared with a direct redraw of each glyph from Layout and
        // DrawFont, using the same stroke rule.
        const QImage shared = render(a, 240, 240);

        QImage alone(240, 240, QImage::Format_RGB32);
        alone.fill(Qt::white);
        QPainter p(&alone);
        const QColor red = ToQColor(clRed);
        for (const ArcGlyph& g : a.Layout()) {
            const GdiFont f(a.DrawFont(g.turn));
            if (c.mandatory)
                f.strokeText(p, g.reference, g.text, red, a.WordWeight() - 9);
            else
                f.drawText(p, g.reference, g.text, red);
        }
        p.end();
        ASSERT_EQ(shared.size(), alone.size());
        // Anti-aliased edges may round a little differently; the shapes are the same (a
        // glyph one pixel off changes far more).
        int worst = 0, inkChanged = 0;
        for (int y = 0; y < alone.height(); ++y)
            for (int x = 0; x < alone.width(); ++x) {
                const QRgb s = shared.pixel(x, y), o = alone.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(s) - qRed(o)), std::abs(qGreen(s) - qGreen(o)),
                                  std::abs(qBlue(s) - qBlue(o))});
                inkChanged += isInk(s) != isInk(o);
            }
        const int ink = inkCount(alone);
        EXPECT_GT(ink, 500);
        // 128 bounds the worst channel difference at any pixel. No more than 2% of the ink pixels
        // may change between ink and paper.
        EXPECT_LE(worst, 128) << worst; // a stack of glyphs adds up edge rounding

        EXPECT_LE(inkChanged, ink / 50) << inkChanged << " of " << ink;
    }
}
