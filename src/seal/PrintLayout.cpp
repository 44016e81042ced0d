/*
 * Prepares a seal image for printing: it brings print settings read from anywhere back into range,
 * gives the translated captions of the choices, and works out in millimetres where the image lands
 * on the paper. PrintRectMm first picks a size from the size mode and then places that size in one
 * of nine cells of the area inside the margins. PrintImage flattens the preview onto white.
 * ApplyPrintGamma rewrites every pixel through the lookup that PrintGammaMap builds, and an empty
 * map means the image is returned untouched.
 */
#include "seal/PrintLayout.h"

#include <QCoreApplication>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

namespace qzs {

// A NaN or infinite value takes the fallback, because std::clamp would hand a NaN straight back.
static double clampOr(double v, double lo, double hi, double fallback)
{
    if (!std::isfinite(v))
        return fallback;
    return std::clamp(v, lo, hi);
}

void PrintSettings::normalise()
{
    // A default-constructed instance supplies the fallbacks, so they always match the member
    // initialisers.
    const PrintSettings d;
    marginLeft = clampOr(marginLeft, 0, MaxMargin, d.marginLeft);
    marginTop = clampOr(marginTop, 0, MaxMargin, d.marginTop);
    marginRight = clampOr(marginRight, 0, MaxMargin, d.marginRight);
    marginBottom = clampOr(marginBottom, 0, MaxMargin, d.marginBottom);
    // A value cast from a file may hold any integer, so anything outside 0..8 goes back to the
    // default position.
    if (int(position) < 0 || int(position) > int(PrintPosition::BottomRight))
        position = d.position;
    if (int(sizeMode) < 0 || int(sizeMode) > int(PrintSizeMode::SpecifiedSize))
        sizeMode = d.sizeMode;
    width = clampOr(width, MinSize, MaxSize, d.width);
    height = clampOr(height, MinSize, MaxSize, d.height);
    gamma = clampOr(gamma, MinGamma, MaxGamma, d.gamma);
}

// QT_TRANSLATE_NOOP only marks the strings for extraction, and the lookup happens here at run
// time. The order of the list must follow the enum, because callers index it by enum value.
static QStringList shown(std::initializer_list<const char*> names)
{
    QStringList l;
    for (const char* name : names)
        l << QCoreApplication::translate("qzs", name);
    return l;
}

QStringList PrintPositionNames()
{
    return shown({QT_TRANSLATE_NOOP("qzs", "左上"), QT_TRANSLATE_NOOP("qzs", "上中"), QT_TRANSLATE_NOOP("qzs", "右上"),
                  QT_TRANSLATE_NOOP("qzs", "左中"), QT_TRANSLATE_NOOP("qzs", "居中"), QT_TRANSLATE_NOOP("qzs", "右中"),
                  QT_TRANSLATE_NOOP("qzs", "左下"), QT_TRANSLATE_NOOP("qzs", "下中"), QT_TRANSLATE_NOOP("qzs", "右下")});
}

QStringList PrintSizeModeNames()
{
    return shown({QT_TRANSLATE_NOOP("qzs", "原始大小"), QT_TRANSLATE_NOOP("qzs", "适合页面"),
                  QT_TRANSLATE_NOOP("qzs", "拉伸到页面"), QT_TRANSLATE_NOOP("qzs", "指定大小")});
}

// Example: A4 paper of 210 x 297 with 10 mm margins gives an area of 190 x 277 at (10, 10). In
// Normal mode a 472-pixel square at 300 dpi is 472 * 25.4 / 300 = 39.96 mm, and BottomRight puts
// it at (160.04, 247.04).
QRectF PrintRectMm(const PrintSettings& s, QSizeF paperMm, QSize imagePixels, int imageDpi)
{
    // An empty image or a dpi of zero or less yields a null rectangle, which also keeps the Normal
    // division away from zero.
    if (imagePixels.isEmpty() || imageDpi <= 0)
        return {};
    // Margins wider than the paper give an area of zero size, never a negative one.
    const QRectF area(s.marginLeft, s.marginTop, std::max(0.0, paperMm.width() - s.marginLeft - s.marginRight),
                      std::max(0.0, paperMm.height() - s.marginTop - s.marginBottom));
    QSizeF size;
    switch (s.sizeMode) {
    case PrintSizeMode::Normal:
        size = QSizeF(imagePixels.width() * 25.4 / imageDpi, imagePixels.height() * 25.4 / imageDpi);
        break;
    case PrintSizeMode::FitToPage:
        // The image's aspect ratio is kept inside the area. For example, 400 x 200 pixels in a 190
        // x 277 area becomes 190 x 95.
        size = QSizeF(imagePixels).scaled(area.size(), Qt::KeepAspectRatio);
        break;
    case PrintSizeMode::StretchToPage:
        size = area.size();
        break;
    case PrintSizeMode::SpecifiedSize:
        size = QSizeF(s.width, s.height);
        break;
    }
    // The position index splits into a cell, for example CenterRight (5) gives column 2 and row 1.
    // The factor 0, 1/2 or 1 then takes none, half or all of the spare room. If the image is
    // larger than the area, that room is negative and the image reaches past the area's left or
    // top edge.
    const int column = int(s.position) % 3, row = int(s.position) / 3;
    const double x = area.left() + (area.width() - size.width()) * column / 2.0;
    const double y = area.top() + (area.height() - size.height()) * row / 2.0;
    return {x, y, size.width(), size.height()};
}

QImage PrintImage(const QImage& preview)
{
    if (preview.isNull())
        return {};
    // The output has no alpha channel. Painting the preview over the white fill blends any
    // transparent pixels onto white.
    QImage out(preview.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, preview);
    return out;
}

std::function<QRgb(QRgb)> PrintGammaMap(double gamma)
{
    // An invalid gamma or one within 1e-9 of 1 gives an empty function, which ApplyPrintGamma
    // takes to mean that nothing changes.
    if (!std::isfinite(gamma) || gamma <= 0 || std::abs(gamma - 1.0) < 1e-9)
        return {};
    std::array<uchar, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[i] = uchar(std::lround(255.0 * std::pow(i / 255.0, 1.0 / gamma)));
    // The lambda captures the table by value, so it keeps its own copy after this function
    // returns.
    return [table](QRgb c) { return qRgba(table[qRed(c)], table[qGreen(c)], table[qBlue(c)], qAlpha(c)); };
}

QImage ApplyPrintGamma(const QImage& image, double gamma)
{
    const auto map = PrintGammaMap(gamma);
    if (image.isNull() || !map)
        return image;
    // Converting to RGB32 makes each pixel one 32-bit QRgb that the loop can rewrite in place on
    // the copy.
    QImage out = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            row[x] = map(row[x]);
    }
    return out;
}

} // namespace qzs
