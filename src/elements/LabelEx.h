#pragma once
// TQzLabelEx: a caption drawn as one straight line, optionally turned by any angle,
// with a forced character size, weight and spacing, hard-edged or anti-aliased.
#include "elements/TntLabel.h"
#include "elements/FontMapping.h"
#include "elements/FontValue.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

class QPainter;

namespace qzs {

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

class TQzLabelEx : public TTntLabel {
public:
    TQzLabelEx() : TTntLabel(true) {}

    bool Enabled() const { return m_enabled; }
    void setEnabled(bool v) { m_enabled = v; }

    // Switching automatic sizing on sizes the label at once.
    void setAutoSize(bool v);
    TAlign Align() const { return m_align; }
    void setAlign(TAlign v) { m_align = v; }
    // Aligned to fill its parent: the bounds become the parent's client area.
    void setAlignClient(int parentWidth, int parentHeight);

    // Plain painting with the caption centred both ways (the stars' alignment).
    bool Centred() const { return m_centred; }
    void setCentred(bool v) { m_centred = v; }

    bool UseGdiplus() const { return m_useGdiplus; }
    void setUseGdiplus(bool v);
    int Rotation() const { return m_rotation; }
    void setRotation(int v);
    int WordHeight() const { return m_wordHeight; }
    void setWordHeight(int v);
    int WordWidth() const { return m_wordWidth; }
    void setWordWidth(int v);
    int WordInterval() const { return m_wordInterval; }
    void setWordInterval(int v);
    bool MandatoryWordSize() const { return m_mandatory; }
    void setMandatoryWordSize(bool v);
    int WordWeight() const { return m_wordWeight; }
    void setWordWeight(int v);

    int RepaintCount() const { return m_repaints; }

    // The layout step of a paint: text origin and, with automatic sizing, the size.
    void Layout();
    QPoint TextOrigin() const { return m_textOrigin; }

    // Cells of the characters in the anti-aliased renderer under a forced size, in the
    // label's unturned coordinates.
    std::vector<QRect> CharacterCells() const;

    // The logical fonts of the drawing steps.
    LogFont LayoutFont() const;
    LogFont GdiFontDescription() const;
    LogFont GdiplusFontDescription() const;

    // Draws the label at its position (panel coordinates), clipped to its bounds.
    void paint(QPainter& p);

private:
    bool plain() const { return !m_useGdiplus && m_rotation == 0 && !m_mandatory; }
    LogFont forcedDescription(int escapement, int width) const;
    void plainAutoSize();
    void paintPlain(QPainter& p);
    void paintGdi(QPainter& p);
    void paintGdiplus(QPainter& p);
    void repaint() { ++m_repaints; }

    bool m_enabled = true;
    TAlign m_align = alNone;

    bool m_centred = false;
    bool m_useGdiplus = true;
    int m_rotation = 0;
    int m_wordHeight = 16;
    int m_wordWidth = 16;
    int m_wordInterval = 1;
    bool m_mandatory = false;
    int m_wordWeight = 7;

    QPoint m_textOrigin;
    // the unturned text's measured extent, the frame turned text is laid out in
    QSize m_textFrame;
    int m_repaints = 0;
};

} // namespace qzs
