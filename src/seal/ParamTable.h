#pragma once
// Every parameter of a seal design, by the name of its editing control. The design
// model, the format store, the window's pages and the tests all read this one table;
// code that means one parameter takes its name from the groups of names below.
#include <QString>
#include <QStringList>
#include <vector>

namespace qzs {

enum class ParamKind {
    Spin,       // number field: keeps its text, clamped when focus leaves
    Check,      // check box, "1"/"0"
    Radio,      // one of a pair (group), "1"/"0"
    List,       // drop-down list, item index
    Text,       // text box
    Slider,     // track bar position
    Caption,    // a button caption that carries a value (the picture file)
};

// How a number follows the resolution: a length in output pixels grows with it; a
// position is a length measured from the panel's corner, whose margin stays 5 pixels.
enum class PixelMeasure {
    None,     // millimetres, angles, weights, choices, texts
    Length,   // sizes, widths, spacings, offsets; the picture's scale in percent
    Position, // left and top of an element, the arc texts' inset from the panel's edge
};

struct ParamDef {
    QString control;      // e_width
    ParamKind kind;
    QString caption;      // "矩形宽度"
    int minimum = 0;      // spin, slider; list: 0
    int maximum = 0;      // list: item count - 1; text: maximum length in characters
    bool limited = true;  // false: a spin field without range (arc offsets)
    int typingLimit = 0;  // characters that can be typed into a spin field
    QString defaultValue; // as the control's text: "40", "1", "0", an item index, a text
    QString page;         // editing page
    QString group;        // radio group; empty otherwise
    PixelMeasure measure = PixelMeasure::None;
};

class ParamTable {
public:
    static const ParamTable& instance();

    const std::vector<ParamDef>& all() const { return m_params; }
    // nullptr when the name is not a parameter.
    const ParamDef* find(const QString& control) const;
    const ParamDef& at(const QString& control) const; // throws for an unknown name

private:
    ParamTable();
    std::vector<ParamDef> m_params;
};

// Controls without change handling: they are read when used and regenerate nothing.
bool IsReadOnUse(const QString& control);

// Fixed choice tables, item texts exactly as shown.
const QStringList& FrameKindItems();   // 8
const QStringList& LineKindItems();    // 4
const QStringList& HatchStyleNames();  // 53, in hatch style order
const QStringList& OutlinePatternItems(); // 55: "不填充", "格式1:Horizontal" … "自定义填充图片"

// What the designer shows, in the user's language; the table keeps the program's own
// texts, which stay the keys. A caption, a list item or an effect's name:
QString ShownCaption(const QString& text);
// FrameKindItems(), LineKindItems() as shown.
QStringList ShownItems(const QStringList& items);
QStringList ShownOutlinePatternItems();

// Effect sliders: caption names and the text of their caption labels.
struct EffectSlider {
    QString control;  // TrackBar1
    QString label;    // Label271
    QString name;     // "高斯模糊"
    int minimum, maximum, defaultValue;
};
const std::vector<EffectSlider>& EffectSliders();
// The effects, in the order of EffectSliders().
enum class Effect { Blur, Lightness, Contrast, Saturation, Sponge };
const EffectSlider& EffectSliderOf(Effect effect);
// The shown name + "(" + value + ")"; saturation shows position + 1.
QString EffectCaption(const QString& control, int position);

// Controls of the output page.
struct OutputControlNames {
    QString transparent, rotation, resolution, threshold, opacity, cut, binarize, refresh;
};
const OutputControlNames& OutputControls();
// The main frame's outline fill: the pattern list and the custom picture's file, which
// lives in the list's hint.
struct OutlineControlNames {
    QString pattern, picture;
};
const OutlineControlNames& OutlineControls();
// Controls of the outside picture; `file` is the button whose caption holds its file.
struct PictureControlNames {
    QString use, file, centred, ownPosition, x, y, scale, rotation;
};
const PictureControlNames& PictureControls();
// The free-text editor, which shows the entry chosen in the list of free texts.
struct FreeTextEditorNames {
    QString text, x, y, rotation, force, weight, width, height, smoothing;
};
const FreeTextEditorNames& FreeTextEditor();

// Controls of arc text i (1 = main arc, 2..4 = sub-arcs 1..3).
struct ArcControlNames {
    QString text, begin, end, radius, width, height, force, vArc, weight, x, y;
};
const ArcControlNames& ArcControls(int i);
// Controls of sub-text i (1..7).
struct SubTextControlNames {
    QString text, x, y, rotation, interval, width, height, weight, force, smoothing;
};
const SubTextControlNames& SubTextControls(int i);

// Controls of frame f (1 = main frame, 2..4 = sub-frames 1..3).
struct FrameControlNames {
    QString kind, width, height, lineWidth, x, y, smoothing;
};
const FrameControlNames& FrameControls(int f);
// Controls of the solid (true) or hollow star.
struct StarControlNames {
    QString show, asterisk, centred, ownPosition, x, y, rotation;
};
const StarControlNames& StarControls(bool solid);
// Controls of line i (1..8).
struct LineControlNames {
    QString show, kind, penWidth, x, y, width, height;
};
const LineControlNames& LineControls(int i);

// The 99 free texts.
constexpr int FreeTextCount = 99;
struct FreeTextDefaults {
    static constexpr int left = 10, top = 10, rotation = 0, wordWeight = 7;
    static constexpr int wordWidth = 16, wordHeight = 16;
    static constexpr bool mandatoryWordSize = false, useGdiplus = false;
    static constexpr int fontPixels = 35; // the panel's font: "宋体", 35 px
};

} // namespace qzs
