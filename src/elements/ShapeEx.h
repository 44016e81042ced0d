#pragma once
// TShapeEx: one frame or line of a seal, drawn inside its own bounds either hard-edged
// (pen and brush as set) or anti-aliased with rotation, inset, a patterned outline and a
// fill colour of its own.
#include "elements/ControlBounds.h"
#include "elements/QzTypes.h"

#include <QPoint>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <vector>

class QPainter;

namespace qzs {

enum TShapeType : std::uint8_t {
    stRectangle,
    stSquare,
    stRoundRect,
    stRoundSquare,
    stEllipse,
    stCircle,
    stHLine,
    stVLine,
    stTriangle1,
    stTriangle2,
    stTriangle3,
    stTriangle4,
    stDiamond,
    stDiagonal1,
    stDiagonal2,
};
constexpr int ShapeTypeCount = 15;

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

struct TBrush {
    TBrushStyle Style = bsSolid;
    TColor Color = clWhite;
    bool operator==(const TBrush&) const = default;
};

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
    bool operator==(const TPen&) const = default;
};

using tpoints = std::vector<QPoint>;

// Opaque ARGB of a stored colour; a system colour is not resolved, its low bytes are used.
std::uint32_t ColorToArgb(TColor color);

// The figure's box inside the control, from the pen width and the kind.
struct TShapeBox {
    int X = 0, Y = 0, W = 0, H = 0, S = 0, Wc = 0, Hc = 0;
};

class TShapeEx : public TControlBounds {
public:
    TShapeEx();


    const TBrush& Brush() const { return m_brush; }
    const TPen& Pen() const { return m_pen; }
    void setBrush(const TBrush& brush);
    void setPen(const TPen& pen);
    void setPenWidth(int width);
    void setPenColor(TColor color);
    void setBrushStyle(TBrushStyle style);

    bool UseGdiplus() const { return m_useGdiplus; }
    void setUseGdiplus(bool v);
    TShapeType Shape() const { return m_shape; }
    void setShape(TShapeType v);
    TColor BrushColor() const { return m_brushColor; }
    void setBrushColor(TColor v) { m_brushColor = v; }
    int Angle() const { return m_angle; }
    void setAngle(int v);
    int AroundWidth() const { return m_aroundWidth; }
    void setAroundWidth(int v);
    const QString& FillingStripe() const { return m_fillingStripe; }
    void setFillingStripe(const QString& v);
    // The picture of a FillingStripe that names a picture file. Elements read no files:
    // the owner of the shape decodes it and hands it down. Without one such a stripe
    // draws the plain outline.
    void setFillingPicture(const QImage& picture);
    bool HasFillingPicture() const { return !m_fillingPicture.isNull(); }

    // The polygon of the last paint of a triangle or diamond; empty otherwise.
    const tpoints& Vertices() const { return m_vertices; }
    QString VerticesText() const;

    // Repaint requests so far; a control on a panel would repaint this often.
    int RepaintCount() const { return m_repaints; }
    void StyleChanged() { ++m_repaints; }

    TShapeBox Box() const;
    // Hatch style of the outline pattern: -1 when the pattern is not a hatch.
    int StripeHatchStyle() const;

    // Draws the shape at its position (panel coordinates), clipped to its bounds.
    void paint(QPainter& p);

private:
    void paintGdi(QPainter& p, const TShapeBox& b);
    void paintGdiplus(QPainter& p, const TShapeBox& b);

    TBrush m_brush;
    TPen m_pen;
    bool m_useGdiplus = true;
    TShapeType m_shape = stRectangle;
    TColor m_brushColor = clWhite;
    int m_angle = 0;
    int m_aroundWidth = 0;
    QString m_fillingStripe;
    QImage m_fillingPicture; // premultiplied, as the brush takes it
    qint64 m_fillingSource = 0; // cache key of the picture handed down
    tpoints m_vertices;
    int m_repaints = 0;
};

} // namespace qzs
