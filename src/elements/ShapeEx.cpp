/*
 * Draws one figure chosen from rectangles, ellipses, triangles, a diamond and lines inside its
 * bounds, either hard-edged or anti-aliased. The setters normalise their value and report through
 * StyleChanged. Each paint clears the recorded vertices, computes a Box inset by half the pen
 * width, and dispatches to one renderer. The hard-edged path maps the pen and brush styles to Qt
 * ones, and on pixel-exact image targets sets thin outlines pixel by pixel. The anti-aliased path
 * turns the figure about its centre, insets it by the around width, and strokes with a hatch tile,
 * a picture or the plain pen colour. Polygon figures leave their corners for VerticesText.
 */
#include "elements/ShapeEx.h"

#include "elements/FontMapping.h"
#include "elements/Gbk.h"
#include "elements/HatchStyles.h"
#include "elements/RoundedCorners.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace qzs {

std::uint32_t ColorToArgb(TColor color)
{
    const std::uint32_t r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    // The stored red is the low byte and the result puts it in bits 16-23, always opaque. Example:
    // 0x0000FF becomes 0xFF FF 00 00. The top byte of the input is ignored.
    return 0xFF000000u + (r << 16) + (g << 8) + b;
}

TShapeEx::TShapeEx() : TControlBounds(65, 65), m_brushColor(m_brush.Color) {}

void TShapeEx::setBrush(const TBrush& brush)
{
    m_brush = brush;
    StyleChanged();
}

void TShapeEx::setPen(const TPen& pen)
{
    m_pen = pen;
    StyleChanged();
}

void TShapeEx::setPenWidth(int width)
{
    // Each style field is changed on a copy and passed through the full setter, so StyleChanged
    // runs once per call, even when the value is unchanged.
    TPen p = m_pen;
    p.Width = width;
    setPen(p);
}

void TShapeEx::setPenColor(TColor color)
{
    TPen p = m_pen;
    p.Color = color;
    setPen(p);
}

void TShapeEx::setBrushStyle(TBrushStyle style)
{
    TBrush b = m_brush;
    b.Style = style;
    setBrush(b);
}

void TShapeEx::setUseGdiplus(bool v)
{
    if (v != m_useGdiplus) {
        m_useGdiplus = v;
        StyleChanged();
    }
}

void TShapeEx::setShape(TShapeType v)
{
    if (v != m_shape) {
        m_shape = v;
        StyleChanged();
    }
}

void TShapeEx::setAngle(int v)
{
    // The equality test comes before normalising, so 370 against a stored 10 still reports a
    // change.
    if (v == m_angle)
        return;
    v %= 360; // the same as adding or subtracting 360 until in range
    if (v < 0)
        v += 360;
    m_angle = v;
    StyleChanged();
}

void TShapeEx::setAroundWidth(int v)
{
    if (v == m_aroundWidth)
        return;
    v = std::max(0, v);
    // Capped at half the smaller side at the time of setting, e.g. a 65 x 40 figure allows at most
    // 20.
    v = std::min(v, std::min(m_width, m_height) / 2);
    m_aroundWidth = v;
    StyleChanged();
}

void TShapeEx::setFillingStripe(const QString& v)
{
    if (v != m_fillingStripe) {
        m_fillingStripe = v;
        StyleChanged();
    }
}

void TShapeEx::setFillingPicture(const QImage& picture)
{
    // The incoming image's cache key is compared with the key remembered from the last source, not
    // with the converted copy, whose key differs. Passing the same image twice is therefore a
    // no-op, and a null image clears the picture.
    if (picture.isNull() ? m_fillingPicture.isNull() : picture.cacheKey() == m_fillingSource)
        return;
    m_fillingSource = picture.isNull() ? 0 : picture.cacheKey();
    m_fillingPicture = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    StyleChanged();
}

QString TShapeEx::VerticesText() const
{
    QString s;
    for (const QPoint& p : m_vertices)
        s += QString::number(p.x()) + QLatin1Char(',') + QString::number(p.y()) + QStringLiteral("\r\n");
    return s;
}

TShapeBox TShapeEx::Box() const
{
    TShapeBox b;
    const int pw = m_pen.Width;
    // The box is inset by half the pen width. Example: a width of 65 with pen 4 gives X = 2 and W
    // = 62, while pen 1 or 0 keeps the full 65.
    b.X = b.Y = pw / 2;
    if (pw == 0) {
        b.W = m_width;
        b.H = m_height;
    } else {
        b.W = m_width - pw + 1;
        b.H = m_height - pw + 1;
    }
    b.S = std::min(b.W, b.H);
    // Square figures are centred in the box on its shorter side. Example: 65 x 45 with pen 1 gives
    // S = 45 and X = 10. Wc and Hc are the middle of the whole bounds, not of the box.
    if (m_shape == stSquare || m_shape == stRoundSquare || m_shape == stCircle) {
        b.X += (b.W - b.S) / 2;
        b.Y += (b.H - b.S) / 2;
        b.W = b.H = b.S;
    }
    b.Wc = m_width / 2;
    b.Hc = m_height / 2;
    return b;
}

namespace {

// A decimal integer as the stored pattern number reads, '$' for hexadecimal;
// anything else counts as 0.
int stripeNumber(const QString& text)
{
    QString t = text.trimmed();
    bool ok = false;
    int v = 0;
    // "$1F" reads as hexadecimal and "12" as decimal; anything that fails to parse counts as 0.
    if (t.startsWith(QLatin1Char('$')))
        v = t.mid(1).toInt(&ok, 16);
    else
        v = t.toInt(&ok, 10);
    return ok ? v : 0;
}


// The plain canvas's thin pen: a line covers its start pixel and every pixel up to, not
// including, its end pixel, and a styled pen repeats its dash pattern along the pixels.
class ThinPenPixels {
public:
    explicit ThinPenPixels(TPenStyle style)
    {
        switch (style) {
        case psDash: m_pattern = {4, 2}; break;
        case psDot: m_pattern = {1, 2}; break;
        case psDashDot: m_pattern = {4, 2, 1, 2}; break;
        case psDashDotDot: m_pattern = {4, 2, 1, 2, 1, 2}; break;
        default: break;
        }
    }

    void line(QPoint a, QPoint b)
    {
        // This is an integer line walk that stops before the end pixel, so consecutive segments of
        // an outline do not set their shared vertex twice.
        const int dx = std::abs(b.x() - a.x()), dy = -std::abs(b.y() - a.y());
        const int sx = a.x() < b.x() ? 1 : -1, sy = a.y() < b.y() ? 1 : -1;
        int err = dx + dy, x = a.x(), y = a.y();
        while (x != b.x() || y != b.y()) {
            put(x, y);
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
    }

    const QPolygon& pixels() const { return m_pixels; }

private:
    void put(int x, int y)
    {
        // Even slots of the pattern are ink and odd slots are gaps. Example: a dash of {4, 2} sets
        // 4 pixels and skips 2. The position carries on from one line to the next, so dashes run
        // on around corners.
        if (m_pattern.empty() || (m_slot % 2) == 0)
            m_pixels.append(QPoint(x, y));
        if (!m_pattern.empty() && ++m_step >= m_pattern[m_slot]) {
            m_step = 0;
            m_slot = (m_slot + 1) % int(m_pattern.size());
        }
    }

    std::vector<int> m_pattern;
    int m_slot = 0, m_step = 0;
    QPolygon m_pixels;
};

// Thin outlines are set pixel by pixel where the target is a bitmap at pixel scale; the
// toolkit's own thin lines drop end points at vertices.
bool PixelExactTarget(const QPainter& p)
{
    const QPaintDevice* d = p.device();
    // Only an image painted with at most a translation maps one coordinate unit to one pixel.
    return d && d->devType() == QInternal::Image && p.worldTransform().type() <= QTransform::TxTranslate;
}

} // namespace

int TShapeEx::StripeHatchStyle() const
{
    // Only a one- or two-byte stripe text in the ANSI form counts as a hatch number: "7" gives 7,
    // "99" is clamped to 52, "$F" gives 15, and "$1F" gives -1. That -1 means no hatch, which lets
    // the picture be used instead.
    const qsizetype n = ToAnsi(m_fillingStripe).size();
    if (n < 1 || n > 2)
        return -1;
    return std::clamp(stripeNumber(m_fillingStripe), 0, HatchStyleMax);
}

void TShapeEx::paint(QPainter& p)
{
    if (!m_visible)
        return;
    p.save();
    p.translate(m_left, m_top);
    p.setClipRect(QRect(0, 0, m_width, m_height), Qt::IntersectClip);
    const TShapeBox b = Box();
    // Cleared on every paint so only a figure drawn as a polygon leaves vertices behind.
    m_vertices.clear();
    if (m_useGdiplus)
        paintGdiplus(p, b);
    else
        paintGdi(p, b);
    p.restore();
}

void TShapeEx::paintGdi(QPainter& p, const TShapeBox& b)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    // Integer positions name pixel centres for odd pens; an even pen's band runs from
    // PW/2 pixels before the line to PW/2 - 1 after it, so it is laid on pixel edges.
    const bool evenPen = m_pen.Width >= 2 && m_pen.Width % 2 == 0;
    if (!evenPen)
        p.translate(0.5, 0.5);

    QPen pen;
    if (m_pen.Style == psClear) {
        pen = Qt::NoPen;
    } else {
        // A pen width of 0 is a cosmetic one-pixel pen in Qt.
        pen = QPen(ToQColor(m_pen.Color), std::max(0, m_pen.Width));
        if (m_pen.Width <= 1) {
            // a thin pen leaves out the end pixel of a line
            pen.setCapStyle(Qt::FlatCap);
            pen.setJoinStyle(Qt::MiterJoin);
            switch (m_pen.Style) {
            case psDash: pen.setStyle(Qt::DashLine); break;
            case psDot: pen.setStyle(Qt::DotLine); break;
            case psDashDot: pen.setStyle(Qt::DashDotLine); break;
            case psDashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
            default: break;
            }
        } else {
            // a wide pen is drawn solid with round ends and joins
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
        }
    }
    QBrush brush;
    const QColor bc = ToQColor(m_brush.Color);
    switch (m_brush.Style) {
    case bsSolid: brush = QBrush(bc); break;
    case bsClear: brush = Qt::NoBrush; break;
    case bsHorizontal: brush = QBrush(bc, Qt::HorPattern); break;
    case bsVertical: brush = QBrush(bc, Qt::VerPattern); break;
    case bsFDiagonal: brush = QBrush(bc, Qt::FDiagPattern); break;
    case bsBDiagonal: brush = QBrush(bc, Qt::BDiagPattern); break;
    case bsCross: brush = QBrush(bc, Qt::CrossPattern); break;
    case bsDiagCross: brush = QBrush(bc, Qt::DiagCrossPattern); break;
    }
    p.setPen(pen);
    p.setBrush(brush);
    p.setBackgroundMode(Qt::TransparentMode);

    const int X = b.X, Y = b.Y, W = b.W, H = b.H, S = b.S, Wc = b.Wc, Hc = b.Hc;
    const int pw = m_pen.Width;
    // right and bottom edges are exclusive: the outline runs through the last pixel inside
    const QRectF box(X, Y, W - 1, H - 1);
    // The pixel-by-pixel outline is used only for visible thin pens on a pixel-exact target;
    // everywhere else Qt strokes the outline.
    const bool thinPixels = m_pen.Style != psClear && m_pen.Width <= 1 && PixelExactTarget(p);
    auto thinOutline = [&](const QList<QPoint>& pts, bool closed) {
        ThinPenPixels pixels(m_pen.Style);
        for (qsizetype i = 0; i + 1 < pts.size(); ++i)
            pixels.line(pts[i], pts[i + 1]);
        // Polygons close back to their first point; a two-point line stays open.
        if (closed && pts.size() > 2)
            pixels.line(pts.back(), pts.front());
        p.save();
        QPen dot(pen.color(), 1);
        dot.setCosmetic(true);
        p.setPen(dot);
        // the 0.5 translation is undone: a point names its pixel's top-left corner here
        p.translate(-0.5, -0.5);
        p.drawPoints(pixels.pixels());
        p.restore();
    };
    auto polygon = [&](std::initializer_list<QPoint> pts) {
        m_vertices.assign(pts.begin(), pts.end());
        const QPolygon poly{QList<QPoint>(pts)};
        if (!thinPixels) {
            p.drawPolygon(poly, Qt::OddEvenFill);
            return;
        }
        p.save();
        p.setPen(Qt::NoPen);
        // The fill is drawn without a pen, and its outline is then set by the pixel walk.
        p.drawPolygon(poly, Qt::OddEvenFill);
        p.restore();
        thinOutline(QList<QPoint>(pts), true);
    };
    auto line = [&](QPoint a, QPoint b) {
        if (thinPixels)
            thinOutline({a, b}, false);
        else
            p.drawLine(a, b);
    };
    switch (m_shape) {
    case stRectangle:
    case stSquare:
        if (W > 0 && H > 0)
            p.drawRect(box);
        break;
    case stRoundRect:
    case stRoundSquare:
        if (W > 0 && H > 0)
            p.drawRoundedRect(box, (S / 4) / 2.0, (S / 4) / 2.0);
        break;
    case stEllipse:
    case stCircle:
        if (W > 0 && H > 0)
            p.drawEllipse(box);
        break;
    case stHLine: line(QPoint(X, Hc), QPoint(X + W, Hc)); break;
    case stVLine: line(QPoint(Wc, Y), QPoint(Wc, Y + H)); break;
    case stTriangle1: polygon({{X, Y + H - 1}, {X + W - 1, Y + H - 1}, {Wc, Y}}); break;
    case stTriangle2: polygon({{X, Y}, {X + W - 1, Y}, {Wc, Y + H - 1}}); break;
    case stTriangle3: polygon({{X + W - 1, Y}, {X + W - 1, Y + H - 1}, {X, Hc}}); break;
    case stTriangle4: polygon({{X, Y}, {X, Y + H - 1}, {X + W - 1, Hc}}); break;
    case stDiamond: polygon({{Wc, Y}, {X, Hc}, {Wc, Y + H - 1}, {X + W - 1, Hc}}); break;
    // The diagonals end at the bounds height less the pen width rather than at the box bottom.
    case stDiagonal1: line(QPoint(X, Y), QPoint(X + W, Y + m_height - pw)); break;
    case stDiagonal2: line(QPoint(X + W - 1, Y), QPoint(X, Y + m_height - pw)); break;
    }
}

void TShapeEx::paintGdiplus(QPainter& p, const TShapeBox& b)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // the anti-aliased renderer centres pixels on whole coordinates
    p.translate(0.5, 0.5);
    p.translate(b.Wc, b.Hc);
    p.rotate(m_angle);
    // The figure rotates about the middle of the bounds, then the origin moves back by half the
    // size, rounded toward zero.
    p.translate((-m_width) / 2, (-m_height) / 2);

    const QColor outline = QColor::fromRgba(ColorToArgb(m_pen.Color));
    const QBrush fill(QColor::fromRgba(ColorToArgb(m_brushColor)));
    const bool filled = m_brush.Style != bsClear;

    QBrush stripe(outline);
    const int hatch = StripeHatchStyle();
    if (hatch >= 0) {
        // The hatch inks in the pen colour on a white ground.
        stripe = QBrush(HatchTile(hatch, outline, QColor(0xFF, 0xFF, 0xFF)));
        // hatches sit on the device grid, whatever the turn of the figure
        stripe.setTransform(p.worldTransform().inverted());
    } else if (!m_fillingStripe.isEmpty() && !m_fillingPicture.isNull()) {
        stripe = QBrush(m_fillingPicture);
    }
    QPen pen(stripe, std::max(0, m_pen.Width), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    if (m_pen.Width == 0)
        pen.setWidthF(1.0); // the thinnest line of the anti-aliased renderer

    // The around width insets every figure on each side. Example: W = 65 and A = 5 give a
    // rectangle 54 wide.
    const double A = m_aroundWidth;
    const int X = b.X, Y = b.Y, W = b.W, H = b.H, S = b.S, Wc = b.Wc, Hc = b.Hc;
    const int pw = m_pen.Width;
    auto boxFigure = [&](const QRectF& r, bool ellipse) {
        if (r.width() < 0 || r.height() < 0)
            return;
        QPainterPath path;
        if (ellipse)
            path.addEllipse(r);
        else
            path.addRect(r);
        // The path is stroked before it is filled, so the fill covers the inner half of the
        // outline.
        p.strokePath(path, pen);
        if (filled)
            p.fillPath(path, fill);
    };
    auto rounded = [&](const QRectF& r) {
        if (r.width() < 0 || r.height() < 0)
            return;
        // The radius is a quarter of the shorter side after the inset, truncated. Example: S = 65
        // and A = 5 give 55 / 4 = 13.
        const int radius = static_cast<int>(S - 2 * A) / 4;
        const auto path = [&] {
            return RoundRectPath(static_cast<float>(r.x()), static_cast<float>(r.y()),
                                 static_cast<float>(r.width()), static_cast<float>(r.height()),
                                 static_cast<float>(radius));
        };
        p.strokePath(path(), pen);
        if (filled)
            p.fillPath(path(), fill);
    };
    auto polygon = [&](std::initializer_list<QPointF> pts) {
        m_vertices.clear();
        for (const QPointF& q : pts)
            m_vertices.push_back(q.toPoint());
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(pts)));
        path.closeSubpath();
        path.setFillRule(Qt::OddEvenFill);
        p.strokePath(path, pen);
        if (filled)
            p.fillPath(path, fill);
    };
    auto line = [&](QPointF a, QPointF c) {
        QPainterPath path(a);
        path.lineTo(c);
        // Lines are only stroked, never filled.
        p.strokePath(path, pen);
    };
    switch (m_shape) {
    case stRectangle: boxFigure(QRectF(X + A, Y + A, W - 1 - 2 * A, H - 1 - 2 * A), false); break;
    case stSquare: boxFigure(QRectF(X + A, Y + A, S - 2 - 2 * A, S - 2 - 2 * A), false); break;
    case stRoundRect: rounded(QRectF(X + A, Y + A, W - 1 - 2 * A, H - 1 - 2 * A)); break;
    case stRoundSquare: rounded(QRectF(X + A, Y + A, S - 2 - 2 * A, S - 2 - 2 * A)); break;
    case stEllipse: boxFigure(QRectF(X + A, Y + A, W - 2 - 2 * A, H - 2 - 2 * A), true); break;
    case stCircle: boxFigure(QRectF(X + A, Y + A, S - 2 - 2 * A, S - 2 - 2 * A), true); break;
    case stHLine: line(QPointF(X + A, Hc), QPointF(X + W - A, Hc)); break;
    case stVLine: line(QPointF(Wc, Y + A), QPointF(Wc, Y + H - A)); break;
    case stTriangle1:
        polygon({{X + A, Y + H - 1 - A}, {X + W - 1 - A, Y + H - 1 - A}, {double(Wc), Y + A}});
        break;
    case stTriangle2: polygon({{X + A, Y + A}, {X + W - 1 - A, Y + A}, {double(Wc), Y + H - 1 - A}}); break;
    case stTriangle3:
        polygon({{X + W - 1 - A, Y + A}, {X + W - 1 - A, Y + H - 1 - A}, {X + A, double(Hc)}});
        break;
    case stTriangle4: polygon({{X + A, Y + A}, {X + A, Y + H - 1 - A}, {X + W - 1 - A, double(Hc)}}); break;
    case stDiamond:
        polygon({{double(Wc), Y + A}, {X + A, double(Hc)}, {double(Wc), Y + H - 1 - A}, {X + W - 1 - A, double(Hc)}});
        break;
    case stDiagonal1: line(QPointF(X + A, Y + A), QPointF(X + W - 1 - A, Y + m_height - pw - A)); break;
    case stDiagonal2: line(QPointF(X + W - 1 - A, Y + A), QPointF(X + A, Y + m_height - pw - A)); break;
    }
}

} // namespace qzs
