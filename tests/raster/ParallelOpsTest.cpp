// Rotation on every core with the uniform-block shortcut gives today's pixels within ±1.
#include <cstdlib>
#include <gtest/gtest.h>

#include "RasterTestUtil.h"
#include "RotateReference.h"
#include "raster/BitmapOps.h"

using namespace qzs;
using namespace qzs::test;

namespace {

// Largest difference of any channel; -1 when the sizes or formats differ.
int MaxDifference(const QImage& a, const QImage& b)
{
    // -1 fails the caller's 0..1 check, so a size or format mismatch counts as a failure.
    if (a.size() != b.size() || a.format() != b.format())
        return -1;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return worst;
}

QImage HalfTransparentSeal()
{
    QImage img = SealImage(160).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width() / 2; ++x)
            img.setPixel(x, y, (img.pixel(x, y) & 0xFFFFFFu) | 0x80000000u);
    return img;
}

// Single ink pixels on the corners of the 32-pixel blocks the rotation skips paper by.
QImage DotsOnBlockCorners()
{
    QImage img = Solid(200, 150, qRgb(255, 255, 255));
    for (QPoint p : {QPoint(31, 31), QPoint(32, 95), QPoint(63, 0), QPoint(0, 64), QPoint(199, 149), QPoint(96, 127)})
        img.setPixel(p, qRgb(200, 0, 0));
    return img;
}

TEST(ParallelRotate, MatchesTheSingleThreadRotationWithinOne)
{
    const QImage sources[] = {SealImage(300), HalfTransparentSeal(), Solid(7, 5, qRgb(200, 10, 10)),
                              Solid(3, 300, qRgb(255, 255, 255)), DotsOnBlockCorners()};
    for (const QImage& src : sources)
        for (double angle : {45.0, -30.0, 90.0, 17.5, 180.0, 359.0, -360.0, 0.3})
            for (bool pad : {true, false}) {
                QImage mine = src;
                // RotateBitmap works in place on the copy; ReferenceRotate gives the single-thread
                // result it is compared with.
                RotateBitmap(mine, pad, angle);
                const QImage ref = ReferenceRotate(src, pad, angle);
                const int diff = MaxDifference(mine, ref);
                EXPECT_TRUE(diff >= 0 && diff <= 1)
                    << src.width() << "x" << src.height() << " angle " << angle << " pad " << pad << " diff " << diff;
            }
}

TEST(ParallelRotate, PaddedSourceIsLeftPaddedAsBefore)
{
    QImage src = SealImage(100);
    QImage dest;
    RotateBitmapTo(src, dest, true, 30);
    // With padding on, the source itself grows from 100 to 110 on each side.
    EXPECT_EQ(src.size(), QSize(110, 110));
    const TSize keep = RotatedSize(100, 100, 30);
    // The destination still has RotatedSize of the unpadded 100 x 100 at 30°.
    EXPECT_EQ(dest.size(), QSize(keep.width, keep.height));
}

} // namespace
