/*
 * Checks the geometry of PrintRectMm, which places an image of a given pixel size and dpi on paper
 * of a given size in millimetres, for every position and size mode. It also checks
 * PrintSettings::normalise, which pulls outside values into range, and the print image pipeline:
 * PrintImage flattens onto white and ApplyPrintGamma adjusts the mid-tones.
 */
#include "seal/PrintLayout.h"

#include <gtest/gtest.h>
#include <QPainter>
#include <cmath>

using namespace qzs;

namespace {
constexpr double Eps = 1e-9;
// A4 paper in millimetres, width by height.
const QSizeF A4(210, 297);
} // namespace

TEST(PrintLayout, NormalIsTheTrueSizeAtAnyResolution)
{
    PrintSettings s;
    s.marginLeft = 12.5;
    s.marginTop = 33;
    // 161 pixels at 96 dpi, and the same seal at 300 dpi.
    const struct { QSize px; int dpi; } cases[] = {{{161, 161}, 96}, {{482, 482}, 300}, {{482, 364}, 300}};
    for (const auto& c : cases) {
        const QRectF r = PrintRectMm(s, A4, c.px, c.dpi);
        EXPECT_NEAR(r.left(), 12.5, Eps);
        EXPECT_NEAR(r.top(), 33, Eps);
        // In Normal mode the size in mm is pixels × 25.4 / dpi, whatever the margins are.
        EXPECT_NEAR(r.width(), c.px.width() * 25.4 / c.dpi, Eps);
        EXPECT_NEAR(r.height(), c.px.height() * 25.4 / c.dpi, Eps);
    }
}

TEST(PrintLayout, TheNinePlacesSitInsideTheMargins)
{
    PrintSettings s;
    s.marginLeft = 10, s.marginRight = 20, s.marginTop = 30, s.marginBottom = 40;
    // 480 px at 96 dpi = 127 mm by 254 px = 67.2 mm; the area is 180 x 227 mm.
    const QSize px(480, 254);
    // h = 254 × 25.4 / 96 = 67.2041666…
    const double w = 127, h = 67.204166666666667;
    // The column is p % 3 and the row is p / 3. The three columns are flush with the left margin,
    // centred in the 180 mm area, and flush with the right margin at 210 − 20 = 190.
    const double xs[3] = {10, 10 + (180 - w) / 2, 190 - w};
    const double ys[3] = {30, 30 + (227 - h) / 2, 257 - h};
    for (int p = 0; p < 9; ++p) {
        s.position = PrintPosition(p);
        const QRectF r = PrintRectMm(s, A4, px, 96);
        EXPECT_NEAR(r.left(), xs[p % 3], 1e-6) << p;
        EXPECT_NEAR(r.top(), ys[p / 3], 1e-6) << p;
        EXPECT_NEAR(r.width(), w, 1e-6) << p;
    }
}

TEST(PrintLayout, SizeModes)
{
    PrintSettings s; // margins 10 all round: the area is 190 x 277 mm
    s.position = PrintPosition::Center;
    const QSize px(200, 100);
    s.sizeMode = PrintSizeMode::FitToPage;
    // FitToPage keeps the 2:1 aspect: 190 mm wide makes 95 mm tall, and that is centred vertically
    // at 101.
    QRectF r = PrintRectMm(s, A4, px, 96);
    EXPECT_NEAR(r.width(), 190, Eps);
    EXPECT_NEAR(r.height(), 95, Eps);
    EXPECT_NEAR(r.top(), 10 + (277 - 95) / 2.0, Eps);
    s.sizeMode = PrintSizeMode::StretchToPage;
    r = PrintRectMm(s, A4, px, 96);
    // StretchToPage ignores the aspect and fills the whole area inside the margins.
    EXPECT_EQ(r, QRectF(10, 10, 190, 277));
    s.sizeMode = PrintSizeMode::SpecifiedSize;
    s.width = 42, s.height = 30;
    r = PrintRectMm(s, A4, px, 96);
    EXPECT_NEAR(r.width(), 42, Eps);
    EXPECT_NEAR(r.height(), 30, Eps);
    // A SpecifiedSize rectangle is still placed by position: Center puts its left edge at 10 + 74
    // = 84.
    EXPECT_NEAR(r.left(), 10 + (190 - 42) / 2.0, Eps);
    // Margins wider than the paper leave nothing to fit into.
    s.sizeMode = PrintSizeMode::FitToPage;
    s.marginLeft = 150, s.marginRight = 150;
    EXPECT_TRUE(PrintRectMm(s, A4, px, 96).isEmpty());
    // An image with no pixels also yields an empty rectangle.
    EXPECT_TRUE(PrintRectMm(PrintSettings(), A4, QSize(), 96).isEmpty());
}

TEST(PrintLayout, SettingsFromOutsideAreBroughtIntoRange)
{
    PrintSettings s;
    s.marginLeft = -5;
    s.marginTop = std::nan("");
    s.marginRight = 1e9;
    s.position = PrintPosition(42);
    s.sizeMode = PrintSizeMode(-1);
    s.width = 0;
    s.gamma = -2;
    // Each out-of-range value falls back in its own way. A negative margin clamps to 0, NaN takes
    // the default, a huge margin clamps to MaxMargin, unknown enums take their defaults, and width
    // and gamma clamp to their minimums.
    s.normalise();
    EXPECT_EQ(s.marginLeft, 0);
    EXPECT_EQ(s.marginTop, PrintSettings().marginTop);
    EXPECT_EQ(s.marginRight, PrintSettings::MaxMargin);
    EXPECT_EQ(s.position, PrintSettings().position);
    EXPECT_EQ(s.sizeMode, PrintSizeMode::Normal);
    EXPECT_EQ(s.width, PrintSettings::MinSize);
    EXPECT_EQ(s.gamma, PrintSettings::MinGamma);
}

TEST(PrintLayout, PrintImageIsOnWhiteAndGammaBendsTheGreys)
{
    QImage see(4, 1, QImage::Format_ARGB32);
    see.setPixel(0, 0, qRgba(0, 0, 0, 0));       // transparent
    see.setPixel(1, 0, qRgba(255, 0, 0, 255));   // ink
    see.setPixel(2, 0, qRgba(128, 128, 128, 255));
    see.setPixel(3, 0, qRgba(255, 255, 0, 255));
    const QImage print = PrintImage(see);
    // Fully transparent pixels become white and the alpha channel is dropped.
    EXPECT_FALSE(print.hasAlphaChannel());
    EXPECT_EQ(print.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(print.pixel(1, 0), qRgb(255, 0, 0));

    EXPECT_EQ(ApplyPrintGamma(print, 1.0), print);
    const QImage g = ApplyPrintGamma(print, 2.0);
    // A gamma g raises each channel to 1/g. For 128 that gives 255 × 0.502^0.5 ≈ 180.7, which
    // rounds to 181; channels at 0 or 255 do not move.
    EXPECT_EQ(g.pixel(2, 0), qRgb(181, 181, 181)); // 255 * (128/255)^0.5
    EXPECT_EQ(g.pixel(1, 0), qRgb(255, 0, 0));      // black and full stay
    EXPECT_EQ(g.pixel(0, 0), qRgb(255, 255, 255));
}
