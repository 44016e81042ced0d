/*
 * Converts between millimetres and pixels at a given dpi (25.4 mm to the inch). From these it
 * builds the unit hints: pixels per millimetre, the size of one font point, and the pixel and
 * millimetre size of a chosen font.
 */
#include "seal/Units.h"

#include <QCoreApplication>
#include <cmath>

namespace qzs {

int MmToPixel(int mm, int dpi)
{
    // Rounds to the nearest pixel. For example, 1 mm at 300 dpi is 11.81 px, which gives 12.
    return int(std::lround(mm / 25.4 * dpi));
}

double PixelToMm(double px, int dpi)
{
    return px / dpi * 25.4;
}

QSize PanelSize(int widthMm, int heightMm, int dpi)
{
    return {MmToPixel(widthMm, dpi) + 10, MmToPixel(heightMm, dpi) + 10};
}

QString GeneralNumber(double v)
{
    return QString::number(v, 'g', 15);
}

QString Label279Text(int dpi)
{
    return QCoreApplication::translate("qzs", "1毫米=%1像素").arg(MmToPixel(1, dpi));
}

QString Label280Text(int dpi, int screenPpi)
{
    const double p = screenPpi / 72.0;
    return QCoreApplication::translate("qzs", "字体1磅=%1像素=%2毫米").arg(GeneralNumber(p), GeneralNumber(PixelToMm(p, dpi)));
}

QString FontSizeHint(const FontValue& font, int dpi)
{
    const int product = font.size * font.pixelsPerInch;
    const double px = product / 72.0;
    return QCoreApplication::translate("qzs", "%1号字体=%2像素=%3毫米")
        .arg(QString::number(font.size), QString::number(RoundEven(px)), GeneralNumber(px / MmToPixel(1, dpi)));
}

} // namespace qzs
