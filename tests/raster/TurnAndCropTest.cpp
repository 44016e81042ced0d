// A turned seal cropped while it is turned is the same, pixel for pixel, as the whole
// turned seal cropped afterwards; only the memory differs (bench_seal).
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "RasterTestUtil.h"
#include "raster/BitmapOps.h"

using namespace qzs;
using namespace qzs::test;

namespace {

// A white image with one dark pixel, so cropping must find a single inked pixel, whether it sits
// on a corner, inside, or is the whole image.
QImage WithDot(int w, int h, QPoint at)
{
    QImage img = Solid(w, h, 0xFFFFFFFFu);
    img.setPixel(at, qRgb(10, 20, 30));
    return img;
}

// A one-pixel red frame on the outermost pixels, so the turned ink reaches every side and cropping
// cannot trim into it.
QImage InkToTheEdges(int w, int h)
{
    QImage img = Solid(w, h, 0xFFFFFFFFu);
    QPainter p(&img);
    p.setPen(QPen(QColor(200, 0, 0), 1));
    p.drawRect(0, 0, w - 1, h - 1);
    return img;
}

} // namespace

TEST(TurnAndCrop, SamePixelsAsTurningWholeAndCroppingAfter)
{
    struct Picture {
        const char* what;
        QImage image;
    };
    const Picture pictures[] = {
        {"seal", SealImage(120)},
        {"ink to the edges", InkToTheEdges(90, 130)},
        {"one dot in a corner", WithDot(77, 64, QPoint(76, 0))},
        {"one dot inside", WithDot(200, 150, QPoint(100, 80))},
        {"all white", Solid(50, 40, 0xFFFFFFFFu)},
        {"one pixel", WithDot(1, 1, QPoint(0, 0))},
        {"large seal", SealImage(700)},
    };
    for (const Picture& pic : pictures)
        for (const double angle : {1.0, 30.0, 45.0, 90.0, 135.0, 180.0, 270.0, 333.0, -45.0, 0.5}) {
            SCOPED_TRACE(std::string(pic.what) + " turned by " + std::to_string(angle));
            QImage whole = pic.image;
            RotateBitmap(whole, true, angle);
            // This flag, from cropping the whole turn, must equal what RotateAndCropWhite itself
            // returns.
            const bool inked = CropWhiteMargins(whole);
            QImage cropped = pic.image;
            EXPECT_EQ(RotateAndCropWhite(cropped, true, angle), inked);
            ASSERT_EQ(cropped.size(), whole.size());
            // Both images are converted to RGB32 first, so only pixel values are compared and a
            // format difference does not count.
            EXPECT_EQ(cropped.convertToFormat(QImage::Format_RGB32), whole.convertToFormat(QImage::Format_RGB32));
        }
}
