/*
 * Runs the image tools mosaic, soften and transparency through the cli helper. It also checks that
 * every command the top-level help lists answers its own --help. The input is the default seal,
 * rendered uncropped and then saved again as a 300 dpi BMP through the library's loader and saver.
 * That resolution lets each test check that outputs keep it. Failures are expected to exit with 1
 * for a missing input and 2 for bad arguments. Each test works in its own temporary directory.
 */
#include "raster/PictureLoad.h"
#include "tools/ToolFiles.h"

#include "CliRun.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace qzs;
using namespace qzs::test;

namespace {

// The default seal, uncropped, as a 300 dpi BMP: any picture the loaders read is input.
QString sealInput(const QTemporaryDir& dir)
{
    const QString png = dir.filePath("seal.png");
    // EXPECT rather than ASSERT, since gtest's ASSERT macros may only be used in functions
    // returning void.
    EXPECT_EQ(cli({"render", "-o", png, "--no-crop", "--set", "tmd=100"}).code, 0);
    const TToolPicture p = LoadToolPicture(png);
    const QString bmp = dir.filePath("seal.bmp");
    TToolSaveOptions o;
    o.dpi = 300;
    // Saving with dpi 300 gives the input a known resolution that the tools are later expected to
    // carry into their outputs.
    SaveToolImage(p.image, bmp, o);
    return bmp;
}

} // namespace

TEST(CliTools, MosaicIsRepeatableWithASeedAndKeepsTheResolution)
{
    QTemporaryDir dir;
    const QString in = sealInput(dir);
    const QString a = dir.filePath("a.png"), b = dir.filePath("b.png"), c = dir.filePath("c.png");
    for (const QString& out : {a, b})
        ASSERT_EQ(cli({"mosaic", in, out, "--passes", "20000", "--block", "3", "--seed", "9"}).code, 0);
    ASSERT_EQ(cli({"mosaic", in, c, "--passes", "20000", "--block", "3", "--seed", "10"}).code, 0);
    EXPECT_EQ(bytesOf(a), bytesOf(b));
    EXPECT_NE(bytesOf(a), bytesOf(c));
    EXPECT_EQ(GetImageDpi(a, 0), 300);
    const QImage img(a);
    EXPECT_EQ(img.size(), QImage(in).size());
    // Both sides are converted to RGB32, so only the pixels are compared, not the storage format.
    EXPECT_NE(img.convertToFormat(QImage::Format_RGB32), QImage(in).convertToFormat(QImage::Format_RGB32));

    const QString jpg = dir.filePath("m.jpg");
    ASSERT_EQ(cli({"mosaic", in, jpg, "--seed", "1"}).code, 0);
    // The output type follows the .jpg extension, and the 300 dpi is still kept.
    EXPECT_EQ(ReadImageParams(jpg, 0).type, ImageFileType::Jpeg);
    EXPECT_EQ(GetImageDpi(jpg, 0), 300);
}

TEST(CliTools, SoftenAndTransparency)
{
    QTemporaryDir dir;
    const QString in = sealInput(dir);
    const QString one = dir.filePath("one.bmp"), two = dir.filePath("two.bmp"), three = dir.filePath("three.bmp");
    ASSERT_EQ(cli({"soften", in, one, "--factor", "1"}).code, 0);
    ASSERT_EQ(cli({"soften", in, two, "--factor", "2"}).code, 0);
    ASSERT_EQ(cli({"soften", in, three, "--factor", "3"}).code, 0);
    // Factor 1 must leave the picture unchanged, and factors 2 and 3 must give the same result as
    // each other.
    EXPECT_EQ(QImage(one), QImage(in));
    EXPECT_EQ(QImage(two), QImage(three));
    EXPECT_NE(QImage(two), QImage(in));
    EXPECT_EQ(GetImageDpi(two, 0), 300);

    const QString t = dir.filePath("t.png");
    ASSERT_EQ(cli({"transparency", in, t, "--opacity", "50"}).code, 0);
    const QImage img(t);
    EXPECT_TRUE(img.hasAlphaChannel());
    // The corner lies outside the seal and must become fully transparent.
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
    EXPECT_EQ(GetImageDpi(t, 0), 300);
    int half = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            half += qAlpha(img.pixel(x, y)) == 127;
    EXPECT_GT(half, 100);
}

TEST(CliTools, ErrorsAndUsage)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("o.png");
    // A missing input exits with 1, says so, and must not leave an output file behind.
    const CliRun missing = cli({"mosaic", dir.filePath("none.png"), out});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("文件不存在!"))) << missing.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));

    // Each of these argument sets is a usage error with exit code 2, and they are rejected before
    // any file is read.
    EXPECT_EQ(cli({"mosaic", "only-one"}).code, 2);
    EXPECT_EQ(cli({"mosaic", "a", "b", "--passes", "0"}).code, 2);
    EXPECT_EQ(cli({"mosaic", "a", "b", "--block", "6"}).code, 2);
    EXPECT_EQ(cli({"mosaic", "a", "b", "--store", "x.ini"}).code, 2);
    EXPECT_EQ(cli({"soften", "a", "b", "--factor", "21"}).code, 2);
    EXPECT_EQ(cli({"transparency", "a", "b.png", "--opacity", "101"}).code, 2);
    EXPECT_EQ(cli({"transparency", "a", "b.jpg"}).code, 2);
}

TEST(CliTools, EveryListedCommandAnswersItsHelp)
{
    const CliRun help = cli({"--help"});
    ASSERT_EQ(help.code, 0);
    QStringList listed;
    // Only help lines indented by two spaces and starting with the program name give up a command
    // word.
    const QRegularExpression line(QStringLiteral("^  qzstampora-cli ([a-z]+) "), QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(help.out); it.hasNext();)
        listed << it.next().captured(1);
    for (const char* c : {"render", "info", "slots", "batch", "mosaic", "soften", "transparency", "age"})
        EXPECT_TRUE(listed.contains(c)) << c;
    for (const QString& c : listed) {
        const CliRun r = cli({c, "--help"});
        EXPECT_EQ(r.code, 0) << c.toStdString() << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.contains("qzstampora-cli " + c)) << c.toStdString();
    }
    // An unknown command stays a usage error even with --help.
    EXPECT_EQ(cli({"nosuch", "--help"}).code, 2);
}
