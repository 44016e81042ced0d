/*
 * Turns a generated seal into SVG or PDF. RecordVectorSeal runs a generation and, through the
 * onCaptured hook, repaints the panel onto RecordingDevice. That device's engine records every
 * fill as a coloured path and every picture as an image item, in device pixels. PlaceVectorSeal
 * derives, from the stored bitmap and the output options, the page transform and page size for the
 * rotation and crop. WriteSvg, WritePdf and PaintVectorSeal replay the items through that
 * transform, applying binarization and one overall opacity. flattened cuts back overlaps so that
 * this opacity does not darken ink laid down twice.
 */
#include "seal/VectorExport.h"

#include "raster/ImageWriters.h"

#include "raster/BitmapOps.h"
#include "raster/RasterCommon.h"
#include "raster/SafeSave.h"
#include "seal/ParamTable.h"
#include "seal/SaveSeal.h"
#include "seal/SealComposition.h"
#include "seal/VectorPattern.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPathStroker>
#include <QScopeGuard>
#include <cmath>
#include <map>
#include <tuple>

namespace qzs {
namespace {

// A texture fill of more colours than this is a picture, not a hatch.
constexpr int kMaxPatternColours = 8;

// Multiplies the existing alpha by the opacity, clamped to 0..1. For example, alpha 128 at opacity
// 0.5 gives 64.
QColor withOpacity(QColor c, double opacity)
{
    c.setAlphaF(float(c.alphaF() * std::clamp(opacity, 0.0, 1.0)));
    return c;
}

QImage imageWithOpacity(const QImage& image, double opacity)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    if (opacity >= 1.0)
        return out;
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            row[x] = (row[x] & 0xFFFFFFu) | (uint(std::lround(qAlpha(row[x]) * opacity)) << 24);
    }
    return out;
}

// Records what the elements paint as filled outlines in device coordinates. The
// engine draws text through the default path of QPaintEngine, which fills the glyph
// outlines: no font is needed to view the result.
class RecordingEngine : public QPaintEngine {
public:
    // With AllFeatures, QPainter hands transforms, clips and opacity to updateState instead of
    // emulating them, so the engine sees the untransformed shapes.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    std::vector<VectorItem> items;
    // Set by RecordingDevice. Pattern pieces and picture strips are limited to these bounds.
    QRect deviceRect;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // Keeps only the state the fills need. Clip shapes are mapped with the current transform, so
    // the transform must be taken before the clip in the same update, as the order below does.
    void updateState(const QPaintEngineState& s) override
    {
        const DirtyFlags f = s.state();
        if (f & DirtyTransform)
            m_transform = s.transform();
        if (f & DirtyPen)
            m_pen = s.pen();
        if (f & DirtyBrush)
            m_brush = s.brush();
        if (f & DirtyBrushOrigin)
            m_brushOrigin = s.brushOrigin();
        if (f & DirtyOpacity)
            m_opacity = s.opacity();
        if (f & DirtyClipEnabled)
            m_clipEnabled = s.isClipEnabled();
        if (f & DirtyClipRegion) {
            QPainterPath p;
            p.addRegion(s.clipRegion());
            setClip(m_transform.map(p), s.clipOperation());
        }
        if (f & DirtyClipPath)
            setClip(m_transform.map(s.clipPath()), s.clipOperation());
    }

    // The fill is recorded first and the stroke after, so the outline lies above the fill in item
    // order. A cosmetic pen is stroked after mapping, so its width stays in device pixels (at
    // least 1). A normal pen is stroked in user space and scales with the transform.
    void drawPath(const QPainterPath& path) override
    {
        if (m_brush.style() != Qt::NoBrush)
            fill(m_transform.map(path), m_brush);
        if (m_pen.style() == Qt::NoPen)
            return;
        QPainterPathStroker stroker(m_pen);
        if (m_pen.isCosmetic()) {
            // a cosmetic pen keeps its width on the device
            stroker.setWidth(std::max(1.0, m_pen.widthF()));
            QPainterPath outline = stroker.createStroke(m_transform.map(path));
            fill(outline, m_pen.brush());
        } else {
            fill(m_transform.map(stroker.createStroke(path)), m_pen.brush());
        }
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        // With no points there is nothing to record.
        if (count < 1)
            return;
        QPainterPath path;
        path.moveTo(points[0]);
        for (int i = 1; i < count; ++i)
            path.lineTo(points[i]);
        if (mode == PolylineMode) {
            // a line has no inside
            const QBrush brush = m_brush;
            m_brush = Qt::NoBrush;
            drawPath(path);
            m_brush = brush;
            return;
        }
        // The polygon is closed and its fill rule follows the draw mode, so odd-even polygons keep
        // their holes in the output.
        path.closeSubpath();
        path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        drawPath(path);
    }

    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override
    {
        drawImage(r, pm.toImage(), sr, Qt::AutoColor);
    }

    // Only the source rectangle is kept, with the current opacity baked into its alpha. The target
    // and the painter transform are stored unmapped and are applied when the item is written.
    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags) override
    {
        if (image.isNull() || r.isEmpty())
            return;
        VectorItem item;
        item.image = imageWithOpacity(image.copy(sr.toAlignedRect()), m_opacity);
        item.target = r;
        item.transform = m_transform;
        items.push_back(std::move(item));
    }

private:
    // IntersectClip with no clip yet starts from p itself.
    void setClip(const QPainterPath& p, Qt::ClipOperation op)
    {
        switch (op) {
        case Qt::NoClip:
            m_hasClip = false;
            m_clip = QPainterPath();
            break;
        case Qt::ReplaceClip:
            m_hasClip = true;
            m_clip = p;
            break;
        case Qt::IntersectClip:
            m_clip = m_hasClip ? m_clip.intersected(p) : p;
            m_hasClip = true;
            break;
        }
    }

    // Every filled shape ends here. It is clipped, then handed to fillPattern if it is a texture,
    // otherwise stored as one colour item with the opacity baked in. A colour that ends fully
    // transparent records nothing.
    void fill(QPainterPath path, const QBrush& brush)
    {
        if (brush.style() == Qt::NoBrush || path.isEmpty())
            return;
        if (m_clipEnabled && m_hasClip) {
            // most figures lie inside their element's box: no need to cut them
            if (!m_clip.contains(path.boundingRect()))
                path = path.intersected(m_clip);
            if (path.isEmpty())
                return;
        }
        if (brush.style() == Qt::TexturePattern) {
            fillPattern(path, brush);
            return;
        }
        const QColor c = withOpacity(brush.color(), m_opacity);
        if (c.alpha() == 0)
            return;
        items.push_back({path, c, {}, {}, {}});
    }

    // A texture fill (the outline hatches): the pattern's lines as bands cut to the
    // figure, in pieces of about 64 pixels so that cutting back overlaps stays local.
    void fillPattern(const QPainterPath& path, const QBrush& brush)
    {
        const QImage tile = brush.textureImage();
        if (tile.isNull())
            return;
        // device pixel -> pattern pixel, as the bitmap's painter maps the brush
        const QTransform toPattern =
            (brush.transform() * QTransform::fromTranslate(m_brushOrigin.x(), m_brushOrigin.y()) * m_transform)
                .inverted();
        std::vector<PatternPiece> pieces;
        // kMaxPatternColours is handed over so that a tile of more colours is not cut into bands.
        // In that case the figure is recorded as picture strips inside its box on the device.
        if (!PatternPieces(path, tile, toPattern, deviceRect, kMaxPatternColours, pieces)) {
            // a picture used as outline: kept as the picture it is
            const QRect box = path.boundingRect().toAlignedRect().intersected(deviceRect);
            ForEachInkStrip(path, tile, toPattern, box, [&](const QRect& strip, const QImage& ink) {
                VectorItem item;
                item.image = imageWithOpacity(ink, m_opacity);
                item.target = QRectF(strip);
                items.push_back(std::move(item));
                return true;
            });
            return;
        }
        constexpr double kChunk = 64;
        // Pieces are grouped by colour and by the 64-pixel cell that holds the centre of their
        // box. For example, a red piece centred at (130, 20) joins the key (red, 2, 0).
        // WindingFill keeps overlapping pieces of one chunk filled instead of cancelling.
        std::map<std::tuple<QRgb, int, int>, QPainterPath> chunks;
        for (const PatternPiece& piece : pieces) {
            const QPointF c = piece.polygon.boundingRect().center();
            QPainterPath& chunk = chunks[{piece.colour, int(std::floor(c.x() / kChunk)), int(std::floor(c.y() / kChunk))}];
            chunk.setFillRule(Qt::WindingFill);
            chunk.addPolygon(piece.polygon);
            chunk.closeSubpath();
        }
        // All chunks of one hatch share a group number, counted from 1, so flattened does not cut
        // them against each other. Group 0 stays for plain fills.
        const int group = ++m_groups;
        for (auto& [key, chunk] : chunks) {
            VectorItem item;
            item.path = chunk;
            item.color = withOpacity(QColor::fromRgb(std::get<0>(key)), m_opacity);
            item.group = group;
            items.push_back(std::move(item));
        }
    }

    QTransform m_transform;
    QPen m_pen;
    QBrush m_brush;
    QPointF m_brushOrigin;
    double m_opacity = 1.0;
    int m_groups = 0;
    bool m_clipEnabled = false;
    bool m_hasClip = false;
    QPainterPath m_clip;
};

// A paint device of the working bitmap's size whose painting is recorded.
class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(QSize size) : m_size(size) { m_engine.deviceRect = QRect(QPoint(0, 0), size); }
    // Returns the mutable engine from a const method, as QPaintDevice requires.
    QPaintEngine* paintEngine() const override { return &m_engine; }
    // Moves the items out; call it once, after the painter has ended.
    std::vector<VectorItem> takeItems() { return std::move(m_engine.items); }

protected:
    // The dpi figures come from a 1×1 QImage, and the millimetres follow from them. For example,
    // 400 px at 96 dpi gives 106 mm.
    int metric(PaintDeviceMetric m) const override
    {
        // the same metrics as the bitmap the seal is captured into
        switch (m) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return qRound(m_size.width() * 25.4 / m_reference.logicalDpiX());
        case PdmHeightMM: return qRound(m_size.height() * 25.4 / m_reference.logicalDpiY());
        case PdmNumColors: return 0;
        case PdmDepth: return 32;
        case PdmDpiX: return m_reference.logicalDpiX();
        case PdmDpiY: return m_reference.logicalDpiY();
        case PdmPhysicalDpiX: return m_reference.physicalDpiX();
        case PdmPhysicalDpiY: return m_reference.physicalDpiY();
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize m_size;
    QImage m_reference{1, 1, QImage::Format_RGB32};
    mutable RecordingEngine m_engine;
};

// Only the blue channel decides: below the threshold gives black, otherwise white, and alpha is
// kept. For example, pure red (blue 0) at threshold 128 becomes black.
QColor binarized(const QColor& c, int threshold)
{
    QColor out = c.blue() < threshold ? QColor(0, 0, 0) : QColor(255, 255, 255);
    out.setAlpha(c.alpha());
    return out;
}

QImage placedImage(const VectorItem& item, const VectorPage& page)
{
    QImage img = item.image;
    if (page.binarize)
        BinarizeBitmap(img, page.threshold);
    return img;
}

// Two decimals of a pixel are far below what any printer resolves.
QString decimalText(double v, int decimals = 2)
{
    if (std::fabs(v) < 0.5 * std::pow(10.0, -decimals))
        return QStringLiteral("0");
    QString s = QString::number(v, 'f', decimals);
    while (s.endsWith('0'))
        s.chop(1);
    if (s.endsWith('.'))
        s.chop(1);
    return s;
}

// Writes SVG path syntax. A cubic is stored as one CurveToElement and two CurveToDataElement
// entries, so it comes out as "Cx1 y1 x2 y2 x y".
QString pathData(const QPainterPath& path)
{
    QString d;
    d.reserve(path.elementCount() * 14);
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement: d += 'M'; break;
        case QPainterPath::LineToElement: d += 'L'; break;
        case QPainterPath::CurveToElement: d += 'C'; break;
        case QPainterPath::CurveToDataElement: d += ' '; break;
        }
        d += decimalText(e.x);
        d += ' ';
        d += decimalText(e.y);
    }
    return d;
}

QString decimalText6(double v) { return decimalText(v, 6); }

// Only RGB is written; callers emit alpha as a separate opacity attribute.
QString colourText(const QColor& c)
{
    return QString::asprintf("#%02x%02x%02x", c.red(), c.green(), c.blue());
}

QString matrixText(const QTransform& t)
{
    return QStringLiteral("matrix(%1 %2 %3 %4 %5 %6)")
        .arg(decimalText6(t.m11()), decimalText6(t.m12()), decimalText6(t.m21()), decimalText6(t.m22()),
             decimalText6(t.dx()), decimalText6(t.dy()));
}

// One opacity over overlapping fills: without a transparency group, a fill covered by a
// later one is cut back so that no spot is inked twice.
std::vector<VectorItem> flattened(const std::vector<VectorItem>& painted)
{
    // a glyph's outline and its fill, or touching glyphs, become one shape without seams
    std::vector<VectorItem> items;
    // First pass: consecutive plain fills of one colour whose boxes meet are merged into one path.
    // Pictures and hatch chunks are never merged.
    for (const VectorItem& item : painted) {
        VectorItem* last = items.empty() ? nullptr : &items.back();
        if (last && item.image.isNull() && last->image.isNull() && item.group == 0 && last->group == 0
            && item.color == last->color && item.path.boundingRect().intersects(last->path.boundingRect()))
            last->path = last->path.united(item.path);
        else
            items.push_back(item);
    }
    // The boxes are taken once, after merging and before any cutting, so a subtraction does not
    // change which pairs get tested. Pictures get an empty box.
    std::vector<QRectF> bounds;
    for (const VectorItem& item : items)
        bounds.push_back(item.image.isNull() ? item.path.boundingRect() : QRectF());
    // Second pass: each plain fill loses the area of every later plain fill whose box meets its
    // own, so where fills overlap only the upper one keeps the spot. Chunks of the same hatch stay
    // overlapping, and pictures neither cut nor are cut.
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].image.isNull())
            continue;
        for (size_t j = i + 1; j < items.size(); ++j) {
            const bool sameHatch = items[i].group != 0 && items[i].group == items[j].group;
            if (!sameHatch && items[j].image.isNull() && bounds[i].intersects(bounds[j]))
                items[i].path = items[i].path.subtracted(items[j].path);
        }
    }
    return items;
}

// ------------------------------------------------------------------ PDF

QByteArray pdfNumber(double v, int decimals = 4)
{
    return decimalText(v, decimals).toLatin1();
}

QByteArray pdfMatrix(const QTransform& t)
{
    return pdfNumber(t.m11(), 6) + ' ' + pdfNumber(t.m12(), 6) + ' ' + pdfNumber(t.m21(), 6) + ' '
           + pdfNumber(t.m22(), 6) + ' ' + pdfNumber(t.dx(), 4) + ' ' + pdfNumber(t.dy(), 4);
}

// Writes PDF path operators. m and l end their own line. A curve's three points are written in a
// row and closed with c after the last point, which the lookahead recognises.
QByteArray pdfPathData(const QPainterPath& path)
{
    QByteArray d;
    d.reserve(path.elementCount() * 16);
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QByteArray xy = pdfNumber(e.x, 2) + ' ' + pdfNumber(e.y, 2);
        switch (e.type) {
        case QPainterPath::MoveToElement: d += xy + " m\n"; break;
        case QPainterPath::LineToElement: d += xy + " l\n"; break;
        case QPainterPath::CurveToElement: d += xy + ' '; break;
        case QPainterPath::CurveToDataElement:
            // the second control point is followed by the end point
            d += xy;
            d += i + 1 < path.elementCount() && path.elementAt(i + 1).type == QPainterPath::CurveToDataElement
                     ? QByteArray(" ")
                     : QByteArray(" c\n");
            break;
        }
    }
    return d;
}

// A PDF text string: UTF-16 with its byte-order mark, in hex.
QByteArray pdfText(const QString& text)
{
    QByteArray utf16("\xFE\xFF", 2);
    for (QChar ch : text) {
        utf16 += char(ch.unicode() >> 8);
        utf16 += char(ch.unicode() & 0xFF);
    }
    return '<' + utf16.toHex().toUpper() + '>';
}

QByteArray deflated(const QByteArray& data)
{
    // qCompress is zlib's stream behind four bytes of length.
    return qCompress(data, 9).mid(4);
}

// One page of filled outlines and pictures. The page is the seal's size to six decimals
// of a point (whole points would be up to 0.18 mm off), and pictures are kept lossless
// (deflated), never as JPEG.
class PdfDocument {
public:
    // The name of the graphics state for an opacity ("/G0" ...).
    QByteArray opacityState(double alpha)
    {
        const QByteArray value = pdfNumber(std::clamp(alpha, 0.0, 1.0), 4);
        for (size_t i = 0; i < m_opacities.size(); ++i)
            if (m_opacities[i] == value)
                return "/G" + QByteArray::number(qulonglong(i));
        m_opacities.push_back(value);
        return "/G" + QByteArray::number(qulonglong(m_opacities.size() - 1));
    }

    // The name of the picture ("/Im0" ...); its alpha becomes a soft mask.
    QByteArray addImage(const QImage& picture)
    {
        const QImage img = picture.convertToFormat(QImage::Format_ARGB32);
        QByteArray rgb, alpha;
        rgb.reserve(img.width() * img.height() * 3);
        bool opaque = true;
        for (int y = 0; y < img.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                // What is not there is paper: a viewer that smooths the picture blends
                // its edge with white, not with black.
                const QRgb p = qAlpha(row[x]) == 0 ? 0x00FFFFFFu : row[x];
                rgb += char(qRed(p));
                rgb += char(qGreen(p));
                rgb += char(qBlue(p));
                alpha += char(qAlpha(p));
                opaque = opaque && qAlpha(p) == 255;
            }
        }
        const QByteArray size = "/Width " + QByteArray::number(img.width()) + " /Height "
                                + QByteArray::number(img.height()) + " /BitsPerComponent 8 /Filter /FlateDecode";
        QByteArray mask;
        if (!opaque)
            mask = " /SMask " + ref(addStream("/Type /XObject /Subtype /Image /ColorSpace /DeviceGray " + size,
                                              deflated(alpha)));
        const int image = addStream("/Type /XObject /Subtype /Image /ColorSpace /DeviceRGB " + size + mask,
                                    deflated(rgb));
        m_images.push_back(image);
        return "/Im" + QByteArray::number(qulonglong(m_images.size() - 1));
    }

    // Call finish after every use of opacityState and addImage, since the resource dictionary
    // lists what they collected. The Pages object is reserved before the page so that the page can
    // name its parent, and it is filled in afterwards.
    QByteArray finish(QSizeF pagePt, const QByteArray& content)
    {
        const int contents = addStream("/Filter /FlateDecode", deflated(content));
        QByteArray resources = "<< /ExtGState <<";
        for (size_t i = 0; i < m_opacities.size(); ++i)
            resources += " /G" + QByteArray::number(qulonglong(i)) + ' '
                         + ref(addObject("<< /Type /ExtGState /ca " + m_opacities[i] + " /CA " + m_opacities[i] + " >>"));
        resources += " >> /XObject <<";
        for (size_t i = 0; i < m_images.size(); ++i)
            resources += " /Im" + QByteArray::number(qulonglong(i)) + ' ' + ref(m_images[i]);
        resources += " >> >>";

        const int pages = reserve();
        const int page = addObject("<< /Type /Page /Parent " + ref(pages) + " /MediaBox [0 0 "
                                   + pdfNumber(pagePt.width(), 6) + ' ' + pdfNumber(pagePt.height(), 6)
                                   + "] /Resources " + resources + " /Contents " + ref(contents) + " >>");
        setObject(pages, "<< /Type /Pages /Kids [" + ref(page) + "] /Count 1 >>");
        const int catalog = addObject("<< /Type /Catalog /Pages " + ref(pages) + " >>");
        const int info = addObject("<< /Title " + pdfText(QStringLiteral("图章")) + " /Creator "
                                   + pdfText(QStringLiteral("栩岚印坊")) + " >>");

        QByteArray out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
        std::vector<qsizetype> offsets;
        // Objects are numbered from 1 in the order they were created. Each one's byte offset is
        // recorded for the cross-reference table that follows.
        for (size_t i = 0; i < m_objects.size(); ++i) {
            offsets.push_back(out.size());
            out += QByteArray::number(qulonglong(i + 1)) + " 0 obj\n" + m_objects[i] + "\nendobj\n";
        }
        const qsizetype xref = out.size();
        // Entry 0 is the required free head of the list, so the count is one more than the number
        // of objects.
        out += "xref\n0 " + QByteArray::number(qulonglong(m_objects.size() + 1)) + "\n0000000000 65535 f \n";
        for (qsizetype o : offsets)
            out += QByteArray::number(qlonglong(o)).rightJustified(10, '0') + " 00000 n \n";
        out += "trailer\n<< /Size " + QByteArray::number(qulonglong(m_objects.size() + 1)) + " /Root " + ref(catalog)
               + " /Info " + ref(info) + " >>\nstartxref\n" + QByteArray::number(qlonglong(xref)) + "\n%%EOF\n";
        return out;
    }

private:
    static QByteArray ref(int object) { return QByteArray::number(object) + " 0 R"; }
    // Takes an object number now for a body supplied later through setObject.
    int reserve()
    {
        m_objects.emplace_back();
        return int(m_objects.size());
    }
    void setObject(int object, const QByteArray& body) { m_objects[size_t(object) - 1] = body; }
    int addObject(const QByteArray& body)
    {
        m_objects.push_back(body);
        return int(m_objects.size());
    }
    int addStream(const QByteArray& dictionary, const QByteArray& data)
    {
        return addObject("<< " + dictionary + " /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data
                         + "\nendstream");
    }

    std::vector<QByteArray> m_objects; // object n is m_objects[n - 1]
    std::vector<QByteArray> m_opacities;
    std::vector<int> m_images;
};

} // namespace

bool IsVectorSealFile(const QString& fileName)
{
    const QString type = ImageTypeOfName(fileName);
    return type == QLatin1String("svg") || type == QLatin1String("pdf");
}

// Paints without the white background, so only the elements are recorded. The painter ends at the
// closing brace, before the items are taken.
VectorSeal RecordPanel(SealComposition& c)
{
    VectorSeal seal;
    seal.size = c.panelSize();
    RecordingDevice device(seal.size);
    {
        QPainter p(&device);
        c.PaintPanel(p, false);
    }
    seal.items = device.takeItems();
    return seal;
}

// Installs a temporary onCaptured hook for one Generate call, which records the panel at the
// moment of capture. The scope guard restores the previous hook even when Generate throws. A
// generation that stopped at a guard, so the hook never ran, or that left no stored seal raises
// QzError.
VectorSeal RecordVectorSeal(SealComposition& c)
{
    VectorSeal seal;
    bool recorded = false;
    auto previous = std::exchange(c.onCaptured, [&] {
        seal = RecordPanel(c);
        recorded = true;
    });
    const auto restore = qScopeGuard([&] { c.onCaptured = std::move(previous); });
    c.Generate();
    if (!recorded || c.storedSeal().isNull())
        throw QzError(QCoreApplication::translate("qzs", kVectorNeedsGeneration));
    return seal;
}

VectorPage PlaceVectorSeal(const QImage& stored, const SealOutputOptions& o)
{
    VectorPage page;
    // The dpi is kept at least 1. The opacity percent is clamped to 0..100 and becomes 0..1.
    page.dpi = std::max(1, o.dpi);
    page.binarize = o.binarize;
    page.threshold = o.threshold;
    page.opacity = std::clamp(o.opacity, 0, 100) / 100.0;

    QTransform t;
    QSize size = stored.size();
    if (o.rotation != 0) {
        // RotateBitmap with padded edges: 5 white pixels around, a turn about the centre
        // of the turned canvas, then centred back on the size of the unpadded turn.
        const TSize keep = RotatedSize(size.width(), size.height(), float(o.rotation));
        const int sw = size.width() + 10, sh = size.height() + 10;
        const TSize turned = RotatedSize(sw, sh, float(o.rotation));
        const double cx = turned.width / 2.0, cy = turned.height / 2.0;
        const int offX = (turned.width - sw) / 2, offY = (turned.height - sh) / 2;
        const int backX = (keep.width - turned.width) / 2, backY = (keep.height - turned.height) / 2;
        QTransform turn;
        turn.rotate(o.rotation);
        // Applied in the order written: the point is moved into the padded canvas around the
        // canvas centre, turned, and then shifted so that the box of the unpadded turn starts at
        // the origin.
        t = QTransform::fromTranslate(5 + offX - cx, 5 + offY - cy) * turn
            * QTransform::fromTranslate(cx + backX, cy + backY);
        size = QSize(keep.width, keep.height);
    }
    QRectF pageRect(QPointF(0, 0), QSizeF(size));
    // The crop box is found on the bitmap prepared with the same options but with crop and
    // binarize off, using white as the background. The ink box becomes the page, and no ink gives
    // a 1×1 page. For example, ink from (12, 8) to (211, 207) gives a 200×200 page shifted by
    // (-12, -8).
    if (o.crop) {
        const QImage prepared = [&] {
            SealOutputOptions plain = o;
            plain.crop = false;
            plain.binarize = false;
            return PrepareSealImage(stored, plain);
        }();
        TInkRect ink;
        if (FindInkBounds(prepared, clWhite, ink))
            pageRect = QRectF(ink.left, ink.top, ink.right - ink.left + 1, ink.bottom - ink.top + 1);
        else
            pageRect = QRectF(0, 0, 1, 1);
    }
    // The rotation is applied first, then the crop offset, so every item's device coordinates land
    // on the page.
    page.toPage = t * QTransform::fromTranslate(-pageRect.x(), -pageRect.y());
    page.sizePx = pageRect.size();
    return page;
}

QByteArray WriteSvg(const VectorSeal& seal, const VectorPage& page)
{
    // Width and height are in millimetres and the viewBox is in pixels, so one user unit is one
    // seal pixel at the page's dpi.
    const QSizeF mm = page.sizeMm();
    QString s;
    s += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n");
    s += QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                        "version=\"1.1\" width=\"%1mm\" height=\"%2mm\" viewBox=\"0 0 %3 %4\">\n")
             .arg(decimalText6(mm.width()), decimalText6(mm.height()), decimalText(page.sizePx.width()),
                  decimalText(page.sizePx.height()));
    // One opacity for the whole seal, as the PNG gets it: overlapping inks do not darken.
    s += page.opacity < 1.0 ? QStringLiteral("<g opacity=\"%1\">\n").arg(decimalText(page.opacity))
                            : QStringLiteral("<g>\n");
    for (const VectorItem& item : seal.items) {
        if (!item.image.isNull()) {
            // Each picture is embedded as PNG, keeping its own target rectangle. Its recorded
            // transform is composed with the page transform.
            const QImage img = placedImage(item, page);
            QByteArray png;
            QBuffer buf(&png);
            buf.open(QIODevice::WriteOnly);
            img.save(&buf, "PNG");
            s += QStringLiteral("<image x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" preserveAspectRatio=\"none\" "
                                "transform=\"%5\" xlink:href=\"data:image/png;base64,")
                     .arg(decimalText(item.target.x()), decimalText(item.target.y()), decimalText(item.target.width()),
                          decimalText(item.target.height()), matrixText(item.transform * page.toPage));
            s += QString::fromLatin1(png.toBase64());
            s += QStringLiteral("\"/>\n");
            continue;
        }
        // Binarization is applied to each fill's colour, and the colour's own alpha becomes
        // fill-opacity only when it is below 255.
        const QColor c = page.binarize ? binarized(item.color, page.threshold) : item.color;
        const QPainterPath p = page.toPage.map(item.path);
        s += QStringLiteral("<path fill=\"%1\"").arg(colourText(c));
        if (c.alpha() < 255)
            s += QStringLiteral(" fill-opacity=\"%1\"").arg(decimalText6(c.alphaF()));
        if (p.fillRule() == Qt::OddEvenFill)
            s += QStringLiteral(" fill-rule=\"evenodd\"");
        s += QStringLiteral(" d=\"") + pathData(p) + QStringLiteral("\"/>\n");
    }
    s += QStringLiteral("</g>\n</svg>\n");
    return s.toUtf8();
}

QByteArray WritePdf(const VectorSeal& seal, const VectorPage& page)
{
    PdfDocument pdf;
    // Points of the page from pixels of the seal; the page's height counted from the
    // top, as the pixels are.
    const double pt = 72.0 / page.dpi;
    const QSizeF pagePt(page.sizePx.width() * pt, page.sizePx.height() * pt);
    QByteArray content;
    // The first cm flips y and moves the origin to the top edge. The second scales pixels to
    // points, so paths are written in pixel units.
    content += "1 0 0 -1 0 " + pdfNumber(pagePt.height()) + " cm\n";
    content += pdfNumber(pt) + " 0 0 " + pdfNumber(pt) + " 0 0 cm\n";

    // With opacity below 1, overlaps are removed first, because each fill gets its own opacity
    // state and overlaps would otherwise darken.
    const std::vector<VectorItem> items = page.opacity < 1.0 ? flattened(seal.items) : seal.items;
    for (const VectorItem& item : items) {
        if (!item.image.isNull()) {
            // The unit square of the picture, its first row on top, onto its target.
            const QRectF r = item.target;
            const QTransform unit(r.width(), 0, 0, -r.height(), r.x(), r.y() + r.height());
            const QTransform m = unit * item.transform * page.toPage;
            // A picture takes the page opacity as its graphics state. Fills below combine the
            // colour's alpha with the page opacity into one state.
            content += "q " + pdf.opacityState(page.opacity) + " gs " + pdfMatrix(m) + " cm "
                       + pdf.addImage(placedImage(item, page)) + " Do Q\n";
            continue;
        }
        QColor c = page.binarize ? binarized(item.color, page.threshold) : item.color;
        c = withOpacity(c, page.opacity);
        // A fill that ends fully transparent is left out of the content.
        if (c.alpha() == 0)
            continue;
        content += pdf.opacityState(c.alphaF()) + " gs " + pdfNumber(c.redF(), 4) + ' ' + pdfNumber(c.greenF(), 4)
                   + ' ' + pdfNumber(c.blueF(), 4) + " rg\n";
        const QPainterPath path = page.toPage.map(item.path);
        content += pdfPathData(path);
        content += path.fillRule() == Qt::OddEvenFill ? "f*\n" : "f\n";
    }
    return pdf.finish(pagePt, content);
}

// Draws the seal on top of the painter's current transform, with the same binarization and opacity
// as the files. The optional recolour replaces RGB and keeps alpha. The painter state is saved and
// restored around the drawing. Pictures are drawn unsmoothed at the page opacity; fills are drawn
// antialiased with no pen.
void PaintVectorSeal(QPainter& p, const VectorSeal& seal, const VectorPage& page,
                     const std::function<QRgb(QRgb)>& recolour)
{
    auto ink = [&](QColor c) {
        if (page.binarize)
            c = binarized(c, page.threshold);
        if (recolour)
            c = QColor::fromRgba((recolour(c.rgba()) & 0xFFFFFFu) | (c.rgba() & 0xFF000000u));
        return withOpacity(c, page.opacity);
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::LosslessImageRendering, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.setPen(Qt::NoPen);
    const QTransform device = p.transform();
    const std::vector<VectorItem> items = page.opacity < 1.0 ? flattened(seal.items) : seal.items;
    for (const VectorItem& item : items) {
        if (!item.image.isNull()) {
            QImage img = placedImage(item, page).convertToFormat(QImage::Format_ARGB32);
            if (recolour)
                for (int y = 0; y < img.height(); ++y) {
                    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
                    for (int x = 0; x < img.width(); ++x)
                        row[x] = (recolour(row[x]) & 0xFFFFFFu) | (row[x] & 0xFF000000u);
                }
            p.setOpacity(page.opacity);
            // Item transform, then page transform, then the painter's own; it is reset right after
            // so that the fills use the device transform.
            p.setTransform(item.transform * page.toPage * device);
            p.drawImage(item.target, img);
            p.setTransform(device);
            p.setOpacity(1.0);
            continue;
        }
        p.fillPath(page.toPage.map(item.path), ink(item.color));
    }
    p.restore();
}

// Returns a vector copy only when it can stand in for the preview: no effects in use, a generation
// that recorded, and a placement the same size as the preview. Otherwise it returns nullopt.
// Errors other than QzError pass through.
std::optional<PlacedVectorSeal> RecordPrintSeal(SealComposition& c)
{
    if (EffectsInUse(c))
        return std::nullopt;
    PlacedVectorSeal placed;
    try {
        placed.seal = RecordVectorSeal(c);
    } catch (const QzError&) {
        return std::nullopt; // no generation: the preview is all there is
    }
    // The preview as it is shown: turned, on white paper, nothing else.
    SealOutputOptions o;
    // The preview's turn comes from se_xzjd and its resolution from se_qxd.
    o.rotation = c.design().value("se_xzjd");
    o.dpi = c.design().value("se_qxd");
    o.crop = false;
    o.binarize = false;
    o.opacity = 100;
    placed.page = PlaceVectorSeal(c.storedSeal(), o);
    // If the page size in whole pixels differs from the preview, the copy would not line up with
    // it and is refused.
    if (placed.page.sizePx.toSize() != c.preview().size())
        return std::nullopt;
    return placed;
}

// Any of the five track bars away from its table default counts as an effect. RecordPrintSeal
// refuses when one is in use, and SaveVectorSeal shows a notice after its write.
bool EffectsInUse(const SealComposition& c)
{
    for (const char* name : {"TrackBar1", "TrackBar2", "TrackBar3", "TrackBar4", "TrackBar5"})
        if (c.design().value(name) != ParamTable::instance().at(name).defaultValue.toInt())
            return true;
    return false;
}

void SaveVectorSeal(SealComposition& c, const QString& fileName, const SealOutputOptions& o,
                    const std::function<void(const QString&)>& notice, const QString& type)
{
    // what may be replaced is the save's business: refused before any work
    ResolveSaveTarget(fileName, QCoreApplication::translate("qzs", "图像保存失败!"));
    // A non-empty type overrides the file name's extension. Anything other than "pdf" is written
    // as SVG.
    const bool pdf = (type.isEmpty() ? ImageTypeOfName(fileName) : type) == QLatin1String("pdf");
    const VectorSeal seal = RecordVectorSeal(c);
    SealOutputOptions placed = o;
    // The window's binarizedSave flag also turns binarization on, even when the options leave it
    // off.
    placed.binarize = o.binarize || c.binarizedSave;
    const VectorPage page = PlaceVectorSeal(c.storedSeal(), placed);
    const QByteArray data =
        pdf ? WritePdf(seal, page) : WriteSvg(seal, page);

    // The document is built in full before any file is written.
    WriteFileAtomic(fileName, data, QCoreApplication::translate("qzs", "图像保存失败!"));
    if (notice && EffectsInUse(c))
        notice(QCoreApplication::translate("qzs", kVectorEffectsNotice));
}

} // namespace qzs
