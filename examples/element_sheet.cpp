// Writes a sheet of the seal elements to a PNG for a person to look at: every shape kind
// in both renderers, the 53 outline patterns, and a few text cases around a seal ring.
#include "elements/ArcLabel.h"
#include "elements/HatchStyles.h"
#include "elements/LabelEx.h"
#include "elements/ShapeEx.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

using namespace qzs;

namespace {

void caption(QPainter& p, int x, int y, const QString& text)
{
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QPoint(x, y), text);
}

// The names are indexed by the TShapeType value, in the order the loop casts i.
const char* kShapeNames[ShapeTypeCount] = {"Rectangle", "Square", "RoundRect", "RoundSquare", "Ellipse",
                                           "Circle", "HLine", "VLine", "Triangle1", "Triangle2",
                                           "Triangle3", "Triangle4", "Diamond", "Diagonal1", "Diagonal2"};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("element_sheet.png");

    // The fixed size holds every block below: the hatch grid ends near y 790 and the forced-size
    // arcs at y 1420.
    QImage sheet(1300, 1420, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);

    // Shapes: anti-aliased (top row), hard-edged (second row), turned and inset (third row).
    for (int row = 0; row < 3; ++row) {
        // Each row is 110 pixels down. Shapes sit at y 28 to 88 within the row, and their names
        // are drawn at y 100.
        caption(p, 10, 20 + row * 110, row == 0 ? "GDI+ (UseGdiplus on)" : row == 1 ? "GDI (UseGdiplus off)"
                                                                       : "GDI+ Angle 20, AroundWidth 6, filled");
        for (int i = 0; i < ShapeTypeCount; ++i) {
            TShapeEx s;
            s.setShape(static_cast<TShapeType>(i));
            // Columns step 85 pixels for a 75-wide shape, leaving a 10-pixel gap.
            s.setBounds(10 + i * 85, 28 + row * 110, 75, 60);
            s.setPen({clRed, 3, psSolid});
            // Only the second row turns UseGdiplus off; the turned row uses it like the first.
            s.setUseGdiplus(row != 1);
            if (row == 2) {
                s.setAngle(20);
                s.setAroundWidth(6);
                // Only the third row is filled. The other rows clear the brush so that only the
                // outline shows.
                s.setBrushColor(0xCCEEFF);
            } else {
                s.setBrushStyle(bsClear);
            }
            s.paint(p);
            caption(p, 10 + i * 85, 100 + row * 110, kShapeNames[i]);
        }
    }

    // The 53 outline patterns on thick rectangular frames.
    const int hatchTop = 350;
    caption(p, 10, hatchTop - 6, "FillingStripe 0 ... 52 (pen 14)");
    for (int i = 0; i < HatchStyleCount; ++i) {
        // Eleven per row: pattern 52 falls in row 4, column 8. Its frame ends at y 350+360+66 =
        // 776 and its caption at 790, above the seal at 830.
        const int col = i % 11, row = i / 11;
        TShapeEx s;
        s.setBounds(10 + col * 115, hatchTop + row * 90, 100, 66);
        s.setPen({0x8B0000, 14, psSolid}); // dark blue
        s.setBrushStyle(bsClear);
        // The pattern is chosen by its number given as text.
        s.setFillingStripe(QString::number(i));
        s.paint(p);
        caption(p, 10 + col * 115, hatchTop + row * 90 + 80, QStringLiteral("%1 %2").arg(i).arg(HatchStyleName(i)));
    }

    // A seal: ring, upper arc text, star, lower sub-text and a reversed lower arc.
    const int sealLeft = 20, sealTop = 830, size = 300;
    {
        p.save();
        // Every element below is placed relative to the ring's top-left corner, and restore at the
        // end undoes the translation for the captions.
        p.translate(sealLeft, sealTop);
        TShapeEx ring;
        ring.setShape(stCircle);
        ring.setBounds(0, 0, size, size);
        ring.setPen({clRed, 6, psSolid});
        ring.setBrushStyle(bsClear);
        ring.paint(p);

        TQzArcLabel arc;
        // Both arcs take the ring's 300-pixel box, so they follow the ring. The upper arc spans
        // 240 degrees (150 to 390). The lower arc spans 80 degrees (50 to 130) and is reversed.
        arc.setAlignClient(size, size);
        arc.setFont(FontValue::pixels(QStringLiteral("宋体"), 36));
        arc.setCaption(QStringLiteral("栩岚软件工作室"));
        arc.setAngleBegin(150);
        arc.setAngleEnd(390);
        arc.setradius(14);
        arc.setWordHeight(40);
        arc.setWordWidth(34);
        arc.setWordWeight(10);
        arc.setMandatoryWordSize(true);
        arc.paint(p);

        TQzArcLabel bottom;
        bottom.setAlignClient(size, size);
        bottom.setFont(FontValue::pixels(QStringLiteral("Arial"), 16));
        bottom.setCaption(QStringLiteral("1234567890123"));
        bottom.setAngleBegin(50);
        bottom.setAngleEnd(130);
        bottom.setradius(16);
        bottom.setReverse(true);
        bottom.paint(p);

        TQzLabelEx star;
        star.setFont(FontValue::pixels(QStringLiteral("宋体"), 90));
        star.setCaption(QStringLiteral("★"));
        // AutoSize is switched on and then off, so the label is left with AutoSize off when
        // setAlignClient gives it the ring's box.
        star.setAutoSize(true);
        star.setAutoSize(false);
        star.setAlignClient(size, size);
        star.paint(p);

        TQzLabelEx sub;
        sub.setFont(FontValue::pixels(QStringLiteral("宋体"), 28));
        sub.setCaption(QStringLiteral("专用章"));
        // Here the order is the other way round: AutoSize is off while Left and Top are set, and
        // it is turned on last before painting.
        sub.setAutoSize(false);
        sub.setLeft(95);
        sub.setTop(205);
        sub.setAutoSize(true);
        sub.paint(p);
        p.restore();
        caption(p, sealLeft, sealTop + size + 20, "seal: arc 150-390 forced 34x40 weight 10, star, sub-text, V arc");
    }

    // Oval seal with the hard-edged straight text and a turned star.
    {
        p.save();
        p.translate(360, 850);
        TShapeEx oval;
        oval.setShape(stEllipse);
        oval.setBounds(0, 0, 320, 220);
        oval.setPen({clRed, 4, psSolid});
        oval.setBrushStyle(bsClear);
        oval.paint(p);
        // The inner outline starts from the outer shape's settings. Only its bounds (inset 10 on
        // each side) and its pen width change.
        TShapeEx inner = oval;
        inner.setBounds(10, 10, 300, 200);
        inner.setPenWidth(1);
        inner.paint(p);
        TQzArcLabel arc;
        arc.setAlignClient(320, 220);
        arc.setFont(FontValue::pixels(QStringLiteral("黑体"), 26));
        arc.setCaption(QStringLiteral("椭圆形印章测试有限公司"));
        arc.setAngleBegin(160);
        arc.setAngleEnd(380);
        arc.setradius(18);
        arc.paint(p);
        TQzLabelEx star;
        star.setFont(FontValue::pixels(QStringLiteral("宋体"), 50));
        star.setCaption(QStringLiteral("☆"));
        star.setRotation(20);
        star.setAutoSize(true);
        // The star is centred on the oval's middle (160, 110) from its own size after AutoSize: a
        // 50-wide star would get Left 135.
        star.setLeft(160 - star.Width() / 2);
        star.setTop(110 - star.Height() / 2);
        star.paint(p);
        p.restore();
        caption(p, 360, 1090, "oval: arc in 黑体, hollow star turned 20");
    }

    // Straight labels turned by several angles, with their boxes.
    caption(p, 700, 840, "TQzLabelEx AutoSize, Rotation 0/30/90/135/200/300, GDI+ and GDI");
    const int angles[] = {0, 30, 90, 135, 200, 300};
    // Row 0 paints with GDI+ and row 1 without. The rows are 170 apart and the columns 100 apart,
    // which leaves room for turned boxes.
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < 6; ++i) {
            TQzLabelEx l;
            l.setFont(FontValue::pixels(QStringLiteral("宋体"), 18, clBlack));
            l.setCaption(QStringLiteral("合同章AB"));
            l.setUseGdiplus(r == 0);
            l.setRotation(angles[i]);
            l.setLeft(700 + i * 100);
            l.setTop(860 + r * 170);
            // AutoSize comes after rotation and position, so the box drawn next is the one sized
            // for the turned text.
            l.setAutoSize(true);
            l.paint(p);
            p.setPen(QColor(0, 160, 0));
            p.setBrush(Qt::NoBrush);
            // A one-pixel stroked QRect covers its size plus one, so Width-1 and Height-1 make the
            // green box cover exactly the label's Width by Height pixels.
            p.drawRect(QRect(l.Left(), l.Top(), l.Width() - 1, l.Height() - 1));
        }

    // Forced size, spacing and weight.
    caption(p, 700, 1215, "MandatoryWordSize: GDI+ cells 24+2; GDI weight 7 / 12; arc 楷体 weight 11, 隶书 reversed");
    for (int i = 0; i < 3; ++i) {
        TQzLabelEx l;
        l.setFont(FontValue::pixels(QStringLiteral("宋体"), 18));
        l.setCaption(QStringLiteral("财务专用章"));
        // AutoSize is off while the bounds and forced cell sizes are set and is turned on again
        // last, as for the sub-text above.
        l.setAutoSize(false);
        l.setBounds(700 + i * 200, 1230, 190, 40);
        // Only the first label uses GDI+. The third gets weight 12 and the others 7, matching the
        // caption.
        l.setUseGdiplus(i == 0);
        l.setMandatoryWordSize(true);
        l.setWordWidth(24);
        l.setWordHeight(26);
        l.setWordInterval(2);
        l.setWordWeight(i == 2 ? 12 : 7);
        l.setAutoSize(true);
        l.paint(p);
    }
    {
        TQzArcLabel arc;
        // No angles are set on this arc, so it uses its defaults inside the 260x150 box. The
        // reversed arc beside it spans 20 to 160.
        arc.setBounds(700, 1270, 260, 150);
        arc.setFont(FontValue::pixels(QStringLiteral("楷体"), 20));
        arc.setCaption(QStringLiteral("楷体加粗弧形文字"));
        arc.setMandatoryWordSize(true);
        arc.setWordWeight(11);
        arc.setWordHeight(26);
        arc.setWordWidth(24);
        arc.setradius(4);
        arc.paint(p);
        TQzArcLabel arc2;
        arc2.setBounds(980, 1270, 260, 150);
        arc2.setFont(FontValue::pixels(QStringLiteral("隶书"), 20, 0x800000));
        arc2.setCaption(QStringLiteral("隶书反向弧形"));
        arc2.setAngleBegin(20);
        arc2.setAngleEnd(160);
        arc2.setReverse(true);
        arc2.setradius(4);
        arc2.paint(p);
    }
    p.end();
    // The format is given explicitly, so the file is PNG whatever the extension of the output
    // name.
    if (!sheet.save(out, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
