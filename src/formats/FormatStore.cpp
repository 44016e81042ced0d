/*
 * Moves a whole seal design between the editor and one section of an INI file. LoadFormat sets
 * each control as an edit would and usually calls ControlChanged after it, so the composition's
 * own handling rebuilds the elements. It also sets some elements directly. SaveFormat writes the
 * same keys back, taking values from the controls where they live there and from the elements
 * otherwise (frame and line colours, star fonts, line geometry, free texts). Each key written must
 * be spelled as the one read, odd spellings included. SaveFormat does not flush; its callers call
 * UpdateFile.
 */
#include "formats/FormatStore.h"

#include "formats/FormatValues.h"
#include "formats/GbkText.h"
#include "seal/Folders.h"
#include "seal/SealComposition.h"
#include "seal/Units.h"

#include <QScopeGuard>
#include <QRegularExpression>
#include <algorithm>

namespace qzs {
namespace {

QString num(int v) { return QString::number(v); }

// Reading into the controls as the editing handlers would, with the busy flag up.
class Loader {
public:
    // All four references are kept, so the composition, the file and the section name must outlive
    // the Loader.
    Loader(SealComposition& c, const TFastIniFile& ini, const QString& s) : c(c), d(c.design()), ini(ini), s(s) {}

    // An editor text; absent leaves the editor unchanged.
    void text(const QString& key, const QString& control)
    {
        // Only a key present in the section changes the editor. Its raw bytes are taken as GBK,
        // and then the control's change handling runs.
        if (const auto raw = ini.ReadRaw(s, key)) {
            d.setText(control, GbkToUnicode(*raw));
            c.ControlChanged(control);
        }
    }
    void check(const QString& control, bool on)
    {
        // Unlike text, the value is always set and the change handling always runs, even when the
        // value is just the default passed in.
        d.setChecked(control, on);
        c.ControlChanged(control);
    }
    void value(const QString& control, int v)
    {
        d.setValue(control, v);
        c.ControlChanged(control);
    }
    // A list selection has no change handling of its own: the caller applies it.
    void list(const QString& control, int index, int count)
    {
        // An index outside 0..count-1 is stored as "-1": list(kind, 9, 8) sets the text "-1",
        // while kind 3 sets "3".
        d.setText(control, num(index >= 0 && index < count ? index : -1));
    }

    SealComposition& c;
    SealDesign& d;
    const TFastIniFile& ini;
    const QString& s;
};

} // namespace

bool IsTextKey(const QString& key)
{
    // Keys match without regard to letter case, as everywhere in the store.
    static const QRegularExpression re("^(arc_[1-4]|fw_text[1-7]|zywz_[0-9]+)$", QRegularExpression::CaseInsensitiveOption);
    // The pattern is anchored. "arc_2" and "zywz_12" match, while "arc_5", "fw_text8" and
    // "zywz_font1" do not.
    return re.match(key).hasMatch();
}

bool IsPathKey(const QString& key)
{
    // Both keys hold file paths and are compared with letter case ignored.
    return key.compare("star_bmp_filename", Qt::CaseInsensitive) == 0 || key.compare("tiaowen", Qt::CaseInsensitive) == 0;
}

void LoadFormat(SealComposition& c, const TFastIniFile& ini, const QString& s)
{
    // The busy flag stays up for the whole load. The guard lowers it on every exit, including an
    // exception from any read.
    c.busy = true;
    const auto clearBusy = qScopeGuard([&c] { c.busy = false; });

    Loader L(c, ini, s);
    SealDesign& d = c.design();
    // This decides once whether arc texts and sub-texts are read encoded; free texts are always
    // read encoded further down.
    const bool encoded = IsEncodedSection(ini, s);

    // Output settings.
    L.value("se_qxd", ini.ReadInteger(s, "ImgQxd", d.value("se_qxd")));
    L.text("xzjd", "se_xzjd");
    L.text("tmd", "e_tmd");
    c.setBackgroundColor(ReadColor(ini, s, "color", c.backgroundColor()));
    L.check("chk_tm", ReadStringFlag(ini, s, "tm", true));

    // Frames.
    for (int f = 1; f <= 4; ++f) {
        const QString n = num(f);
        const FrameControlNames& fc = FrameControls(f);
        TShapeEx& shape = c.frame(f);
        L.text("frame_width" + n, fc.width);
        L.text("frame_height" + n, fc.height);
        L.text("frame_line_width" + n, fc.lineWidth);
        const int kind = ReadListIndex(ini, s, "frame_type" + n, 0);
        // With an index outside 0..7, the list shows -1 while the shape keeps the kind it had,
        // since setShape runs only for a valid index.
        L.list(fc.kind, kind, 8);
        if (kind >= 0 && kind < 8)
            shape.setShape(FrameKindShapes[kind]);
        shape.setPenColor(ReadColor(ini, s, "frame_color" + n, shape.Pen().Color));
        L.text("left_frame" + n, fc.x);
        L.text("top_frame" + n, fc.y);
        // Only frame 1 stores millimetres, converted with MmToPixel at the resolution just loaded.
        // Frames 2 to 4 take their control values as pixels.
        if (f == 1) {
            const int dpi = d.value("se_qxd");
            shape.setWidth(MmToPixel(d.value(fc.width), dpi));
            shape.setHeight(MmToPixel(d.value(fc.height), dpi));
        } else {
            shape.setWidth(d.value(fc.width));
            shape.setHeight(d.value(fc.height));
        }
        // A frame with line width 0 is hidden, and just below it is skipped when frames are
        // brought to the front.
        shape.setVisible(d.value(fc.lineWidth) != 0);
        shape.setLeft(d.value(fc.x));
        shape.setTop(d.value(fc.y));
        L.check(fc.smoothing, ReadNumericFlag(ini, s, "frame_ph_" + n, true));
        // The smoothing box is set first, so the shape takes the state the box actually holds.
        shape.setUseGdiplus(d.isChecked(fc.smoothing));
        if (shape.Visible())
            c.BringToFront({ElementKind::Frame, f});
    }

    // Stars: solid "0", hollow "1".
    for (int k = 0; k < 2; ++k) {
        // k 0 is the solid star: key suffix "0", visible by default. k 1 is the hollow star:
        // suffix "1", hidden by default.
        const bool solid = k == 0;
        const QString n = num(k);
        const StarControlNames& sc = StarControls(solid);
        TQzLabelEx& star = solid ? c.solidStar() : c.hollowStar();
        L.check(sc.show, ReadStringFlag(ini, s, "star_visible" + n, solid));
        L.check(sc.asterisk, ReadStringFlag(ini, s, "star_replace" + n, false));
        FontValue font = star.Font();
        // ReadFont fills a copy that starts as the star's current font, and the copy is then set
        // back.
        ReadFont(ini, s, "star_font" + n, font);
        star.setFont(font);
        const bool centre = ReadPositionChoice(ini, s, "star_postion" + n) == PositionChoice::Centre;
        // Only the box for the position read is checked here; nothing here unchecks the other one.
        L.check(centre ? sc.centred : sc.ownPosition, true);
        L.text("star_position_x" + n, sc.x);
        L.text("star_position_y" + n, sc.y);
        L.text("star_rotation" + n, sc.rotation);
    }

    // External picture.
    L.check("chk_bmp", ReadStringFlag(ini, s, "star_bmp", false));
    // The picture path is set without any change handling.
    d.setText("btn_bmp", ReadPath(ini, s, "star_bmp_filename", d.text("btn_bmp")));
    L.text("star_bmp_bl", "se_bmp_bl");
    L.text("star_bmp_xzjd", "se_bmp_xz");
    L.check(ReadPositionChoice(ini, s, "star_bmp_wz") == PositionChoice::Centre ? "rb_wxlx5" : "rb_wxlx6", true);
    L.text("star_bmp_wz_x", "se_bmp_x");
    L.text("star_bmp_wz_y", "se_bmp_y");

    // Arc texts.
    for (int i = 1; i <= 4; ++i) {
        const QString n = num(i);
        const ArcControlNames& a = ArcControls(i);
        // A section marked as encoded is read through ReadEncodedText, which takes no default.
        // Otherwise the plain string is read, falling back to the current text.
        if (encoded)
            d.setText(a.text, ReadEncodedText(ini, s, "arc_" + n));
        else
            d.setText(a.text, ini.ReadString(s, "arc_" + n, d.text(a.text)));
        // The change handling runs for the text whether or not the key was present.
        c.ControlChanged(a.text);
        L.text("arc_radius" + n, a.radius);
        FontValue font = d.boxFont(a.text);
        ReadFont(ini, s, "hxwz_font" + n, font);
        d.setBoxFont(a.text, font);
        L.text("arc_text_jjfw" + n, a.begin);
        L.text("arc_text_xzjd" + n, a.end);
        // The force box defaults to its current state, so an absent key leaves it as it is but
        // still runs the change handling.
        L.check(a.force, ReadNumericFlag(ini, s, "arc_font_ctrol" + n, d.isChecked(a.force)));
        // Only arc 4 defaults to a V arc.
        L.check(a.vArc, ReadStringFlag(ini, s, "arc_v" + n, i == 4));
        L.text("arc_font_ctrol_width" + n, a.width);
        L.text("arc_font_ctrol_height" + n, a.height);
        L.text("arc_font_ctrol_cx" + n, a.weight);
        L.text("arc_hxwz_x" + n, a.x);
        L.text("arc_hxwz_y" + n, a.y);
    }

    // Sub-texts.
    for (int i = 1; i <= 7; ++i) {
        const QString n = num(i);
        const SubTextControlNames& t = SubTextControls(i);
        if (encoded)
            d.setText(t.text, ReadEncodedText(ini, s, "fw_text" + n));
        else
            d.setText(t.text, ini.ReadString(s, "fw_text" + n, d.text(t.text)));
        c.ControlChanged(t.text);
        FontValue font = d.boxFont(t.text);
        ReadFont(ini, s, "fw_font" + n, font);
        d.setBoxFont(t.text, font);
        L.text("fw_x" + n, t.x);
        L.text("fw_y" + n, t.y);
        L.check(t.force, ReadNumericFlag(ini, s, "fw_font_ctrol" + n, d.isChecked(t.force)));
        L.text("fw_font_ctrol_width" + n, t.width);
        L.text("fw_font_ctrol_height" + n, t.height);
        L.text("fw_font_ctrol_zjj" + n, t.interval);
        L.text("fw_font_ctrol_cx" + n, t.weight);
        L.text("fw_xz" + n, t.rotation);
        L.check(t.smoothing, ReadNumericFlag(ini, s, "fw_ph" + n, false));
    }

    // Lines.
    for (int i = 1; i <= 8; ++i) {
        const QString n = num(i);
        TShapeEx& line = c.line(i);
        // One colour serves both the pen and the brush of the line.
        const TColor colour = ReadColor(ini, s, "line_color" + n, line.Pen().Color);
        line.setPenColor(colour);
        TBrush brush = line.Brush();
        brush.Color = colour;
        line.setBrush(brush);
        const LineControlNames& lc = LineControls(i);
        L.check(lc.show, ReadStringFlag(ini, s, "line_visible" + n, false));
        // Each geometry value falls back to its control. The controls are then set from the line,
        // as it holds the values after the four setters.
        line.setWidth(ReadStrictInteger(ini, s, "line_width" + n, d.value(lc.width)));
        line.setHeight(ReadStrictInteger(ini, s, "line_height" + n, d.value(lc.height)));
        line.setLeft(ReadStrictInteger(ini, s, "line_left" + n, d.value(lc.x)));
        line.setTop(ReadStrictInteger(ini, s, "line_top" + n, d.value(lc.y)));
        const int lw = line.Width(), lh = line.Height(), ll = line.Left(), lt = line.Top();
        L.value(lc.width, lw);
        L.value(lc.height, lh);
        L.value(lc.x, ll);
        L.value(lc.y, lt);
        // The pen width goes into its control first and reaches the line from there, below.
        L.value(lc.penWidth, ini.ReadInteger(s, "line_pen" + n, d.value(lc.penWidth)));
        // The kind comes from ReadInteger rather than ReadListIndex, unlike for frames. A kind
        // outside 0..3 leaves the line's shape as it was.
        const int kind = ini.ReadInteger(s, "line_type" + n, d.value(lc.kind));
        L.list(lc.kind, kind, 4);
        if (kind >= 0 && kind < 4)
            line.setShape(LineKindShapes[kind]);
        line.setPenWidth(d.value(lc.penWidth));
        // Every line is sent to the back, in order 1 to 8, whether it is shown or not.
        c.SendToBack({ElementKind::Line, i});
    }

    // Free texts.
    for (int i = 1; i <= FreeTextCount; ++i) {
        const QString n = num(i);
        TQzLabelEx& t = c.freeText(i);
        // Free texts are set on the labels directly, with no change handling, and their text is
        // always read encoded.
        t.setCaption(ReadEncodedText(ini, s, "zywz_" + n));
        FontValue font = t.Font();
        ReadFont(ini, s, "zywz_font" + n, font);
        t.setFont(font);
        // Only the exact string "1" turns the fixed word size on.
        t.setMandatoryWordSize(ini.ReadString(s, "zywz_size" + n, "0") == "1");
        t.setWordWidth(ini.ReadInteger(s, "zywz_width" + n, 20));
        t.setWordHeight(ini.ReadInteger(s, "zywz_height" + n, 30));
        t.setRotation(ini.ReadInteger(s, "zywz_rotaion" + n, 0));
        t.setWordWeight(ini.ReadInteger(s, "zywz_ztcx" + n, 1));
        t.setUseGdiplus(ReadNumericFlag(ini, s, "zywz_ph" + n, false));
        t.setLeft(ini.ReadInteger(s, "zywz_left" + n, t.Left()));
        t.setTop(ini.ReadInteger(s, "zywz_top" + n, t.Top()));
    }
    // The editor is refreshed once, after all free texts are loaded, and only for the selected
    // one.
    c.ShowFreeTextInEditor(c.selectedFreeText());

    // Effects.
    const int fxDefaults[5] = {0, 0, 0, -1, 0};
    // The trackbar values are set without change handling, which runs for them at the end.
    // TrackBar4 defaults to -1 and the others to 0.
    for (int i = 1; i <= 5; ++i)
        d.setValue("TrackBar" + num(i), ini.ReadInteger(s, "texiao" + num(i), fxDefaults[i - 1]));

    // Main-frame fill.
    d.setText("cb_bktc.Hint", ReadPath(ini, s, "tiaowen", QString()).trimmed());
    // The list holds 55 entries. Its change handling is called explicitly, since list does not
    // call it.
    L.list("cb_bktc", ReadListIndex(ini, s, "use_tiaowen", 0), 55);
    c.ControlChanged("cb_bktc");

    // The ezh values go straight into the design, with no change handling of their own.
    d.setChecked("chk_ezh", ReadNumericFlag(ini, s, "ezh", d.isChecked("chk_ezh")));
    d.setValue("se_ezh", ini.ReadInteger(s, "ezh_fz", d.value("se_ezh")));
    // This runs last, so each effect's change handling sees every other value of the section
    // already loaded.
    for (int i = 1; i <= 5; ++i)
        c.ControlChanged("TrackBar" + num(i));
}

void SaveFormat(SealComposition& c, TFastIniFile& ini, const QString& s, const QString& name)
{
    const SealDesign& d = c.design();
    // text writes a control's text as it stands; flag writes a check state as a string flag, the
    // form that ReadStringFlag reads.
    auto text = [&](const QString& key, const QString& control) { ini.WriteString(s, key, d.text(control)); };
    auto flag = [&](const QString& key, const QString& control) { WriteStringFlag(ini, s, key, d.isChecked(control)); };

    // Every saved section gets "first" set to "0" and the given name.
    ini.WriteString(s, "first", "0");
    ini.WriteString(s, "name", name);
    text("ImgQxd", "se_qxd");
    text("xzjd", "se_xzjd");
    text("tmd", "e_tmd");
    WriteColor(ini, s, "color", c.backgroundColor());
    flag("tm", "chk_tm");

    for (int f = 1; f <= 4; ++f) {
        const QString n = num(f);
        const FrameControlNames& fc = FrameControls(f);
        text("frame_width" + n, fc.width);
        text("frame_height" + n, fc.height);
        text("frame_line_width" + n, fc.lineWidth);
        // The kind is written as the list's value, so a list showing -1 stores -1.
        ini.WriteInteger(s, "frame_type" + n, d.value(fc.kind));
        WriteColor(ini, s, "frame_color" + n, c.frame(f).Pen().Color);
        text("left_frame" + n, fc.x);
        text("top_frame" + n, fc.y);
        WriteNumericFlag(ini, s, "frame_ph_" + n, d.isChecked(fc.smoothing));
    }

    for (int k = 0; k < 2; ++k) {
        const bool solid = k == 0;
        const QString n = num(k);
        const StarControlNames& sc = StarControls(solid);
        flag("star_visible" + n, sc.show);
        flag("star_replace" + n, sc.asterisk);
        WriteFont(ini, s, "star_font" + n, (solid ? c.solidStar() : c.hollowStar()).Font());
        WritePositionChoice(ini, s, "star_postion" + n,
                            d.isChecked(sc.centred) ? PositionChoice::Centre : PositionChoice::Custom);
        text("star_position_x" + n, sc.x);
        text("star_position_y" + n, sc.y);
        text("star_rotation" + n, sc.rotation);
    }

    flag("star_bmp", "chk_bmp");
    WritePath(ini, s, "star_bmp_filename", d.text("btn_bmp"));
    text("star_bmp_bl", "se_bmp_bl");
    text("star_bmp_xzjd", "se_bmp_xz");
    WritePositionChoice(ini, s, "star_bmp_wz", d.isChecked("rb_wxlx5") ? PositionChoice::Centre : PositionChoice::Custom);
    text("star_bmp_wz_x", "se_bmp_x");
    text("star_bmp_wz_y", "se_bmp_y");

    for (int i = 1; i <= 4; ++i) {
        const QString n = num(i);
        const ArcControlNames& a = ArcControls(i);
        // Arc texts, sub-texts and free texts are always written encoded, whatever form the
        // section was read in.
        WriteEncodedText(ini, s, "arc_" + n, d.text(a.text));
        text("arc_radius" + n, a.radius);
        WriteFont(ini, s, "hxwz_font" + n, d.boxFont(a.text));
        text("arc_text_jjfw" + n, a.begin);
        text("arc_text_xzjd" + n, a.end);
        WriteNumericFlag(ini, s, "arc_font_ctrol" + n, d.isChecked(a.force));
        flag("arc_v" + n, a.vArc);
        text("arc_font_ctrol_width" + n, a.width);
        text("arc_font_ctrol_height" + n, a.height);
        text("arc_font_ctrol_cx" + n, a.weight);
        text("arc_hxwz_x" + n, a.x);
        text("arc_hxwz_y" + n, a.y);
    }

    for (int i = 1; i <= 7; ++i) {
        const QString n = num(i);
        const SubTextControlNames& t = SubTextControls(i);
        WriteEncodedText(ini, s, "fw_text" + n, d.text(t.text));
        WriteFont(ini, s, "fw_font" + n, d.boxFont(t.text));
        text("fw_x" + n, t.x);
        text("fw_y" + n, t.y);
        WriteNumericFlag(ini, s, "fw_font_ctrol" + n, d.isChecked(t.force));
        text("fw_font_ctrol_width" + n, t.width);
        text("fw_font_ctrol_height" + n, t.height);
        text("fw_font_ctrol_zjj" + n, t.interval);
        text("fw_font_ctrol_cx" + n, t.weight);
        text("fw_xz" + n, t.rotation);
        WriteNumericFlag(ini, s, "fw_ph" + n, d.isChecked(t.smoothing));
    }

    for (int i = 1; i <= 8; ++i) {
        const QString n = num(i);
        TShapeEx& line = c.line(i);
        WriteColor(ini, s, "line_color" + n, line.Pen().Color);
        const LineControlNames& lc = LineControls(i);
        flag("line_visible" + n, lc.show);
        // Line geometry is taken from the line element, not from its controls.
        ini.WriteInteger(s, "line_width" + n, line.Width());
        ini.WriteInteger(s, "line_height" + n, line.Height());
        ini.WriteInteger(s, "line_left" + n, line.Left());
        ini.WriteInteger(s, "line_top" + n, line.Top());
        ini.WriteInteger(s, "line_pen" + n, d.value(lc.penWidth));
        ini.WriteInteger(s, "line_type" + n, d.value(lc.kind));
    }

    for (int i = 1; i <= 5; ++i)
        ini.WriteInteger(s, "texiao" + num(i), d.value("TrackBar" + num(i)));
    WritePath(ini, s, "tiaowen", d.text("cb_bktc.Hint").trimmed());
    // The pattern path and its list index are written as separate keys; LoadFormat reads them back
    // into the hint and the list.
    ini.WriteInteger(s, "use_tiaowen", d.value("cb_bktc"));

    for (int i = 1; i <= FreeTextCount; ++i) {
        const QString n = num(i);
        TQzLabelEx& t = c.freeText(i);
        WriteEncodedText(ini, s, "zywz_" + n, t.Caption());
        WriteFont(ini, s, "zywz_font" + n, t.Font());
        WriteStringFlag(ini, s, "zywz_size" + n, t.MandatoryWordSize());
        ini.WriteInteger(s, "zywz_width" + n, t.WordWidth());
        ini.WriteInteger(s, "zywz_height" + n, t.WordHeight());
        ini.WriteInteger(s, "zywz_rotaion" + n, t.Rotation());
        ini.WriteInteger(s, "zywz_ztcx" + n, t.WordWeight());
        WriteNumericFlag(ini, s, "zywz_ph" + n, t.UseGdiplus());
        ini.WriteInteger(s, "zywz_left" + n, t.Left());
        ini.WriteInteger(s, "zywz_top" + n, t.Top());
    }

    WriteNumericFlag(ini, s, "ezh", d.isChecked("chk_ezh"));
    ini.WriteInteger(s, "ezh_fz", d.value("se_ezh"));
}

QString FormatFileFor(const QString& section)
{
    // Section "0" holds the settings kept between runs and lives in the settings file. Every other
    // section is a slot of the store. Both files sit in the data folder.
    return DataFolder() + (section == "0" ? SettingsFileName : FormatStoreFileName);
}

void LoadFormat(SealComposition& c, const QString& section)
{
    // Each call opens the file for this one load.
    const TFastIniFile ini(FormatFileFor(section));
    LoadFormat(c, ini, section);
}

void SaveFormat(SealComposition& c, const QString& section, const QString& name)
{
    TFastIniFile ini(FormatFileFor(section));
    SaveFormat(c, ini, section, name);
    // The section reaches the file through UpdateFile before the instance ends.
    ini.UpdateFile();
}

} // namespace qzs
