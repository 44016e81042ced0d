#include "seal/Effects.h"

#include <gtest/gtest.h>
#include <QPainter>
#include <cstdlib>
#include <string>
#include <vector>

using namespace qzs;

namespace {
QImage sample()
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.fillRect(5, 5, 20, 10, QColor(255, 0, 0));
    p.fillRect(20, 12, 10, 10, QColor(30, 120, 200));
    return img;
}
} // namespace

TEST(Effects, DefaultsLeaveEveryPixel)
{
    QImage img = sample();
    const QImage before = img.copy();
    ApplyEffects(img, EffectSettings{});
    EXPECT_EQ(img, before);
}

TEST(Effects, EachSettingChangesWhatItNames)
{
    struct Case { const char* name; EffectSettings s; } cases[] = {
        {"blur", {5, 0, 0, -1, 0}}, {"lightness", {0, 60, 0, -1, 0}}, {"contrast", {0, 0, -300, -1, 0}},
        {"saturation", {0, 0, 0, -256, 0}}, {"sponge", {0, 0, 0, -1, 4}},
    };
    for (const Case& c : cases) {
        QImage img = sample();
        ApplyEffects(img, c.s);
        EXPECT_NE(img, sample()) << c.name;
        EXPECT_EQ(img.size(), sample().size()) << c.name;
    }
}

TEST(Effects, FormulasAtTheirEnds)
{
    QImage img = sample();
    AdjustSaturation(img, -256); // fully grey
    const QRgb red = img.pixel(6, 6);
    EXPECT_EQ(qRed(red), qGreen(red));
    EXPECT_EQ(qGreen(red), qBlue(red));

    img = sample();
    AdjustLightness(img, 255);
    EXPECT_EQ(img.pixel(6, 6), qRgb(255, 255, 255));

    img = sample();
    GaussianBlur(img, 3);
    // Ink spreads out of the red box; far white stays white.
    EXPECT_LT(qGreen(img.pixel(4, 8)), 255);
    EXPECT_EQ(img.pixel(38, 28), qRgb(255, 255, 255));

    QImage a = sample(), b = sample();
    Sponge(a, 3);
    Sponge(b, 3);
    EXPECT_EQ(a, b); // the same design gives the same seal
}

#include "EffectsReference.h"

namespace {

// Paper, solid ink, anti-aliased edges and a half-transparent corner, tall enough for
// several bands per core.
QImage bandedSample(QImage::Format format)
{
    QImage img(181, 263, format);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(220, 20, 30), 9));
    p.drawEllipse(QRectF(10, 12, 160, 230));
    p.setPen(QPen(QColor(40, 90, 200), 3));
    for (int i = 0; i < 8; ++i)
        p.drawLine(QPointF(40 + 12 * i, 60), QPointF(50 + 10 * i, 200));
    if (format == QImage::Format_ARGB32)
        p.fillRect(0, 0, 40, 40, QColor(0, 128, 0, 100));
    return img;
}

} // namespace

TEST(Effects, EveryCoreGivesTheSinglePassPixels)
{
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32}) {
        for (int radius : {1, 4, 20}) {
            QImage mine = bandedSample(format), ref = bandedSample(format);
            GaussianBlur(mine, radius);
            qzs::test::reference::ReferenceGaussianBlur(ref, radius);
            EXPECT_EQ(mine, ref) << "blur " << radius << " format " << int(format);
        }
        for (int pos : {-256, -100, 100, 254}) {
            QImage mine = bandedSample(format), ref = bandedSample(format);
            AdjustSaturation(mine, pos);
            qzs::test::reference::ReferenceAdjustSaturation(ref, pos);
            EXPECT_EQ(mine, ref) << "saturation " << pos;
        }
        for (int amount : {1, 7, 20}) {
            QImage mine = bandedSample(format), ref = bandedSample(format);
            Sponge(mine, amount);
            qzs::test::reference::ReferenceSponge(ref, amount);
            EXPECT_EQ(mine, ref) << "sponge " << amount;
        }
        for (QSize tiny : {QSize(1, 1), QSize(3, 2), QSize(2, 40)}) {
            QImage a(tiny, format), b;
            for (int y = 0; y < tiny.height(); ++y)
                for (int x = 0; x < tiny.width(); ++x)
                    a.setPixel(x, y, qRgba(40 * x, 90, 7 * y, 255 - y));
            b = a.copy();
            GaussianBlur(a, 20);
            Sponge(a, 20);
            qzs::test::reference::ReferenceGaussianBlur(b, 20);
            qzs::test::reference::ReferenceSponge(b, 20);
            EXPECT_EQ(a, b) << "tiny " << tiny.width() << "x" << tiny.height();
        }
        QImage mine = bandedSample(format), ref = bandedSample(format);
        AdjustLightness(mine, 40);
        AdjustContrast(mine, -120);
        qzs::test::reference::ReferenceAdjustLightness(ref, 40);
        qzs::test::reference::ReferenceAdjustContrast(ref, -120);
        EXPECT_EQ(mine, ref) << "lightness and contrast";
    }
}

// The effects against pixels worked out by hand from the formulas the designer documents:
// lightness adds to every colour channel and clamps; contrast stretches around 128 by
// 1 + v/100 above 0 and by 1 / (1 - v/100) below; saturation at its top (shown 255)
// doubles each channel's distance from the pixel's grey (Rec. 601 luma), at its bottom
// (shown -255) leaves the grey; the blur is a Gaussian of sigma = radius / 2 cut at the
// radius, with the edge pixels repeated.
namespace {

struct PixelCase {
    int setting;
    QRgb in, out;
};

QImage pixelsOf(const std::vector<QRgb>& rgba)
{
    QImage img(int(rgba.size()), 1, QImage::Format_ARGB32);
    for (int x = 0; x < img.width(); ++x)
        img.setPixel(x, 0, rgba[size_t(x)]);
    return img;
}

std::string rgbaText(QRgb p)
{
    return std::to_string(qRed(p)) + "," + std::to_string(qGreen(p)) + "," + std::to_string(qBlue(p)) + ","
        + std::to_string(qAlpha(p));
}

void expectPixels(const char* effect, void (*apply)(QImage&, int), const std::vector<PixelCase>& cases)
{
    for (const PixelCase& c : cases) {
        QImage img = pixelsOf({c.in});
        apply(img, c.setting);
        EXPECT_EQ(rgbaText(img.pixel(0, 0)), rgbaText(c.out))
            << effect << " " << c.setting << " on " << rgbaText(c.in);
    }
}

} // namespace

TEST(Effects, ContrastStretchesAndFlattensAroundMidGrey)
{
    expectPixels("contrast", AdjustContrast,
                 {
                     // factor 2: 100 -> 72, 150 -> 172, 200 -> 272 clamped, 0 -> -128 clamped
                     {100, qRgb(100, 150, 128), qRgb(72, 172, 128)},
                     {100, qRgb(200, 0, 170), qRgb(255, 0, 212)},
                     // factor 1.5: 88 -> 68, 200 -> 236, 40 -> -4 clamped
                     {50, qRgb(88, 200, 40), qRgb(68, 236, 0)},
                     // factor 6: 130 -> 140, 120 -> 80
                     {500, qRgb(130, 120, 128), qRgb(140, 80, 128)},
                     // factor 1/2: 100 -> 114, 200 -> 164, 0 -> 64, 254 -> 191
                     {-100, qRgb(100, 200, 0), qRgb(114, 164, 64)},
                     {-100, qRgba(254, 128, 56, 90), qRgba(191, 128, 92, 90)},
                     // factor 1/4: 0 -> 96, 200 -> 146, 64 -> 112
                     {-300, qRgb(0, 200, 64), qRgb(96, 146, 112)},
                 });
}

TEST(Effects, LightnessAddsToEveryChannelAndClamps)
{
    expectPixels("lightness", AdjustLightness,
                 {
                     {60, qRgb(100, 0, 30), qRgb(160, 60, 90)},
                     {60, qRgb(195, 196, 255), qRgb(255, 255, 255)},
                     {60, qRgba(10, 20, 30, 77), qRgba(70, 80, 90, 77)}, // alpha is no colour
                     {255, qRgb(0, 1, 128), qRgb(255, 255, 255)},
                     {1, qRgb(254, 255, 0), qRgb(255, 255, 1)},
                 });
}

TEST(Effects, SaturationDoublesOrGreys)
{
    // Luma: 150,100,100 -> 114.95; 100,150,100 -> 129.35; 200,100,100 -> 129.9.
    expectPixels("saturation", AdjustSaturation,
                 {
                     {254, qRgb(150, 100, 100), qRgb(185, 85, 85)},
                     {254, qRgb(100, 150, 100), qRgb(71, 171, 71)},
                     {254, qRgb(200, 100, 100), qRgb(255, 70, 70)}, // 270 clamped
                     {254, qRgb(90, 90, 90), qRgb(90, 90, 90)},
                     {254, qRgba(150, 100, 100, 40), qRgba(185, 85, 85, 40)},
                     {-256, qRgb(150, 100, 100), qRgb(115, 115, 115)},
                     {-256, qRgb(100, 150, 100), qRgb(129, 129, 129)},
                 });
}

TEST(Effects, BlurSpreadsOneDotByTheGaussianKernel)
{
    // Radius 2, sigma 1: weights e^(-i*i/2) over -2..2, divided by their sum 2.48373, are
    // 0.40262, 0.24420, 0.05449. A white dot on black becomes 255 * w(dx) * w(dy).
    const int expected[4][4] = {
        {41, 25, 6, 0}, // 41.34, 25.07, 5.59
        {25, 15, 3, 0}, // 15.21, 3.39
        {6, 3, 1, 0},   // 0.76
        {0, 0, 0, 0},
    };
    QImage img(15, 15, QImage::Format_RGB32);
    img.fill(Qt::black);
    img.setPixel(7, 7, qRgb(255, 255, 255));
    GaussianBlur(img, 2);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x) {
            const int dx = std::abs(x - 7), dy = std::abs(y - 7);
            const int want = dx < 4 && dy < 4 ? expected[dy][dx] : 0;
            const QRgb p = img.pixel(x, y);
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            // one step of rounding between the two passes
            EXPECT_NEAR(qRed(p), want, 1);
            EXPECT_EQ(qGreen(p), qRed(p));
            EXPECT_EQ(qBlue(p), qRed(p));
            if (want == 0) {
                EXPECT_EQ(qRed(p), 0); // nothing beyond the radius
            }
        }

    // Radius 1, sigma 0.5: weights 0.78699 and 0.10651.
    img.fill(Qt::black);
    img.setPixel(7, 7, qRgb(255, 255, 255));
    GaussianBlur(img, 1);
    EXPECT_NEAR(qRed(img.pixel(7, 7)), 158, 1); // 157.93
    EXPECT_NEAR(qRed(img.pixel(8, 7)), 21, 1);  // 21.37
    EXPECT_NEAR(qRed(img.pixel(6, 6)), 3, 1);   // 2.89
    EXPECT_EQ(qRed(img.pixel(9, 7)), 0);
}

TEST(Effects, BlurRepeatsTheEdgePixels)
{
    // A white left column on black: outside the picture is white again, so the first
    // column keeps 0.05449 + 0.24420 + 0.40262 of its white (178.8), the next 0.29869
    // (76.2), the third 0.05449 (13.9); every row alike, corners included.
    QImage img(5, 5, QImage::Format_RGB32);
    img.fill(Qt::black);
    for (int y = 0; y < 5; ++y)
        img.setPixel(0, y, qRgb(255, 255, 255));
    GaussianBlur(img, 2);
    const int expected[5] = {179, 76, 14, 0, 0};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_NEAR(qRed(img.pixel(x, y)), expected[x], 1) << x << "," << y;

    // One colour stays that colour up to its corners, even with a radius beyond its size.
    QImage flat(6, 4, QImage::Format_RGB32);
    flat.fill(qRgb(200, 40, 90));
    const QImage before = flat.copy();
    GaussianBlur(flat, 10);
    EXPECT_EQ(flat, before);
}

TEST(Effects, SpongeTakesEveryPixelFromANeighbourWithinItsDistance)
{
    // Every pixel names its own place, so each result tells where it was taken from.
    const int w = 40, h = 30;
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x, y, 7));
    for (int amount : {1, 3}) {
        QImage out = img.copy();
        Sponge(out, amount);
        int moved = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb p = out.pixel(x, y);
                ASSERT_EQ(qBlue(p), 7);
                const int dx = qRed(p) - x, dy = qGreen(p) - y;
                ASSERT_LE(std::abs(dx), amount) << x << "," << y << " amount " << amount;
                ASSERT_LE(std::abs(dy), amount) << x << "," << y << " amount " << amount;
                moved += dx != 0 || dy != 0;
            }
        EXPECT_GT(moved, w * h / 2) << amount;
    }
}
