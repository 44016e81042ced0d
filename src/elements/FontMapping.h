#pragma once
// Fonts and colours of the seal elements on this platform: the stored font and the
// logical font of the drawing steps become a QFont of an installed face, sized so that
// a seal designed for the original Windows face keeps about the same glyph boxes.
#include "elements/FontValue.h"
#include "elements/QzTypes.h"

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QSize>
#include <QStringList>

class QPainter;

namespace qzs {

// System colour indices used by the elements.
enum SystemColor {
    COLOR_WINDOW = 5,
    COLOR_WINDOWTEXT = 8,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_BTNHIGHLIGHT = 20,
};
constexpr TColor clBtnFace = 0xFF000000u | COLOR_BTNFACE;
constexpr TColor clBtnShadow = 0xFF000000u | COLOR_BTNSHADOW;
constexpr TColor clBtnHighlight = 0xFF000000u | COLOR_BTNHIGHLIGHT;

// A colour with system colours resolved to the classic Windows palette, still 0x00BBGGRR.
TColor ColorToRGB(TColor color);
// The colour as Qt draws it (system colours resolved).
QColor ToQColor(TColor color);

// Installed faces to try for a face name, best first; never empty.
QStringList MapFontFace(const QString& face);

// The logical font of a drawing step: signed height (negative = character height,
// positive = cell height), average character width (0 = natural), weight (0 = regular),
// escapement in tenths of a degree counter-clockwise.
struct LogFont {
    QString face = QStringLiteral("宋体");
    int height = -13;
    int width = 0;
    int weight = 0;
    int escapement = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charExtra = 0; // extra space after each character, pixels

    static LogFont fromFontValue(const FontValue& f);
};

// A logical font realised on an installed face, with the metrics the drawing steps use:
// the cell (ascent + descent) and the ascent of the original face at this size.
class GdiFont {
public:
    explicit GdiFont(const LogFont& lf);

    const QFont& font() const { return m_font; }
    const LogFont& logFont() const { return m_lf; }
    int emPixels() const { return m_em; }
    double ascent() const { return m_ascent; }
    int cellHeight() const { return m_cell; }

    // Width and height in whole pixels, as the text extent of the original system.
    QSize textExtent(const QString& text) const;

    // Outline of the text with the top-left corner of its cell at the origin, unturned.
    QPainterPath textPath(const QString& text) const;

    // Draws the text with the top-left corner of its cell at `origin`, turned by the
    // font's escapement about that point.
    void drawText(QPainter& p, QPointF origin, const QString& text, const QColor& color) const;

    // As drawText, but the glyph outlines are stroked with a pen of `penWidth` pixels and
    // filled, which thickens every stroke.
    void strokeText(QPainter& p, QPointF origin, const QString& text, const QColor& color,
                    int penWidth) const;

private:
    LogFont m_lf;
    QFont m_font;
    int m_em = 13;
    int m_cell = 13;
    double m_ascent = 11;
};

} // namespace qzs
