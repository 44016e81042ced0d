#pragma once
// TQzArcLabel: a caption set character by character along an ellipse inscribed in the
// label, each character turned to stand on the arc.
#include "elements/TntLabel.h"
#include "elements/FontMapping.h"
#include "elements/FontValue.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

class QPainter;

namespace qzs {

// One character on the arc: its arc angle, measured size, reference point (top-left of
// its unturned cell, offsets included) and turn in degrees counter-clockwise.
struct ArcGlyph {
    QString text;
    int theta = 0;
    QSize extent;
    QPoint reference;
    int turn = 0;
};

class TQzArcLabel : public TTntLabel {
public:
    TQzArcLabel() : TTntLabel(false) {}

    // Aligned to fill the panel: the bounds become the panel's client area.
    void setAlignClient(int panelWidth, int panelHeight) { setBounds(0, 0, panelWidth, panelHeight); }


    int radius() const { return m_radius; }
    void setradius(int v);
    void setRadius(int v) { setradius(v); }
    int AngleBegin() const { return m_angleBegin; }
    void setAngleBegin(int v);
    int AngleEnd() const { return m_angleEnd; }
    void setAngleEnd(int v);
    int WordHeight() const { return m_wordHeight; }
    void setWordHeight(int v);
    int WordWidth() const { return m_wordWidth; }
    void setWordWidth(int v);
    bool MandatoryWordSize() const { return m_mandatory; }
    void setMandatoryWordSize(bool v);
    bool Reverse() const { return m_reverse; }
    void setReverse(bool v);
    int WordWeight() const { return m_wordWeight; }
    void setWordWeight(int v);
    int WordLeft() const { return m_wordLeft; }
    void setWordLeft(int v);
    int WordTop() const { return m_wordTop; }
    void setWordTop(int v);

    int RepaintCount() const { return m_repaints; }
    const QStringList& CharList() const { return m_charList; }

    // Puts begin and end in order (the swap is kept) and places every character.
    std::vector<ArcGlyph> Layout();

    // The font a character is measured with, and the one it is drawn with.
    LogFont MeasureFont() const;
    LogFont DrawFont(int turn) const;

    void paint(QPainter& p);

private:
    static int normaliseAngle(int v);
    LogFont drawFont(int turn, bool doubleByteCaption) const;
    void repaint() { ++m_repaints; }


    int m_radius = 0;
    int m_angleBegin = 180;
    int m_angleEnd = 360;
    int m_wordHeight = 16;
    int m_wordWidth = 16;
    bool m_mandatory = false;
    bool m_reverse = false;
    int m_wordWeight = 7;
    int m_wordLeft = 0;
    int m_wordTop = 0;

    QStringList m_charList;
    int m_repaints = 0;
};

} // namespace qzs
