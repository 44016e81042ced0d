/*
 * Draws a caption inside the label's bounds in one of three ways: plain, hard-edged turned, or
 * anti-aliased turned. The setters clamp or normalise their value and bump a repaint counter, and
 * only setAutoSize lays out at once. Each paint first calls Layout, which finds the text origin
 * and, with automatic sizing, the label's size. It then fills the background and hands off to one
 * renderer. The plain renderer draws unturned lines when no forced size is in use. The hard-edged
 * renderer turns the font itself by escapement from the origin Layout found. The anti-aliased one
 * rotates the painter and can place each character in its own forced cell.
 */
#include "elements/LabelEx.h"

#include "elements/Gbk.h"
#include "elements/ShapeEx.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qzs {

void TQzLabelEx::setAutoSize(bool v)
{
    if (v == m_autoSize)
        return;
    m_autoSize = v;
    // Only switching on recomputes at once; switching off keeps whatever size the last layout
    // gave.
    if (v)
        Layout();
    repaint();
}

void TQzLabelEx::setAlignClient(int parentWidth, int parentHeight)
{
    m_align = alClient;
    setBounds(0, 0, parentWidth, parentHeight);
}

void TQzLabelEx::setUseGdiplus(bool v)
{
    if (v != m_useGdiplus) {
        m_useGdiplus = v;
        repaint();
    }
}

void TQzLabelEx::setRotation(int v)
{
    // The equality test runs before normalising, so 370 against a stored 10 still stores 10 and
    // counts a repaint.
    if (v == m_rotation)
        return;
    // Example: -90 % 360 is -90, and adding 360 gives 270; the stored angle is always 0 to 359.
    v %= 360;
    if (v < 0)
        v += 360;
    m_rotation = v;
    repaint();
}

void TQzLabelEx::setWordHeight(int v)
{
    if (v == m_wordHeight)
        return;
    // The comparison above is with the raw value, so setting 500 while 400 is stored still counts
    // a repaint.
    m_wordHeight = std::clamp(v, 5, 400);
    repaint();
}

void TQzLabelEx::setWordWidth(int v)
{
    if (v == m_wordWidth)
        return;
    m_wordWidth = std::clamp(v, 5, 300);
    repaint();
}

void TQzLabelEx::setWordInterval(int v)
{
    if (v == m_wordInterval)
        return;
    v = std::max(0, v);
    // Capped at half the current width, e.g. width 65 gives at most 32; later size changes do not
    // re-check it.
    m_wordInterval = std::min(v, m_width / 2);
    repaint();
}

void TQzLabelEx::setMandatoryWordSize(bool v)
{
    if (v != m_mandatory) {
        m_mandatory = v;
        repaint();
    }
}

void TQzLabelEx::setWordWeight(int v)
{
    if (v == m_wordWeight)
        return;
    // Kept 0 to 15: it becomes a font weight of 100 times this, and from 10 up the hard-edged
    // renderer strokes the glyphs.
    m_wordWeight = std::clamp(v, 0, 15);
    repaint();
}

LogFont TQzLabelEx::forcedDescription(int escapement, int width) const
{
    LogFont lf = LogFont::fromFontValue(m_font);
    lf.escapement = escapement;
    // Without a forced size only the escapement differs from the stored font; with it, the forced
    // cell height, width, weight (e.g. 7 gives 700) and character spacing replace the font's own.
    if (m_mandatory) {
        lf.height = m_wordHeight;
        lf.width = width;
        lf.weight = m_wordWeight * 100;
        lf.charExtra = m_wordInterval;
    }
    return lf;
}

LogFont TQzLabelEx::LayoutFont() const
{
    return forcedDescription(0, m_wordWidth);
}

LogFont TQzLabelEx::GdiFontDescription() const
{
    // The width takes effect only under a forced size; a double-byte caption gets half of it, e.g.
    // 16 becomes 8. The escapement is in tenths of a degree and opposite in sign, e.g. rotation 30
    // gives -300.
    const int width = IsDoubleByteCaption(m_caption) ? m_wordWidth / 2 : m_wordWidth;
    return forcedDescription(-m_rotation * 10, width);
}

LogFont TQzLabelEx::GdiplusFontDescription() const
{
    LogFont lf = m_mandatory ? forcedDescription(0, 0) : LogFont::fromFontValue(m_font);
    // the anti-aliased renderer takes face, cell height and style; no width, no spacing
    lf.width = 0;
    lf.charExtra = 0;
    lf.escapement = 0;
    // Only two weights remain: 600 and above become bold 700, anything lighter becomes 400, e.g.
    // word weight 5 gives 500, then 400.
    lf.weight = lf.weight >= 600 ? 700 : 400;
    return lf;
}

namespace {

// The label's own text without its accelerator marks ("&&" is one "&").
QString stripAccelerators(const QString& s)
{
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // An '&' drops out and the character after it is kept as it stands, so "a&b" gives "ab"
        // and "&&" gives "&"; an '&' at the very end is kept.
        if (s[i] == QLatin1Char('&') && i + 1 < s.size())
            ++i;
        out += s[i];
    }
    return out;
}

} // namespace

void TQzLabelEx::plainAutoSize()
{
    const GdiFont f(LogFont::fromFontValue(m_font));
    // An empty caption still splits into one line, so the label stays one cell high.
    const QStringList lines = stripAccelerators(m_caption).split(QLatin1Char('\n'));
    int w = 0;
    for (QString line : lines) {
        line.remove(QLatin1Char('\r'));
        w = std::max(w, f.textExtent(line).width());
    }
    m_width = w;
    m_height = f.cellHeight() * static_cast<int>(lines.size());
}

void TQzLabelEx::Layout()
{
    // The plain renderer has no origin to find: it only sizes the label when automatic sizing is
    // on.
    if (plain()) {
        if (m_autoSize)
            plainAutoSize();
        return;
    }
    const GdiFont f(LayoutFont());
    const double a = m_rotation * std::numbers::pi / 180;
    const double sa = std::sin(a), ca = std::cos(a);
    if (m_autoSize) {
        // Automatic sizing overrides side and client alignment, which would otherwise impose a
        // size.
        if (m_align != alNone && m_align != alCustom)
            m_align = alNone;
        QString s = AnsiRoundTrip(m_caption);
        // The anti-aliased renderer's text is measured with one extra space, two when turned,
        // which widens the box it gets.
        if (m_useGdiplus) {
            s += QLatin1Char(' ');
            if (m_rotation != 0)
                s += QLatin1Char(' ');
        }
        // The four corners of the measured text rectangle, centred on the origin, are rotated and
        // their bounding box becomes the label size. Example: a 100 x 20 extent at 90 degrees maps
        // its corners to x = -10 or 10 and y = -50 or 50, giving a 20 x 100 label.
        const QSize ext = f.textExtent(s);
        const int hw = ext.width() / 2, hh = ext.height() / 2;
        const int cx[4] = {hw, -hw, -hw, hw};
        const int cy[4] = {hh, hh, -hh, -hh};
        long long minX = 0, maxX = 0, minY = 0, maxY = 0;
        for (int i = 0; i < 4; ++i) {
            const long long x = RoundEven(cx[i] * ca - cy[i] * sa);
            const long long y = RoundEven(cx[i] * sa + cy[i] * ca);
            if (i == 0 || x < minX) minX = x;
            if (i == 0 || x > maxX) maxX = x;
            if (i == 0 || y < minY) minY = y;
            if (i == 0 || y > maxY) maxY = y;
        }
        m_width = static_cast<int>(maxX - minX);
        m_height = static_cast<int>(maxY - minY);
        m_textFrame = ext;
        // The plain renderer draws a double-byte caption at half the measured width; the
        // origin is set from what it draws, so a text turned past 180 degrees starts at its
        // box's edge as it does below 180 instead of running out beyond the panel.
        LogFont drawn = GdiFontDescription();
        drawn.escapement = 0;
        const double tw = m_useGdiplus ? ext.width() : GdiFont(drawn).textExtent(s).width();
        const double th = ext.height();
        // Each quadrant pins the text start to a different edge of the box. Example: at 30 degrees
        // with a text height of 20, the start is at x = |sin 30 * 20| = 10, y = 0.
        if (m_rotation < 90)
            m_textOrigin = QPoint(static_cast<int>(RoundEven(std::fabs(sa * th))), 0);
        else if (m_rotation < 180)
            m_textOrigin = QPoint(m_width, static_cast<int>(RoundEven(std::fabs(ca * th))));
        else if (m_rotation < 270)
            m_textOrigin = QPoint(static_cast<int>(RoundEven(std::fabs(ca * tw))), m_height);
        else
            m_textOrigin = QPoint(0, static_cast<int>(RoundEven(std::fabs(sa * tw))));
    } else {
        // Without automatic sizing the text is centred on the label's middle. Example: unturned,
        // in a 200 x 50 label, a 100 x 20 extent gives half sizes 50 and 10 and an origin of (50,
        // 15).
        const QSize ext = f.textExtent(AnsiRoundTrip(m_caption));
        m_textFrame = ext;
        const int hw = ext.width() / 2, hh = ext.height() / 2;
        const long long dx = RoundEven(hw * ca - hh * sa);
        const long long dy = RoundEven(hw * sa + hh * ca);
        m_textOrigin = QPoint(static_cast<int>(m_width / 2 - dx), static_cast<int>(m_height / 2 - dy));
    }
}

std::vector<QRect> TQzLabelEx::CharacterCells() const
{
    std::vector<QRect> cells;
    int x = 0;
    for (qsizetype i = 0; i < m_caption.size(); ++i) {
        // a surrogate pair is one character and takes one cell
        if (m_caption[i].isHighSurrogate() && i + 1 < m_caption.size() && m_caption[i + 1].isLowSurrogate())
            ++i;
        // The position advances before each cell is placed, so the first cell starts one step in.
        // Example: width 16 and interval 1 put cells at x = 17, 34, 51, each at y = 3.
        x += m_wordWidth + m_wordInterval;
        cells.emplace_back(x, 3, m_wordWidth, m_wordHeight);
    }
    return cells;
}

void TQzLabelEx::paint(QPainter& p)
{
    if (!m_visible)
        return;
    // the layout may resize the label; it is then drawn at its new size
    if (!plain() || m_autoSize)
        Layout();
    // Save and restore keep the translation, clip and render hints of one label from leaking into
    // whatever the painter draws next.
    p.save();
    p.translate(m_left, m_top);
    p.setClipRect(QRect(0, 0, m_width, m_height), Qt::IntersectClip);
    // The background fill is clipped to the bounds set just above.
    if (!m_transparent)
        p.fillRect(QRect(0, 0, m_width, m_height), ToQColor(m_color));
    if (plain())
        paintPlain(p);
    else if (m_useGdiplus)
        paintGdiplus(p);
    else
        paintGdi(p);
    p.restore();
}

void TQzLabelEx::paintPlain(QPainter& p)
{
    const GdiFont f(LogFont::fromFontValue(m_font));
    const QStringList lines = stripAccelerators(m_caption).split(QLatin1Char('\n'));
    // The centred mode splits the spare height evenly above and below the lines; otherwise text
    // starts at the top-left.
    int y = m_centred ? (m_height - f.cellHeight() * int(lines.size())) / 2 : 0;
    for (QString line : lines) {
        line.remove(QLatin1Char('\r'));
        const int x = m_centred ? (m_width - f.textExtent(line).width()) / 2 : 0;
        if (m_enabled) {
            f.drawText(p, QPointF(x, y), line, ToQColor(m_font.color));
        } else {
            // The disabled look is embossed: a highlight copy one pixel down and right, then the
            // shadow copy drawn over it at the true position.
            f.drawText(p, QPointF(x + 1, y + 1), line, ToQColor(clBtnHighlight));
            f.drawText(p, QPointF(x, y), line, ToQColor(clBtnShadow));
        }
        y += f.cellHeight();
    }
}

void TQzLabelEx::paintGdi(QPainter& p)
{
    const GdiFont f(GdiFontDescription());
    const QPointF origin = m_textOrigin;
    if (m_enabled) {
        // Heavy forced weights are stroked with a width of the weight minus 9, e.g. 12 gives a
        // 3-pixel stroke.
        if (m_mandatory && m_wordWeight >= 10)
            f.strokeText(p, origin, m_caption, ToQColor(m_font.color), m_wordWeight - 9);
        else
            f.drawText(p, origin, m_caption, ToQColor(m_font.color));
    } else {
        f.drawText(p, origin + QPointF(1, 1), m_caption, ToQColor(clBtnHighlight));
        f.drawText(p, origin, m_caption, ToQColor(clBtnShadow));
    }
}

namespace {

void drawCentred(QPainter& p, const GdiFont& f, const QRectF& r, const QString& s, const QColor& c)
{
    // The text's measured extent is centred in the rectangle, which can leave a half-pixel offset.
    const QSize ext = f.textExtent(s);
    f.drawText(p, QPointF(r.x() + (r.width() - ext.width()) / 2.0, r.y() + (r.height() - ext.height()) / 2.0),
               s, c);
}

} // namespace

void TQzLabelEx::paintGdiplus(QPainter& p)
{
    const GdiFont f(GdiplusFontDescription());
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // Forced cells run along the unturned text; turned by other than a half turn they are laid
    // out in the text's own frame about the middle, else they would run outside the box.
    const bool ownFrame = m_mandatory && m_rotation % 180 != 0 && m_textFrame.isValid();
    const int frameW = ownFrame ? m_textFrame.width() : m_width;
    const int frameH = ownFrame ? m_textFrame.height() : m_height;
    // Rotation is about the label's middle; the last translate puts the top-left of the frame at
    // the rotated origin.
    p.translate(m_width / 2, m_height / 2);
    p.rotate(m_rotation);
    p.translate((-frameW) / 2, (-frameH) / 2);
    // The layout starts at y = 3, the same top the character cells use.
    const QRectF layout(0, 3, m_width, m_height);
    const QColor ink = QColor::fromRgba(ColorToArgb(m_font.color));
    if (!m_enabled) {
        // The disabled look ignores forced cells and draws the whole caption twice, a highlight
        // one pixel down and right and then the shadow.
        drawCentred(p, f, QRectF(1, 4, m_width + 1, m_height + 1), m_caption,
                    ToQColor(clBtnHighlight));
        drawCentred(p, f, layout, m_caption, ToQColor(clBtnShadow));
        return;
    }
    if (!m_mandatory) {
        drawCentred(p, f, layout, m_caption, ink);
        return;
    }
    const std::vector<QRect> cells = CharacterCells();
    size_t cell = 0;
    // Drawing stops at whichever runs out first, characters or cells. A surrogate pair is drawn as
    // one character in one cell, as CharacterCells counts it.
    for (qsizetype i = 0; i < m_caption.size() && cell < cells.size(); ++i, ++cell) {
        QString ch(m_caption[i]);
        if (m_caption[i].isHighSurrogate() && i + 1 < m_caption.size() && m_caption[i + 1].isLowSurrogate())
            ch += m_caption[++i];
        drawCentred(p, f, QRectF(cells[cell]), ch, ink);
    }
}

} // namespace qzs
