/*
 * Resolves stored colours to RGB and turns a logical font into a QFont on an installed face. A
 * face name is matched against fixed groups of Windows face names, and each group names its
 * substitute families and the original face's per-em cell, ascent and average width. GdiFont uses
 * those proportions to turn the signed logical height into a pixel em size, so the cell and ascent
 * it reports follow the original face. Its text calls place the top-left of the cell at the given
 * point. An ungrouped installed face is measured at 100 pixels instead.
 */
#include "elements/FontMapping.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>

namespace qzs {

TColor ColorToRGB(TColor color)
{
    // A top byte of 0xFF marks a system colour whose low byte is the index; any other value is
    // already 0x00BBGGRR and only its top byte is dropped. For example clBtnFace, 0xFF00000F,
    // reads entry 15, and an index past the table gives black.
    if ((color & 0xFF000000u) != 0xFF000000u)
        return color & 0xFFFFFFu;
    // The classic Windows scheme, as 0x00BBGGRR, by system colour index.
    static const std::array<TColor, 31> palette = {
        0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
        0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xFF9933, 0xFFFFFF, 0xF0F0F0,
        0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
        0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0};
    const unsigned index = color & 0xFFu;
    return index < palette.size() ? palette[index] : clBlack;
}

QColor ToQColor(TColor color)
{
    const TColor c = ColorToRGB(color);
    // 0x00BBGGRR keeps red in the low byte and blue in the third.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

namespace {

// Metrics of the original Windows faces, per em: cell height (ascent + descent), ascent
// and average character width.
struct FaceGroup {
    std::initializer_list<const char*> names;
    QStringList families;
    double cellPerEm;
    double ascentPerEm;
    double avgPerEm;
};

const QStringList kSerif = {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN")};
const QStringList kSans = {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Serif CJK SC")};
const QStringList kKai = {QStringLiteral("AR PL UKai CN"), QStringLiteral("Noto Serif CJK SC")};

const std::array<FaceGroup, 5>& faceGroups()
{
    static const std::array<FaceGroup, 5> groups = {{
        {{"宋体", "新宋体", "SimSun", "NSimSun", "仿宋", "仿宋_GB2312", "FangSong", "FangSong_GB2312",
          "华文宋体", "STSong", "华文中宋", "STZhongsong", "华文仿宋", "STFangsong"},
         kSerif, 1.0, 220.0 / 256, 0.5},
        {{"黑体", "SimHei", "华文黑体", "STHeiti", "华文细黑", "STXihei", "幼圆", "YouYuan"},
         kSans, 1.0, 220.0 / 256, 0.5},
        {{"微软雅黑", "Microsoft YaHei", "等线", "DengXian"}, kSans, 1.32, 1.06, 0.5},
        {{"楷体", "楷体_GB2312", "KaiTi", "KaiTi_GB2312", "华文楷体", "STKaiti", "华文行楷", "STXingkai",
          "华文新魏", "STXinwei", "方正舒体", "FZShuTi", "方正姚体", "FZYaoti"},
         kKai, 1.0, 220.0 / 256, 0.5},
        // no clerical face is installed; the brush-written face is the nearest in spirit
        {{"隶书", "LiSu", "华文隶书", "STLiti"}, kKai, 1.0, 220.0 / 256, 0.5},
    }};
    return groups;
}

// Trims the name and compares it case-insensitively with every listed name; the first group that
// matches wins, and null means no group knows the face.
const FaceGroup* findGroup(const QString& face)
{
    const QString f = face.trimmed();
    for (const auto& g : faceGroups())
        for (const char* n : g.names)
            if (f.compare(QString::fromUtf8(n), Qt::CaseInsensitive) == 0)
                return &g;
    return nullptr;
}

bool installed(const QString& family)
{
    // The set of installed families is read once, lowercased, on the first call; families
    // installed later are not seen.
    static const QSet<QString> families = [] {
        QSet<QString> s;
        for (const QString& f : QFontDatabase::families())
            s.insert(f.toLower());
        return s;
    }();
    return families.contains(family.toLower());
}

} // namespace

QStringList MapFontFace(const QString& face)
{
    // A grouped face gets its group's substitutes even if the face itself is installed. Otherwise
    // an installed face goes ahead of the serif fallback, which makes the list longer than kSerif;
    // the GdiFont constructor relies on that length to tell the two cases apart.
    if (const FaceGroup* g = findGroup(face))
        return g->families;
    QStringList list;
    if (!face.trimmed().isEmpty() && installed(face.trimmed()))
        list << face.trimmed();
    // A face that is not here is replaced as the system's font mapper would for a
    // Chinese character set: by the Song face.
    list << kSerif;
    return list;
}

LogFont LogFont::fromFontValue(const FontValue& f)
{
    LogFont lf;
    lf.face = f.name;
    lf.height = f.height;
    lf.weight = f.bold() ? 700 : 400;
    lf.italic = f.italic();
    lf.underline = f.style & fsUnderline;
    lf.strikeOut = f.style & fsStrikeOut;
    return lf;
}

GdiFont::GdiFont(const LogFont& lf) : m_lf(lf)
{
    const QStringList families = MapFontFace(lf.face);
    // These defaults match the serif groups and are used for a face that is neither grouped nor
    // installed.
    double cellPerEm = 1.0, ascentPerEm = 220.0 / 256, avgPerEm = 0.5;
    if (const FaceGroup* g = findGroup(lf.face)) {
        cellPerEm = g->cellPerEm;
        ascentPerEm = g->ascentPerEm;
        avgPerEm = g->avgPerEm;
    } else if (families.size() > kSerif.size()) {
        // an installed face of its own: take its real proportions
        QFont probe(families.first());
        probe.setPixelSize(100);
        const QFontMetricsF fm(probe);
        // The test skips a face that reports no usable metrics; the floor on the average width
        // keeps the stretch division below from growing without bound.
        if (fm.ascent() + fm.descent() > 1) {
            cellPerEm = (fm.ascent() + fm.descent()) / 100.0;
            ascentPerEm = fm.ascent() / 100.0;
            avgPerEm = std::max(0.05, fm.averageCharWidth() / 100.0);
        }
    }

    // GDI keeps sizes within about 16 bits; anything beyond is no seal.
    const int h = std::clamp(lf.height, -16384, 16384);
    // A negative height is the em size itself. A positive height is the cell, so the em is the
    // cell divided by the cell ratio: 33 with a ratio of 1.32 gives 25. Zero falls back to a
    // 16-pixel em.
    if (h < 0)
        m_em = -h;
    else if (h > 0)
        m_em = std::max(1, static_cast<int>(std::lround(h / cellPerEm)));
    else
        m_em = 16;
    // A positive height keeps the cell exactly as asked; otherwise the cell comes from the em, so
    // -13 on a serif face gives cell 13 and ascent about 11.17.
    m_cell = h > 0 ? h : std::max(1, static_cast<int>(std::lround(m_em * cellPerEm)));
    m_ascent = m_em * ascentPerEm;

    m_font.setFamilies(families);
    m_font.setPixelSize(m_em);
    // Zero or negative weight means regular 400; other weights are clamped into Qt's 1 to 1000
    // range.
    const int weight = lf.weight <= 0 ? 400 : std::clamp(lf.weight, 1, 1000);
    m_font.setWeight(static_cast<QFont::Weight>(weight));
    m_font.setItalic(lf.italic);
    m_font.setUnderline(lf.underline);
    m_font.setStrikeOut(lf.strikeOut);
    if (lf.width > 0) {
        // Stretch is the asked width as a percentage of the face's natural average width: em 16
        // with ratio 0.5 gives 8, so width 12 means stretch 150.
        const double natural = m_em * avgPerEm;
        m_font.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * lf.width / natural)), 1, 4000));
    }
    if (lf.charExtra != 0)
        m_font.setLetterSpacing(QFont::AbsoluteSpacing, lf.charExtra);
    m_font.setStyleStrategy(QFont::PreferAntialias);
}

QSize GdiFont::textExtent(const QString& text) const
{
    const QFontMetricsF fm(m_font);
    // Only the width is measured; the height is the cell computed from the original face's
    // proportions, not the substitute's own metrics.
    return QSize(static_cast<int>(std::lround(fm.horizontalAdvance(text))), m_cell);
}

QPainterPath GdiFont::textPath(const QString& text) const
{
    QPainterPath path;
    // The baseline sits one ascent below the origin, so the origin is the cell's top-left corner.
    path.addText(QPointF(0, m_ascent), m_font, text);
    return path;
}

void GdiFont::drawText(QPainter& p, QPointF origin, const QString& text, const QColor& color) const
{
    p.save();
    p.translate(origin);
    // Escapement is counter-clockwise in tenths of a degree, while Qt rotates clockwise on its
    // downward y axis, hence the sign change; the turn is about the cell's top-left corner.
    p.rotate(-m_lf.escapement / 10.0);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(m_font);
    p.setPen(color);
    p.drawText(QPointF(0, m_ascent), text);
    p.restore();
}

void GdiFont::strokeText(QPainter& p, QPointF origin, const QString& text, const QColor& color,
                         int penWidth) const
{
    p.save();
    p.translate(origin);
    p.rotate(-m_lf.escapement / 10.0);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Round caps and joins, together with the fill, make every stroke grow by half the pen width
    // on each side.
    p.setPen(QPen(color, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(color);
    p.drawPath(textPath(text));
    p.restore();
}

} // namespace qzs
