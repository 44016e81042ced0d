#include "seal/Units.h"
#include <cmath>

namespace qzs {

int MmToPixel(int mm, int dpi)
{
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
    return "1毫米=" + QString::number(MmToPixel(1, dpi)) + "像素";
}

QString Label280Text(int dpi, int screenPpi)
{
    const double p = screenPpi / 72.0;
    return "字体1磅=" + GeneralNumber(p) + "像素=" + GeneralNumber(PixelToMm(p, dpi)) + "毫米";
}

QString FontSizeHint(const FontValue& font, int dpi)
{
    const int product = font.size * font.pixelsPerInch;
    const double px = product / 72.0;
    return QString::number(font.size) + "号字体=" + QString::number(RoundEven(px)) + "像素="
        + GeneralNumber(px / MmToPixel(1, dpi)) + "毫米";
}

} // namespace qzs
