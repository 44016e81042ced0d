// Elements at negative positions are cut off at the panel's edge, and the external
// picture survives scales and sizes that once ended the generation.
#include "SealTestSupport.h"

#include "raster/ImageWriters.h"
#include "seal/SealComposition.h"

#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace qzs;
using namespace qzs::test;

namespace {

// The capture puts the panel at (1, 1): row 0 and column 0 are never painted.
void ExpectWhiteEdgeAndInkInside(const QImage& seal, const char* what)
{
    // A fatal failure here returns only from this helper, so the calling loop still tries the
    // remaining cases.
    ASSERT_FALSE(seal.isNull()) << what;
    for (int x = 0; x < seal.width(); ++x)
        ASSERT_TRUE(IsWhite(seal.pixel(x, 0))) << what << ": top row at x " << x;
    for (int y = 0; y < seal.height(); ++y)
        ASSERT_TRUE(IsWhite(seal.pixel(0, y))) << what << ": left column at y " << y;
    // Counts ink in the 11 by 11 square just inside the panel's corner, which every case's element
    // overlaps.
    int ink = 0;
    for (int y = 1; y < 12; ++y)
        for (int x = 1; x < 12; ++x)
            ink += !IsWhite(seal.pixel(x, y));
    EXPECT_GT(ink, 0) << what << ": the element is not drawn where it overlaps the panel";
}

QString BlackPicture(const QTemporaryDir& dir, int size)
{
    QImage pic(size, size, QImage::Format_RGB32);
    pic.fill(Qt::black);
    // The picture is black except for its white bottom row.
    QPainter(&pic).fillRect(0, size - 1, size, 1, Qt::white); // white key in the corner
    // The size is part of the name, so pictures of different sizes in one folder stay apart.
    const QString file = dir.filePath(QString("black%1.png").arg(size));
    SavePngFile(pic, file, false, clWhite);
    return file;
}

} // namespace

TEST(Capture, ElementsAtNegativePositionsAreCutOffAtThePanel)
{
    QTemporaryDir dir;
    const QString picture = BlackPicture(dir, 40);
    // Each case labels one kind of element and places it at a negative position on a cleared
    // design.
    struct Case {
        const char* what;
        std::function<void(SealComposition&)> place;
    } cases[] = {
        {"sub-text",
         [](SealComposition& c) {
             SealDesign& d = c.design();
             d.setText(SubTextControls(1).text, "印");
             d.setText(SubTextControls(1).x, "-6");
             d.setText(SubTextControls(1).y, "-6");
         }},
        {"star",
         [](SealComposition& c) {
             SealDesign& d = c.design();
             d.setChecked(StarControls(true).show, true);
             d.setChecked(StarControls(true).ownPosition, true);
             d.setText(StarControls(true).x, "-8");
             d.setText(StarControls(true).y, "-8");
             // The star's show box is reported through ControlChanged, as ClearDesign does when it
             // hides the star.
             c.ControlChanged(StarControls(true).show);
         }},
        {"free text",
         [](SealComposition& c) {
             TQzLabelEx& t = c.freeText(1);
             t.setCaption("印");
             t.setLeft(-6);
             t.setTop(-6);
         }},
        {"picture",
         [picture](SealComposition& c) {
             SealDesign& d = c.design();
             d.setChecked("chk_bmp", true);
             d.setText("btn_bmp", picture);
             d.setChecked("rb_wxlx6", true);
             d.setText("se_bmp_x", "-10");
             d.setText("se_bmp_y", "-10");
         }},
    };
    for (const Case& k : cases) {
        // A fresh composition per case keeps one element's ink out of the next case's check.
        SealComposition c;
        ClearDesign(c);
        k.place(c);
        c.Generate();
        ExpectWhiteEdgeAndInkInside(c.storedSeal(), k.what);
    }
}

TEST(ExternalPicture, ScaledBelowOnePixelKeepsOne)
{
    QTemporaryDir dir;
    SealComposition c;
    ClearDesign(c);
    SealDesign& d = c.design();
    d.setChecked("chk_bmp", true);
    d.setText("btn_bmp", BlackPicture(dir, 30));
    d.setText("se_bmp_bl", "1"); // 30 px at 1 % rounds to 0
    ASSERT_NO_THROW(c.Generate());
    // The zero-pixel result is raised to one pixel instead of ending the generation.
    EXPECT_EQ(c.picture().picture.size(), QSize(1, 1));
    d.setText("se_bmp_xz", "45"); // and turned
    ASSERT_NO_THROW(c.Generate());
    // After turning, only that a picture exists is checked, not its size.
    EXPECT_FALSE(c.picture().picture.isNull());
}

TEST(Generation, SizeBelowOnePixelIsAWrongSizeNotALackOfMemory)
{
    SealComposition c;
    c.design().setText("e_width", "-5");
    // Generate has to throw QzError carrying the size message. Returning normally adds a failure,
    // and any other exception type escapes and fails the test.
    try {
        c.Generate();
        ADD_FAILURE() << "a negative width generated a seal";
    } catch (const QzError& e) {
        EXPECT_TRUE(e.message().startsWith("图章尺寸无效!")) << e.message().toStdString();
    }
    // busy is expected to be cleared even though the generation ended in an exception.
    EXPECT_FALSE(c.busy);
}

TEST(ExternalPicture, NoImageLibraryAllocationLimitBelowTheProgramsOwn)
{
    // Qt's image readers stop at a global allocation limit (128 MiB, a 5800 x 5800
    // picture); lowered to 1 MiB here, a 700 x 700 picture stands for the large ones.
    QTemporaryDir dir;
    const QString file = BlackPicture(dir, 700);
    // The limit is process-wide, so the old value is saved here and put back below.
    const int before = QImageReader::allocationLimit();
    // 1 MiB is below the 700 x 700 x 4 = 1,960,000 bytes of an RGB32 picture of this size, so a
    // reader held to this limit would refuse it.
    QImageReader::setAllocationLimit(1);
    SealComposition c;
    ClearDesign(c);
    c.design().setChecked("chk_bmp", true);
    c.design().setText("btn_bmp", file);
    c.design().setText("se_bmp_bl", "100");
    // EXPECT rather than ASSERT, so the limit is restored on the next line even if Generate
    // throws.
    EXPECT_NO_THROW(c.Generate());
    QImageReader::setAllocationLimit(before);
    // At scale 100 the picture keeps its 700 x 700 size.
    EXPECT_EQ(c.picture().picture.size(), QSize(700, 700));
    EXPECT_LT(qGray(c.storedSeal().pixel(80, 80)), 60); // the panel is all picture
}
