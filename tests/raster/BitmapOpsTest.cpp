/*
 * Tests of the raster helpers on small images built in place: rotation with its output size,
 * padding and special angles, centring on a white canvas, scaling and resampling, finding and
 * cropping to ink, binarizing, PNG flattening and drawing a graphic onto a bitmap. Each test
 * builds an image, runs one operation and checks the size, the format and a few chosen pixels.
 * Parameterized suites cover the rotated sizes, ink bounds and thresholds, with PrintTo overloads
 * and name generators so a failing case reads clearly. Pixel checks ignore alpha and allow for
 * blended edges.
 */
#include <cstdio>
#include <cstdlib>
#include <string>
#include <gtest/gtest.h>

#include "RasterTestUtil.h"
#include "raster/BitmapOps.h"
#include "raster/RasterCommon.h"

using namespace qzs;
using namespace qzs::test;

namespace {

// The alpha byte is masked off, so white with any alpha counts.
bool IsWhite(QRgb c) { return (c & 0xFFFFFF) == 0xFFFFFF; }
// Loose bounds, so a red pixel softened by interpolation still counts.
bool IsReddish(QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; }

// White image with a red block near the top-left corner.
QImage Marked(int w, int h)
{
    QImage img = Solid(w, h, 0xFFFFFFFF);
    // The block spans x 10..19 and y 5..14, so where it lands after a turn tells the direction.
    for (int y = 5; y < 15; ++y)
        for (int x = 10; x < 20; ++x)
            img.setPixel(x, y, qRgb(255, 0, 0));
    return img;
}

// The values change along both axes, so a copy shifted by a pixel no longer matches.
QImage Pattern(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 37) & 0xFF, (y * 53) & 0xFF, (x * y) & 0xFF));
    return img;
}

} // namespace

// Input size, angle and the expected size after turning.
struct RotatedSizeCase {
    int w, h;
    float angle;
    int nw, nh;
};

// gtest prints a failing parameter through this overload.
void PrintTo(const RotatedSizeCase& c, std::ostream* os)
{
    *os << c.w << "x" << c.h << " turned " << c.angle << " -> " << c.nw << "x" << c.nh;
}

class RotatedSizeTest : public ::testing::TestWithParam<RotatedSizeCase> {};

// The new size spans the turned centres of the corner pixels: a 100x60 image, whose corner centres
// lie 99 by 59 apart, becomes 59x99 at 90 degrees and 99x59 at 0, 180 and 360; at 45 degrees
// 101x101 gives 100 * (cos 45 + sin 45) = 141.4, so 141.
TEST_P(RotatedSizeTest, SpansCornerPixelCentres)
{
    const auto& c = GetParam();
    EXPECT_EQ(RotatedSize(c.w, c.h, c.angle), (TSize{c.nw, c.nh}));
}

INSTANTIATE_TEST_SUITE_P(Angles, RotatedSizeTest,
                         ::testing::Values(RotatedSizeCase{100, 60, 90, 59, 99}, RotatedSizeCase{101, 101, 45, 141, 141},
                                           RotatedSizeCase{100, 60, 360, 99, 59}, RotatedSizeCase{100, 60, -360, 99, 59},
                                           RotatedSizeCase{100, 60, 0, 99, 59}, RotatedSizeCase{100, 60, -90, 59, 99},
                                           RotatedSizeCase{100, 60, 180, 99, 59}),
                         [](const ::testing::TestParamInfo<RotatedSizeCase>& info) {
                             const RotatedSizeCase& c = info.param;
                             // gtest test names allow only letters, digits and underscores, so a
                             // minus sign is spelled "minus"; int() truncates, enough for these
                             // whole angles.
                             const int angle = int(c.angle);
                             return std::to_string(c.w) + "x" + std::to_string(c.h) + "_turned_"
                                 + (angle < 0 ? "minus" : "") + std::to_string(std::abs(angle));
                         });

TEST(RotateBitmap, QuarterTurnClockwiseWithAndWithoutPadding)
{
    // With padding the source itself grows to 110x70, yet the turned size is still 59x99.
    for (bool pad : {false, true}) {
        QImage src = Marked(100, 60);
        QImage dst;
        RotateBitmapTo(src, dst, pad, 90);
        ASSERT_EQ(dst.size(), QSize(59, 99)) << pad;
        EXPECT_EQ(src.size(), pad ? QSize(110, 70) : QSize(100, 60));
        // The top-left mark turns to the top-right.
        EXPECT_TRUE(IsReddish(dst.pixel(59 - 10, 15))) << pad;
        EXPECT_TRUE(IsWhite(dst.pixel(10, 15))) << pad;
        EXPECT_TRUE(IsWhite(dst.pixel(49, 85))) << pad;
    }
}

// Counter-clockwise, source columns 10..19 become rows 80..89 counted down from the top and source
// rows 5..14 become columns 5..14, so (10, 84) is in the mark.
TEST(RotateBitmap, NegativeAngleTurnsCounterClockwise)
{
    QImage img = Marked(100, 60);
    RotateBitmap(img, false, -90);
    ASSERT_EQ(img.size(), QSize(59, 99));
    // The top-left mark turns to the bottom-left.
    EXPECT_TRUE(IsReddish(img.pixel(10, 99 - 15)));
    EXPECT_TRUE(IsWhite(img.pixel(49, 99 - 15)));
    EXPECT_TRUE(IsWhite(img.pixel(10, 15)));
}

TEST(RotateBitmap, FortyFiveDegreesLeavesWhiteCorners)
{
    QImage img = Solid(101, 101, qRgb(255, 0, 0));
    RotateBitmap(img, true, 45);
    ASSERT_EQ(img.size(), QSize(141, 141));
    for (QPoint p : {QPoint(0, 0), QPoint(140, 0), QPoint(0, 140), QPoint(140, 140), QPoint(20, 20)})
        EXPECT_TRUE(IsWhite(img.pixel(p))) << p.x() << "," << p.y();
    for (QPoint p : {QPoint(70, 70), QPoint(70, 5), QPoint(5, 70), QPoint(135, 70)})
        EXPECT_TRUE(IsReddish(img.pixel(p))) << p.x() << "," << p.y();
    // The edge is blended, not stair-stepped: some pixels are between red and white.
    int blended = 0;
    // Row 35 crosses the turned square's edge, where interpolation must leave at least one pixel
    // neither white nor clearly red.
    for (int x = 0; x < 141; ++x) {
        const QRgb c = img.pixel(x, 35);
        if (!IsWhite(c) && !IsReddish(c))
            ++blended;
    }
    EXPECT_GE(blended, 1);
    // The output stays 32-bit RGB without alpha.
    EXPECT_EQ(img.format(), QImage::Format_RGB32);
}

// A full turn either way still uses the corner-centre size, so the result is the source's top-left
// 39x29 pixels, unchanged, with or without padding.
TEST(RotateBitmap, FullTurnDropsLastColumnAndRow)
{
    for (double angle : {360.0, -360.0}) {
        for (bool pad : {false, true}) {
            const QImage src = Pattern(40, 30);
            QImage img = src;
            RotateBitmap(img, pad, angle);
            ASSERT_EQ(img.size(), QSize(39, 29));
            EXPECT_TRUE(SameRgb(img, src.copy(0, 0, 39, 29))) << angle << " " << pad;
        }
    }
}

// Angle zero is handled apart: the destination is the exact source at 40x30, not 39x29, and the
// padding request leaves the source untouched.
TEST(RotateBitmap, ZeroIsExactCopyWithoutPadding)
{
    QImage src = Pattern(40, 30);
    const QImage before = src;
    QImage dst;
    RotateBitmapTo(src, dst, true, 0);
    EXPECT_EQ(src.size(), QSize(40, 30));
    EXPECT_EQ(dst, before);
}

TEST(CenterOnWhiteCanvas, GrowsWithWhiteBorderAndCropsSymmetrically)
{
    QImage img = Solid(4, 4, qRgb(0, 0, 255));
    CenterOnWhiteCanvas(img, 8, 6);
    ASSERT_EQ(img.size(), QSize(8, 6));
    EXPECT_TRUE(IsWhite(img.pixel(1, 0)));
    EXPECT_EQ(img.pixel(2, 1) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(img.pixel(5, 4) & 0xFFFFFF, 0x0000FFu);
    EXPECT_TRUE(IsWhite(img.pixel(6, 4)));

    QImage big = Pattern(10, 10);
    const QImage src = big;
    // Shrinking crops the same way: 10 down to 6 drops 2 pixels on each side, keeping the copy at
    // (2, 2).
    CenterOnWhiteCanvas(big, 6, 6);
    EXPECT_TRUE(SameRgb(big, src.copy(2, 2, 6, 6)));
    EXPECT_EQ(big.format(), QImage::Format_RGB32);
}

// 5 * 0.5 = 2.5 rounds to the even 2, and a solid colour comes out exactly 200, 10, 10.
TEST(ScaleBitmap, RoundsHalvesToEvenAndKeepsSolidColour)
{
    QImage dst;
    ScaleBitmap(Solid(5, 5, qRgb(200, 10, 10)), dst, clWhite, 0.5);
    EXPECT_EQ(dst.size(), QSize(2, 2));
    EXPECT_EQ(dst.pixel(1, 1) & 0xFFFFFF, 0xC80A0Au);

    // A scale of 1.0 keeps 7x3 with the colour unchanged in every column.
    ScaleBitmap(Solid(7, 3, qRgb(200, 10, 10)), dst, clWhite, 1.0);
    ASSERT_EQ(dst.size(), QSize(7, 3));
    for (int x = 0; x < 7; ++x)
        EXPECT_EQ(dst.pixel(x, 1) & 0xFFFFFF, 0xC80A0Au);
    EXPECT_EQ(dst.format(), QImage::Format_RGB32);
}

TEST(ResampleBitmap, TransparentSourceShowsBackgroundAndUpscaleIsSmooth)
{
    // A fully transparent source shows the background colour, red here.
    QImage dst;
    ResampleBitmap(Solid(4, 4, 0x00000000, QImage::Format_ARGB32), dst, 8, 8, clRed);
    EXPECT_EQ(dst.pixel(3, 3) & 0xFFFFFF, 0xFF0000u);

    // Black left half, white right half: doubled, the boundary gets grey values.
    QImage src = Solid(8, 2, 0xFFFFFFFF);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y)
            src.setPixel(x, y, qRgb(0, 0, 0));
    // Doubling 8 columns to 16 puts the black-white boundary near column 8, which must come out
    // strictly grey.
    ResampleBitmap(src, dst, 16, 2, clWhite);
    EXPECT_EQ(qRed(dst.pixel(0, 0)), 0);
    EXPECT_EQ(qRed(dst.pixel(15, 0)), 255);
    const int mid = qRed(dst.pixel(8, 0));
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 255);
}

// Where the single ink pixel is, and the expected inclusive bounds.
struct InkCase {
    QPoint ink;
    TInkRect rect;
};

void PrintTo(const InkCase& c, std::ostream* os)
{
    *os << "ink at " << c.ink.x() << "," << c.ink.y() << " -> ";
    qzs::PrintTo(c.rect, os);
}

class FindInkBoundsTest : public ::testing::TestWithParam<InkCase> {};

// The bounds are inclusive and grow by one pixel on each side that has room: ink at (5, 3) gives
// 4..6 by 2..4, at (0, 0) only the right and bottom grow, at (9, 9) only the left and top.
TEST_P(FindInkBoundsTest, WidensByOnePixelWhereThereIsRoom)
{
    QImage img = Solid(10, 10, 0xFFFFFFFF);
    img.setPixel(GetParam().ink, qRgb(255, 0, 0));
    TInkRect r;
    EXPECT_TRUE(FindInkBounds(img, clWhite, r));
    EXPECT_EQ(r, GetParam().rect);
}

INSTANTIATE_TEST_SUITE_P(Pixels, FindInkBoundsTest,
                         ::testing::Values(InkCase{QPoint(0, 0), {0, 0, 1, 1}}, InkCase{QPoint(9, 9), {8, 8, 9, 9}},
                                           InkCase{QPoint(5, 3), {4, 2, 6, 4}}),
                         [](const ::testing::TestParamInfo<InkCase>& info) {
                             return "ink_at_" + std::to_string(info.param.ink.x()) + "_"
                                 + std::to_string(info.param.ink.y());
                         });

// Ink is any pixel differing from the given background; with none, the call returns false and
// resets the rect to zeros.
TEST(FindInkBounds, NoInkAgainstOwnBackground)
{
    TInkRect r{1, 2, 3, 4};
    EXPECT_FALSE(FindInkBounds(Solid(10, 10, qRgb(255, 0, 0)), clRed, r));
    EXPECT_EQ(r, (TInkRect{0, 0, 0, 0}));
    // Against white, the red image is all ink.
    EXPECT_TRUE(FindInkBounds(Solid(10, 10, qRgb(255, 0, 0)), clWhite, r));
    // Against white the whole red 10x10 image is ink, and with no room to widen the bounds stay
    // 0..9.
    EXPECT_EQ(r, (TInkRect{0, 0, 9, 9}));
}

// Ink at x 6..12 and y 5..8, 7 by 4, with one white pixel around gives 9x6, the ink starting at
// (1, 1).
TEST(CropWhiteMargins, KeepsOneWhitePixelAroundInk)
{
    QImage img = Solid(20, 20, 0xFFFFFFFF);
    for (int y = 5; y <= 8; ++y)
        for (int x = 6; x <= 12; ++x)
            img.setPixel(x, y, qRgb(255, 0, 0));
    EXPECT_TRUE(CropWhiteMargins(img));
    ASSERT_EQ(img.size(), QSize(9, 6));
    EXPECT_TRUE(IsWhite(img.pixel(0, 0)));
    EXPECT_TRUE(IsReddish(img.pixel(1, 1)));
    EXPECT_TRUE(IsReddish(img.pixel(7, 4)));
    EXPECT_TRUE(IsWhite(img.pixel(8, 5)));
    EXPECT_EQ(img.format(), QImage::Format_RGB32);
}

// Without ink the image is cut to a single white pixel and the call returns false.
TEST(CropWhiteMargins, AllWhiteBecomesOnePixel)
{
    QImage img = Solid(30, 20, 0xFFFFFFFF);
    EXPECT_FALSE(CropWhiteMargins(img));
    EXPECT_EQ(img.size(), QSize(1, 1));
    EXPECT_TRUE(IsWhite(img.pixel(0, 0)));
}

struct BinarizeCase {
    int threshold;
    QRgb in;
    QRgb out; // RGB only
};

// RGB is printed as six hex digits; 64 bytes hold the longest line these cases give.
void PrintTo(const BinarizeCase& c, std::ostream* os)
{
    char text[64];
    std::snprintf(text, sizeof text, "threshold %d: %06X -> %06X", c.threshold, unsigned(c.in & 0xFFFFFF),
                  unsigned(c.out));
    *os << text;
}

class BinarizeTest : public ::testing::TestWithParam<BinarizeCase> {};

// A pixel turns black when its blue value is below the threshold and white otherwise, whatever its
// red and green: pure red at 180 is black, blue 180 at 180 is white, blue 179 black, and threshold
// 0 makes everything white.
TEST_P(BinarizeTest, OnlyBlueDecides)
{
    const auto& c = GetParam();
    QImage img = Solid(3, 2, c.in);
    BinarizeBitmap(img, c.threshold);
    // The result is ARGB32 and, for these inputs, opaque.
    ASSERT_EQ(img.format(), QImage::Format_ARGB32);
    EXPECT_EQ(img.pixel(2, 1) & 0xFFFFFF, c.out) << std::hex << c.in;
    EXPECT_EQ(qAlpha(img.pixel(2, 1)), 255);
}

INSTANTIATE_TEST_SUITE_P(
    Thresholds, BinarizeTest,
    ::testing::Values(BinarizeCase{0, qRgb(0, 0, 0), 0xFFFFFF}, BinarizeCase{0, qRgb(255, 0, 0), 0xFFFFFF},
                      BinarizeCase{255, qRgb(255, 255, 254), 0x000000}, BinarizeCase{255, qRgb(255, 255, 255), 0xFFFFFF},
                      BinarizeCase{180, qRgb(255, 0, 0), 0x000000}, BinarizeCase{180, qRgb(0, 0, 180), 0xFFFFFF},
                      BinarizeCase{180, qRgb(0, 0, 179), 0x000000}, BinarizeCase{1, qRgb(0, 0, 0), 0x000000}),
    [](const ::testing::TestParamInfo<BinarizeCase>& info) {
        // 32 bytes hold "threshold_", up to three digits, "_rgb_" and six hex digits.
        char name[32];
        std::snprintf(name, sizeof name, "threshold_%d_rgb_%06X", info.param.threshold,
                      unsigned(info.param.in & 0xFFFFFF));
        return std::string(name);
    });

// With ARGB32 input only the colour changes: half-transparent red becomes black with alpha 77, and
// transparent white stays as it was.
TEST(BinarizeBitmap, KeepsAlphaOfThirtyTwoBitInput)
{
    QImage img(2, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgba(255, 0, 0, 77));
    img.setPixel(1, 0, qRgba(255, 255, 255, 0));
    BinarizeBitmap(img, 180);
    EXPECT_EQ(img.pixel(0, 0), qRgba(0, 0, 0, 77));
    EXPECT_EQ(img.pixel(1, 0), qRgba(255, 255, 255, 0));
}

// A round trip through PNG must leave every RGB value as it was, with 32-bit RGB out.
TEST(FlattenThroughPng, KeepsPixelValuesIncludingKeyColour)
{
    QImage img = SealImage(60);
    const QImage before = img;
    FlattenThroughPng(img, clWhite);
    EXPECT_EQ(img.format(), QImage::Format_RGB32);
    EXPECT_TRUE(SameRgb(img, before));
}

// The bitmap takes the graphic's 6x4 size, its old content is gone, and where the graphic is
// transparent it is white rather than the old colour.
TEST(DrawGraphicToBitmap, TransparentPartsStayWhite)
{
    QImage graphic(6, 4, QImage::Format_ARGB32);
    graphic.fill(0x00000000);
    graphic.setPixel(2, 1, qRgba(0, 0, 255, 255));
    QImage bmp = Solid(100, 100, qRgb(1, 2, 3));
    DrawGraphicToBitmap(graphic, bmp);
    ASSERT_EQ(bmp.size(), QSize(6, 4));
    EXPECT_TRUE(IsWhite(bmp.pixel(0, 0)));
    EXPECT_EQ(bmp.pixel(2, 1) & 0xFFFFFF, 0x0000FFu);
}
