/*
 * Holds the seal's elements (four frames, eight lines, two stars, seven sub-texts, four arcs, one
 * picture and the free texts) together with one stacking list that decides the painting order.
 * applyControl pushes a single design value into its element as the user edits. Generate performs
 * a full rebuild: it shows the elements, lays them out, restacks them, paints them onto a white
 * bitmap sized from the design, applies the effects, and stores both the result and a preview that
 * is turned later. The busy flag and startupComplete gate RefreshSeal, and elements are visible
 * only while a generation runs, because a scope guard hides them again.
 */
#include "seal/SealComposition.h"

#include "seal/Effects.h"
#include "seal/ExternalPicture.h"
#include "seal/Units.h"
#include "raster/BitmapOps.h"
#include "raster/PictureCache.h"
#include "raster/RasterCommon.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QPainter>
#include <algorithm>

namespace qzs {

// The string is only marked here. Generate translates it when it shows the status.
const char* const SealComposition::GeneratingStatus = QT_TRANSLATE_NOOP("qzs", "正在生成图章,请等待......");

namespace {

QString num(int v) { return QString::number(v); }



// The stars' captions when the asterisk option is off. With it on, the caption is "*".
const QString kSolidGlyph = QStringLiteral("★");
const QString kHollowGlyph = QStringLiteral("☆");

} // namespace

// Builds a control name from its index, for example ArcTextControl(2) gives "e_hxwz2".
QString ArcTextControl(int i) { return "e_hxwz" + num(i); }
QString SubTextControl(int i) { return "e_fw" + num(i); }

// Pixels whose RGB matches the bottom-left pixel become fully transparent, with alpha ignored in
// the comparison. The result is then centred in the panel or placed at left and top.
void PictureElement::paint(QPainter& p, QSize panel) const
{
    if (!visible || picture.isNull())
        return;
    // The bottom-left pixel's colour lets the elements below show through.
    QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    // The picture is not null here, so height() - 1 is a valid row.
    const QRgb key = img.pixel(0, img.height() - 1) | 0xFF000000u;
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((row[x] | 0xFF000000u) == key)
                row[x] = 0;
    }
    if (alignClient)
        p.drawImage(QPoint((panel.width() - img.width()) / 2, (panel.height() - img.height()) / 2), img);
    else
        p.drawImage(QPoint(left, top), img);
}

// The stacking list holds 1-based indices, because PaintPanel subtracts one for each element
// array. Entries nearer the end are painted later, so they appear on top.
SealComposition::SealComposition() : m_freeTexts(FreeTextCount)
{
    // Stacking as the window was designed: main frame at the bottom, then the
    // sub-frames and lines, the texts above.
    for (int i = 1; i <= 4; ++i)
        m_stacking.push_back({ElementKind::Frame, i});
    for (int i = 1; i <= 8; ++i)
        m_stacking.push_back({ElementKind::Line, i});
    m_stacking.push_back({ElementKind::HollowStar, 1});
    m_stacking.push_back({ElementKind::SolidStar, 1});
    for (int i = 1; i <= 7; ++i)
        m_stacking.push_back({ElementKind::SubText, i});
    for (int i = 1; i <= 4; ++i)
        m_stacking.push_back({ElementKind::Arc, i});
    m_stacking.push_back({ElementKind::Picture, 1});
    for (int i = 1; i <= FreeTextCount; ++i)
        m_stacking.push_back({ElementKind::FreeText, i});

    // Frames start with a red pen of width 0 and a clear brush.
    for (TShapeEx& f : m_frames) {
        f.setPen({clRed, 0, psSolid});
        f.setBrush({bsClear, clWhite});
        f.setBrushColor(clWhite);
    }
    for (TShapeEx& l : m_lines) {
        l.setPen({clRed, 2, psSolid});
        l.setBrush({bsSolid, clRed});
    }
    for (TQzArcLabel& a : m_arcs)
        a.setTransparent(true);
    for (TQzLabelEx& t : m_subTexts)
        t.setTransparent(true);
    // Both stars are centred, transparent and drawn without smoothing.
    for (TQzLabelEx* s : {&m_solidStar, &m_hollowStar}) {
        s->setTransparent(true);
        s->setUseGdiplus(false);
        s->setCentred(true);
    }
    m_solidStar.setFont(DefaultStarFont(true));
    m_hollowStar.setFont(DefaultStarFont(false));
    // Free texts start with no caption at the default position and size themselves.
    for (TQzLabelEx& t : m_freeTexts) {
        t.setFont(DefaultFreeTextFont());
        t.setLeft(FreeTextDefaults::left);
        t.setTop(FreeTextDefaults::top);
        t.setCaption({});
        t.setTransparent(true);
        t.setUseGdiplus(false);
        t.setWordInterval(0);
        t.setAutoSize(true);
    }
    // Applying a frame's line width can make that frame visible, so the frames and lines are
    // hidden again afterwards.
    ApplyAllControls();
    // Between generations every element is hidden.
    for (TShapeEx& f : m_frames)
        f.setVisible(false);
    for (TShapeEx& l : m_lines)
        l.setVisible(false);
    SizePanel();
}

void SealComposition::BringToFront(ElementRef e)
{
    // std::erase removes every copy, so each element appears at most once. The end of the list is
    // painted last, so it is on top.
    std::erase(m_stacking, e);
    m_stacking.push_back(e);
}

void SealComposition::SendToBack(ElementRef e)
{
    std::erase(m_stacking, e);
    // The front of the list is painted first, so the element ends up under all the others.
    m_stacking.insert(m_stacking.begin(), e);
}

void SealComposition::SizePanel()
{
    // The panel size in pixels comes from the design's millimetre width and height at its dpi, and
    // the position is reset to (1, 1).
    m_panelSize = PanelSize(m_design.value("e_width"), m_design.value("e_height"), m_design.value("se_qxd"));
    m_panelPos = {1, 1};
}

void SealComposition::setPreviewArea(QSize area, int lowerPagesHeight)
{
    m_previewArea = area;
    m_lowerPagesHeight = lowerPagesHeight;
}

void SealComposition::ControlChanged(const QString& control)
{
    const ParamDef& p = ParamTable::instance().at(control);
    // Values still being typed, and controls that are read only when used, neither change an
    // element nor regenerate.
    if (m_design.isIncomplete(control))
        return;
    if (IsReadOnUse(control))
        return;
    applyControl(control);
    Q_UNUSED(p);
    RefreshSeal();
}

void SealComposition::ApplyAllControls()
{
    // The free-text editor belongs to the entry on show, not to the design.
    static const QStringList editor = {"e_zywz", "se1", "se2", "se3", "se4", "se5", "se6", "chk1", "chk2"};
    // The editor controls are skipped because applyFreeTextControl would write them into whichever
    // free text is selected.
    for (const ParamDef& p : ParamTable::instance().all())
        if (!m_design.isIncomplete(p.control) && !editor.contains(p.control))
            applyControl(p.control);
}

void SealComposition::ApplyControl(const QString& control)
{
    if (!m_design.isIncomplete(control))
        applyControl(control);
}

// Dispatches on the control name, and the first match returns. Names that match nothing are taken
// up by the next Generate.
void SealComposition::applyControl(const QString& c)
{
    const SealDesign& d = m_design;
    // The main frame always takes the full panel size in pixels.
    if (c == "se_qxd" || c == "e_width" || c == "e_height") {
        const int dpi = d.value("se_qxd");
        SizePanel();
        m_frames[0].setWidth(MmToPixel(d.value("e_width"), dpi));
        m_frames[0].setHeight(MmToPixel(d.value("e_height"), dpi));
        return;
    }
    for (int f = 1; f <= 4; ++f) {
        const FrameControlNames& n = FrameControls(f);
        TShapeEx& shape = m_frames[f - 1];
        if (c == n.lineWidth) {
            shape.setPenWidth(d.value(c));
            // A line width of 0 hides the frame.
            shape.setVisible(d.value(c) != 0);
            return;
        }
        // Frame 1's size follows e_width and e_height above, so only sub-frames take their own
        // width and height.
        if (f > 1 && (c == n.width || c == n.height))
            return applySubFrameSize(f);
        if (c == n.x)
            return shape.setLeft(d.value(c));
        if (c == n.y)
            return shape.setTop(d.value(c));
        if (c == n.kind)
            return applyFrameKind(f, d.value(c));
        if (c == n.smoothing)
            return shape.setUseGdiplus(d.isChecked(c));
    }
    // Both the combo box and its hint text feed the main frame's stripe.
    if (c == "cb_bktc" || c == "cb_bktc.Hint")
        return applyFillingStripe();
    for (int i = 1; i <= 7; ++i)
        if (c == SubTextControls(i).smoothing)
            return m_subTexts[i - 1].setUseGdiplus(d.isChecked(c));
    for (int i = 1; i <= 8; ++i) {
        const LineControlNames& n = LineControls(i);
        TShapeEx& l = m_lines[i - 1];
        if (c == n.x)
            return l.setLeft(d.value(c));
        if (c == n.y)
            return l.setTop(d.value(c));
        if (c == n.width)
            return l.setWidth(d.value(c));
        if (c == n.height)
            return l.setHeight(d.value(c));
        if (c == n.penWidth)
            return l.setPenWidth(d.value(c));
        if (c == n.kind)
            return applyLineKind(i, d.value(c));
    }
    for (bool solid : {true, false})
        if (c == StarControls(solid).show || c == StarControls(solid).asterisk)
            return applyStarCaption(solid);
    static const QStringList freeTextEditor = {"e_zywz", "se1", "se2", "se3", "se4", "se5", "se6", "chk1", "chk2"};
    if (freeTextEditor.contains(c))
        return applyFreeTextControl(c);
    // Everything else is applied by the generation itself.
}

void SealComposition::applyStarCaption(bool solid)
{
    TQzLabelEx& star = solid ? m_solidStar : m_hollowStar;
    star.setCaption({});
    const StarControlNames& n = StarControls(solid);
    if (m_design.isChecked(n.show))
        star.setCaption(m_design.isChecked(n.asterisk) ? "*" : (solid ? kSolidGlyph : kHollowGlyph));
}

void SealComposition::applyFrameKind(int frame, int index)
{
    // An index outside the table leaves the shape unchanged.
    if (index >= 0 && index < 8)
        m_frames[frame - 1].setShape(FrameKindShapes[index]);
}

void SealComposition::applyLineKind(int line, int index)
{
    if (index >= 0 && index < 4)
        m_lines[line - 1].setShape(LineKindShapes[index]);
}

// Entries 1 to 53 map to stripe "0" to "52", so 5 becomes "4". Entry 54 takes the hint text, and
// any other value clears the stripe.
void SealComposition::applyFillingStripe()
{
    const int index = m_design.value("cb_bktc");
    QString stripe;
    if (index >= 1 && index <= 53)
        stripe = num(index - 1);
    else if (index == 54)
        stripe = m_design.text("cb_bktc.Hint");
    m_frames[0].setFillingStripe(stripe);
}

void SealComposition::prepareFillingPicture()
{
    // Through the bounded loader, once per file and change; a name that is no file draws
    // the plain outline, a file that is no picture stops the generation with its message.
    TShapeEx& frame = m_frames[0];
    const QString& stripe = frame.FillingStripe();
    // No stripe, a hatch style of zero or more, or a missing file each clear the picture.
    if (stripe.isEmpty() || frame.StripeHatchStyle() >= 0 || !PictureFileExists(stripe))
        frame.setFillingPicture(QImage());
    else
        frame.setFillingPicture(LoadPictureKeepingAlphaCached(stripe));
}

void SealComposition::applySubFrameSize(int frame)
{
    const FrameControlNames& n = FrameControls(frame);
    // Sub-frames are capped at the preview area, so a width of 500 in a 400-pixel area becomes
    // 400.
    m_frames[frame - 1].setWidth(std::min(m_design.value(n.width), m_previewArea.width()));
    m_frames[frame - 1].setHeight(std::min(m_design.value(n.height), m_previewArea.height()));
}

void SealComposition::applyFreeTextControl(const QString& c)
{
    // m_selectedFreeText is 1-based. ShowFreeTextInEditor clamps it to 1 to FreeTextCount.
    TQzLabelEx& t = m_freeTexts[m_selectedFreeText - 1];
    const SealDesign& d = m_design;
    if (c == "e_zywz")
        t.setCaption(d.text(c));
    else if (c == "se4")
        t.setLeft(d.value(c));
    else if (c == "se5")
        t.setTop(d.value(c));
    else if (c == "se6")
        t.setRotation(d.value(c));
    else if (c == "se1")
        t.setWordWeight(d.value(c));
    else if (c == "se2")
        t.setWordWidth(d.value(c));
    else if (c == "se3")
        t.setWordHeight(d.value(c));
    else if (c == "chk1") {
        // Auto-size is turned off around the change and then on again.
        t.setAutoSize(false);
        t.setMandatoryWordSize(d.isChecked(c));
        t.setAutoSize(true);
    } else if (c == "chk2")
        t.setUseGdiplus(d.isChecked(c));
}

void SealComposition::ShowFreeTextInEditor(int entry)
{
    // Out-of-range entries are clamped, so 0 selects entry 1.
    m_selectedFreeText = std::clamp(entry, 1, FreeTextCount);
    const TQzLabelEx& t = m_freeTexts[m_selectedFreeText - 1];
    m_design.setText("e_zywz", t.Caption());
    m_design.setText("se4", num(t.Left()));
    m_design.setText("se5", num(t.Top()));
    m_design.setChecked("chk1", t.MandatoryWordSize());
    m_design.setText("se1", num(t.WordWeight()));
    m_design.setText("se2", num(t.WordWidth()));
    m_design.setText("se3", num(t.WordHeight()));
    m_design.setText("se6", num(t.Rotation()));
    m_design.setBoxFont("e_zywz", t.Font());
    m_design.setChecked("chk2", t.UseGdiplus());
}

void SealComposition::SelectFreeText(int entry)
{
    // While busy is set, RefreshSeal does nothing, so writing the editor values triggers no
    // generations. The single refresh after it then regenerates.
    busy = true;
    ShowFreeTextInEditor(entry);
    busy = false;
    RefreshSeal();
}

void SealComposition::RefreshSeal()
{
    // Nothing is generated until startup is complete, or while another update holds busy.
    if (busy || !startupComplete)
        return;
    Generate();
}

void SealComposition::layOutStar(bool solid)
{
    TQzLabelEx& star = solid ? m_solidStar : m_hollowStar;
    const StarControlNames& n = StarControls(solid);
    const bool centred = m_design.isChecked(n.centred);
    star.setAlign(alNone);
    // A centred star is sized once and then aligned to the whole panel. Otherwise it takes the
    // design's x and y.
    if (centred) {
        star.setAutoSize(true);
        star.Layout();
        star.setAutoSize(false);
        star.setAlignClient(m_panelSize.width(), m_panelSize.height());
    } else {
        star.setAutoSize(false);
        star.setAutoSize(true);
        star.setLeft(m_design.value(n.x));
        star.setTop(m_design.value(n.y));
    }
}

void SealComposition::applySubText(int i)
{
    const SubTextControlNames& n = SubTextControls(i);
    TQzLabelEx& t = m_subTexts[i - 1];
    t.setFont(m_design.boxFont(n.text));
    t.setCaption(m_design.text(n.text));
    // Auto-size stays off while the properties change and is turned back on at the end.
    t.setAutoSize(false);
    t.setLeft(m_design.value(n.x));
    t.setTop(m_design.value(n.y));
    t.setWordInterval(m_design.value(n.interval));
    t.setWordWidth(m_design.value(n.width));
    t.setWordHeight(m_design.value(n.height));
    t.setWordWeight(m_design.value(n.weight));
    t.setMandatoryWordSize(m_design.isChecked(n.force));
    t.setRotation(m_design.value(n.rotation));
    t.setAutoSize(true);
}

void SealComposition::applyArcText(int i)
{
    const ArcControlNames& n = ArcControls(i);
    TQzArcLabel& a = m_arcs[i - 1];
    a.setAutoSize(false);
    // Arcs are aligned to the whole panel and positioned by angles and radius, not by left and
    // top.
    a.setAlignClient(m_panelSize.width(), m_panelSize.height());
    a.setFont(m_design.boxFont(n.text));
    a.setCaption(m_design.text(n.text));
    a.setAngleBegin(m_design.value(n.begin));
    a.setAngleEnd(m_design.value(n.end));
    a.setradius(m_design.value(n.radius));
    a.setWordHeight(m_design.value(n.height));
    a.setWordWidth(m_design.value(n.width));
    a.setWordWeight(m_design.value(n.weight));
    a.setMandatoryWordSize(m_design.isChecked(n.force));
    a.setReverse(m_design.isChecked(n.vArc));
    a.setWordTop(m_design.value(n.y));
    a.setWordLeft(m_design.value(n.x));
}

void SealComposition::capture(QImage& target)
{
    QPainter p(&target);
    // Paints with a white background onto the target, which has to be at least the panel size plus
    // the white first row and column.
    PaintPanel(p, true);
}

void SealComposition::PaintPanel(QPainter& p, bool background)
{
    // The panel's top-left corner lands on (1, 1): the top row and left column stay white.
    p.translate(1, 1);
    // Whatever lies outside the panel (a negative position) is cut off, so nothing
    // reaches the white row and column.
    p.setClipRect(QRect(QPoint(0, 0), m_panelSize));
    if (background)
        p.fillRect(QRect(QPoint(0, 0), m_panelSize), Qt::white);
    // Elements are painted in stacking order, so later entries cover earlier ones.
    for (const ElementRef& e : m_stacking) {
        switch (e.kind) {
        case ElementKind::Frame: m_frames[e.index - 1].paint(p); break;
        case ElementKind::Line: m_lines[e.index - 1].paint(p); break;
        case ElementKind::Arc: m_arcs[e.index - 1].paint(p); break;
        case ElementKind::SubText: m_subTexts[e.index - 1].paint(p); break;
        case ElementKind::SolidStar: m_solidStar.paint(p); break;
        case ElementKind::HollowStar: m_hollowStar.paint(p); break;
        case ElementKind::Picture: m_picture.paint(p, m_panelSize); break;
        case ElementKind::FreeText: m_freeTexts[e.index - 1].paint(p); break;
        }
    }
}

const QImage& SealComposition::preview() const
{
    // The turn is done once, on first access, and then cleared. Later calls return the turned
    // image as it is.
    if (m_previewTurn != 0) {
        QImage turned = m_preview;
        RotateBitmap(turned, true, m_previewTurn);
        m_preview = std::move(turned);
        m_previewTurn = 0;
    }
    return m_preview;
}

void SealComposition::Generate()
{
    // Generation is skipped when auto-refresh is off, when another generation is running, or while
    // a number field is empty.
    if (!m_design.isChecked("ck_refresh") || busy || m_design.anyNumberFieldEmpty())
        return;

    busy = true;
    // The flag is cleared only after the result is stored, so any throw below leaves it set and
    // SaveSealAs refuses to save.
    m_generationFailed = true; // until the result is stored
    if (onStatus)
        onStatus(QCoreApplication::translate("qzs", GeneratingStatus));
    // Clean-up on every path: hide the elements, idle status, busy flag off.
    const auto cleanup = qScopeGuard([this] {
        if (onStatus)
            onStatus(QString());
        for (TShapeEx& l : m_lines) l.setVisible(false);
        m_picture.visible = false;
        for (TShapeEx& f : m_frames) f.setVisible(false);
        for (TQzArcLabel& a : m_arcs) a.setVisible(false);
        m_solidStar.setVisible(false);
        m_hollowStar.setVisible(false);
        for (TQzLabelEx& t : m_subTexts) t.setVisible(false);
        for (TQzLabelEx& t : m_freeTexts) t.setVisible(false);
        busy = false;
    });

    // The panel size is reset before a rotation can enlarge it.
    SizePanel();
    QImage working;

    layOutStar(false);
    layOutStar(true);
    for (int i = 1; i <= 8; ++i)
        m_lines[i - 1].setVisible(m_design.isChecked(LineControls(i).show));
    SendToBack({ElementKind::Frame, 1});
    // The transparency option clears the main frame's fill.
    m_frames[0].setBrushStyle(m_design.isChecked("chk_tm") ? bsClear : bsSolid);
    for (int f = 1; f <= 4; ++f)
        m_frames[f - 1].setVisible(m_design.value(FrameControls(f).lineWidth) > 0);
    for (TQzArcLabel& a : m_arcs) a.setVisible(true);
    m_solidStar.setVisible(true);
    m_hollowStar.setVisible(true);
    for (TQzLabelEx& t : m_subTexts) t.setVisible(true);
    // After the moves below, the bottom-to-top order is: frames, lines, picture, free texts,
    // hollow star, solid star, sub-texts 1 to 7, then arcs 1 to 4 on top.
    for (int i = 1; i <= FreeTextCount; ++i) {
        m_freeTexts[i - 1].setVisible(true);
        BringToFront({ElementKind::FreeText, i});
    }

    prepareFillingPicture();
    PrepareExternalPicture(*this, working);

    BringToFront({ElementKind::HollowStar, 1});
    BringToFront({ElementKind::SolidStar, 1});
    for (int i = 1; i <= 7; ++i)
        BringToFront({ElementKind::SubText, i});
    for (int i = 1; i <= 4; ++i)
        BringToFront({ElementKind::Arc, i});

    // Stars with no caption keep their rotation.
    for (bool solid : {true, false}) {
        TQzLabelEx& star = solid ? m_solidStar : m_hollowStar;
        if (!star.Caption().isEmpty())
            star.setRotation(m_design.value(StarControls(solid).rotation));
    }
    for (int i = 1; i <= 7; ++i)
        applySubText(i);
    for (int i = 1; i <= 4; ++i)
        applyArcText(i);

    // A value still being typed can ask for a panel far beyond 900 mm at 500 dpi; the
    // painter cannot address more than 32767 pixels a side.
    if (m_panelSize.width() > 32767 || m_panelSize.height() > 32767)
        throw QzError(QCoreApplication::translate("qzs", "图章尺寸过大!"));
    // A width or height of zero or less (a stored or typed value below its range) is
    // a wrong size, not a lack of memory.
    if (m_panelSize.width() < 1 || m_panelSize.height() < 1)
        throw QzError(
            QCoreApplication::translate("qzs", "图章尺寸无效!%1 x %2").arg(m_panelSize.width()).arg(m_panelSize.height()));
    // The bitmap is the panel size. PaintPanel's offset of one pixel clips the panel's last row
    // and column.
    working = NewWhiteBitmap(m_panelSize.width(), m_panelSize.height());
    if (working.isNull())
        throw QzError(QCoreApplication::translate("qzs", "内存不足,图章不能生成!"));
    // The callback runs after painting and before the effects.
    capture(working);
    if (onCaptured)
        onCaptured();

    EffectSettings fx;
    fx.gaussianBlur = m_design.value("TrackBar1");
    fx.lightness = m_design.value("TrackBar2");
    fx.contrast = m_design.value("TrackBar3");
    fx.saturation = m_design.value("TrackBar4");
    fx.sponge = m_design.value("TrackBar5");
    ApplyEffects(working, fx);

    // The stored seal stays unrotated, because saving turns it through PrepareSealImage.
    m_storedSeal = working;
    const int rotation = m_design.value("se_xzjd");
    if (rotation != 0) {
        // The turned preview is made when it is first looked at (preview()): a save
        // turns the stored seal itself and never needs it.
        const TSize turned = RotatedSize(working.width(), working.height(), float(rotation));
        // The panel only grows to hold the turned seal and is then centred above the lower pages.
        // For example, a 300-pixel square in an 800 x 600 area with 100 for the pages sits at
        // (250, 100).
        if (turned.width >= 1 && turned.height >= 1)
            m_panelSize = m_panelSize.expandedTo(QSize(turned.width, turned.height));
        m_panelPos = {(m_previewArea.width() - m_panelSize.width()) / 2,
                      (m_previewArea.height() - m_lowerPagesHeight - m_panelSize.height()) / 2};
    }
    // The turn is left for preview() to apply.
    m_previewTurn = rotation;
    m_preview = std::move(working);
    m_generationFailed = false;
    ++m_generations;
    if (onGenerated)
        onGenerated();
}

} // namespace qzs
