/*
 * Checks the parameter table's rows, the choice lists and the effect captions, then how SealDesign
 * edits fields. Typed text is held to a field's typing limit, while text set directly is taken as
 * it is and read through value(). Leaving a limited field clamps its text into the range, while
 * sliders clamp as soon as they are set.
 */
#include "seal/ParamTable.h"
#include "seal/SealDesign.h"

#include <gtest/gtest.h>
#include <QSet>

using namespace qzs;

TEST(ParamTable, NamesAreUniqueAndDefaultsInRange)
{
    QSet<QString> seen;
    // seen catches a control name listed twice.
    for (const ParamDef& p : ParamTable::instance().all()) {
        EXPECT_FALSE(seen.contains(p.control)) << p.control.toStdString();
        seen.insert(p.control);
        // Only ranged kinds have their default tested; unlimited spins and other kinds may hold
        // defaults outside minimum..maximum, or text that is no number.
        if ((p.kind == ParamKind::Spin && p.limited) || p.kind == ParamKind::Slider || p.kind == ParamKind::List) {
            const int v = p.defaultValue.toInt();
            EXPECT_GE(v, p.minimum) << p.control.toStdString();
            EXPECT_LE(v, p.maximum) << p.control.toStdString();
        }
    }
}

TEST(ParamTable, RowsAsListed)
{
    // Each row gives a control's minimum, maximum, default text and typing limit, the number of
    // characters typeText accepts.
    struct Row { const char* control; int lo, hi; const char* def; int limit; } rows[] = {
        {"e_width", 10, 900, "40", 3}, {"se_qxd", 50, 500, "96", 4}, {"se_xzjd", -360, 360, "0", 4},
        {"e_line", 0, 900, "4", 3}, {"e_line3", 0, 900, "0", 3}, {"e_bk3_y", 1, 900, "20", 3},
        {"e_xz", 0, 720, "385", 4}, {"e_hxwz_jjfw4", 0, 720, "44", 3}, {"e_hxwz_r4", 1, 900, "13", 3},
        {"e_arc_zt1", 0, 15, "7", 3}, {"e_fw1_x", -5, 900, "41", 3}, {"e_fw2_y", -5, 900, "104", 3},
        {"e_fw7_zjj", -900, 900, "0", 3}, {"e_fwxz5", -360, 360, "0", 4}, {"se_bmp_x", -5000, 5000, "59", 5},
        {"se_bmp_bl", 1, 9999, "100", 4}, {"se_line6_x", 1, 900, "30", 3}, {"se_line8_h", 1, 900, "33", 3},
        {"se4", -900, 1000, "180", 4}, {"se3", 1, 900, "33", 3}, {"TrackBar4", -256, 254, "-1", 0},
    };
    for (const Row& r : rows) {
        const ParamDef& p = ParamTable::instance().at(r.control);
        EXPECT_EQ(p.minimum, r.lo) << r.control;
        EXPECT_EQ(p.maximum, r.hi) << r.control;
        EXPECT_EQ(p.defaultValue, QString(r.def)) << r.control;
        EXPECT_EQ(p.typingLimit, r.limit) << r.control;
    }
    // e_hx3_y has no range, so leaveField leaves its text alone.
    EXPECT_FALSE(ParamTable::instance().at("e_hx3_y").limited);
    // This default is text, a run of full-width digits, not a number.
    EXPECT_EQ(ParamTable::instance().at("e_hxwz4").defaultValue, QString::fromUtf8("１２３４５６７８９０"));
    // find returns null for an unknown name; the rows above use at, only for names that exist.
    EXPECT_EQ(ParamTable::instance().find("nonsense"), nullptr);
}

TEST(ChoiceTables, ItemTexts)
{
    ASSERT_EQ(FrameKindItems().size(), 8);
    EXPECT_EQ(FrameKindItems()[0], QString::fromUtf8("圆形(椭圆)"));
    EXPECT_EQ(FrameKindItems()[7], QString::fromUtf8("菱形"));
    EXPECT_EQ(LineKindItems(), QStringList({"横线", "竖线", "斜线1", "斜线2"}));
    const QStringList& o = OutlinePatternItems();
    // Entry 0 is no fill and 54 is the custom fill picture; the numbered patterns in between are
    // checked at 1, 7 and 53.
    ASSERT_EQ(o.size(), 55);
    EXPECT_EQ(o[0], QString::fromUtf8("不填充"));
    EXPECT_EQ(o[1], QString::fromUtf8("格式1:Horizontal"));
    EXPECT_EQ(o[7], QString::fromUtf8("格式7:05Percent"));
    EXPECT_EQ(o[53], QString::fromUtf8("格式53:SolidDiamond"));
    EXPECT_EQ(o[54], QString::fromUtf8("自定义填充图片"));
}

TEST(ChoiceTables, EffectCaptions)
{
    EXPECT_EQ(EffectCaption("TrackBar1", 5), QString::fromUtf8("高斯模糊(5)"));
    EXPECT_EQ(EffectCaption("TrackBar3", -500), QString::fromUtf8("对比度(-500)"));
    // The saturation slider shows its position plus one, so -1, the setting that leaves the
    // colours unchanged, reads 0.
    EXPECT_EQ(EffectCaption("TrackBar4", -1), QString::fromUtf8("饱和度(0)"));
    EXPECT_EQ(EffectCaption("TrackBar5", 20), QString::fromUtf8("海绵(20)"));
}

TEST(SpinField, TypedValueCountsUntilFocusLeaves)
{
    SealDesign d;
    // typeText refuses "1000" because e_width's typing limit is three characters.
    ASSERT_TRUE(d.typeText("e_width", "1000") == false); // four characters: not typeable
    d.setText("e_width", "");
    // An empty field counts as incomplete and makes anyNumberFieldEmpty true.
    EXPECT_TRUE(d.isIncomplete("e_width"));
    EXPECT_TRUE(d.anyNumberFieldEmpty());
    ASSERT_TRUE(d.typeText("e_width", "999"));
    EXPECT_EQ(d.value("e_width"), 999);
    d.setText("e_width", "1000"); // a longer value can arrive from a command
    EXPECT_EQ(d.value("e_width"), 1000);
    // Leaving the field clamps 1000 to the maximum 900.
    d.leaveField("e_width");
    EXPECT_EQ(d.text("e_width"), "900");
    EXPECT_FALSE(d.anyNumberFieldEmpty());
}

TEST(SpinField, NonNumbersEmptyAndUnlimitedFields)
{
    SealDesign d;
    d.setText("e_width", "abc");
    // Text that is no number reads as the field's minimum 10, is not incomplete, and keeps its
    // text when the field is left.
    EXPECT_EQ(d.value("e_width"), 10);
    EXPECT_FALSE(d.isIncomplete("e_width"));
    d.leaveField("e_width");
    EXPECT_EQ(d.text("e_width"), "abc");

    d.setText("se_xzjd", "-999");
    // Out of range, -999 becomes the minimum -360 when the field is left.
    d.leaveField("se_xzjd");
    EXPECT_EQ(d.value("se_xzjd"), -360);

    for (const char* v : {"-99", "999", "0"}) {
        // e_hx2_x is unlimited, so -99 and 999 survive leaveField, but its typing limit still
        // refuses four characters.
        ASSERT_TRUE(d.typeText("e_hx2_x", v));
        d.leaveField("e_hx2_x");
        EXPECT_EQ(d.text("e_hx2_x"), QString(v));
    }
    EXPECT_FALSE(d.typeText("e_hx2_x", "1000"));

    d.setValue("TrackBar3", 900);
    // A slider clamps when set: 900 becomes its maximum 500 at once.
    EXPECT_EQ(d.value("TrackBar3"), 500);
    d.setValue("se_bmp_x", -4999); // arrows and commands ignore the typing limit
    EXPECT_EQ(d.text("se_bmp_x"), "-4999");
}

TEST(SealDesign, RadioPairsAndDefaultFonts)
{
    SealDesign d;
    // rb_wxlx1 and rb_wxlx2 act as one group: checking the second unchecks the first, while
    // rb_wxlx3 stays checked.
    EXPECT_TRUE(d.isChecked("rb_wxlx1"));
    d.setChecked("rb_wxlx2", true);
    EXPECT_FALSE(d.isChecked("rb_wxlx1"));
    EXPECT_TRUE(d.isChecked("rb_wxlx3"));

    const FontValue main = d.boxFont("e_hxwz1");
    EXPECT_EQ(main.name, QString::fromUtf8("宋体"));
    EXPECT_EQ(main.height, -29);
    EXPECT_TRUE(main.bold());
    EXPECT_EQ(main.color, clRed);
    EXPECT_EQ(main.charset, 134);
    EXPECT_EQ(d.boxFont("e_hxwz3").height, -15);
    EXPECT_EQ(d.boxFont("e_fw6").height, -19);
    EXPECT_EQ(DefaultStarFont(true).height, -48);
    EXPECT_EQ(DefaultStarFont(false).height, -64);
    EXPECT_EQ(DefaultFreeTextFont().height, -35);
}
