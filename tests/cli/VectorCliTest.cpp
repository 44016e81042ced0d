/*
 * Runs the command-line program's render command and checks the files it writes. It expects an
 * uncropped SVG sized in millimetres with no text elements, a PDF page cropped to the ring, and
 * exit code 1 with the program's message when the output path is a folder. Each run goes through
 * cli with "render" put in front of the arguments.
 */
#include "CliRun.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace qzs::test;

namespace {

CliRun render(const QStringList& args)
{
    return cli(QStringList{"render"} + args);
}

// Returns the first capture group of the pattern as a number, or -1 when nothing matches, so a
// missing attribute fails every range check below.
double firstNumber(const QByteArray& text, const char* pattern)
{
    const auto m = QRegularExpression(pattern).match(QString::fromLatin1(text));
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

} // namespace

TEST(CliVector, RenderWritesSvgAndPdfAtTheSealsSize)
{
    QTemporaryDir dir;
    const QString svg = dir.filePath("seal.svg");
    const QString pdf = dir.filePath("seal.PDF");
    CliRun r = render({"-o", svg, "--no-crop"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QByteArray s = bytesOf(svg);
    EXPECT_TRUE(s.startsWith("<?xml"));
    // 161 pixels at 96 per inch, in millimetres: about 42.60.
    EXPECT_NEAR(firstNumber(s, R"(width="([0-9.]+)mm")"), 161 * 25.4 / 96, 0.001); // the uncropped panel
    EXPECT_FALSE(s.contains("<text"));

    r = render({"-o", pdf, "--set", "ImgQxd=300"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QByteArray p = bytesOf(pdf);
    EXPECT_TRUE(p.startsWith("%PDF"));
    // cropped to the ring: a little over 40 mm whatever the resolution
    const double widthPt = firstNumber(p, R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+))");
    // 40 mm and 42 mm in points at 72 per inch, about 113.4 and 119.1.
    EXPECT_GT(widthPt, 40 / 25.4 * 72);
    EXPECT_LT(widthPt, 42 / 25.4 * 72);
    EXPECT_TRUE(r.err.isEmpty()); // no effects, no notice

    // a folder of that name is refused with the program's message
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.svg"));
    r = render({"-o", dir.filePath("taken.svg")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("图像保存失败!")) << r.err.toStdString();
}
