/*
 * Tests the rotatable label. Its setters normalise rotation and clamp word sizes, interval and
 * weight. With auto size on, Layout sizes the box and sets the text origin; with it off, the text
 * is centred. The label has two renderers, chosen by setUseGdiplus, and forced word size changes
 * how cells and fonts are built. Results are read from Width, Height, TextOrigin, CharacterCells
 * and the font getters, or from the pixels of InkProbe's render.
 */
#include "elements/LabelEx.h"

#include "InkProbe.h"

#include <gtest/gtest.h>

using namespace qzs;
using namespace qzs::test;

namespace {

TQzLabelEx songLabel(const QString& caption, int px = 20)
{
    TQzLabelEx l;
    l.setFont(FontValue::pixels(QStringLiteral("宋体"), px, clBlack));
    l.setCaption(caption);
    return l;
}

} // namespace

TEST(LabelEx, SettersNormaliseAndClamp)
{
    TQzLabelEx l;
    // Rotation is reduced to 0..359, so -90 becomes 270 and 725 becomes 5.
    const std::pair<int, int> rotations[] = {{-90, 270}, {360, 0}, {725, 5}, {359, 359}};
    for (auto [in, stored] : rotations) {
        l.setRotation(in);
        EXPECT_EQ(l.Rotation(), stored) << in;
    }
    l.setAutoSize(false);
    l.setBounds(0, 0, 60, 20);
    // The word interval is held to 0..30 here: 50 becomes 30 and -2 becomes 0.
    l.setWordInterval(50);
    EXPECT_EQ(l.WordInterval(), 30);
    l.setWordInterval(-2);
    EXPECT_EQ(l.WordInterval(), 0);

    // Word height and width both have a minimum of 5, but different maximums: 400 for height and
    // 300 for width.
    const std::tuple<int, int, int> clamps[] = {{1, 5, 5}, {999, 400, 300}, {30, 30, 30}};
    for (auto [in, height, width] : clamps) {
        l.setWordHeight(in);
        l.setWordWidth(in);
        EXPECT_EQ(l.WordHeight(), height);
        EXPECT_EQ(l.WordWidth(), width);
    }
    l.setWordWeight(-1);
    EXPECT_EQ(l.WordWeight(), 0);
    l.setWordWeight(40);
    EXPECT_EQ(l.WordWeight(), 15);
}

TEST(LabelEx, AutoSizeAtZeroAndNinetyDegrees)
{
    // 20-pixel 宋体 (Noto Serif CJK SC): ideographs one em (20 px), "A" 0.718 em (14.36),
    // "B" 0.670 (13.40), a space 0.256 (5.12); the cell is one em high. The box is the
    // text and a trailing space (two when turned) in whole pixels, halved and doubled
    // around its centre: 92.88 -> 93 -> 92 wide, and turned 98.00 -> 98 high.
    TQzLabelEx l = songLabel(QStringLiteral("合同章AB"));
    l.setLeft(7);
    l.setTop(9);
    l.Layout();
    EXPECT_EQ(l.Width(), 92);
    EXPECT_EQ(l.Height(), 20);
    // Turned by a quarter, the origin moves to the right edge, (20, 0), because the cell is
    // rotated about that corner.
    EXPECT_EQ(l.TextOrigin(), QPoint(0, 0));
    EXPECT_EQ(l.Left(), 7);
    EXPECT_EQ(l.Top(), 9);

    l.setRotation(90);
    l.Layout();
    EXPECT_EQ(l.Width(), 20);
    EXPECT_EQ(l.Height(), 98);
    EXPECT_EQ(l.TextOrigin(), QPoint(20, 0));
}

TEST(LabelEx, AutoSizeOriginByQuarter)
{
    // the origin is the corner of the turned cell that touches the box
    struct Case {
        int rotation;
        bool xAtRight, yAtBottom;
    } cases[] = {{30, false, false}, {120, true, false}, {200, false, true}, {300, false, false}};
    for (const auto& c : cases) {
        TQzLabelEx l = songLabel(QStringLiteral("专用章"));
        l.setUseGdiplus(false);
        l.setRotation(c.rotation);
        l.Layout();
        // As the cases expect, only 120 puts the origin at the right edge and only 200 puts it at
        // the bottom.
        EXPECT_EQ(l.TextOrigin().x() == l.Width(), c.xAtRight) << c.rotation;
        EXPECT_EQ(l.TextOrigin().y() == l.Height(), c.yAtBottom) << c.rotation;
        // the turned text lies inside the box
        const QImage img = render(l, l.Width() + 4, l.Height() + 4);
        const QRect box = inkBox(img);
        EXPECT_FALSE(box.isNull());
        EXPECT_TRUE(QRect(0, 0, l.Width(), l.Height()).adjusted(-1, -1, 1, 1).contains(box)) << c.rotation;
    }
}

TEST(LabelEx, WithoutAutoSizeTheTextIsCentred)
{
    TQzLabelEx l = songLabel(QStringLiteral("财务"));
    l.setAutoSize(false);
    l.setBounds(0, 0, 101, 61);
    l.setRotation(1);
    l.setRotation(0);
    l.setUseGdiplus(false);
    l.setMandatoryWordSize(true);
    l.Layout();
    // Forced to the default word size 16 x 16 and interval 1: a cell 16 high, an average
    // character 16 wide, so an ideograph twice that, each followed by the interval; "财务"
    // is 66 x 16 with its centre on the box's centre (50, 30).
    EXPECT_EQ(l.TextOrigin(), QPoint(50 - 33, 30 - 8));
}

TEST(LabelEx, GdiplusCellsUnderForcedSize)
{
    TQzLabelEx l = songLabel(QStringLiteral("口口口"));
    l.setAutoSize(false);
    l.setBounds(0, 0, 120, 30);
    l.setMandatoryWordSize(true);
    l.setWordWidth(20);
    l.setWordInterval(2);
    l.setWordHeight(20);
    const auto cells = l.CharacterCells();
    ASSERT_EQ(cells.size(), 3u);
    // Cells are 20 wide and step by 22, the word width plus the interval of 2.
    EXPECT_EQ(cells[0], QRect(22, 3, 20, 20));
    EXPECT_EQ(cells[1].x(), 44);
    EXPECT_EQ(cells[2].x(), 66);

    const QImage img = render(l, 120, 30);
    // No ink falls left of the first cell or from x 89 onwards, past the last cell, which ends at
    // 86.
    EXPECT_EQ(inkCount(img, QRect(0, 0, 21, 30)), 0);
    for (const QRect& c : cells)
        EXPECT_GT(inkCount(img, c), 20);
    EXPECT_EQ(inkCount(img, QRect(89, 0, 31, 30)), 0);
}

TEST(LabelEx, SurrogatePairTakesOneCell)
{
    TQzLabelEx l = songLabel(QStringLiteral("a\U00020000b"));
    l.setMandatoryWordSize(true);
    // a, the surrogate pair and b give three cells.
    EXPECT_EQ(l.CharacterCells().size(), 3u);
}

TEST(LabelEx, DoubleByteCaptionIsMeasuredFullWidthButDrawnHalfWidth)
{
    TQzLabelEx l = songLabel(QStringLiteral("印章"));
    l.setMandatoryWordSize(true);
    l.setWordWidth(17);
    // The layout font keeps the full width of 17. The drawing font halves it to 8 for a
    // double-byte caption but keeps 17 for ASCII.
    EXPECT_EQ(l.LayoutFont().width, 17);
    EXPECT_EQ(l.GdiFontDescription().width, 8);
    l.setCaption(QStringLiteral("ABC"));
    EXPECT_EQ(l.GdiFontDescription().width, 17);
    EXPECT_EQ(l.GdiFontDescription().height, l.WordHeight());
    EXPECT_EQ(l.GdiFontDescription().weight, 700);
}

TEST(LabelEx, HeavyWeightStrokesOnlyInTheGdiRenderer)
{
    auto inkAt = [](bool gdiplus, int weight) {
        TQzLabelEx l = songLabel(QStringLiteral("国"));
        l.setAutoSize(false);
        l.setBounds(0, 0, 60, 50);
        l.setUseGdiplus(gdiplus);
        l.setMandatoryWordSize(true);
        l.setWordHeight(30);
        l.setWordWidth(15);
        l.setWordWeight(weight);
        return render(l, 60, 50);
    };
    // Only the plain renderer strokes heavier weights, adding over 60 ink pixels at weight 12. The
    // smooth renderer draws identically for weights 12 and 9.
    EXPECT_GT(inkCount(inkAt(false, 12)), inkCount(inkAt(false, 9)) + 60);
    EXPECT_EQ(inkAt(true, 12), inkAt(true, 9));
}

TEST(LabelEx, PlainLabelIgnoresTheForcedProperties)
{
    auto draw = [](int wordWidth, int weight) {
        TQzLabelEx l = songLabel(QStringLiteral("★"), 30);
        l.setUseGdiplus(false);
        l.setWordWidth(wordWidth);
        l.setWordWeight(weight);
        l.setAutoSize(false);
        l.setAutoSize(true);
        return std::pair{render(l, 50, 40), QSize(l.Width(), l.Height())};
    };
    const auto [a, sizeA] = draw(5, 0);
    const auto [b, sizeB] = draw(300, 15);
    // Without forced size, the word width and weight change neither the pixels nor the auto-sized
    // box, which is 30 x 30 for a 30-pixel star.
    EXPECT_EQ(a, b);
    EXPECT_EQ(sizeA, QSize(30, 30));
    const QRect box = inkBox(a);
    EXPECT_TRUE(QRect(0, 0, 30, 30).contains(box));
    EXPECT_GT(box.width(), 20);
}

TEST(LabelEx, OpaqueLabelFillsItsColourAndDisabledLabelIsEmbossed)
{
    TQzLabelEx l = songLabel(QStringLiteral("章"));
    l.setAutoSize(false);
    l.setBounds(0, 0, 40, 30);
    l.setTransparent(false);
    l.setColor(0x00FFFF); // yellow
    l.setEnabled(false);
    const QImage img = render(l, 40, 30);
    // The opaque fill shows in the corner. A disabled label draws a grey (160, 160, 160) shadow
    // somewhere in its text.
    EXPECT_EQ(QColor(img.pixel(0, 29)), QColor(255, 255, 0));
    bool shadow = false;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            shadow |= QColor(img.pixel(x, y)) == QColor(160, 160, 160);
    EXPECT_TRUE(shadow);
}

TEST(LabelEx, StarAlignedToThePanelIsCentred)
{
    TQzLabelEx star = songLabel(QStringLiteral("★"), 40);
    star.setAutoSize(true);
    star.setAutoSize(false);
    star.setAlignClient(161, 161);
    // Aligning to the client area makes the label fill the 161 x 161 panel, with the star centred
    // near (80, 80).
    EXPECT_EQ(star.Align(), alClient);
    const QImage img = render(star, 161, 161);
    const QRect box = inkBox(img);
    EXPECT_NEAR(box.center().x(), 80, 3);
    EXPECT_NEAR(box.center().y(), 80, 4);
}

// A forced-size text turned by a quarter draws inside its box in both renderers, as it
// does unturned and turned by a half.
TEST(LabelEx, TurnedForcedTextDrawsInsideItsBox)
{
    for (bool smooth : {false, true})
        for (int rotation : {0, 90, 180, 270, 45}) {
            TQzLabelEx l = songLabel(QStringLiteral("测试文字"));
            l.setUseGdiplus(smooth);
            l.setMandatoryWordSize(true);
            l.setWordWidth(20);
            l.setWordHeight(24);
            l.setAutoSize(false);
            l.setBounds(100, 100, 10, 10);
            l.setRotation(rotation);
            l.setAutoSize(true);
            const QImage img = render(l, 400, 400);
            // After auto size, the box is read back from Left, Top, Width and Height, and all the
            // ink must lie inside it.
            const QRect box(l.Left(), l.Top(), l.Width(), l.Height());
            const QRect ink = inkBox(img);
            EXPECT_GT(inkCount(img), 100) << smooth << " " << rotation;
            EXPECT_TRUE(box.contains(ink)) << smooth << " " << rotation;
            // the text starts at the box's edge, never at its far end only
            if (!smooth && rotation == 270)
                EXPECT_LT(ink.top() - box.top(), box.height() / 4);
        }
}
