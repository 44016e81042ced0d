#include "seal/DesignScaling.h"

#include "seal/SealComposition.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace qzs {

namespace {

const QString kResolution = QStringLiteral("se_qxd");

bool readInt(const QString& text, int& out)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok)
        out = v;
    return ok;
}

// The text boxes whose fonts draw the arc texts, the sub-texts and the free-text editor.
const QStringList& boxFontControls()
{
    static const QStringList controls = [] {
        QStringList l;
        for (int i = 1; i <= 4; ++i)
            l << ArcControls(i).text;
        for (int i = 1; i <= 7; ++i)
            l << SubTextControls(i).text;
        l << QStringLiteral("e_zywz");
        return l;
    }();
    return controls;
}

int scaled(PixelMeasure m, int v, int fromDpi, int toDpi)
{
    return m == PixelMeasure::Position ? ScalePosition(v, fromDpi, toDpi) : ScaleLength(v, fromDpi, toDpi);
}

// A text that is not a number (an empty field still being typed) is left as it is.
void scaleParams(SealDesign& d, const QHash<QString, QString>& from, int fromDpi, int toDpi)
{
    for (const ParamDef& p : ParamTable::instance().all()) {
        if (p.measure == PixelMeasure::None)
            continue;
        const QString text = from.value(p.control);
        int v = 0;
        if (!readInt(text, v)) {
            d.setText(p.control, text);
            continue;
        }
        // Kept as scaled, as a format load keeps what it reads: a position at the end of
        // its range at one resolution lies beyond it at a higher one, and bringing it into
        // the range would move the element and lose the way back. Leaving the field
        // still brings it into the range.
        d.setText(p.control, QString::number(scaled(p.measure, v, fromDpi, toDpi)));
    }
}

FontValue withScaledSize(FontValue f, int height, int size, int fromDpi, int toDpi)
{
    // Both are scaled on their own, so that either one comes back exactly.
    f.height = ScaleLength(height, fromDpi, toDpi);
    f.size = ScaleLength(size, fromDpi, toDpi);
    return f;
}

int resolutionOf(const SealDesign& d)
{
    int dpi = 0;
    return readInt(d.text(kResolution), dpi) ? dpi : 0;
}

int inResolutionRange(int dpi)
{
    const ParamDef& p = ParamTable::instance().at(kResolution);
    return std::clamp(dpi, p.minimum, p.maximum);
}

} // namespace

int ScaleLength(int pixels, int fromDpi, int toDpi)
{
    if (fromDpi <= 0 || toDpi <= 0 || fromDpi == toDpi)
        return pixels;
    // Exact to the nearest whole pixel, halves away from zero, so that a negative
    // length mirrors its positive one.
    const std::int64_t n = std::int64_t(pixels) * toDpi;
    const std::int64_t q = (2 * std::llabs(n) + fromDpi) / (2 * std::int64_t(fromDpi));
    const std::int64_t r = n < 0 ? -q : q;
    return int(std::clamp<std::int64_t>(r, INT32_MIN, INT32_MAX));
}

int ScalePosition(int pixels, int fromDpi, int toDpi)
{
    return PanelMargin + ScaleLength(pixels - PanelMargin, fromDpi, toDpi);
}

void ScaleDesignResolution(SealDesign& design, int newDpi)
{
    const int from = resolutionOf(design);
    const int to = inResolutionRange(newDpi);
    if (from > 0) {
        QHash<QString, QString> params;
        for (const ParamDef& p : ParamTable::instance().all())
            if (p.measure != PixelMeasure::None)
                params.insert(p.control, design.text(p.control));
        scaleParams(design, params, from, to);
        for (const QString& box : boxFontControls()) {
            const FontValue& f = design.boxFont(box);
            design.setBoxFont(box, withScaledSize(f, f.height, f.size, from, to));
        }
    }
    design.setValue(kResolution, to);
}

void ScaleDesignResolution(SealComposition& seal, int newDpi)
{
    const SealLengths lengths(seal);
    const int to = inResolutionRange(newDpi);
    lengths.ScaleInto(seal, to);
    seal.design().setValue(kResolution, to);
    seal.ApplyControl(kResolution);
}

SealLengths::SealLengths(SealComposition& seal) : m_dpi(resolutionOf(seal.design()))
{
    const SealDesign& d = seal.design();
    for (const ParamDef& p : ParamTable::instance().all())
        if (p.measure != PixelMeasure::None)
            m_params.insert(p.control, d.text(p.control));
    for (const QString& box : boxFontControls())
        m_boxFonts.insert(box, {d.boxFont(box).height, d.boxFont(box).size});
    for (int i = 1; i <= FreeTextCount; ++i) {
        const TQzLabelEx& t = seal.freeText(i);
        m_freeTexts.push_back({t.Left(), t.Top(), t.WordWidth(), t.WordHeight(), {t.Font().height, t.Font().size}});
    }
    m_solidStar = {seal.solidStar().Font().height, seal.solidStar().Font().size};
    m_hollowStar = {seal.hollowStar().Font().height, seal.hollowStar().Font().size};
}

bool SealLengths::sameLengths(const SealLengths& o) const
{
    return m_params == o.m_params && m_boxFonts == o.m_boxFonts && m_freeTexts == o.m_freeTexts
           && m_solidStar == o.m_solidStar && m_hollowStar == o.m_hollowStar;
}

void SealLengths::ScaleInto(SealComposition& seal, int toDpi) const
{
    // Unknown resolutions scale by 1: the lengths are only put back.
    const int from = m_dpi > 0 && toDpi > 0 ? m_dpi : 1;
    const int to = m_dpi > 0 && toDpi > 0 ? toDpi : 1;
    SealDesign& d = seal.design();
    scaleParams(d, m_params, from, to);
    for (auto it = m_boxFonts.cbegin(); it != m_boxFonts.cend(); ++it)
        d.setBoxFont(it.key(), withScaledSize(d.boxFont(it.key()), it->height, it->size, from, to));

    for (int i = 1; i <= FreeTextCount && i <= int(m_freeTexts.size()); ++i) {
        const FreeText& f = m_freeTexts[i - 1];
        TQzLabelEx& t = seal.freeText(i);
        t.setLeft(ScalePosition(f.left, from, to));
        t.setTop(ScalePosition(f.top, from, to));
        t.setWordWidth(ScaleLength(f.wordWidth, from, to));
        t.setWordHeight(ScaleLength(f.wordHeight, from, to));
        t.setFont(withScaledSize(t.Font(), f.font.height, f.font.size, from, to));
    }
    seal.solidStar().setFont(
        withScaledSize(seal.solidStar().Font(), m_solidStar.height, m_solidStar.size, from, to));
    seal.hollowStar().setFont(
        withScaledSize(seal.hollowStar().Font(), m_hollowStar.height, m_hollowStar.size, from, to));

    // The elements take the scaled values. The free-text editor scaled with the design,
    // as its entry did.
    seal.ApplyAllControls();
}

} // namespace qzs
