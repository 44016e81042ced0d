/*
 * Tests for the picture tool's file helpers: making an image transparent at a given opacity with
 * pure white keyed out, writing transparent PNGs with a resolution, saving by file name, and
 * loading pictures back. Each test builds the same small sample, writes it into a temporary
 * directory and reads the result back through the test's PNG and JPEG readers or the raster
 * loaders. Bad input on save or load is expected to throw QzError.
 */
#include "JpegTables.h"
#include "PngFacts.h"
#include "TestSupport.h"
#include "raster/ImageWriters.h"
#include "raster/PictureLoad.h"
#include "tools/ToolFiles.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace qzs;

namespace {

// A 30 x 20 white picture with a red line on row 10 from x 5 to 24, and one off-white pixel at (1,
// 1) to show that only exact white is keyed out.
QImage Sample()
{
    QImage img(30, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int x = 5; x < 25; ++x)
        img.setPixel(x, 10, qRgb(220, 20, 30));
    img.setPixel(1, 1, qRgb(254, 255, 255)); // off-white
    return img;
}

} // namespace

TEST(Transparency, OpacityScalesAlphaAndWhiteDropsOut)
{
    const QImage src = Sample();
    // The expected alphas are opacity * 255 / 100 rounded down: 90 gives 229.5, so 229, and 50
    // gives 127.5, so 127.
    const struct {
        int opacity;
        int alpha;
    } cases[] = {{100, 255}, {90, 229}, {50, 127}, {0, 0}};
    for (const auto& c : cases) {
        const QImage r = MakeTransparentImage(src, c.opacity);
        ASSERT_EQ(r.size(), src.size());
        const QRgb ink = r.pixel(10, 10);
        EXPECT_EQ(qAlpha(ink), c.alpha) << c.opacity;
        if (c.alpha > 0) {
            EXPECT_EQ(ink & 0xFFFFFFu, 0xDC141Eu); // the colour is kept
            EXPECT_EQ(qAlpha(r.pixel(1, 1)), c.alpha) << "off-white is not the key";
        }
        EXPECT_EQ(qAlpha(r.pixel(0, 0)), 0) << "pure white is fully transparent";
    }
}

TEST(Transparency, SavedPngIsRgbaWithTheResolution)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("t.png");
    SaveTransparentPng(MakeTransparentImage(Sample(), 90), out, 300);
    const test::PngFacts f = test::ReadPngFacts(out);
    EXPECT_EQ(f.colorType, PNG_COLOR_TYPE_RGB_ALPHA);
    EXPECT_TRUE(f.hasPhys);
    // 300 / 0.0254 m = 11811.02, stored as 11811.
    EXPECT_EQ(f.physX, 11811u); // 300 dpi in pixels per metre
    // RGBA rows hold 4 bytes per pixel, so index 10 * 4 + 3 is the alpha of pixel (10, 10) and
    // index 3 is the alpha of the white pixel (0, 0).
    EXPECT_EQ(f.rows[10][10 * 4 + 3], 229);
    EXPECT_EQ(f.rows[0][3], 0);
}

TEST(ToolSave, WriterByExtensionWithTheResolution)
{
    QTemporaryDir dir;
    const struct {
        const char* name;
        ImageFileType type;
        bool keepsDpi;
    } cases[] = {
        {"a.png", ImageFileType::Png, true}, {"b.PNG", ImageFileType::Png, true},
        {"c.bmp", ImageFileType::Bmp, true}, {"d.jpg", ImageFileType::Jpeg, true},
        {"e.gif", ImageFileType::Gif, false}, {"noext", ImageFileType::Gif, false},
        {"f.tif", ImageFileType::Gif, false},
    };
    // Counts the files the directory should hold; each case adds exactly one, so no temporary file
    // may stay behind after a save.
    int saved = 0;
    // A name with no extension, or with .tif, is expected to come out as GIF, and the resolution
    // is checked only for the types marked as keeping it.
    for (const auto& c : cases) {
        const QString file = dir.filePath(c.name);
        TToolSaveOptions o;
        o.dpi = 200;
        SaveToolImage(Sample(), file, o);
        const ImageParams p = ReadImageParams(file, 0);
        EXPECT_EQ(p.type, c.type) << c.name;
        EXPECT_EQ(p.width, 30) << c.name;
        if (c.keepsDpi) {
            EXPECT_EQ(GetImageDpi(file, 0), 200) << c.name;
        }
        // Nothing is left beside the file.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), ++saved) << c.name;
    }
}

TEST(ToolSave, JpegAtFullQuality)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("worn.jpg");
    SaveToolImage(Sample(), file, TToolSaveOptions());
    const auto tables = test::ReadJpegQuantTables(file);
    ASSERT_FALSE(tables.empty());
    for (const auto& t : tables)
        EXPECT_EQ(t, std::vector<int>(64, 1)); // quality 100
}

TEST(ToolSave, PngTransparencyAndBinarize)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("x.png");
    TToolSaveOptions o;
    o.transparent = true;
    o.binarize = true;
    o.threshold = 128;
    SaveToolImage(Sample(), file, o);
    const test::PngFacts f = test::ReadPngFacts(file);
    // With transparency and binarizing, the PNG is plain RGB with a tRNS chunk, and rows hold 3
    // bytes per pixel, so index 30 is the first byte of pixel (10, 10).
    EXPECT_EQ(f.colorType, PNG_COLOR_TYPE_RGB);
    EXPECT_TRUE(f.hasTrns);
    // Blue 30 < 128: black after binarizing.
    EXPECT_EQ(f.rows[10][10 * 3], 0);
    EXPECT_EQ(f.rows[0][0], 255);

    // Saving again over the same file without transparency must drop the tRNS chunk.
    o.transparent = false;
    SaveToolImage(Sample(), file, o);
    EXPECT_FALSE(test::ReadPngFacts(file).hasTrns);
}

TEST(ToolSave, AFailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("keep.png");
    SaveToolImage(Sample(), file, {});
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    // A null image throws, and the file written before keeps its exact bytes; a path into a folder
    // that does not exist also throws.
    EXPECT_THROW(SaveToolImage(QImage(), file, {}), QzError);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_THROW(SaveToolImage(Sample(), dir.filePath("no/such/folder.png"), {}), QzError);
}

TEST(ToolOpen, AnyPictureWithItsResolution)
{
    QTemporaryDir dir;
    const QString jpg = dir.filePath("in.jpg");
    TToolSaveOptions o;
    o.dpi = 150;
    SaveToolImage(Sample(), jpg, o);
    const TToolPicture p = LoadToolPicture(jpg);
    EXPECT_EQ(p.dpi, 150);
    EXPECT_EQ(p.image.size(), QSize(30, 20));
    EXPECT_EQ(p.image.format(), QImage::Format_RGB32);

    // A .png name holding plain text must fail to load, as must a file that does not exist.
    const QString junk = dir.filePath("junk.png");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    EXPECT_THROW(LoadToolPicture(junk), QzError);
    EXPECT_THROW(LoadToolPicture(dir.filePath("missing.png")), QzError);
}
