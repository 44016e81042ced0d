#pragma once
// The 53 outline patterns of the frames, as 8 x 8 tiles.
#include <QColor>
#include <QImage>

namespace qzs {

constexpr int HatchStyleCount = 53;
constexpr int HatchStyleMax = 52;

// The tile of a style (clamped to 0 ... 52): ink in `foreground`, the rest `background`;
// smoothed diagonals blend the two.
QImage HatchTile(int style, const QColor& foreground, const QColor& background);

// Name of a style as the outline pattern list shows it ("Horizontal", "SolidDiamond").
const char* HatchStyleName(int style);

} // namespace qzs
