#pragma once
// The colour and font commands of the "格式" menu and of the pages, the free-text editor's
// colour and font buttons and the custom outline picture. Each command that applies a
// change regenerates once and then raises Tf_main::designCommandFinished.
#include "elements/FontValue.h"

#include <QObject>
#include <QSize>
#include <functional>
#include <optional>

namespace qzs {

class SealComposition;
class Tf_main;

// The text extent of "爱" in the font: what the font buttons put into the forced size fields.
QSize MeasureFont(const FontValue& font);

class FormatCommands : public QObject {
    Q_OBJECT
public:
    FormatCommands(SealComposition& comp, Tf_main& window);

    // Colour commands: of a whole group (the "格式" menu and the page buttons of
    // frames and lines) or of one element (its page's button).
    void chooseBackgroundColour();              // 底色
    void chooseFrameColour();                   // 边框颜色: every frame
    void chooseLineColour();                    // 线颜色: every line
    void chooseStarColour();                    // 五星颜色: both stars
    void chooseArcColour();                     // 弧形文字颜色: the four arc texts
    void chooseSubTextColour();                 // 副文文字颜色: the seven sub-texts
    void chooseColourOfAll();                   // 五星/边框/线/弧形文字/副文/自定义文字颜色
    void chooseOneStarColour(bool solid);       // btn3, btn4
    void chooseOneArcColour(int arc);           // BitBtn6, BitBtn7, BitBtn15, BitBtn16
    void chooseOneSubTextColour(int subText);   // BitBtn8 … BitBtn14
    // Font commands.
    void chooseOneArcFont(int arc);             // b_hx1 … b_hx4
    void chooseOneSubTextFont(int subText);     // b_fw1 … b_fw7
    void chooseArcFont();                       // 弧形文字字体
    void chooseSubTextFont();                   // 副文文字字体
    void chooseStarFont(bool solid);            // N10 / btn_sxwx, N23 / btn_kxwx
    // The free-text editor.
    void chooseShownFreeTextColour();           // 文字颜色 of the entry on show
    void chooseShownFreeTextFont();             // "..." font of the entry on show
    void chooseFreeTextFont();                  // 自定义文字字体: all 99
    void chooseFreeTextColour();                // 自定义文字颜色: all 99
    // The custom outline picture (double click on its preview).
    void openOutlinePicture();

    // After a format load or at start: the font buttons' hints and the outline picture
    // preview as the design holds them.
    void ShowDesignExtras();
    // Generation step 5: the eleven text boxes on white when transparent, else on the
    // background colour.
    void TintTextBoxes();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectCommands();
    // Opens the colour dialog; on a choice applies it (with the busy flag when `batch`),
    // regenerates once and reports the command finished.
    void colourCommand(const QString& name, std::optional<TColor> preset, bool batch,
                       const std::function<void(TColor)>& apply);
    void fontCommand(const QString& name, const FontValue& preset, const std::function<void(const FontValue&)>& apply);
    void finish(const QString& name);
    // Sets a number field as a command does: its change handling runs when the text changes.
    void setField(const QString& control, int value);
    void setBoxFont(const QString& box, const FontValue& font);
    void setBoxColour(const QString& box, TColor colour);
    void setHint(const QString& button, const FontValue& font);
    void showBoxFonts();
    // One colour for a whole group of elements.
    void colourFrames(TColor c);
    void colourLines(TColor c);
    void colourStars(TColor c);
    void colourArcTexts(TColor c);
    void colourSubTexts(TColor c);
    void colourFreeTexts(TColor c);

    SealComposition& m_comp;
    Tf_main& m_window;
};

} // namespace qzs
