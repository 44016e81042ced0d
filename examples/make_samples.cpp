// Writes the sample seals of "查看图章示例" into a format store (data/samples.ini).
// Each sample is an ordinary stored design: the defaults of a first start with the
// keys below changed, loaded and saved the way "保存为格式" saves a slot.
//   make_samples OUT.ini
#include "formats/FormatStore.h"
#include "formats/FormatValues.h"
#include "seal/SealComposition.h"
#include "seal/Units.h"

#include <QGuiApplication>
#include <QFile>
#include <cmath>
#include <cstdio>
#include <functional>

using namespace qzs;

namespace {

// The resolution every sample is stored at. px rounds millimetres to pixels at it: px(1.2) =
// lround(14.17) = 14, and px(14.5) = lround(171.26) = 171.
constexpr int Dpi = 300;
int px(double mm) { return int(std::lround(mm / 25.4 * Dpi)); }

// The keys of one design, written into a scratch section.
class Design {
public:
    Design(double widthMm, double heightMm)
    {
        // The defaults come from an empty ini's section "0" and are saved into the scratch section
        // s, so every key a design has exists there. This must happen before any set call, because
        // set rejects keys it cannot find.
        SealComposition c;
        LoadFormat(c, TFastIniFile(), "0");
        SaveFormat(c, ini, s, "");
        set("ImgQxd", Dpi);
        set("frame_width1", int(widthMm));
        set("frame_height1", int(heightMm));
        // Uses the same truncated whole millimetres that were written to frame_width1 and
        // frame_height1.
        W = MmToPixel(int(widthMm), Dpi);
        H = MmToPixel(int(heightMm), Dpi);
        // Nothing of the first start's design is kept unless asked for.
        for (int i = 1; i <= 4; ++i)
            text("arc_" + QString::number(i), "");
        // The four arc texts and seven label texts of the defaults are emptied here, so a sample
        // shows only what its build function writes.
        for (int i = 1; i <= 7; ++i)
            text("fw_text" + QString::number(i), "");
        // Both stars are hidden: a size of 0 writes the visible flag as false and returns before
        // any font is written.
        star(false, 0);
        star(true, 0);
    }

    void set(const QString& key, const QString& v)
    {
        // Only keys already present in the scratch section are overwritten. A misspelt key ends
        // the program with status 2 before main reaches UpdateFile.
        if (!ini.ValueExists(s, key)) {
            std::fprintf(stderr, "unknown key %s\n", qPrintable(key));
            std::exit(2);
        }
        ini.WriteString(s, key, v);
    }
    void set(const QString& key, int v) { set(key, QString::number(v)); }
    // Texts are written through WriteEncodedText, so they bypass set's check that the key exists.
    void text(const QString& key, const QString& t) { WriteEncodedText(ini, s, key, t); }
    void font(const QString& key, const QString& face, int pixels, bool bold = false)
    {
        // Every font is red. bold adds fsBold, and otherwise the style is 0.
        WriteFont(ini, s, key, FontValue::pixels(face, pixels, clRed, bold ? fsBold : 0));
    }

    // Frame f (1 main, 2..4 sub-frames); sub-frames are given in pixels and centred
    // on the main frame unless placed.
    void mainFrame(int kind, int line)
    {
        set("frame_type1", kind);
        set("frame_line_width1", line);
    }
    // The offset 5 is half of the 10 pixels the panel is larger than the main frame. For a 42 mm
    // main frame and a ring of px(27) = 319 pixels, left is 5 + (W − 319) / 2, and dy moves the
    // frame down from the centre.
    void subFrame(int f, int kind, int w, int h, int line, int dy = 0)
    {
        const QString n = QString::number(f);
        set("frame_type" + n, kind);
        set("frame_width" + n, w);
        set("frame_height" + n, h);
        set("frame_line_width" + n, line);
        set("left_frame" + n, 5 + (W - w) / 2);
        set("top_frame" + n, 5 + (H - h) / 2 + dy);
    }
    struct Arc {
        QString text;
        int begin = 150, end = 390, radius = 10;
        int fontPx = 60;
        bool bold = false;
        // The three forced-size keys are written only when forceW is greater than 0. Otherwise
        // only the flag is cleared and those keys keep their default values.
        int forceW = 0, forceH = 0, weight = 4; // forced glyph size when forceW > 0
        bool reverse = false;
        QString face = "宋体";
    };
    void arc(int i, const Arc& a)
    {
        const QString n = QString::number(i);
        text("arc_" + n, a.text);
        font("hxwz_font" + n, a.face, a.fontPx, a.bold);
        set("arc_text_jjfw" + n, a.begin);
        set("arc_text_xzjd" + n, a.end);
        set("arc_radius" + n, a.radius);
        WriteNumericFlag(ini, s, "arc_font_ctrol" + n, a.forceW > 0);
        if (a.forceW > 0) {
            set("arc_font_ctrol_width" + n, a.forceW);
            set("arc_font_ctrol_height" + n, a.forceH);
            set("arc_font_ctrol_cx" + n, a.weight);
        }
        // The reverse flag is written with WriteStringFlag, while the forced-size flag uses
        // WriteNumericFlag. Each key keeps the encoding the store uses for it.
        WriteStringFlag(ini, s, "arc_v" + n, a.reverse);
    }
    struct Text {
        QString text;
        int fontPx = 50;
        // Used only when the size is not forced.
        int charPx = 0; // advance of one character, 0: the font's height
        int y = 0;            // top, in pixels of the panel
        int x = -1;           // left; -1 centres the line on the panel
        bool bold = false;
        int forceW = 0, forceH = 0, spacing = 0, weight = 4;
        QString face = "宋体";
        int rotation = 0;
    };
    void sub(int i, const Text& t)
    {
        const QString n = QString::number(i);
        text("fw_text" + n, t.text);
        font("fw_font" + n, t.face, t.fontPx, t.bold);
        // Unforced example: "合同专用章" at fontPx px(4.5) = 53 gives 5 × 53 + 53 × 28 / 100 = 265 + 14
        // = 279. Forced, the width is (characters + 1) × (forceW + spacing).
        const bool forced = t.forceW > 0;
        // Unforced, the label is as wide as the text and a space, the text centred in it.
        const int width = forced ? int(t.text.size() + 1) * (t.forceW + t.spacing)
                                 : int(t.text.size()) * (t.charPx > 0 ? t.charPx : t.fontPx) + t.fontPx * 28 / 100;
        set("fw_x" + n, t.x >= 0 ? t.x : (W + 10 - width) / 2);
        set("fw_y" + n, t.y);
        WriteNumericFlag(ini, s, "fw_font_ctrol" + n, forced);
        if (forced) {
            set("fw_font_ctrol_width" + n, t.forceW);
            set("fw_font_ctrol_height" + n, t.forceH);
            set("fw_font_ctrol_zjj" + n, t.spacing);
            set("fw_font_ctrol_cx" + n, t.weight);
        }
        set("fw_xz" + n, t.rotation);
        // Every label written by sub sets its fw_ph flag to true.
        WriteNumericFlag(ini, s, "fw_ph" + n, true);
    }
    // The solid star, centred, or hidden with size 0.
    void star(bool solid, int fontPx, int dy = 0)
    {
        // Index "0" holds the solid star and "1" the other one.
        const QString n = solid ? "0" : "1";
        WriteStringFlag(ini, s, "star_visible" + n, fontPx > 0);
        if (fontPx <= 0)
            return;
        WriteFont(ini, s, "star_font" + n, FontValue::pixels("宋体", fontPx, clRed));
        // With dy at 0 the position keys keep their defaults. Otherwise the position becomes
        // Custom, and the fontPx square is centred on the panel and moved down by dy.
        if (dy != 0) {
            WritePositionChoice(ini, s, "star_postion" + n, PositionChoice::Custom);
            set("star_position_x" + n, (W + 10 - fontPx) / 2);
            set("star_position_y" + n, (H + 10 - fontPx) / 2 + dy);
        }
    }

    TFastIniFile ini;
    const QString s = "s";
    // Set once in the constructor. The build functions read W and H to place labels.
    int W = 0, H = 0; // main frame in pixels; the panel is 10 larger
};

// The build function runs on a freshly constructed Design, and name becomes the stored slot's
// name.
struct Sample {
    const char* name;
    std::function<void(Design&)> build;
    double widthMm, heightMm;
};

// The list is built once, on the first call. Its order gives the slot numbers 1 to 8.
const std::vector<Sample>& samples()
{
    static const std::vector<Sample> list = {
        {"公章(圆形, 40毫米)", [](Design& d) {
             d.mainFrame(0, px(1.2));
             // Begin 147 and end 393 average to 270, so the 246-degree span is symmetric about
             // 270. Each arc below follows the same rule, with only the span changing.
             d.arc(1, {.text = "北京栩岚科技发展有限公司", .begin = 147, .end = 393, .radius = 5 + px(1.9),
                       .fontPx = px(6.5), .bold = true, .forceW = px(4.5), .forceH = px(6.4), .weight = 6});
             d.star(true, px(14.5));
             // 54 to 126 is a 72-degree span centred on 90. The serial number is drawn with
             // reverse set.
             d.arc(4, {.text = "1101080012345", .begin = 54, .end = 126, .radius = 5 + px(1.8), .fontPx = px(2.6),
                       .forceW = px(1.5), .forceH = px(2.4), .weight = 4, .reverse = true});
         }, 40, 40},
        {"合同专用章(圆形, 42毫米)", [](Design& d) {
             d.mainFrame(0, px(1.2));
             d.arc(1, {.text = "上海栩岚贸易有限公司", .begin = 168, .end = 372, .radius = 5 + px(1.9),
                       .fontPx = px(6.5), .bold = true, .forceW = px(4.8), .forceH = px(6.6), .weight = 6});
             // A negative dy raises the star by px(3) = 35 pixels and switches it to a custom
             // position.
             d.star(true, px(13), -px(3));
             d.sub(1, {.text = "合同专用章", .fontPx = px(4.5), .y = 5 + d.H * 61 / 100, .bold = true});
         }, 42, 42},
        {"财务专用章(椭圆, 40×30毫米)", [](Design& d) {
             d.mainFrame(0, px(1.0));
             d.arc(1, {.text = "深圳栩岚电子有限公司", .begin = 182, .end = 358, .radius = 5 + px(1.6),
                       .fontPx = px(4.8), .bold = true, .forceW = px(3.6), .forceH = px(4.8), .weight = 6});
             d.sub(1, {.text = "财务专用章", .fontPx = px(4.3), .y = 5 + d.H / 2 - px(2.2), .bold = true});
             d.arc(4, {.text = "4403050067891", .begin = 54, .end = 126, .radius = 5 + px(1.5), .fontPx = px(2.4),
                       .forceW = px(1.4), .forceH = px(2.2), .weight = 4, .reverse = true});
         }, 40, 30},
        {"发票专用章(椭圆, 40×30毫米)", [](Design& d) {
             d.mainFrame(0, px(1.0));
             d.arc(1, {.text = "广州栩岚商贸有限公司", .begin = 198, .end = 342, .radius = 5 + px(1.6),
                       .fontPx = px(4.6), .bold = true, .forceW = px(3.4), .forceH = px(4.6), .weight = 6});
             // With charPx px(1.5) = 18, the 18 characters give a width of 18 × 18 + 30 × 28 / 100
             // = 324 + 8 = 332.
             d.sub(1, {.text = "91440101MA5CXL8N2B", .fontPx = px(2.5), .charPx = px(1.5), .y = 5 + d.H / 2 - px(1.2)});
             d.sub(2, {.text = "发票专用章", .fontPx = px(4.0), .y = 5 + d.H / 2 + px(3.4), .bold = true});
         }, 40, 30},
        {"个人名章(方形, 20毫米)", [](Design& d) {
             d.mainFrame(1, px(0.9));
             // Read from the right column down, then the left: 李明之印. A glyph sits
             // about 0.62 of its size right of its label's left and 0.52 below its top.
             const int q = px(7.6);
             // Index 0 is the right column and the top row. Therefore i runs 李 at right-top, 明 at
             // right-bottom, 之 at left-top and 印 at left-bottom. With q = px(7.6) = 90, each label
             // starts 55 pixels left of its centre and 46 pixels above it.
             const int cx[2] = {5 + d.W * 3 / 4 - 2, 5 + d.W / 4 + 2}, cy[2] = {5 + d.H / 4 + 1, 5 + d.H * 3 / 4 - 1};
             const char* chars[4] = {"李", "明", "之", "印"};
             for (int i = 0; i < 4; ++i)
                 d.sub(i + 1, {.text = chars[i], .fontPx = q, .y = cy[i % 2] - q * 52 / 100,
                               .x = cx[i / 2] - q * 62 / 100, .bold = true, .face = "楷体"});
         }, 20, 20},
        {"双圈中英文章(圆形, 42毫米)", [](Design& d) {
             d.mainFrame(0, px(1.2));
             d.subFrame(2, 0, px(27), px(27), px(0.5));
             d.arc(1, {.text = "杭州栩岚国际贸易有限公司", .begin = 163, .end = 377, .radius = 5 + px(1.9),
                       .fontPx = px(4.6), .bold = true, .forceW = px(3.6), .forceH = px(4.6), .weight = 6});
             // 33 to 147 is a 114-degree span centred on 90, with the English text reversed.
             d.arc(2, {.text = "XULAN TRADING CO LTD", .begin = 33, .end = 147, .radius = 5 + px(2.0),
                       .fontPx = px(2.8), .bold = true, .forceW = px(1.3), .forceH = px(2.8), .weight = 7,
                       .reverse = true});
             d.star(true, px(10), -px(2));
             d.sub(1, {.text = "业务专用章", .fontPx = px(3.4), .y = 5 + d.H / 2 + px(3.2), .bold = true});
         }, 42, 42},
        {"三角形章(45×40毫米)", [](Design& d) {
             d.mainFrame(3, px(1.2));
             d.star(true, px(9), -px(6.5));
             d.sub(1, {.text = "检验合格", .fontPx = px(6), .y = 5 + d.H * 58 / 100, .bold = true});
             d.sub(2, {.text = "QC 08", .fontPx = px(3.6), .charPx = px(2.2), .y = 5 + d.H * 80 / 100});
         }, 45, 40},
        {"菱形章(40×40毫米)", [](Design& d) {
             d.mainFrame(7, px(1.2));
             // The inner frame uses the same kind, 7, as the main frame and is centred on it.
             d.subFrame(2, 7, px(34), px(34), px(0.5));
             d.star(true, px(6), -px(8));
             d.sub(1, {.text = "已核验", .fontPx = px(5.8), .y = 5 + d.H / 2 - px(3.9), .bold = true});
             d.sub(2, {.text = "财务部", .fontPx = px(3.4), .y = 5 + d.H / 2 + px(4.2), .bold = true});
         }, 40, 40},
    };
    return list;
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is set before QGuiApplication is created, so the program runs without
    // a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_samples OUT.ini\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    // The old file is removed first, so no slot from an earlier run is left in the store.
    QFile::remove(out);
    TFastIniFile store(out);
    int slot = 0;
    for (const Sample& sample : samples()) {
        Design d(sample.widthMm, sample.heightMm);
        sample.build(d);
        SealComposition c;
        // The defaults are loaded first, then the scratch section, in the same order as the Design
        // constructor. Slots are numbered from 1 and carry the sample's name.
        LoadFormat(c, TFastIniFile(), "0");
        LoadFormat(c, d.ini, d.s);
        SaveFormat(c, store, QString::number(++slot), QString::fromUtf8(sample.name));
    }
    // The store is written once, after all slots are filled.
    store.UpdateFile();
    return 0;
}
