// Every writer's file read back with its own library equals the pixels written, for a
// table of seal images; the PNG band encoder also at its edges (one row, one column,
// rows across a band boundary, incompressible rows).
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <QFile>
#include <QSet>
#include <tiffio.h>

#include "PngFacts.h"
#include "RasterTestUtil.h"
#include "raster/BitmapOps.h"
#include "raster/ImageWriters.h"
#include "raster/ImageCodecs.h"
#include "raster/PngEncodeFast.h"
#include "raster/RasterCommon.h"

using namespace qzs;
using namespace qzs::test;

namespace {

struct Case {
    const char* name;
    QImage image;
};

QImage Noise(int w, int h, unsigned seed, QImage::Format f = QImage::Format_RGB32)
{
    QImage img(w, h, f);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y) {
        auto* p = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            p[x] = rng() | (f == QImage::Format_RGB32 ? 0xFF000000u : 0u);
    }
    return img;
}

QImage WithOpacity(const QImage& src, int percentOfInk)
{
    QImage img = src.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* p = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((p[x] & 0xFFFFFFu) != 0xFFFFFFu)
                p[x] = (p[x] & 0xFFFFFFu) | (QRgb(255 * percentOfInk / 100) << 24);
    }
    return img;
}

// Pixels drawn at random from three colours: compressible, yet hardly a run, so the
// deflate needs many blocks of codes of their own.
QImage ThreeColours(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    std::mt19937 rng(5);
    const QRgb colours[3] = {qRgb(255, 255, 255), qRgb(230, 20, 20), qRgb(120, 0, 0)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, colours[rng() % 3]);
    return img;
}

QImage Palette(int colours, int w = 64, int h = 40)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int i = (y * w + x) % colours;
            img.setPixel(x, y, qRgb(i & 0xFF, (i * 7) & 0xFF, i >> 8 ? 200 : 10));
        }
    return img;
}

std::vector<Case> Images()
{
    QImage binarized = SealImage(150);
    BinarizeBitmap(binarized, 180);
    QImage rows(70, 30, QImage::Format_RGB32); // runs of equal rows, then a change
    rows.fill(Qt::white);
    for (int x = 10; x < 40; ++x)
        rows.setPixel(x, 17, qRgb(255, 0, 0));
    return {
        {"opaque", SealImage(150)},
        {"opacity75", WithOpacity(SealImage(150), 75)},
        {"binarized", binarized},
        {"palette", Palette(200)},
        {"truecolour", Noise(90, 70, 7)},
        {"threeColours", ThreeColours(500, 300)},
        {"oneRow", Noise(300, 1, 3)},
        {"oneColumn", Noise(1, 300, 4)},
        {"onePixel", Solid(1, 1, qRgb(1, 2, 3))},
        {"equalRows", rows},
        {"premultiplied", WithOpacity(SealImage(60), 50).convertToFormat(QImage::Format_ARGB32_Premultiplied)},
        {"mono", SealImage(90).convertToFormat(QImage::Format_Mono)},
    };
}

// Expected PNG row bytes from the pixels, as the writer's contract states them.
std::vector<unsigned char> ExpectedRow(const QImage& img, int y, bool alpha, int opacity)
{
    const QImage src = alpha ? img.convertToFormat(QImage::Format_ARGB32) : img.convertToFormat(QImage::Format_RGB32);
    std::vector<unsigned char> r;
    for (int x = 0; x < src.width(); ++x) {
        QRgb v = src.pixel(x, y);
        if (opacity >= 0) {
            const int a = qAlpha(v) * opacity / 100;
            v = ((v & 0xFFFFFFu) == 0xFFFFFFu || a == 0) ? 0u : ((v & 0xFFFFFFu) | (QRgb(a) << 24));
        }
        r.push_back(static_cast<unsigned char>(qRed(v)));
        r.push_back(static_cast<unsigned char>(qGreen(v)));
        r.push_back(static_cast<unsigned char>(qBlue(v)));
        if (alpha)
            r.push_back(static_cast<unsigned char>(qAlpha(v)));
    }
    return r;
}

void ExpectRows(const PngFacts& f, const QImage& img, bool alpha, int opacity, const std::string& what)
{
    ASSERT_EQ(f.width, img.width()) << what;
    ASSERT_EQ(f.height, img.height()) << what;
    ASSERT_EQ(int(f.rows.size()), img.height()) << what;
    for (int y = 0; y < img.height(); ++y)
        ASSERT_EQ(f.rows[size_t(y)], ExpectedRow(img, y, alpha, opacity)) << what << " row " << y;
}

class FastPngTest : public ::testing::TestWithParam<int> {};

// Band sizes: one row per band, a few rows per band (boundaries inside runs of equal
// rows), and the default (one band for these sizes).
TEST_P(FastPngTest, EveryModeReadsBackEqualAtEveryBandSize)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/x.png";
    for (const Case& c : Images()) {
        struct Mode {
            bool alpha;
            bool keyed;
            int opacity;
        };
        for (const Mode m : {Mode{false, false, -1}, Mode{false, true, -1}, Mode{true, false, -1}, Mode{true, false, 75},
                             Mode{true, false, 0}}) {
            codec::PngFastOptions o;
            o.alpha = m.alpha;
            o.keyed = m.keyed;
            o.keyRgb = qRgb(255, 255, 255);
            o.opacity = m.opacity;
            o.bandBytes = GetParam();
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(codec::EncodePngFast(c.image, o));
            out.close();
            const std::string what = std::string(c.name) + (m.alpha ? " rgba" : " rgb") + (m.keyed ? " keyed" : "")
                + " opacity " + std::to_string(m.opacity) + " band " + std::to_string(GetParam());
            const PngFacts f = ReadPngFacts(file);
            EXPECT_EQ(f.colorType, m.alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB) << what;
            EXPECT_EQ(f.hasTrns, m.keyed) << what;
            if (m.keyed) {
                EXPECT_TRUE(f.trns.red == 255 && f.trns.green == 255 && f.trns.blue == 255) << what;
            }
            EXPECT_FALSE(f.hasPhys) << what;
            ExpectRows(f, c.image, m.alpha, m.opacity, what);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Bands, FastPngTest, ::testing::Values(1, 700, 4 << 20),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "band_of_" + std::to_string(info.param) + "_bytes";
                         });

// A band large enough for the deflate to end it with several blocks, of both kinds
// (stored for noise, Huffman for the seal), joined to the next band.
TEST(FastPngLarge, ManyBlocksPerBandJoinAcrossBands)
{
    QImage img = SealImage(700);
    {
        QImage noise = Noise(700, 120, 11);
        QPainter p(&img);
        p.drawImage(0, 290, noise);
    }
    QTemporaryDir dir;
    const QString file = dir.path() + "/x.png";
    for (int band : {300 * 1024, 1 << 20}) {
        codec::PngFastOptions o;
        o.bandBytes = band;
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(codec::EncodePngFast(img, o));
        out.close();
        ExpectRows(ReadPngFacts(file), img, false, -1, "band " + std::to_string(band));
    }
}

// The writers the save command uses: RGB with and without tRNS, RGBA with opacity.
TEST(FastPngWriters, SaveFunctionsKeepColourTypeAndChunks)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/s.png";
    const QImage seal = SealImage(200);
    SavePngFile(seal, file, true, clWhite);
    PngFacts f = ReadPngFacts(file);
    EXPECT_EQ(f.colorType, PNG_COLOR_TYPE_RGB);
    EXPECT_TRUE(f.hasTrns);
    ExpectRows(f, seal, false, -1, "keyed");
    SetImageFileDpi(file, 300);
    f = ReadPngFacts(file);
    EXPECT_TRUE(f.hasPhys);
    EXPECT_EQ(f.physX, 11811u);
    ExpectRows(f, seal, false, -1, "stamped");

    SavePngWithOpacity(seal, file, 75);
    f = ReadPngFacts(file);
    EXPECT_EQ(f.colorType, PNG_COLOR_TYPE_RGB_ALPHA);
    ExpectRows(f, seal, true, 75, "opacity");
}

// A seal in one ink, anti-aliased over white: its colours lie between red and white.
QImage RedRing(int size)
{
    QImage img = Solid(size, size, qRgb(255, 255, 255));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 0, 0), size / 25.0));
    p.drawEllipse(QRectF(size * 0.06, size * 0.06, size * 0.88, size * 0.88));
    p.drawLine(QPointF(size * 0.3, size * 0.3), QPointF(size * 0.7, size * 0.62));
    return img;
}

// GIF of up to 256 colours: every pixel read back through giflib is its own colour.
TEST(GifExact, UpTo256ColoursKeepEveryPixel)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/x.gif";
    QImage binarized = SealImage(150);
    BinarizeBitmap(binarized, 180);
    const Case cases[] = {{"opaque", SealImage(150)}, {"opacity75", WithOpacity(SealImage(150), 75)},
                          {"binarized", binarized}, {"palette200", Palette(200)}, {"palette256", Palette(256)},
                          {"oneRow", Palette(40, 300, 1)}, {"oneColumn", Palette(30, 1, 200)},
                          {"onePixel", Solid(1, 1, qRgb(9, 8, 7))}, {"wide", Palette(256, 5000, 3)},
                          {"antialiasedRed", RedRing(400)}};
    for (const Case& c : cases) {
        const QImage rgb = To24Bit(c.image);
        QSet<QRgb> colours;
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x)
                colours.insert(rgb.pixel(x, y));
        if (colours.size() > 256) {
            // Only the anti-aliased seals may have more; the quantiser takes them.
            EXPECT_TRUE(std::string(c.name) == "opaque" || std::string(c.name) == "opacity75") << c.name;
            continue;
        }
        const TGifPicture pic = MakeGifPicture(c.image, true, clWhite);
        pic.SaveToFile(file);
        // The exact palette: the image's colours first, none of them merged.
        for (int i = 0; i < int(colours.size()); ++i)
            EXPECT_TRUE(colours.contains(pic.palette[i] | 0xFF000000u)) << c.name << " entry " << i;
        const codec::Frame f = codec::Decode(ReadAll(file), 0);
        ASSERT_EQ(f.image.size(), rgb.size()) << c.name;
        const QImage back = f.image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x) {
                const QRgb want = rgb.pixel(x, y);
                const QRgb got = back.pixel(x, y);
                if ((want & 0xFFFFFFu) == 0xFFFFFFu)
                    ASSERT_TRUE(qAlpha(got) == 0 || got == want) << c.name << " " << x << "," << y; // key
                else
                    ASSERT_EQ(got, want) << c.name << " " << x << "," << y;
            }
        EXPECT_LE(pic.palette.size(), 256) << c.name;
        EXPECT_EQ(pic.transparentIndex >= 0, colours.contains(0xFFFFFFFFu)) << c.name;
    }
}

TEST(GifExact, TwoHundredFiftySevenColoursAreQuantised)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/x.gif";
    const QImage img = Palette(257, 64, 64);
    MakeGifPicture(img, false, clWhite).SaveToFile(file);
    const codec::Frame f = codec::Decode(ReadAll(file), 0);
    ASSERT_EQ(f.image.size(), img.size());
    // Valid and close, not exact: 257 colours do not fit a GIF table.
    int worst = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb a = img.pixel(x, y), b = f.image.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LT(worst, 64);
}

// The TIFF's samples as stored (the loader premultiplies alpha, which rounds).
QImage ReadTiffSamples(const QString& name)
{
    TIFF* t = TIFFOpen(QFile::encodeName(name).constData(), "r");
    if (!t)
        return QImage();
    uint32_t w = 0, h = 0;
    uint16_t spp = 0;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetField(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
    QImage img(int(w), int(h), QImage::Format_ARGB32);
    std::vector<unsigned char> row(size_t(TIFFScanlineSize(t)));
    for (uint32_t y = 0; y < h; ++y) {
        if (TIFFReadScanline(t, row.data(), y, 0) < 0) {
            TIFFClose(t);
            return QImage();
        }
        for (uint32_t x = 0; x < w; ++x) {
            const unsigned char* p = row.data() + x * spp;
            img.setPixel(int(x), int(y), qRgba(p[0], p[1], p[2], spp == 4 ? p[3] : 255));
        }
    }
    TIFFClose(t);
    return img;
}

// BMP and TIFF are lossless: pixels (and alpha of a 32-bit bitmap) come back; JPEG at
// quality 100 comes back close.
TEST(OtherWriters, SealTableReadsBack)
{
    QTemporaryDir dir;
    for (const Case& c : Images()) {
        const bool alpha = Is32Bit(c.image);
        const QImage want = alpha ? To32Bit(c.image) : To24Bit(c.image);
        const QString bmp = dir.path() + "/x.bmp", tif = dir.path() + "/x.tif", jpg = dir.path() + "/x.jpg";
        SaveBmpFile(c.image, bmp);
        SaveTiffFile(c.image, tif, 96, 96);
        SaveJpegFile(c.image, jpg, 100);
        for (const QString& file : {bmp, tif}) {
            if (file == tif && c.image.depth() == 1)
                continue; // bilevel TIFF: checked by the writer tests
            const QImage back = file == tif ? ReadTiffSamples(file) : codec::Decode(ReadAll(file), 0).image;
            ASSERT_EQ(back.size(), want.size()) << c.name << " " << file.toStdString();
            for (int y = 0; y < want.height(); ++y)
                for (int x = 0; x < want.width(); ++x) {
                    const QRgb a = want.pixel(x, y), b = back.pixel(x, y);
                    // The BMP loader reads a 32-bit BI_RGB file as opaque, as Windows does.
                    if (alpha && file == tif)
                        ASSERT_TRUE(a == b || (qAlpha(a) == 0 && qAlpha(b) == 0))
                            << c.name << " " << file.toStdString() << " " << x << "," << y << std::hex << " " << a << " " << b;
                    else
                        ASSERT_EQ(a & 0xFFFFFFu, b & 0xFFFFFFu) << c.name << " " << file.toStdString() << " " << x << "," << y;
                }
        }
        // Alpha plays no part in a JPEG: the bitmap read in place gives the same file as
        // its 24-bit copy; smooth seals come back close.
        const QString jpg24 = dir.path() + "/x24.jpg";
        SaveJpegFile(To24Bit(c.image), jpg24, 100);
        EXPECT_EQ(ReadAll(jpg), ReadAll(jpg24)) << c.name;
        const QImage back = codec::Decode(ReadAll(jpg), 0).image;
        ASSERT_EQ(back.size(), want.size()) << c.name;
        if (std::string(c.name) == "opaque" || std::string(c.name) == "binarized") {
            long total = 0;
            for (int y = 0; y < want.height(); ++y)
                for (int x = 0; x < want.width(); ++x) {
                    const QRgb p = want.pixel(x, y), q = back.pixel(x, y);
                    total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
                }
            EXPECT_LT(double(total) / (3.0 * want.width() * want.height()), 4.0) << c.name;
        }
    }
}

} // namespace
