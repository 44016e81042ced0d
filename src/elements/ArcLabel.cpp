/*
 * Lays out and paints a caption along an ellipse: each character gets an angle between the begin
 * and end angles, a reference point on the ellipse inset by the radius, and a turn used as its
 * font escapement. The setters clamp or normalise their values and repaint only on change. Layout
 * splits the caption and measures each distinct character once; paint draws each glyph as text
 * with one font per turn, or, with a forced weight of 10 or more, as a filled outline plus a
 * stroked band. In that stroked mode shapes are reused per character, and on an integer-translated
 * raster painter repeated character and turn pairs are copied from cached sprites. Layout may swap
 * the angles, so later calls see them ordered.
 */
#include "elements/ArcLabel.h"

#include "elements/Gbk.h"

#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace qzs {

namespace {

// The same outline as straight segments: curves are flattened once, not at every fill.
QPainterPath flattened(const QPainterPath& path)
{
    // The fill rule is copied so that overlapping contours fill as they did in the curved path.
    QPainterPath flat;
    flat.setFillRule(path.fillRule());
    for (const QPolygonF& poly : path.toSubpathPolygons())
        flat.addPolygon(poly);
    return flat;
}

} // namespace

void TQzArcLabel::setradius(int v)
{
    // A negative radius is stored as 0.
    v = std::max(0, v);
    if (v != m_radius) {
        m_radius = v;
        repaint();
    }
}

int TQzArcLabel::normaliseAngle(int v)
{
    // Negative angles are brought into 0..359: -30 gives -30 + 360 = 330, and -360 gives 0 with
    // nothing added; values above 720 drop by 360 until at most 720, e.g. 800 becomes 440.
    if (v < 0)
        v = v % 360 + (v % 360 != 0 ? 360 : 0);
    while (v > 720)
        v -= 360;
    return v;
}

void TQzArcLabel::setAngleBegin(int v)
{
    if (v == m_angleBegin)
        return;
    m_angleBegin = normaliseAngle(v);
    repaint();
}

void TQzArcLabel::setAngleEnd(int v)
{
    if (v == m_angleEnd)
        return;
    m_angleEnd = normaliseAngle(v);
    repaint();
}

void TQzArcLabel::setWordHeight(int v)
{
    if (v == m_wordHeight)
        return;
    // The clamp to 5..400 follows the equality test, so the raw value is what is compared with the
    // stored one.
    m_wordHeight = std::clamp(v, 5, 400);
    repaint();
}

void TQzArcLabel::setWordWidth(int v)
{
    if (v == m_wordWidth)
        return;
    m_wordWidth = std::clamp(v, 5, 300);
    repaint();
}

void TQzArcLabel::setMandatoryWordSize(bool v)
{
    if (v != m_mandatory) {
        m_mandatory = v;
        repaint();
    }
}

void TQzArcLabel::setReverse(bool v)
{
    if (v != m_reverse) {
        m_reverse = v;
        repaint();
    }
}

void TQzArcLabel::setWordWeight(int v)
{
    if (v == m_wordWeight)
        return;
    // Kept in 0..15; fonts get it times 100, and 10 or more switches paint to the stroked outline.
    m_wordWeight = std::clamp(v, 0, 15);
    repaint();
}

void TQzArcLabel::setWordLeft(int v)
{
    if (v != m_wordLeft) {
        m_wordLeft = v;
        repaint();
    }
}

void TQzArcLabel::setWordTop(int v)
{
    if (v != m_wordTop) {
        m_wordTop = v;
        repaint();
    }
}

LogFont TQzArcLabel::MeasureFont() const
{
    LogFont lf = LogFont::fromFontValue(m_font);
    if (m_mandatory)
        lf.weight = m_wordWeight * 100;
    return lf;
}

LogFont TQzArcLabel::DrawFont(int turn) const
{
    return drawFont(turn, IsDoubleByteCaption(m_caption));
}

LogFont TQzArcLabel::drawFont(int turn, bool doubleByteCaption) const
{
    LogFont lf = LogFont::fromFontValue(m_font);
    // Escapement is in tenths of a degree, so a turn of 90 becomes 900.
    lf.escapement = turn * 10;
    if (m_mandatory) {
        lf.height = m_wordHeight;
        // a double-byte glyph is about twice the average character width
        lf.width = doubleByteCaption ? m_wordWidth / 2 : m_wordWidth;
        lf.weight = m_wordWeight * 100;
    }
    return lf;
}

std::vector<ArcGlyph> TQzArcLabel::Layout()
{
    std::vector<ArcGlyph> glyphs;
    // Cleared first so that the character list is empty after every early return.
    m_charList.clear();
    if (m_caption.isEmpty())
        return glyphs;
    // The swap is written back to the members, so the angles stay ordered afterwards.
    if (m_angleEnd < m_angleBegin)
        std::swap(m_angleBegin, m_angleEnd);
    // Equal angles give no glyphs at all, even for a single character.
    if (m_angleBegin == m_angleEnd)
        return glyphs;

    // The ellipse's semi-axes are half the size less the radius: width 200 and radius 20 give rx
    // 80.
    const int cx = m_width / 2, cy = m_height / 2;
    const int rx = m_width / 2 - m_radius, ry = m_height / 2 - m_radius;
    m_charList = SplitCharacters(m_caption);
    const auto n = m_charList.size();
    const int span = m_angleEnd - m_angleBegin;
    // n characters get n - 1 equal gaps: span 180 with 5 characters puts them 45 degrees apart; a
    // single character is placed at begin + span / 2.
    const double step = n >= 2 ? static_cast<double>(span) / static_cast<double>(n - 1) : 0.0;
    // In reverse the walk starts at the end angle and steps downward.
    double running = m_reverse ? m_angleEnd : m_angleBegin;

    const GdiFont measure(MeasureFont());
    // A long caption repeats its characters: each is measured once.
    QHash<QString, QSize> extents;
    // Two degree-to-radian factors: k uses pi cut to 3.1415926, rad the exact value; only the (90
    // - t) terms of the reverse branch use rad.
    constexpr double k = 3.1415926 / 180;
    constexpr double rad = std::numbers::pi / 180;
    for (qsizetype i = 0; i < n; ++i) {
        ArcGlyph g;
        g.text = m_charList[i];
        if (n == 1) {
            g.theta = m_angleBegin + span / 2;
        } else {
            g.theta = static_cast<int>(RoundEven(running));
            running += m_reverse ? -step : step;
        }
        auto known = extents.constFind(g.text);
        if (known == extents.constEnd())
            known = extents.insert(g.text, measure.textExtent(AnsiRoundTrip(g.text)));
        g.extent = *known;
        const double hw = g.extent.width() / 2.0, hh = g.extent.height() / 2.0;
        const double t = g.theta;
        long long x, y;
        if (!m_reverse) {
            // Forward: half the extent is offset along t - 90 plus the ellipse point, each term
            // rounded separately; theta 90 gives a turn of 180.
            x = cx + RoundEven(std::cos((t - 90) * k) * hw) + RoundEven(std::cos(t * k) * rx);
            y = cy + RoundEven(std::sin((t - 90) * k) * hh) + RoundEven(std::sin(t * k) * ry);
            g.turn = 270 - g.theta;
        } else {
            // Reverse: the axes are shortened by the full extent and the sum is rounded once; the
            // turn gains 180.
            x = RoundEven(cx + std::cos(t * k) * (rx - g.extent.width()) - std::cos((90 - t) * rad) * hw);
            y = RoundEven(cy + std::sin(t * k) * (ry - g.extent.height()) + std::sin((90 - t) * rad) * hh);
            g.turn = 270 - g.theta + 180;
        }
        // wordLeft and wordTop shift every glyph by the same amount.
        g.reference = QPoint(static_cast<int>(x) + m_wordLeft, static_cast<int>(y) + m_wordTop);
        glyphs.push_back(g);
    }
    return glyphs;
}

void TQzArcLabel::paint(QPainter& p)
{
    if (!m_visible)
        return;
    // Each paint clears m_autoSize.
    m_autoSize = false;
    p.save();
    p.translate(m_left, m_top);
    // Drawing is limited to the label's own rectangle, intersected with any clip already set.
    p.setClipRect(QRect(0, 0, m_width, m_height), Qt::IntersectClip);
    if (!m_transparent)
        p.fillRect(QRect(0, 0, m_width, m_height), ToQColor(m_color));
    const QColor ink = ToQColor(m_font.color);
    // The whole caption decides the forced width: asked once, not once per character.
    const bool doubleByte = m_mandatory && IsDoubleByteCaption(m_caption);
    // Characters share at most a few hundred turns: one font for each.
    std::unordered_map<int, GdiFont> fonts;
    // The band's pen is m_wordWeight - 9 wide: weight 10 gives 1, weight 15 gives 6.
    const bool stroked = m_mandatory && m_wordWeight >= 10;
    const std::vector<ArcGlyph> glyphs = Layout();
    if (!stroked) {
        for (const ArcGlyph& g : glyphs) {
            auto f = fonts.find(g.turn);
            if (f == fonts.end())
                f = fonts.emplace(g.turn, GdiFont(drawFont(g.turn, doubleByte))).first;
            f->second.drawText(p, g.reference, g.text, ink);
        }
        p.restore();
        return;
    }

    // A stroked character's outline and band do not depend on its turn: each character is
    // shaped once. On a bitmap, a character that comes back at the same turn is drawn
    // once into a small picture that is then only copied (whole-pixel places keep every
    // edge as it was).
    const QTransform& world = p.worldTransform();
    // Sprites are used only on a raster engine whose world transform is at most a whole-pixel
    // translation.
    const bool bitmap = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster
        && world.type() <= QTransform::TxTranslate && world.dx() == std::round(world.dx())
        && world.dy() == std::round(world.dy());
    // Uses are counted per (text, turn) pair so that a sprite is made only for pairs drawn at
    // least twice.
    QHash<QPair<QString, int>, int> uses;
    if (bitmap)
        for (const ArcGlyph& g : glyphs)
            ++uses[qMakePair(g.text, g.turn)];
    struct Shape {
        QPainterPath glyph, band;
    };
    QHash<QString, Shape> shapes;
    struct Sprite {
        QImage image;
        QPoint offset; // of its top-left corner from the reference point
    };
    QHash<QPair<QString, int>, Sprite> sprites;
    const auto fill = [&](QPainter& q, const Shape& sh) {
        q.setRenderHint(QPainter::Antialiasing, true);
        q.fillPath(sh.glyph, ink);
        q.fillPath(sh.band, ink);
    };
    for (const ArcGlyph& g : glyphs) {
        // Shapes are keyed by text alone: the path comes from the font of the first turn the
        // character appears with.
        auto shape = shapes.constFind(g.text);
        if (shape == shapes.constEnd()) {
            auto f = fonts.find(g.turn);
            if (f == fonts.end())
                f = fonts.emplace(g.turn, GdiFont(drawFont(g.turn, doubleByte))).first;
            const QPainterPath glyph = f->second.textPath(g.text);
            QPainterPathStroker band(QPen(ink, m_wordWeight - 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QPainterPath outline = band.createStroke(glyph);
            // Curves stay curves where the drawing is not a bitmap (a vector file).
            shape = bitmap ? shapes.insert(g.text, {flattened(glyph), flattened(outline)})
                           : shapes.insert(g.text, {glyph, outline});
        }
        const auto key = qMakePair(g.text, g.turn);
        // On a non-bitmap painter, or for a pair used once, the shape is filled directly, rotated
        // about the reference point.
        if (!bitmap || uses.value(key) < 2) {
            p.save();
            p.translate(g.reference);
            p.rotate(-g.turn);
            fill(p, *shape);
            p.restore();
            continue;
        }
        auto sprite = sprites.constFind(key);
        if (sprite == sprites.constEnd()) {
            QTransform turn;
            turn.rotate(-g.turn);
            // The box covers the rotated band and glyph control points, aligned to whole pixels
            // and grown by one pixel on each side for antialiased edges.
            const QRect box = turn.map(shape->band).controlPointRect()
                                  .united(turn.map(shape->glyph).controlPointRect())
                                  .toAlignedRect()
                                  .adjusted(-1, -1, 1, 1);
            // Premultiplied ARGB starts transparent; the offset is the box's top-left relative to
            // the reference point.
            Sprite sp{QImage(box.size(), QImage::Format_ARGB32_Premultiplied), box.topLeft()};
            sp.image.fill(Qt::transparent);
            QPainter q(&sp.image);
            q.translate(-box.topLeft());
            q.rotate(-g.turn);
            fill(q, *shape);
            q.end();
            sprite = sprites.insert(key, sp);
        }
        // Since the world translation is whole pixels, the copy lands exactly where a direct fill
        // would have drawn.
        p.drawImage(g.reference + sprite->offset, sprite->image);
    }
    p.restore();
}

} // namespace qzs
