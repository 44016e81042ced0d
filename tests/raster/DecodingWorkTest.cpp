// The work of decoding a picture is bounded, not only its size: a progressive JPEG that
// repeats a scan hundreds of times is refused with the program's error instead of
// keeping the program busy for minutes.
#include <cstdio>
#include <cstdlib>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <jpeglib.h>

#include "RasterTestUtil.h"
#include "raster/PictureLoad.h"
#include "raster/RasterCommon.h"

using namespace qzs;
using namespace qzs::test;

namespace {

// A progressive JPEG of a white picture, by libjpeg's usual progression.
QByteArray ProgressiveJpeg(int side)
{
    QImage img(side, side, QImage::Format_RGB888);
    img.fill(Qt::white);
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = JDIMENSION(side);
    c.image_height = JDIMENSION(side);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = img.scanLine(int(c.next_scanline));
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    std::free(out);
    return bytes;
}

// The same file with its first scan of one component's AC coefficients (all zero here:
// a few bytes of end-of-band runs) repeated `times` more times.
QByteArray RepeatAScan(const QByteArray& jpeg, int times)
{
    const auto* d = reinterpret_cast<const unsigned char*>(jpeg.constData());
    const qsizetype n = jpeg.size();
    qsizetype pos = 2;
    while (pos + 4 <= n) {
        if (d[pos] != 0xFF)
            return {};
        const int marker = d[pos + 1];
        const qsizetype len = (qsizetype(d[pos + 2]) << 8) | d[pos + 3];
        qsizetype end = pos + 2 + len;
        if (marker == 0xDA) {
            // The entropy-coded data runs to the next marker that is no stuffing or restart.
            while (end + 1 < n && !(d[end] == 0xFF && d[end + 1] != 0 && (d[end + 1] < 0xD0 || d[end + 1] > 0xD7)))
                ++end;
            const int components = d[pos + 4];
            const int spectralStart = d[pos + 5 + 2 * components];
            if (components == 1 && spectralStart > 0) {
                const QByteArray scan = jpeg.mid(pos, end - pos);
                return jpeg.left(end) + scan.repeated(times) + jpeg.mid(end);
            }
        }
        pos = end;
    }
    return {};
}

} // namespace

TEST(DecodingWork, AScanRepeatedHundredsOfTimesIsRefusedARealProgressionIsNot)
{
    QTemporaryDir dir;
    const QByteArray real = ProgressiveJpeg(1024);
    const QByteArray hostile = RepeatAScan(real, 300);
    ASSERT_FALSE(hostile.isEmpty());
    // Small, and below the plain limit of 500 scans.
    ASSERT_LT(hostile.size(), 16384);

    const QString good = dir.filePath("real.jpg");
    WriteAll(good, real);
    QImage img;
    EXPECT_NO_THROW(LoadPictureFrame(good, img, 0));
    EXPECT_EQ(img.size(), QSize(1024, 1024));
    EXPECT_EQ(GetImageInfo(good, 0).width, 1024);

    const QString bad = dir.filePath("repeated.jpg");
    WriteAll(bad, hostile);
    EXPECT_QZERROR(LoadPictureFrame(bad, img, 0),
                   "图像加载失败!" + bad + "\r\ntoo many scans for the picture's size (decoding work is bounded)");
    // Telling the resolution needs the pixels here (the file states a bare aspect ratio).
    EXPECT_QZERROR(GetImageInfo(bad, 0), "图像信息获取失败!" + bad);
}
