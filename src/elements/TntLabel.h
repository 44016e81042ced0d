#pragma once
// The Unicode-caption label both text elements derive from: caption, font (with its
// colour), background colour, transparency and automatic sizing.
#include "elements/ControlBounds.h"
#include "elements/FontValue.h"

#include <QString>

namespace qzs {

class TTntLabel : public TControlBounds {
public:
    const QString& Caption() const { return m_caption; }
    void setCaption(const QString& v) { m_caption = v; }
    const FontValue& Font() const { return m_font; }
    void setFont(const FontValue& v) { m_font = v; }
    TColor Color() const { return m_color; }
    void setColor(TColor v) { m_color = v; }
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool v) { m_transparent = v; }
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool v) { m_autoSize = v; }

protected:
    explicit TTntLabel(bool autoSize) : TControlBounds(65, 17), m_autoSize(autoSize) {}

    QString m_caption;
    FontValue m_font;
    TColor m_color = 0xFF00000F; // the system colour of button faces
    // The seal panel needs its texts transparent; the generation never sets it.
    bool m_transparent = true;
    bool m_autoSize;
};

} // namespace qzs
