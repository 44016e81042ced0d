/*
 * Tests how font descriptions are turned into drawable fonts. MapFontFace turns a face name into a
 * list of installed faces, the first one preferred, and an unknown name falls back to a serif CJK
 * face. A GdiFont reads the sign of its height as em size or cell height and stretches glyphs by
 * its average width. ToQColor resolves system colour names and byte-ordered colour values.
 */
#include "elements/FontMapping.h"

#include "InkProbe.h"

#include <gtest/gtest.h>

using namespace qzs;
using namespace qzs::test;

TEST(FontMapping, WindowsFacesMapToInstalledFaces)
{
    struct Case {
        QString face;
        QString first;
    } cases[] = {
        {QStringLiteral("宋体"), QStringLiteral("Noto Serif CJK SC")},
        {QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC")},
        {QStringLiteral("仿宋"), QStringLiteral("Noto Serif CJK SC")},
        {QStringLiteral("黑体"), QStringLiteral("Noto Sans CJK SC")},
        {QStringLiteral("微软雅黑"), QStringLiteral("Noto Sans CJK SC")},
        {QStringLiteral("楷体"), QStringLiteral("AR PL UKai CN")},
        {QStringLiteral("隶书"), QStringLiteral("AR PL UKai CN")},
        {QStringLiteral("No Such Face"), QStringLiteral("Noto Serif CJK SC")},
        {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapFontFace(c.face).value(0), c.first) << c.face.toStdString();
    EXPECT_TRUE(MapFontFace(QStringLiteral("宋体")).contains(QStringLiteral("AR PL UMing CN")));
}

TEST(FontMapping, HeightSignDecidesCharacterOrCellHeight)
{
    LogFont lf;
    lf.height = -20;
    const GdiFont em(lf);
    // A negative height sets the em to 20 pixels, so an ideograph measures exactly 20 x 20.
    EXPECT_EQ(em.emPixels(), 20);
    EXPECT_EQ(em.textExtent(QStringLiteral("印")), QSize(20, 20));

    lf.height = 30;
    const GdiFont cell(lf);
    // A positive height sets the whole cell, so a face with a tall cell gets a smaller em.
    EXPECT_EQ(cell.cellHeight(), 30);
    lf.face = QStringLiteral("微软雅黑"); // a face whose cell is taller than its em
    const GdiFont yahei(lf);
    EXPECT_EQ(yahei.cellHeight(), 30);
    EXPECT_LT(yahei.emPixels(), 30);
}

TEST(FontMapping, AverageWidthStretchesTheGlyphs)
{
    LogFont lf;
    lf.height = -20;
    lf.width = 20; // twice the natural average width of a Song face
    const GdiFont wide(lf);
    // An average width of 20 doubles an ideograph to 40 pixels, and an average width of 5 halves
    // it to 10.
    EXPECT_NEAR(wide.textExtent(QStringLiteral("印")).width(), 40, 1);
    lf.width = 5;
    EXPECT_NEAR(GdiFont(lf).textExtent(QStringLiteral("印")).width(), 10, 1);
}

TEST(FontMapping, MissingFaceStillDraws)
{
    LogFont lf;
    lf.face = QStringLiteral("No Such Face At All");
    lf.height = -24;
    const GdiFont f(lf);
    QImage img = whiteCanvas(60, 40);
    QPainter p(&img);
    f.drawText(p, QPointF(5, 5), QStringLiteral("印A"), Qt::black);
    p.end();
    const QRect box = inkBox(img);
    EXPECT_FALSE(box.isNull());
    EXPECT_TRUE(QRect(5, 5, 48, 26).contains(box));
}

TEST(FontMapping, SystemColoursResolveToThePalette)
{
    EXPECT_EQ(ToQColor(clWindowText), QColor(Qt::black));
    EXPECT_EQ(ToQColor(clRed), QColor(255, 0, 0));
    // The low byte is red, so 0x00FF0000 is blue. An unknown system index resolves to black.
    EXPECT_EQ(ToQColor(0x00FF0000), QColor(0, 0, 255));
    EXPECT_EQ(ToQColor(clBtnFace), QColor(240, 240, 240));
    EXPECT_EQ(ToQColor(0xFF0000FE), QColor(Qt::black)); // an unknown index
}
