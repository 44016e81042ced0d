#include "tools/MosaicEffect.h"

#include "tools/ToolFiles.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <cmath>
#include <random>

using namespace qzs;

namespace {

QImage Noise(int w, int h, unsigned seed)
{
    std::mt19937 g(seed);
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(int(g() % 256), int(g() % 256), int(g() % 256)));
    return img;
}

// The effect as its definition reads: column by column, each pixel the mean of its
// clipped window rounded to the nearest value, written back at once.
QImage NaiveSoften(const QImage& src, int factor)
{
    QImage img = src;
    int n = factor % 2 == 0 ? factor + 1 : factor;
    const int c = n / 2, w = img.width(), h = img.height();
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            long long s[3] = {0, 0, 0}, count = 0;
            for (int i = std::max(x - c, 0); i <= std::min(x + c, w - 1); ++i)
                for (int j = std::max(y - c, 0); j <= std::min(y + c, h - 1); ++j) {
                    const QRgb p = img.pixel(i, j);
                    s[0] += qRed(p);
                    s[1] += qGreen(p);
                    s[2] += qBlue(p);
                    ++count;
                }
            auto mean = [&](long long sum) { return int(std::lround(double(sum) / double(count))); };
            img.setPixel(x, y, qRgb(mean(s[0]), mean(s[1]), mean(s[2])));
        }
    return img;
}

} // namespace

TEST(Soften, FactorOneLeavesTheImageAsItIs)
{
    const QImage start = Noise(17, 11, 1);
    QImage img = start;
    ASSERT_TRUE(SoftenBitmap(img, 1));
    EXPECT_EQ(img, start);
}

TEST(Soften, EvenFactorIsTheNextOdd)
{
    for (int even : {2, 4, 20}) {
        QImage a = Noise(23, 19, 2), b = a;
        SoftenBitmap(a, even);
        SoftenBitmap(b, even + 1);
        EXPECT_EQ(a, b) << even;
    }
}

TEST(Soften, MatchesTheInPlaceDefinition)
{
    // Windows larger than the picture, thin pictures and a single pixel included.
    const struct {
        int w, h, factor;
    } cases[] = {{31, 17, 3}, {12, 40, 5}, {9, 9, 21}, {1, 30, 7}, {30, 1, 4}, {1, 1, 20}, {64, 48, 20}};
    for (const auto& c : cases) {
        const QImage start = Noise(c.w, c.h, unsigned(c.w * 100 + c.h));
        QImage fast = start;
        ASSERT_TRUE(SoftenBitmap(fast, c.factor));
        EXPECT_EQ(fast, NaiveSoften(start, c.factor)) << c.w << "x" << c.h << " factor " << c.factor;
    }
}

TEST(Soften, CancelAndProgress)
{
    QImage img = Noise(40, 30, 3);
    TToolProgress done;
    ASSERT_TRUE(SoftenBitmap(img, 3, &done));
    EXPECT_EQ(done.done.load(), 40);
    EXPECT_EQ(done.total.load(), 40);

    TToolProgress stop;
    stop.cancel = true;
    QImage other = Noise(40, 30, 3);
    EXPECT_FALSE(SoftenBitmap(other, 3, &stop));
}

TEST(Soften, AWhiteAreaStaysWhiteAndTransparent)
{
    // A red stamp on white, softened again and again: the white round it stays pure
    // white, so PNG and GIF still make it transparent.
    QImage img(80, 60, QImage::Format_RGB32);
    img.fill(Qt::white);
    const QRect stamp(10, 10, 12, 8);
    for (int y = stamp.top(); y <= stamp.bottom(); ++y)
        for (int x = stamp.left(); x <= stamp.right(); ++x)
            img.setPixel(x, y, qRgb(230, 20, 30));
    for (int factor : {3, 3, 5, 2})
        ASSERT_TRUE(SoftenBitmap(img, factor));
    // Written back at once, the softened pixels carry the stamp's colour a little way
    // on along the walk (down, right, up to the right), fading; the rest stays pure white.
    QRect touched;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                touched |= QRect(x, y, 1, 1);
    EXPECT_TRUE(stamp.adjusted(-10, -10, 20, 20).contains(touched)) << touched.x() << "," << touched.y() << " "
                                                                  << touched.width() << "x" << touched.height();
    EXPECT_NE(img.pixel(stamp.center()) & 0xFFFFFF, 0xFFFFFFu); // the stamp is still there

    QTemporaryDir dir;
    for (const char* name : {"soft.png", "soft.gif"}) {
        SCOPED_TRACE(name);
        const QString file = dir.filePath(name);
        SaveToolImage(img, file, {});
        const QImage back(file);
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(qAlpha(back.pixel(70, 50)), 0);
        EXPECT_EQ(qAlpha(back.pixel(stamp.center())), 255);
    }
}
