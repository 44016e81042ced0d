#pragma once
// Millimetres, pixels and points, and the unit texts shown under the generate button.
#include "elements/FontValue.h"
#include <QSize>
#include <QString>

namespace qzs {

int MmToPixel(int mm, int dpi);
double PixelToMm(double px, int dpi);
// The composition panel: the main frame's size in pixels plus 10 on each axis.
QSize PanelSize(int widthMm, int heightMm, int dpi);

// Numbers in general notation, up to 15 significant digits, no trailing zeros.
QString GeneralNumber(double v);

QString Label279Text(int dpi);
QString Label280Text(int dpi, int screenPpi = 96);
// The hint shown on a font button after a font was chosen.
QString FontSizeHint(const FontValue& font, int dpi);

} // namespace qzs
