// One design at every resolution: the lengths follow "图像dpi", the look stays.
#include "SealTestSupport.h"
#include "TestSupport.h"

#include "seal/DesignScaling.h"
#include "seal/SealComposition.h"
#include "seal/Units.h"

#include "InkCompare.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>

using namespace qzs;
using namespace qzs::test;

namespace {

void set(SealComposition& c, const QString& control, const QString& value)
{
    c.design().setText(control, value);
    c.ControlChanged(control);
}

// A design that uses every kind of length: sub-frames, lines, a placed star, a placed
// and scaled picture, arc offsets, letter spacing, forced sizes and free texts.
void busyDesign(SealComposition& c, const QString& picture)
{
    set(c, "e_width2", "101");
    set(c, "e_height2", "77");
    set(c, "e_line1", "3");
    set(c, "e_bk2_x", "31");
    set(c, "e_bk2_y", "47");
    set(c, "chk_line2", "1");
    set(c, "se_line_width2", "3");
    set(c, "se_line2_x", "17");
    set(c, "se_line2_w", "121");
    set(c, "rb_wxlx4", "1");
    set(c, "chk_star_k", "1");
    set(c, "se_kxwx_x", "-3");
    set(c, "se_kxwx_y", "27");
    set(c, "e_hxwz4", "ABCDEFG");
    set(c, "cb_hx4", "1");
    set(c, "e_hxwz_w4", "7");
    set(c, "e_hx4_x", "-3");
    set(c, "e_hx4_y", "11");
    set(c, "e_fw2", "副文二");
    set(c, "e_fw2_zjj", "-2");
    set(c, "cb_fw2", "1");
    set(c, "e_fw2_w", "13");
    set(c, "e_fw2_x", "-5");
    FontValue f = c.design().boxFont("e_fw2");
    f.setHeight(-17);
    c.design().setBoxFont("e_fw2", f);
    if (!picture.isEmpty()) {
        set(c, "btn_bmp", picture);
        set(c, "chk_bmp", "1");
        set(c, "rb_wxlx6", "1");
        set(c, "se_bmp_x", "23");
        set(c, "se_bmp_bl", "37");
    }
    for (int entry : {1, 7, 99}) {
        c.SelectFreeText(entry);
        set(c, "e_zywz", "印");
        set(c, "se4", QString::number(10 + entry));
        set(c, "se5", QString::number(130 - entry));
        set(c, "chk1", "1");
        set(c, "se2", "19");
        set(c, "se3", "23");
        FontValue ft = c.freeText(entry).Font();
        ft.setHeight(-11 - entry % 5);
        c.freeText(entry).setFont(ft);
    }
    c.SelectFreeText(7);
}

// Everything of a seal that a length can be part of, as text.
QStringList snapshot(SealComposition& c)
{
    QStringList out;
    const SealDesign& d = c.design();
    for (const ParamDef& p : ParamTable::instance().all())
        out << p.control + "=" + d.text(p.control);
    auto font = [](const FontValue& f) {
        return QString("%1/%2/%3/%4").arg(f.name).arg(f.height).arg(f.size).arg(f.color);
    };
    for (const char* box : {"e_hxwz1", "e_hxwz4", "e_fw1", "e_fw2", "e_fw7", "e_zywz"})
        out << QString(box) + ":" + font(d.boxFont(box));
    for (int i = 1; i <= FreeTextCount; ++i) {
        const TQzLabelEx& t = c.freeText(i);
        out << QString("free%1=%2,%3,%4,%5,").arg(i).arg(t.Left()).arg(t.Top()).arg(t.WordWidth()).arg(t.WordHeight())
                   + font(t.Font());
    }
    out << "solid:" + font(c.solidStar().Font()) << "hollow:" + font(c.hollowStar().Font());
    return out;
}

// What differs between two snapshots, for the failure message.
std::string differences(const QStringList& a, const QStringList& b)
{
    QStringList d;
    for (int i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            d << a[i] + " / " + b[i];
    return d.join("; ").toStdString();
}

QString blackPicture(const QTemporaryDir& dir)
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter(&img).fillRect(5, 5, 30, 20, Qt::black);
    const QString file = dir.filePath("pic.png");
    img.save(file);
    return file;
}

// Ink of both on the same pixels, over ink of either.
double inkOverlap(const QImage& a, const QImage& b)
{
    long both = 0, either = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const bool ia = isInk(a.pixel(x, y)), ib = b.valid(x, y) && isInk(b.pixel(x, y));
            both += ia && ib;
            either += ia || ib;
        }
    return either ? double(both) / either : 0.0;
}

QImage generated(SealComposition& c)
{
    c.Generate();
    EXPECT_FALSE(c.generationFailed());
    return c.storedSeal();
}

} // namespace

TEST(DesignScaling, LengthsRoundToTheNearestPixelAndPositionsKeepThePanelMargin)
{
    const struct {
        int pixels, from, to, length, position;
    } cases[] = {
        {4, 96, 300, 13, 2},      // 12.5 rounds up; the ring's pen
        {9, 96, 300, 28, 18},     // the arc's spacing: 5 + 4 x 3.125
        {5, 96, 300, 16, 5},      // the main frame sits on the margin at every resolution
        {41, 96, 300, 128, 118},  // 5 + 36 x 3.125 = 117.5
        {-3, 96, 300, -9, -20},   // halves away from zero, mirrored
        {1, 2, 3, 2, -1},         // 1.5 -> 2; 5 - 6 = -1
        {-1, 2, 3, -2, -4},
        {128, 300, 96, 41, 44},
        {77, 96, 96, 77, 77},
        {77, 0, 300, 77, 77},     // an unknown resolution scales nothing
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(QString("%1 at %2 -> %3").arg(k.pixels).arg(k.from).arg(k.to).toStdString());
        EXPECT_EQ(ScaleLength(k.pixels, k.from, k.to), k.length);
        EXPECT_EQ(ScalePosition(k.pixels, k.from, k.to), k.position);
    }
}

TEST(DesignScaling, UpAndBackDownGivesTheDesignBackExactly)
{
    QTemporaryDir dir;
    const QString picture = blackPicture(dir);
    for (bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "busy design" : "first start");
        SealComposition c;
        if (busy)
            busyDesign(c, picture);
        const QStringList before = snapshot(c);
        const QImage seal = generated(c);
        for (int up : {97, 150, 300, 500}) {
            SCOPED_TRACE(up);
            ScaleDesignResolution(c, up);
            EXPECT_EQ(c.design().value("se_qxd"), up);
            EXPECT_NE(snapshot(c), before);
            ScaleDesignResolution(c, 96);
            EXPECT_EQ(differences(snapshot(c), before), "");
            EXPECT_TRUE(generated(c) == seal);
        }
    }
}

TEST(DesignScaling, TheDesignAloneScalesItsFieldsAndTextBoxFonts)
{
    // The command line's first step: a design without its elements.
    SealDesign d;
    d.setText("e_fw1_x", "");          // still being typed: left alone
    d.setText("e_line", "300");        // 937.5 lies beyond the field's 900
    ScaleDesignResolution(d, 300);
    EXPECT_EQ(d.value("se_qxd"), 300);
    EXPECT_EQ(d.text("e_fw1_x"), "");
    EXPECT_EQ(d.value("e_line"), 938); // kept, as a format load keeps it
    d.leaveField("e_line");
    EXPECT_EQ(d.value("e_line"), 900);
    EXPECT_EQ(d.value("e_r"), 18);
    EXPECT_EQ(d.value("e_width"), 40); // millimetres stay
    EXPECT_EQ(d.value("e_jjfw"), 160); // and so do angles
    EXPECT_EQ(d.boxFont("e_hxwz1").height, -91);
    EXPECT_EQ(d.boxFont("e_hxwz1").name, SealDesign::defaultBoxFont("e_hxwz1").name);

    ScaleDesignResolution(d, 9999); // beyond the field: its maximum
    EXPECT_EQ(d.value("se_qxd"), 500);
    EXPECT_EQ(d.value("e_r"), 5 + ScaleLength(13, 300, 500));
}

TEST(DesignScaling, SteppingTheResolutionEndsWhereOneChangeEnds)
{
    // What the designer does while "随清晰度缩放" is on: every step scales the lengths
    // the design had before the resolution began to change.
    QTemporaryDir dir;
    SealComposition stepped, direct;
    busyDesign(stepped, blackPicture(dir));
    busyDesign(direct, blackPicture(dir));
    const SealLengths start(stepped);
    ASSERT_EQ(start.dpi(), 96);
    for (int dpi : {97, 98, 120, 3, 30, 299, 300}) {
        stepped.design().setText("se_qxd", QString::number(dpi));
        start.ScaleInto(stepped, dpi);
    }
    ScaleDesignResolution(direct, 300);
    EXPECT_EQ(differences(snapshot(stepped), snapshot(direct)), "");
    EXPECT_TRUE(generated(stepped) == generated(direct));
    EXPECT_TRUE(SealLengths(stepped).sameLengths(SealLengths(direct)));
    EXPECT_FALSE(SealLengths(stepped).sameLengths(start));
}

TEST(DesignScaling, TheDefaultSealAt300DpiIsThe96DpiSealFiner)
{
    SealComposition at96;
    const QImage coarse = generated(at96);
    SealComposition at300;
    ScaleDesignResolution(at300, 300);
    const QImage fine = generated(at300);
    ASSERT_EQ(fine.size(), QSize(482, 482));

    // The 300-dpi seal brought onto the 96-dpi pixels covers the same pixels.
    const QImage fineOnCoarse = onCoarseGrid(fine, 300, coarse.size(), 96);
    EXPECT_GE(inkAgreement(coarse, fineOnCoarse), 0.97);
    EXPECT_GE(inkAgreement(fineOnCoarse, coarse), 0.97);
    // Strokes of one or two pixels: half a pixel apart already halves their overlap.
    EXPECT_GE(inkOverlap(coarse, fineOnCoarse), 0.55);

    // Only the resolution changed, the seal falls apart: the measures see it.
    SealComposition unscaled;
    set(unscaled, "se_qxd", "300");
    const QImage broken = onCoarseGrid(generated(unscaled), 300, coarse.size(), 96);
    EXPECT_LT(inkAgreement(coarse, broken), 0.6);
    EXPECT_LT(inkOverlap(coarse, broken), 0.3);
}

TEST(DesignScaling, ADesignMadeAt300DpiRenderedAt96LooksLikeIt)
{
    QTemporaryDir dir;
    SealComposition made;
    busyDesign(made, blackPicture(dir));
    ScaleDesignResolution(made, 300);
    // Made at 300 dpi: a few lengths that 96 dpi cannot hold exactly.
    set(made, "e_fw1_x", "121");
    set(made, "e_r", "19");
    set(made, "se_line_width2", "7");
    const QImage fine = generated(made);

    ScaleDesignResolution(made, 96);
    const QImage coarse = generated(made);
    ASSERT_EQ(coarse.size(), QSize(161, 161));
    const QImage fineOnCoarse = onCoarseGrid(fine, 300, coarse.size(), 96);
    EXPECT_GE(inkAgreement(coarse, fineOnCoarse), 0.95);
    EXPECT_GE(inkAgreement(fineOnCoarse, coarse), 0.95);
    EXPECT_GE(inkOverlap(coarse, fineOnCoarse), 0.55);
}
