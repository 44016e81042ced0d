#pragma once
// The composition panel and everything a seal is generated from: the design held in
// the editing controls, the seal elements with their applied values, their stacking
// order, the flags of the main window and the generated results. The desktop program
// and the command-line tool both drive this one object.
#include "elements/ArcLabel.h"
#include "elements/LabelEx.h"
#include "elements/ShapeEx.h"
#include "seal/SealDesign.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <array>
#include <functional>
#include <vector>

namespace qzs {

// The picture element `img2`: draws its picture with the colour of the picture's
// bottom-left pixel left transparent, centred in the panel or at its own position.
struct PictureElement {
    QImage picture;
    bool alignClient = true;
    int left = 0, top = 0;
    bool visible = false;
    void paint(QPainter& p, QSize panel) const;
};

// Shapes of the entries of the frame kind list and the line kind list.
inline constexpr TShapeType FrameKindShapes[8] = {stEllipse, stRectangle, stRoundRect, stTriangle1,
                                                  stTriangle2, stTriangle3, stTriangle4, stDiamond};
inline constexpr TShapeType LineKindShapes[4] = {stHLine, stVLine, stDiagonal1, stDiagonal2};

enum class ElementKind { Frame, Line, Arc, SubText, SolidStar, HollowStar, Picture, FreeText };
struct ElementRef {
    ElementKind kind;
    int index; // 1-based within its kind
    bool operator==(const ElementRef&) const = default;
};

class SealComposition {
public:
    SealComposition();

    SealDesign& design() { return m_design; }
    const SealDesign& design() const { return m_design; }

    // Elements, numbered from 1 as the program names them.
    TShapeEx& frame(int i) { return m_frames.at(i - 1); }        // shapeCircle, shapeCircle2..4
    TShapeEx& line(int i) { return m_lines.at(i - 1); }          // Shape1..8
    TQzArcLabel& arc(int i) { return m_arcs.at(i - 1); }         // QzArcLabel1..4
    TQzLabelEx& subText(int i) { return m_subTexts.at(i - 1); }  // lb_fw1..7
    TQzLabelEx& solidStar() { return m_solidStar; }
    TQzLabelEx& hollowStar() { return m_hollowStar; }
    TQzLabelEx& freeText(int i) { return m_freeTexts.at(i - 1); } // lb_zywz[1..99]
    PictureElement& picture() { return m_picture; }

    // Stacking order, bottom first.
    const std::vector<ElementRef>& stacking() const { return m_stacking; }
    void BringToFront(ElementRef e);
    void SendToBack(ElementRef e);

    // The panel.
    QSize panelSize() const { return m_panelSize; }
    QPoint panelPos() const { return m_panelPos; }
    void SizePanel();
    // Size of the preview area `pnl2` and the height of the page control under it; a
    // window sets them, the headless default sets no limit.
    void setPreviewArea(QSize area, int lowerPagesHeight);
    QSize previewArea() const { return m_previewArea; }

    // A parameter changed in its control: the change handler of that control writes
    // it into its element, then the seal is refreshed. An empty number field stops it.
    void ControlChanged(const QString& control);
    // Runs the element part of every change handler, without refreshing: brings the
    // elements in line with the design after many controls changed at once.
    void ApplyAllControls();
    // The element part of one control's change handler, without refreshing.
    void ApplyControl(const QString& control);

    // The free-text entry shown in the editor (1..99), and choosing another in the list.
    int selectedFreeText() const { return m_selectedFreeText; }
    void SelectFreeText(int entry);
    // Puts the entry's values into the editor controls without applying them back.
    void ShowFreeTextInEditor(int entry);

    // Colour and font holders that live in elements.
    TColor backgroundColor() const { return m_frames[0].BrushColor(); }
    void setBackgroundColor(TColor c) { m_frames[0].setBrushColor(c); }

    void RefreshSeal();
    // The whole generation; guards fail silently, errors raise after the clean-up and
    // leave the previous results.
    void Generate();
    // The image a generation captured before effects were applied (for tests).
    const QImage& storedSeal() const { return m_storedSeal; }
    // The seal as the panel shows it: turned by se_xzjd (made at the first look).
    const QImage& preview() const;
    int generationCount() const { return m_generations; }
    // The last generation that passed its guards ended in an error: the stored seal is
    // older than the design and must not be saved.
    bool generationFailed() const { return m_generationFailed; }

    // Flags of the main window.
    bool busy = false;
    bool startupComplete = true;
    bool binarizedSave = false;
    bool skipSettings = false;

    // The status line during a generation, and a hook the window uses to let pending
    // messages run and repaint.
    std::function<void(const QString& status)> onStatus;
    std::function<void()> onGenerated;
    // Called in a generation right after the capture, while the elements are shown:
    // a vector copy of the seal paints them again through PaintPanel.
    std::function<void()> onCaptured;
    // Paints the visible elements in stacking order with the panel's corner at (1, 1);
    // `background` fills the panel white first.
    void PaintPanel(QPainter& p, bool background);

    static const char* const GeneratingStatus;

private:
    void applyControl(const QString& control);
    void applyStarCaption(bool solid);
    void applyFrameKind(int frame, int index);
    void applyLineKind(int line, int index);
    void applyFillingStripe();
    void prepareFillingPicture();
    void applySubFrameSize(int frame);
    void applyFreeTextControl(const QString& control);
    void applySubText(int i);
    void applyArcText(int i);
    void layOutStar(bool solid);
    void capture(QImage& target);

    SealDesign m_design;
    std::array<TShapeEx, 4> m_frames;
    std::array<TShapeEx, 8> m_lines;
    std::array<TQzArcLabel, 4> m_arcs;
    std::array<TQzLabelEx, 7> m_subTexts;
    TQzLabelEx m_solidStar, m_hollowStar;
    std::vector<TQzLabelEx> m_freeTexts;
    PictureElement m_picture;
    std::vector<ElementRef> m_stacking;

    QSize m_panelSize;
    QPoint m_panelPos{1, 1};
    QSize m_previewArea{1 << 20, 1 << 20};
    int m_lowerPagesHeight = 0;
    int m_selectedFreeText = 1;

    QImage m_storedSeal;
    mutable QImage m_preview;
    mutable int m_previewTurn = 0; // se_xzjd still to be applied to m_preview
    int m_generations = 0;
    bool m_generationFailed = false;
};

QString ArcTextControl(int i);   // e_hxwz1..4
QString SubTextControl(int i);   // e_fw1..7

} // namespace qzs
