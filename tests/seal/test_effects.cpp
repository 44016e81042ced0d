#include "seal/Effects.h"

#include <gtest/gtest.h>
#include <QPainter>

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
