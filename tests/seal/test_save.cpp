/*
 * Tests the seal file writers: SaveSealImage takes an image and SealOutputOptions, while SaveSeal
 * and SaveSealBinarized save a composition's stored seal. The file format follows the extension,
 * and an unknown or missing extension is written as GIF. Formats without transparency ask the
 * question callback once, while PNG and GIF never ask. The tests check the written files with
 * their own readers: PNG colour type, JPEG quantisation tables, pixel size and dpi. They also
 * require that a failed or cancelled save leaves an existing file byte for byte unchanged and
 * leaves no extra files in the folder.
 */
#include "JpegTables.h"
#include "PngFacts.h"
#include "SealTestSupport.h"

#include "raster/PictureLoad.h"
#include "raster/SafeSave.h"
#include "seal/SaveSeal.h"
#include "seal/Units.h"
#include "seal/SealComposition.h"

#include <gtest/gtest.h>
#include <png.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QPainter>
#include <cerrno>

using namespace qzs;
using namespace qzs::test;

namespace {

// Returns the seal of a fresh composition with the default design, generated once.
QImage defaultSeal()
{
    SealComposition c;
    c.Generate();
    return c.storedSeal();
}

struct Asked {
    int count = 0;
    bool answer = true;
    // The lambda captures this, so the Asked object must outlive every save that uses the
    // callback. It counts each call, checks the question text and returns answer.
    std::function<bool(const QString&)> fn()
    {
        return [this](const QString& q) {
            ++count;
            EXPECT_EQ(q, QString::fromUtf8(kTransparencyQuestion));
            return answer;
        };
    }
};

} // namespace

TEST(SaveSeal, PngOpacityAndTransparency)
{
    QTemporaryDir dir;
    const QImage seal = defaultSeal();
    Asked asked;
    SealOutputOptions o;
    o.opacity = 100;
    o.transparent = true;
    ASSERT_TRUE(SaveSealImage(seal, dir.filePath("a.png"), o, asked.fn()));
    PngFacts f = ReadPngFacts(dir.filePath("a.png"));
    // At full opacity a transparent PNG stays RGB and marks white with a tRNS chunk instead of
    // adding an alpha channel.
    EXPECT_EQ(f.colorType, PNG_COLOR_TYPE_RGB);
    EXPECT_TRUE(f.hasTrns);

    o.transparent = false;
    ASSERT_TRUE(SaveSealImage(seal, dir.filePath("b.png"), o, asked.fn()));
    EXPECT_FALSE(ReadPngFacts(dir.filePath("b.png")).hasTrns);

    o.opacity = 75;
    ASSERT_TRUE(SaveSealImage(seal, dir.filePath("c.PNG"), o, asked.fn()));
    f = ReadPngFacts(dir.filePath("c.PNG"));
    // Below 100% opacity the PNG gets a real alpha channel.
    EXPECT_EQ(f.colorType, PNG_COLOR_TYPE_RGB_ALPHA);
    EXPECT_EQ(asked.count, 0);
    const QImage back(dir.filePath("c.PNG"));
    ASSERT_FALSE(back.isNull());
    bool sawInk = false;
    for (int y = 0; y < back.height(); ++y)
        for (int x = 0; x < back.width(); ++x) {
            const QRgb p = back.pixel(x, y);
            // At 75% opacity, white is still written fully transparent even though transparent is
            // off here. Ink is written with alpha 191 (255 × 0.75 = 191.25).
            if (IsWhite(p))
                EXPECT_EQ(qAlpha(p), 0);
            else if (qRed(p) == 255 && qGreen(p) == 0)
                sawInk = sawInk || qAlpha(p) == 191;
        }
    EXPECT_TRUE(sawInk);
    // Nothing but the three targets is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST(SaveSeal, QuestionForFormatsWithoutTransparency)
{
    QTemporaryDir dir;
    const QImage seal = defaultSeal();
    SealOutputOptions o;
    // Not the 96 a file without any resolution reads as.
    o.dpi = 300;
    struct Case { const char* name; const char* type; } cases[] = {
        {"s.bmp", "bmp"},   {"s.jpg", "jpeg"},  {"s.tif", "tiff"}, {"s.jpeg", "jpeg"}, {"S.JPE", "jpeg"},
        {"s.jfif", "jpeg"}, {"s.TIFF", "tiff"}, {"s.gif", "gif"},  {"s.webp", "gif"},  {"seal", "gif"}};
    for (const Case& c : cases) {
        Asked asked;
        const QString file = dir.filePath(c.name);
        ASSERT_TRUE(SaveSealImage(seal, file, o, asked.fn())) << c.name;
        // GIF is never asked about; every other case, including the unknown extensions written as
        // GIF, asks once.
        EXPECT_EQ(asked.count, QString(c.name).endsWith(".gif") ? 0 : 1) << c.name;
        const ImageParams p = ReadImageParams(file, 0);
        EXPECT_EQ(ImageFileTypeName(p.type), QString(c.type)) << c.name;
        if (QString(c.type) == "gif") {
            EXPECT_LE(p.dpiX, 0) << c.name; // GIF holds no resolution
        } else {
            EXPECT_EQ(p.dpiX, 300) << c.name;
            EXPECT_EQ(p.dpiY, 300) << c.name;
            EXPECT_EQ(GetImageDpi(file, 0), 300) << c.name;
        }
    }
    // Cancel keeps an existing file untouched.
    const QByteArray before = bytesOf(dir.filePath("s.bmp"));
    Asked no;
    no.answer = false;
    // Answering no makes SaveSealImage return false before the existing file is touched.
    EXPECT_FALSE(SaveSealImage(QImage(5, 5, QImage::Format_RGB32), dir.filePath("s.bmp"), o, no.fn()));
    EXPECT_EQ(bytesOf(dir.filePath("s.bmp")), before);
}

TEST(SaveSeal, JpegIsWrittenAtFullQuality)
{
    // Quality 100 divides every coefficient by 1: a seal's thin lines and small
    // characters keep their edges.
    QTemporaryDir dir;
    for (const bool binarize : {false, true}) {
        SealOutputOptions o;
        o.binarize = binarize;
        const QString file = dir.filePath("seal.jpg");
        // The callback always answers yes, so the JPEG is written in both passes.
        ASSERT_TRUE(SaveSealImage(defaultSeal(), file, o, [](const QString&) { return true; }));
        const auto tables = ReadJpegQuantTables(file);
        ASSERT_EQ(tables.size(), 2u) << "luminance and chrominance, binarized " << binarize;
        for (const auto& t : tables)
            EXPECT_EQ(t, std::vector<int>(64, 1)) << "binarized " << binarize;
    }
}

TEST(SaveSeal, CropRotateAndResolution)
{
    QTemporaryDir dir;
    const QImage seal = defaultSeal();
    SealOutputOptions o;
    o.dpi = 300;
    o.opacity = 100;
    ASSERT_TRUE(SaveSealImage(seal, dir.filePath("c.png"), o, nullptr));
    const PngFacts f = ReadPngFacts(dir.filePath("c.png"));
    // Cropped to the ink with a one-pixel margin: the ring is 151 wide.
    EXPECT_LE(f.width, 155);
    EXPECT_GE(f.width, 150);
    EXPECT_EQ(GetImageDpi(dir.filePath("c.png"), 0), 300);

    o.crop = false;
    o.rotation = 45;
    ASSERT_TRUE(SaveSealImage(seal, dir.filePath("r.png"), o, nullptr));
    // Without cropping, a 45° turn makes the output wider than the 161-pixel seal.
    EXPECT_GT(ReadPngFacts(dir.filePath("r.png")).width, 161);

    // An all-white seal crops to a single white pixel.
    QImage white(50, 40, QImage::Format_RGB32);
    white.fill(Qt::white);
    SealOutputOptions crop;
    ASSERT_TRUE(SaveSealImage(white, dir.filePath("w.png"), crop, nullptr));
    const QImage w(dir.filePath("w.png"));
    EXPECT_EQ(w.size(), QSize(1, 1));
}

TEST(SaveSeal, BinarizedSaveIsBlackOnWhite)
{
    QTemporaryDir dir;
    SealOutputOptions o;
    o.binarize = true;
    o.threshold = 180;
    o.opacity = 100;
    o.transparent = false;
    ASSERT_TRUE(SaveSealImage(defaultSeal(), dir.filePath("b.png"), o, nullptr));
    const QImage img(dir.filePath("b.png"));
    int black = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // The mask drops alpha, so only the colour must be pure black or pure white.
            const QRgb p = img.pixel(x, y) & 0xFFFFFF;
            EXPECT_TRUE(p == 0 || p == 0xFFFFFF);
            black += p == 0;
        }
    // A threshold of 180 turns the red ink into more than 500 black pixels.
    EXPECT_GT(black, 500);
}

TEST(SaveSeal, FailingWriterKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("old.jpg");
    SealOutputOptions o;
    ASSERT_TRUE(SaveSealImage(defaultSeal(), file, o, [](const QString&) { return true; }));
    const QByteArray before = bytesOf(file);

    // Wider than JPEG can hold.
    QImage wide(70000, 8, QImage::Format_RGB32);
    wide.fill(Qt::red);
    o.crop = false;
    EXPECT_THROW(SaveSealImage(wide, file, o, [](const QString&) { return true; }), QzError);
    EXPECT_EQ(bytesOf(file), before);
    // Only the old file is left, so no partial or temporary file survives the failure.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(SaveSeal, BinarizedCommandLeavesTheNextSavePlain)
{
    QTemporaryDir dir;
    SealComposition c;
    c.design().setText("e_tmd", "100");
    c.Generate();
    ASSERT_TRUE(SaveSealBinarized(c, dir.filePath("bw.png"), nullptr));
    // SaveSealBinarized clears binarizedSave after it saves, so the following plain SaveSeal keeps
    // its red ink.
    EXPECT_FALSE(c.binarizedSave);
    ASSERT_TRUE(SaveSeal(c, dir.filePath("red.png"), nullptr));
    auto hasRed = [](const QImage& img) {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qRed(img.pixel(x, y)) > 200 && qGreen(img.pixel(x, y)) < 80)
                    return true;
        return false;
    };
    EXPECT_FALSE(hasRed(QImage(dir.filePath("bw.png"))));
    EXPECT_TRUE(hasRed(QImage(dir.filePath("red.png"))));

    // A failing save drops the flag too.
    EXPECT_THROW(SaveSealBinarized(c, dir.filePath("no/such/folder/x.png"), nullptr), QzError);
    // The flag is cleared on the failure path as well.
    EXPECT_FALSE(c.binarizedSave);
}

TEST(SaveSeal, RefusesTheOlderSealAfterAFailedGeneration)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath("broken.png");
    QFile f(picture);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\x89PNG\r\n\x1a\n garbage");
    f.close();

    SealComposition c;
    c.Generate();
    c.design().setChecked("chk_bmp", true);
    c.design().setText("btn_bmp", picture);
    EXPECT_THROW(c.Generate(), QzError);
    ASSERT_FALSE(c.storedSeal().isNull()); // the last good seal is still there
    // After a failed generation the stored seal is still present, but generationFailed makes both
    // save commands throw and write nothing.
    EXPECT_TRUE(c.generationFailed());
    EXPECT_THROW(SaveSeal(c, dir.filePath("seal.png"), nullptr), QzError);
    EXPECT_THROW(SaveSealBinarized(c, dir.filePath("bw.png"), nullptr), QzError);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"broken.png"});

    c.design().setChecked("chk_bmp", false);
    c.Generate();
    // A successful generation clears the failed state and saving works again.
    EXPECT_FALSE(c.generationFailed());
    EXPECT_TRUE(SaveSeal(c, dir.filePath("seal.png"), nullptr));
}

TEST(SaveSeal, EveryFormatTakesTheLargestSealsSidesPlainAndBinarized)
{
    // 900 mm at 500 dpi; a full-size run of every format is in bench/bench_save.
    const QSize largest = PanelSize(900, 900, 500);
    QTemporaryDir dir;
    // Strips 2 pixels thick test each side length at full size without allocating the whole
    // square.
    for (const QSize size : {QSize(largest.width(), 2), QSize(2, largest.height())}) {
        QImage strip(size, QImage::Format_RGB32);
        strip.fill(Qt::red);
        for (const char* ext : {"png", "gif", "bmp", "jpg", "tif"}) {
            for (const bool binarize : {false, true}) {
                SealOutputOptions o;
                o.crop = false;
                o.binarize = binarize;
                o.dpi = 500;
                const QString file = dir.filePath(QString("strip.") + ext);
                ASSERT_NO_THROW(SaveSealImage(strip, file, o, [](const QString&) { return true; }))
                    << ext << " binarized " << binarize;
                const ImageParams p = ReadImageParams(file, 0);
                EXPECT_EQ(QSize(p.width, p.height), size) << ext;
                if (QString(ext) != "gif") {
                    EXPECT_EQ(GetImageDpi(file, 0), 500) << ext;
                }
            }
        }
    }
    // Each extension reuses one file name, so five files remain, one per format.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 5);
}

TEST(SaveSeal, MessagesNameTheUsersFileAndTheCause)
{
    QTemporaryDir dir;
    const QString nowhere = dir.filePath("missing/seal.png");
    try {
        SaveSealImage(defaultSeal(), nowhere, SealOutputOptions(), nullptr);
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const QzError& e) {
        // The message is the fixed prefix, the user's path, CRLF, and the system reason for the
        // errno; a missing folder gives ENOENT.
        EXPECT_EQ(e.message(), "图像保存失败!" + nowhere + "\r\n" + SystemReason(ENOENT));
    }
    // A folder where the file should be is refused before any work.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.png"));
    try {
        SaveSealImage(defaultSeal(), dir.filePath("taken.png"), SealOutputOptions(), nullptr);
        ADD_FAILURE() << "saved over a folder";
    } catch (const QzError& e) {
        // A directory at the target path is reported with EISDIR.
        EXPECT_EQ(e.message(), "图像保存失败!" + dir.filePath("taken.png") + "\r\n" + SystemReason(EISDIR));
    }
}
