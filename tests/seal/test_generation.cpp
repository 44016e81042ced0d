/*
 * Drives SealComposition end to end and checks the stored seal image, which the tests read one
 * pixel at a time. Generate renders the design and stores it. ControlChanged regenerates as well,
 * which is why several tests read storedSeal straight after it without calling Generate. Guard
 * conditions, such as refresh being off or an empty field, leave both the image and
 * generationCount untouched. A failed generation throws QzError, keeps the previous image and
 * leaves busy down. The probe coordinates add 1 for the offset at which the panel is captured.
 */
#include "SealTestSupport.h"
#include "TestSupport.h"

#include "raster/ImageWriters.h"
#include "seal/SealComposition.h"

#include <gtest/gtest.h>
#include <QPainter>
#include <QTemporaryDir>

using namespace qzs;
using namespace qzs::test;

TEST(Generation, DefaultSealIsCapturedAtOneOne)
{
    SealComposition c;
    c.Generate();
    const QImage& seal = c.storedSeal();
    // 161 is the panel side for a 151-pixel frame plus 10, the same relation the units tests show
    // for PanelSize.
    ASSERT_EQ(seal.size(), QSize(161, 161));
    for (int i = 0; i < 161; ++i) {
        // All 161 cells of the first row and first column must be white; the other probes step
        // past this border with their +1.
        EXPECT_TRUE(IsWhite(seal.pixel(i, 0))) << "top row " << i;
        EXPECT_TRUE(IsWhite(seal.pixel(0, i))) << "left column " << i;
    }
    // The ring: the main frame's pen crosses the horizontal middle near both edges.
    const int mid = 1 + 5 + 151 / 2;
    EXPECT_FALSE(IsWhite(seal.pixel(1 + 5 + 2, mid)));
    EXPECT_FALSE(IsWhite(seal.pixel(1 + 5 + 151 - 2, mid)));
    // The star fills the centre.
    EXPECT_FALSE(IsWhite(seal.pixel(81, 78)));
    // Texts and the ring are red.
    const QRgb ink = seal.pixel(1 + 5 + 2, mid);
    // Red above 200 with green below 120 allows for antialiased edges without accepting black or
    // grey.
    EXPECT_GT(qRed(ink), 200);
    EXPECT_LT(qGreen(ink), 120);
    // Elements are hidden again and the busy flag is down.
    EXPECT_FALSE(c.busy);
    EXPECT_FALSE(c.frame(1).Visible());
    EXPECT_FALSE(c.subText(1).Visible());
}

TEST(Generation, GuardsChangeNothing)
{
    SealComposition c;
    c.Generate();
    const QImage before = c.storedSeal();
    const int count = c.generationCount();

    // With refresh off, Generate must do nothing, so the sub-text typed here is not drawn yet.
    c.design().setChecked("ck_refresh", false);
    c.design().setText("e_fw1", "变");
    c.Generate();
    EXPECT_EQ(c.generationCount(), count);
    c.design().setChecked("ck_refresh", true);

    // An empty field on a page nobody looks at blocks every generation.
    c.design().setText("se_line8_h", "");
    // ControlChanged with the field empty must not generate either.
    c.ControlChanged("se_line8_h");
    c.Generate();
    EXPECT_EQ(c.generationCount(), count);
    EXPECT_EQ(c.storedSeal(), before);

    // Once the field is valid, generation runs again. The seal now differs from before because the
    // sub-text set while refresh was off is drawn at last.
    c.design().setText("se_line8_h", "33");
    c.Generate();
    EXPECT_EQ(c.generationCount(), count + 1);
    EXPECT_NE(c.storedSeal(), before);
}

TEST(Generation, TransparencyDecidesTheMainFrameInterior)
{
    SealComposition c;
    ClearDesign(c);
    c.design().setText("e_line", "4");
    c.ControlChanged("e_line");
    c.setBackgroundColor(0xFF0000); // blue in 0x00BBGGRR

    c.Generate();
    // With the default transparency setting, the interior of the frame shows the white panel and
    // not the blue background.
    EXPECT_TRUE(IsWhite(c.storedSeal().pixel(81, 81)));

    c.design().setChecked("chk_tm", false);
    // Turning transparency off through ControlChanged regenerates at once and fills the interior
    // with the background colour.
    c.ControlChanged("chk_tm");
    const QRgb inside = c.storedSeal().pixel(81, 81);
    EXPECT_EQ(qBlue(inside), 255);
    EXPECT_EQ(qRed(inside), 0);
    // Outside the frame the panel stays white.
    EXPECT_TRUE(IsWhite(c.storedSeal().pixel(2, 2)));
}

TEST(Generation, HiddenFramesAndLinesDrawNothing)
{
    SealComposition c;
    ClearDesign(c);
    // A sub-frame with every setting but a line width.
    c.design().setText("e_width2", "100");
    c.ControlChanged("e_width2");
    c.Generate();
    EXPECT_EQ(InkCount(c.storedSeal()), 0);

    // Line 1 is drawn only while its box is on.
    c.design().setChecked("chk_line1", true);
    c.ControlChanged("chk_line1");
    EXPECT_GT(InkCount(c.storedSeal()), 20);
    c.design().setChecked("chk_line1", false);
    c.ControlChanged("chk_line1");
    EXPECT_EQ(InkCount(c.storedSeal()), 0);
}

TEST(Generation, StackingOfFreeTextsSubTextsAndArcs)
{
    SealComposition c;
    ClearDesign(c);
    // Each free text becomes a 40-pixel solid block glyph at (40, 40), so both texts cover the
    // probe exactly.
    auto place = [&](TQzLabelEx& t, TColor colour) {
        FontValue f = FontValue::pixels("宋体", 40, colour);
        t.setFont(f);
        t.setCaption("█");
        t.setLeft(40);
        t.setTop(40);
    };
    place(c.freeText(1), 0x00FF00);  // green
    // freeText(99) is drawn after freeText(1), so its blue covers the green at the probe.
    place(c.freeText(99), 0xFF0000); // blue
    c.Generate();
    // Probe (51, 61) lies inside the glyph: 10 and 20 pixels into it, plus the capture offset.
    const QPoint probe(1 + 40 + 10, 1 + 40 + 20);
    EXPECT_EQ(QColor(c.storedSeal().pixel(probe)), QColor(0, 0, 255));

    // A sub-text lies above every free text.
    c.design().setText("e_fw1", "█");
    // The sub-text is a black block at the same place; it has to cover the blue free text.
    c.design().setBoxFont("e_fw1", FontValue::pixels("宋体", 40, clBlack));
    c.design().setText("e_fw1_x", "40");
    c.design().setText("e_fw1_y", "40");
    c.Generate();
    EXPECT_EQ(QColor(c.storedSeal().pixel(probe)), QColor(0, 0, 0));
}

TEST(Generation, RotationEnlargesThePanelButNotTheStoredSeal)
{
    SealComposition c;
    c.design().setText("se_xzjd", "45");
    c.setPreviewArea(QSize(641, 500), 100);
    c.Generate();
    EXPECT_EQ(c.storedSeal().size(), QSize(161, 161));
    // A 45° turn widens the preview by about √2 (161 becomes roughly 228), so 1.3 × 161 is a loose
    // lower bound.
    EXPECT_GT(c.preview().width(), 161 * 1.3);
    EXPECT_EQ(c.panelSize(), c.preview().size());
    // The panel is centred in the preview area; vertically, the second argument of setPreviewArea
    // is taken off the height before centring.
    EXPECT_EQ(c.panelPos().x(), (641 - c.panelSize().width()) / 2);
    EXPECT_EQ(c.panelPos().y(), (500 - 100 - c.panelSize().height()) / 2);
}

TEST(Generation, EffectsChangeTheStoredSeal)
{
    SealComposition c;
    c.Generate();
    const QImage plain = c.storedSeal();
    c.design().setValue("TrackBar1", 3);
    c.ControlChanged("TrackBar1");
    // TrackBar1 at 3 alters the stored seal, and returning it to 0 must give back exactly the
    // plain image.
    EXPECT_NE(c.storedSeal(), plain);
    c.design().setValue("TrackBar1", 0);
    c.ControlChanged("TrackBar1");
    EXPECT_EQ(c.storedSeal(), plain);
}

TEST(ExternalPicture, BottomLeftColourIsTransparentAndMissingFilesAreSkipped)
{
    QTemporaryDir dir;
    // Green ground with a black square; the bottom-left pixel is green.
    QImage pic(40, 40, QImage::Format_RGB32);
    pic.fill(QColor(0, 200, 0));
    QPainter(&pic).fillRect(10, 10, 20, 20, Qt::black);
    const QString file = dir.filePath("emblem.png");
    // SavePngFile writes the picture as a plain RGB PNG, so only the colour key can make the
    // ground transparent.
    SavePngFile(pic, file, false, clWhite);

    SealComposition c;
    ClearDesign(c);
    c.design().setChecked("chk_bmp", true);
    c.design().setText("btn_bmp", file);
    c.Generate();
    const QImage& seal = c.storedSeal();
    // Centred: the picture's middle lands on the panel's middle (+1 for the capture).
    const QPoint centre(1 + 161 / 2, 1 + 161 / 2);
    // The black square lands on the centre of the panel.
    EXPECT_LT(qGray(seal.pixel(centre)), 60);
    // Offset (-17, -17) from the centre is picture pixel (3, 3), which lies in the green ground;
    // because green is the key, the white panel shows through.
    EXPECT_TRUE(IsWhite(seal.pixel(centre + QPoint(-17, -17)))); // green ground let through

    c.design().setText("btn_bmp", dir.filePath("gone.png"));
    // A picture file that does not exist is skipped without an exception, and nothing is drawn.
    EXPECT_NO_THROW(c.Generate());
    EXPECT_EQ(InkCount(c.storedSeal()), 0);
}

TEST(ExternalPicture, OwnPositionAndScale)
{
    QTemporaryDir dir;
    QImage pic(40, 40, QImage::Format_RGB32);
    pic.fill(Qt::white);
    QPainter(&pic).fillRect(0, 0, 40, 39, Qt::black); // bottom row white: white is the key
    const QString file = dir.filePath("box.bmp");
    pic.save(file);

    SealComposition c;
    ClearDesign(c);
    SealDesign& d = c.design();
    d.setChecked("chk_bmp", true);
    d.setText("btn_bmp", file);
    // rb_wxlx6 makes the picture use its own x, y and scale; otherwise it would be centred as in
    // the previous test.
    d.setChecked("rb_wxlx6", true);
    d.setText("se_bmp_x", "10");
    d.setText("se_bmp_y", "20");
    d.setText("se_bmp_bl", "50");
    c.Generate();
    const QImage& seal = c.storedSeal();
    EXPECT_LT(qGray(seal.pixel(1 + 10 + 5, 1 + 20 + 5)), 80);
    // At 50% the 40-pixel picture is 20 wide and spans x 11–30. x = 41 therefore falls outside it
    // and stays white.
    EXPECT_TRUE(IsWhite(seal.pixel(1 + 10 + 30, 1 + 20 + 5))); // halved: 20 wide
}

TEST(ExternalPicture, UnreadablePictureEndsTheGenerationAndKeepsTheSeal)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("broken.png");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A valid PNG signature followed by junk, so the file exists but cannot be decoded.
    f.write("\x89PNG\r\n\x1a\n garbage");
    f.close();

    SealComposition c;
    c.Generate();
    const QImage before = c.storedSeal();
    c.design().setChecked("chk_bmp", true);
    c.design().setText("btn_bmp", file);
    // Unlike a missing file, an unreadable one ends the generation with QzError.
    EXPECT_THROW(c.Generate(), QzError);
    EXPECT_EQ(c.storedSeal(), before);
    EXPECT_FALSE(c.busy);
}

TEST(Generation, OversizedPanelIsRefusedAndKeepsTheSeal)
{
    SealComposition c;
    c.Generate();
    const QImage before = c.storedSeal();
    // Typed but not yet clamped: 999 mm at 9999 dpi.
    c.design().setText("se_qxd", "9999");
    c.design().setText("e_width", "999");
    // The size is about 393,000 pixels a side (999 × 9999 / 25.4). The panel is refused with
    // QzError before it replaces the seal.
    EXPECT_THROW(c.Generate(), QzError);
    EXPECT_EQ(c.storedSeal(), before);
    EXPECT_FALSE(c.busy);
}
