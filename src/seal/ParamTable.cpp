/*
 * Builds, once, the table of every seal parameter and the fixed name groups that other code uses
 * to refer to a parameter. buildTable walks the editing pages in a fixed order through a Builder
 * that stamps each row with the current page and its kind's range and default. The name groups
 * come from static tables or are generated from an index, and an index out of range is clamped to
 * the nearest group. ParamTable::instance holds the single table, and find hashes names to rows on
 * first use. Captions keep the program's own texts, which ShownCaption translates only for
 * display.
 */
#include "seal/ParamTable.h"
#include "elements/QzTypes.h"

#include <QCoreApplication>
#include <QHash>
#include <algorithm>

namespace qzs {
namespace {

QString num(int v) { return QString::number(v); }

// Typing limits other than the usual three characters.
int typingLimitOf(const QString& c)
{
    // For example "se_bmp_bl" ranges 1..9999 and needs four characters, while "se_bmp_x" ranges
    // -5000..5000 and "-5000" needs five.
    static const QStringList four = {
        "se_xzjd", "e_fwxz1", "e_fwxz2", "e_fwxz3", "e_fwxz4", "e_fwxz5", "e_fwxz6", "e_fwxz7",
        "se6", "se_star_xz_s", "se_star_xz_k", "se_bmp_xz", "e_xz", "e_hxwz_xz2", "e_hxwz_xz3",
        "e_hxwz_xz4", "se_qxd", "se4", "se5", "se_bmp_bl"};
    if (four.contains(c))
        return 4;
    if (c == "se_bmp_x" || c == "se_bmp_y")
        return 5;
    return 3;
}

// Rows are appended in call order, so the table's order is the order of the calls in buildTable;
// each row takes the page last assigned, which must be set before that page's rows.
class Builder {
public:
    std::vector<ParamDef> rows;
    QString page;

    // Returns the new row so the caller can set its measure at once; the reference is only good
    // until the next row is added, since emplace_back may reallocate the vector.
    ParamDef& spin(const QString& c, const QString& caption, int lo, int hi, int def)
    {
        return rows.emplace_back(ParamDef{c, ParamKind::Spin, caption, lo, hi, true, typingLimitOf(c), num(def), page, {}});
    }
    ParamDef& unlimitedSpin(const QString& c, const QString& caption, int def)
    {
        // Both range ends are 0 and limited is false, which marks a spin field without a range;
        // only the typing limit still applies.
        return rows.emplace_back(ParamDef{c, ParamKind::Spin, caption, 0, 0, false, typingLimitOf(c), num(def), page, {}});
    }
    void check(const QString& c, const QString& caption, bool def)
    {
        // Checks and radios are stored as a 0..1 range with the text "1" or "0" as default and no
        // typing limit.
        rows.push_back({c, ParamKind::Check, caption, 0, 1, true, 0, def ? "1" : "0", page, {}});
    }
    void radio(const QString& c, const QString& caption, const QString& group, bool def)
    {
        // The two radios of a pair carry the same group string, which is what ties them together.
        rows.push_back({c, ParamKind::Radio, caption, 0, 1, true, 0, def ? "1" : "0", page, group});
    }
    void list(const QString& c, const QString& caption, int count, int def)
    {
        // The maximum is the last item index: a list of 8 items gets the range 0..7.
        rows.push_back({c, ParamKind::List, caption, 0, count - 1, true, 0, num(def), page, {}});
    }
    void text(const QString& c, const QString& caption, int maxLen, const QString& def)
    {
        rows.push_back({c, ParamKind::Text, caption, 0, maxLen, true, 0, def, page, {}});
    }
    void slider(const QString& c, const QString& caption, int lo, int hi, int def)
    {
        rows.push_back({c, ParamKind::Slider, caption, lo, hi, true, 0, num(def), page, {}});
    }
    void captionValue(const QString& c, const QString& caption, const QString& def)
    {
        // The picture file's caption starts as "...", which PrepareExternalPicture treats as no
        // file chosen and skips the picture.
        rows.push_back({c, ParamKind::Caption, caption, 0, 0, true, 0, def, page, {}});
    }
};

std::vector<ParamDef> buildTable()
{
    Builder b;
    constexpr PixelMeasure Length = PixelMeasure::Length, Position = PixelMeasure::Position;

    const OutputControlNames& out = OutputControls();
    b.page = "输出参数";
    b.check(out.transparent, QT_TRANSLATE_NOOP("ParamTable", "透明"), true);
    b.spin(out.rotation, QT_TRANSLATE_NOOP("ParamTable", "旋转角度"), -360, 360, 0);
    b.spin(out.resolution, QT_TRANSLATE_NOOP("ParamTable", "图像dpi"), 50, 500, 96);
    b.spin(out.threshold, QT_TRANSLATE_NOOP("ParamTable", "二值化阀值"), 0, 255, 180);
    b.spin(out.opacity, QT_TRANSLATE_NOOP("ParamTable", "透明度"), 0, 100, 75);
    b.check(out.cut, QT_TRANSLATE_NOOP("ParamTable", "输出时裁去四周白边"), true);
    b.check(out.binarize, QT_TRANSLATE_NOOP("ParamTable", "图章进行二值化处理,二值化阀值为"), false);
    b.check(out.refresh, QT_TRANSLATE_NOOP("ParamTable", "实时刷新界面"), true);

    // Default top of each frame, indexed by frame number minus one: frame 3 (sub-frame 2) starts
    // at y 20.
    const int frameY[4] = {5, 10, 20, 20};
    for (int f = 1; f <= 4; ++f) {
        const FrameControlNames& n = FrameControls(f);
        const bool main = f == 1;
        // Frame 1 gets the page "主边框"; frame 3 gets "副边框2", since sub-frames count from 1.
        b.page = main ? QString("主边框") : "副边框" + num(f - 1);
        b.list(n.kind, QT_TRANSLATE_NOOP("ParamTable", "边框类型"), 8, 0);
        // The main frame's size is in millimetres, the sub-frames' in pixels.
        const PixelMeasure size = main ? PixelMeasure::None : Length;
        b.spin(n.width, QT_TRANSLATE_NOOP("ParamTable", "矩形宽度"), 10, 900, 40).measure = size;
        b.spin(n.height, QT_TRANSLATE_NOOP("ParamTable", "矩形高度"), 10, 900, 40).measure = size;
        // Only the main frame draws a line by default (4); the sub-frames start with width 0.
        b.spin(n.lineWidth, QT_TRANSLATE_NOOP("ParamTable", "边框线宽"), 0, 900, main ? 4 : 0).measure = Length;
        b.spin(n.x, QT_TRANSLATE_NOOP("ParamTable", "显示位置x"), 1, 900, main ? 5 : 10).measure = Position;
        b.spin(n.y, QT_TRANSLATE_NOOP("ParamTable", "显示位置y"), 1, 900, frameY[f - 1]).measure = Position;
        b.check(n.smoothing, QT_TRANSLATE_NOOP("ParamTable", "线条平滑"), true);
        // The outline fill rows exist only on the main frame's page.
        if (main) {
            b.list(OutlineControls().pattern, QT_TRANSLATE_NOOP("ParamTable", "边框填充"), 55, 0);
            b.text(OutlineControls().picture, QT_TRANSLATE_NOOP("ParamTable", "自定义填充图案"), 0, "");
        }
    }

    // Per-arc defaults, index i for arc i + 1: the main arc runs from 160 to 385 degrees with
    // inset 9 and weight 7; sub-arc 3 runs from 44 to 134 with inset 13.
    const QString arcTexts[4] = {"栩岚软件工作室", "", "", "１２３４５６７８９０"};
    const int begins[4] = {160, 180, 180, 44}, ends[4] = {385, 360, 360, 134};
    const int radii[4] = {9, 9, 9, 13}, weights[4] = {7, 1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        const ArcControlNames& a = ArcControls(i + 1);
        b.page = i == 0 ? "主弧形" : "副弧形" + num(i);
        b.text(a.text, QT_TRANSLATE_NOOP("ParamTable", "文字"), 120, arcTexts[i]);
        b.spin(a.begin, QT_TRANSLATE_NOOP("ParamTable", "起始角度"), 0, 720, begins[i]);
        b.spin(a.end, QT_TRANSLATE_NOOP("ParamTable", "截止角度"), 0, 720, ends[i]);
        // The arc is inset from the panel's edges, so its spacing counts from the panel's corner.
        b.spin(a.radius, QT_TRANSLATE_NOOP("ParamTable", "文字与边界间距"), 1, 900, radii[i]).measure = Position;
        b.spin(a.width, QT_TRANSLATE_NOOP("ParamTable", "强制宽度"), 1, 900, 23).measure = Length;
        b.spin(a.height, QT_TRANSLATE_NOOP("ParamTable", "强制高度"), 1, 900, 29).measure = Length;
        // Forced appearance is on by default only for the main arc, and the V arc only for i == 3,
        // sub-arc 3.
        b.check(a.force, QT_TRANSLATE_NOOP("ParamTable", "强制文字外观"), i == 0);
        b.check(a.vArc, QT_TRANSLATE_NOOP("ParamTable", "V弧形"), i == 3);
        b.spin(a.weight, QT_TRANSLATE_NOOP("ParamTable", "强制字体粗细"), 0, 15, weights[i]);
        // offsets of every character
        b.unlimitedSpin(a.x, QT_TRANSLATE_NOOP("ParamTable", "显示位置x"), 0).measure = Length;
        b.unlimitedSpin(a.y, QT_TRANSLATE_NOOP("ParamTable", "显示位置y"), 0).measure = Length;
    }

    for (int i = 1; i <= 7; ++i) {
        const SubTextControlNames& t = SubTextControls(i);
        b.page = "副文" + num(i);
        // Only sub-text 1 has a default text, "测试公章", at 41,105; the other six start empty at
        // 59,104.
        b.text(t.text, QT_TRANSLATE_NOOP("ParamTable", "副文文字"), 100, i == 1 ? "测试公章" : "");
        b.spin(t.x, QT_TRANSLATE_NOOP("ParamTable", "显示位置x"), -5, 900, i == 1 ? 41 : 59).measure = Position;
        b.spin(t.y, QT_TRANSLATE_NOOP("ParamTable", "显示位置y"), -5, 900, i == 1 ? 105 : 104).measure = Position;
        b.spin(t.rotation, QT_TRANSLATE_NOOP("ParamTable", "旋转角度"), -360, 360, 0);
        b.spin(t.interval, QT_TRANSLATE_NOOP("ParamTable", "强制字间距"), -900, 900, 0).measure = Length;
        b.spin(t.width, QT_TRANSLATE_NOOP("ParamTable", "强制宽度"), 5, 900, 16).measure = Length;
        b.spin(t.height, QT_TRANSLATE_NOOP("ParamTable", "强制高度"), 5, 900, 15).measure = Length;
        b.spin(t.weight, QT_TRANSLATE_NOOP("ParamTable", "强制字体粗细"), 0, 15, 1);
        b.check(t.force, QT_TRANSLATE_NOOP("ParamTable", "强制文字外观"), false);
        b.check(t.smoothing, QT_TRANSLATE_NOOP("ParamTable", "文字平滑"), false);
    }

    // The solid star comes first and is the only one shown by default; each star's radio pair has
    // its own group name, so the two stars' placement choices do not affect each other.
    for (bool solid : {true, false}) {
        const StarControlNames& n = StarControls(solid);
        b.page = solid ? "实心五星" : "空心五星";
        b.check(n.show,
                solid ? QT_TRANSLATE_NOOP("ParamTable", "显示实心五星") : QT_TRANSLATE_NOOP("ParamTable", "显示空心五星"),
                solid);
        b.check(n.asterisk, QT_TRANSLATE_NOOP("ParamTable", "用*替换五星"), false);
        b.radio(n.centred, QT_TRANSLATE_NOOP("ParamTable", "图章当中"), solid ? "solid" : "hollow", true);
        b.radio(n.ownPosition, QT_TRANSLATE_NOOP("ParamTable", "自行指定"), solid ? "solid" : "hollow", false);
        b.spin(n.x, QT_TRANSLATE_NOOP("ParamTable", "显示位置x"), -5, 900, 59).measure = Position;
        b.spin(n.y, QT_TRANSLATE_NOOP("ParamTable", "显示位置y"), -5, 900, 104).measure = Position;
        b.spin(n.rotation, QT_TRANSLATE_NOOP("ParamTable", "旋转角度"), -360, 360, 0);
    }

    const PictureControlNames& pic = PictureControls();
    b.page = "外部图片";
    b.check(pic.use, QT_TRANSLATE_NOOP("ParamTable", "使用外部图片"), false);
    b.captionValue(pic.file, "...", "...");
    b.radio(pic.centred, QT_TRANSLATE_NOOP("ParamTable", "图章当中"), "picture", true);
    b.radio(pic.ownPosition, QT_TRANSLATE_NOOP("ParamTable", "自行指定"), "picture", false);
    // The picture's position has a wider range than the other elements', -5000..5000.
    b.spin(pic.x, QT_TRANSLATE_NOOP("ParamTable", "显示位置x"), -5000, 5000, 59).measure = Position;
    b.spin(pic.y, QT_TRANSLATE_NOOP("ParamTable", "显示位置y"), -5000, 5000, 104).measure = Position;
    // The picture keeps its pixels; its scale makes its size in the seal's pixels.
    b.spin(pic.scale, QT_TRANSLATE_NOOP("ParamTable", "图片缩放"), 1, 9999, 100).measure = Length;
    b.spin(pic.rotation, QT_TRANSLATE_NOOP("ParamTable", "图片旋转"), -360, 360, 0);

    const int lineX[8] = {10, 10, 10, 10, 20, 30, 40, 50};
    const int lineY[8] = {19, 29, 39, 49, 10, 10, 10, 10};
    for (int i = 1; i <= 8; ++i) {
        const LineControlNames& n = LineControls(i);
        const bool horizontal = i <= 4;
        b.page = "线" + num(i);
        b.check(n.show, QT_TRANSLATE_NOOP("ParamTable", "显示"), false);
        // The default kind is item 0 "横线" for horizontal lines and item 1 "竖线" for vertical ones,
        // in LineKindItems order.
        b.list(n.kind, QT_TRANSLATE_NOOP("ParamTable", "线类型"), 4, horizontal ? 0 : 1);
        b.spin(n.penWidth, QT_TRANSLATE_NOOP("ParamTable", "线宽"), 1, 100, 2).measure = Length;
        b.spin(n.x, QT_TRANSLATE_NOOP("ParamTable", "显示位置x"), 1, 900, lineX[i - 1]).measure = Position;
        b.spin(n.y, QT_TRANSLATE_NOOP("ParamTable", "显示位置y"), 1, 900, lineY[i - 1]).measure = Position;
        b.spin(n.width, QT_TRANSLATE_NOOP("ParamTable", "宽度"), 1, 900, horizontal ? 33 : 9).measure = Length;
        b.spin(n.height, QT_TRANSLATE_NOOP("ParamTable", "高度"), 1, 900, horizontal ? 9 : 33).measure = Length;
    }

    // The free-text editor mirrors the chosen entry; these are its values before any is shown.
    const FreeTextEditorNames& ed = FreeTextEditor();
    b.page = "自定义文字";
    // The editor's text field takes at most 3 characters.
    b.text(ed.text, QT_TRANSLATE_NOOP("ParamTable", "文字"), 3, "");
    b.spin(ed.x, QT_TRANSLATE_NOOP("ParamTable", "显示位置x"), -900, 1000, 180).measure = Position;
    b.spin(ed.y, QT_TRANSLATE_NOOP("ParamTable", "显示位置y"), -900, 1000, 360).measure = Position;
    b.spin(ed.rotation, QT_TRANSLATE_NOOP("ParamTable", "旋转角度"), -360, 360, 0);
    b.check(ed.force, QT_TRANSLATE_NOOP("ParamTable", "强制文字外观"), false);
    b.spin(ed.weight, QT_TRANSLATE_NOOP("ParamTable", "强制字体粗细"), 0, 15, 1);
    b.spin(ed.width, QT_TRANSLATE_NOOP("ParamTable", "强制宽度"), 1, 900, 32).measure = Length;
    b.spin(ed.height, QT_TRANSLATE_NOOP("ParamTable", "强制高度"), 1, 900, 33).measure = Length;
    b.check(ed.smoothing, QT_TRANSLATE_NOOP("ParamTable", "文字平滑"), false);

    b.page = "特效";
    // The effect rows take their range and default from EffectSliders, so the table and the slider
    // captions share one source.
    for (const EffectSlider& s : EffectSliders())
        b.slider(s.control, s.name, s.minimum, s.maximum, s.defaultValue);

    return b.rows;
}

} // namespace

const OutputControlNames& OutputControls()
{
    // Aggregate initialisation maps names by position onto the struct's fields: "se_xzjd" is
    // rotation, "se_ezh" threshold and "chk_ezh" binarize, so the order must follow the struct.
    static const OutputControlNames names{"chk_tm", "se_xzjd", "se_qxd",  "se_ezh",
                                          "e_tmd",  "chk_cut", "chk_ezh", "ck_refresh"};
    return names;
}

const OutlineControlNames& OutlineControls()
{
    // The custom outline picture's file name lives in the hint of the pattern list.
    static const OutlineControlNames names{"cb_bktc", "cb_bktc.Hint"};
    return names;
}

const PictureControlNames& PictureControls()
{
    // By position "btn_bmp" is the file and "rb_wxlx5" the centred radio, the names
    // PrepareExternalPicture reads.
    static const PictureControlNames names{"chk_bmp",  "btn_bmp",  "rb_wxlx5",  "rb_wxlx6",
                                           "se_bmp_x", "se_bmp_y", "se_bmp_bl", "se_bmp_xz"};
    return names;
}

const FreeTextEditorNames& FreeTextEditor()
{
    // By position "se4"/"se5" are x and y, "se6" rotation, "chk1" force, "se1" weight, "se2"/"se3"
    // width and height, "chk2" smoothing.
    static const FreeTextEditorNames names{"e_zywz", "se4", "se5", "se6", "chk1", "se1", "se2", "se3", "chk2"};
    return names;
}

const ArcControlNames& ArcControls(int i)
{
    // The main arc's names do not follow the numbered pattern of the three sub-arcs, so all four
    // are written out.
    static const ArcControlNames arcs[4] = {
        {"e_hxwz1", "e_jjfw", "e_xz", "e_r", "e_wz_w", "e_wz_h", "cb_hx", "ck_wzfz_hx1", "e_arc_zt1", "e_hx1_x", "e_hx1_y"},
        {"e_hxwz2", "e_hxwz_jjfw2", "e_hxwz_xz2", "e_hxwz_r2", "e_hxwz_w2", "e_hxwz_h2", "cb_hx2", "ck_wzfz_hx2", "e_arc_zt2", "e_hx2_x", "e_hx2_y"},
        {"e_hxwz3", "e_hxwz_jjfw3", "e_hxwz_xz3", "e_hxwz_r3", "e_hxwz_w3", "e_hxwz_h3", "cb_hx3", "ck_wzfz_hx3", "e_arc_zt3", "e_hx3_x", "e_hx3_y"},
        {"e_hxwz4", "e_hxwz_jjfw4", "e_hxwz_xz4", "e_hxwz_r4", "e_hxwz_w4", "e_hxwz_h4", "cb_hx4", "ck_wzfz_hx4", "e_arc_zt4", "e_hx4_x", "e_hx4_y"},
    };
    // An index outside 1..4 is clamped rather than rejected: 0 gives the main arc, 9 gives sub-arc
    // 3.
    return arcs[std::clamp(i, 1, 4) - 1];
}

const SubTextControlNames& SubTextControls(int i)
{
    // The list is generated once, on the first call, by the immediately invoked lambda.
    static const std::vector<SubTextControlNames> names = [] {
        std::vector<SubTextControlNames> v;
        for (int k = 1; k <= 7; ++k) {
            const QString n = num(k);
            // For k = 2 this gives "e_fw2", "e_fw2_x", "e_fw2_y", "e_fwxz2", "e_fw2_zjj", …,
            // weight "e_fw_ztcx2", force "cb_fw2"; only k = 1 drops the number from the force
            // name, "cb_fw".
            v.push_back({"e_fw" + n, "e_fw" + n + "_x", "e_fw" + n + "_y", "e_fwxz" + n, "e_fw" + n + "_zjj",
                         "e_fw" + n + "_w", "e_fw" + n + "_h", "e_fw_ztcx" + n,
                         k == 1 ? QString("cb_fw") : "cb_fw" + n, "chk_fw_ph" + n});
        }
        return v;
    }();
    return names[std::clamp(i, 1, 7) - 1];
}

const FrameControlNames& FrameControls(int f)
{
    static const std::vector<FrameControlNames> names = [] {
        std::vector<FrameControlNames> v;
        for (int k = 1; k <= 4; ++k) {
            // Frame 1 has no suffix on width and height ("e_width") and line width "e_line"; frame
            // 2 gets "e_width2" but "e_line1", since line widths count sub-frames from 1, while
            // kind, x, y and smoothing use the frame number, "cb_frame2".
            const QString n = k == 1 ? QString() : num(k);
            v.push_back({"cb_frame" + num(k), "e_width" + n, "e_height" + n,
                         k == 1 ? QString("e_line") : "e_line" + num(k - 1), "e_bk" + num(k) + "_x",
                         "e_bk" + num(k) + "_y", "chk_frame_ph" + num(k)});
        }
        return v;
    }();
    return names[std::clamp(f, 1, 4) - 1];
}

const StarControlNames& StarControls(bool solid)
{
    static const StarControlNames stars[2] = {
        {"chk_star_s", "chk_sxwx1", "rb_wxlx1", "rb_wxlx2", "se_sxwx_x", "se_sxwx_y", "se_star_xz_s"},
        {"chk_star_k", "chk_sxwx2", "rb_wxlx3", "rb_wxlx4", "se_kxwx_x", "se_kxwx_y", "se_star_xz_k"},
    };
    // Index 0 is the solid star, matching the order of the table above.
    return stars[solid ? 0 : 1];
}

const LineControlNames& LineControls(int i)
{
    static const std::vector<LineControlNames> names = [] {
        std::vector<LineControlNames> v;
        for (int k = 1; k <= 8; ++k) {
            const QString n = num(k);
            v.push_back({"chk_line" + n, "cbb_line_type" + n, "se_line_width" + n, "se_line" + n + "_x",
                         "se_line" + n + "_y", "se_line" + n + "_w", "se_line" + n + "_h"});
        }
        return v;
    }();
    return names[std::clamp(i, 1, 8) - 1];
}

ParamTable::ParamTable() : m_params(buildTable()) {}

const ParamTable& ParamTable::instance()
{
    // A function-local static built on the first call; the private constructor keeps this the only
    // table.
    static const ParamTable table;
    return table;
}

const ParamDef* ParamTable::find(const QString& control) const
{
    // The hash is built once, on the first find, from the single table; insert replaces, so if two
    // rows shared a name the later row would be the one found.
    static const QHash<QString, int> index = [this] {
        QHash<QString, int> h;
        for (int i = 0; i < int(m_params.size()); ++i)
            h.insert(m_params[i].control, i);
        return h;
    }();
    const auto it = index.constFind(control);
    // The returned pointer points into m_params and stays valid as long as the static table does.
    return it == index.cend() ? nullptr : &m_params[*it];
}

const ParamDef& ParamTable::at(const QString& control) const
{
    if (const ParamDef* p = find(control))
        return *p;
    // Unlike find, an unknown name is treated as an error and raises QzError.
    throw QzError("unknown parameter " + control);
}

bool IsReadOnUse(const QString& control)
{
    const OutputControlNames& o = OutputControls();
    // The names are taken from OutputControls once, on the first call.
    static const QStringList controls = {o.refresh, o.threshold, o.opacity, o.cut, o.binarize};
    return controls.contains(control);
}

const QStringList& FrameKindItems()
{
    static const QStringList items = {
        QT_TRANSLATE_NOOP("ParamTable", "圆形(椭圆)"), QT_TRANSLATE_NOOP("ParamTable", "矩形"),
        QT_TRANSLATE_NOOP("ParamTable", "圆角矩形"),   QT_TRANSLATE_NOOP("ParamTable", "上三角形"),
        QT_TRANSLATE_NOOP("ParamTable", "下三角形"),   QT_TRANSLATE_NOOP("ParamTable", "左三角形"),
        QT_TRANSLATE_NOOP("ParamTable", "右三角形"),   QT_TRANSLATE_NOOP("ParamTable", "菱形")};
    return items;
}

const QStringList& LineKindItems()
{
    static const QStringList items = {QT_TRANSLATE_NOOP("ParamTable", "横线"), QT_TRANSLATE_NOOP("ParamTable", "竖线"),
                                      QT_TRANSLATE_NOOP("ParamTable", "斜线1"), QT_TRANSLATE_NOOP("ParamTable", "斜线2")};
    return items;
}

const QStringList& HatchStyleNames()
{
    static const QStringList names = {
        "Horizontal", "Vertical", "ForwardDiagonal", "BackwardDiagonal", "Cross", "DiagonalCross",
        "05Percent", "10Percent", "20Percent", "25Percent", "30Percent", "40Percent", "50Percent",
        "60Percent", "70Percent", "75Percent", "80Percent", "90Percent", "LightDownwardDiagonal",
        "LightUpwardDiagonal", "DarkDownwardDiagonal", "DarkUpwardDiagonal", "WideDownwardDiagonal",
        "WideUpwardDiagonal", "LightVertical", "LightHorizontal", "NarrowVertical", "NarrowHorizontal",
        "DarkVertical", "DarkHorizontal", "DashedDownwardDiagonal", "DashedUpwardDiagonal",
        "DashedHorizontal", "DashedVertical", "SmallConfetti", "LargeConfetti", "ZigZag", "Wave",
        "DiagonalBrick", "HorizontalBrick", "Weave", "Plaid", "Divot", "DottedGrid", "DottedDiamond",
        "Shingle", "Trellis", "Sphere", "SmallGrid", "SmallCheckerBoard", "LargeCheckerBoard",
        "OutlinedDiamond", "SolidDiamond"};
    return names;
}

// The outline patterns as the table keeps them, or as they are shown.
static QStringList outlinePatternItems(bool shown)
{
    // Unshown items are the raw UTF-8 sources, the keys kept in the table; shown items are
    // translated, and translate gives back the source where no translation exists.
    const auto text = [shown](const char* source) { return shown ? ShownCaption(source) : QString::fromUtf8(source); };
    QStringList l{text(QT_TRANSLATE_NOOP("ParamTable", "不填充"))};
    const QStringList& names = HatchStyleNames();
    // Items are numbered from 1: the first hatch style gives "格式1:Horizontal", the last
    // "格式53:SolidDiamond"; with "不填充" first and "自定义填充图片" last the list has 55 items, the count
    // given to the fill list in buildTable.
    const QString pattern = text(QT_TRANSLATE_NOOP("ParamTable", "格式%1:%2"));
    for (int i = 0; i < names.size(); ++i)
        l << pattern.arg(QString::number(i + 1), names[i]);
    l << text(QT_TRANSLATE_NOOP("ParamTable", "自定义填充图片"));
    return l;
}

const QStringList& OutlinePatternItems()
{
    // The untranslated list is cached; the shown list is rebuilt on each call so it follows the
    // current translation.
    static const QStringList items = outlinePatternItems(false);
    return items;
}

QString ShownCaption(const QString& text)
{
    // translate takes a char pointer, so the text goes back to UTF-8, the encoding of the table's
    // source literals.
    return QCoreApplication::translate("ParamTable", text.toUtf8().constData());
}

QStringList ShownItems(const QStringList& items)
{
    QStringList shown;
    for (const QString& item : items)
        shown << ShownCaption(item);
    return shown;
}

QStringList ShownOutlinePatternItems() { return outlinePatternItems(true); }

const std::vector<EffectSlider>& EffectSliders()
{
    static const std::vector<EffectSlider> sliders = {
        {"TrackBar1", "Label271", QT_TRANSLATE_NOOP("ParamTable", "高斯模糊"), 0, 20, 0},
        {"TrackBar2", "Label272", QT_TRANSLATE_NOOP("ParamTable", "亮度"), 0, 255, 0},
        {"TrackBar3", "Label273", QT_TRANSLATE_NOOP("ParamTable", "对比度"), -500, 500, 0},
        {"TrackBar4", "Label274", QT_TRANSLATE_NOOP("ParamTable", "饱和度"), -256, 254, -1},
        {"TrackBar5", "Label275", QT_TRANSLATE_NOOP("ParamTable", "海绵"), 0, 20, 0},
    };
    return sliders;
}

const EffectSlider& EffectSliderOf(Effect effect)
{
    // The enum value is the slider's index, so Effect's order must match the order of
    // EffectSliders.
    return EffectSliders()[std::size_t(effect)];
}

QString EffectCaption(const QString& control, int position)
{
    // Saturation shows position + 1: the default -1 is captioned "饱和度(0)" before translation; a
    // control that is no effect slider gives an empty string.
    const bool saturation = control == EffectSliderOf(Effect::Saturation).control;
    for (const EffectSlider& s : EffectSliders())
        if (s.control == control)
            return ShownCaption(s.name) + "(" + num(saturation ? position + 1 : position) + ")";
    return {};
}

} // namespace qzs
