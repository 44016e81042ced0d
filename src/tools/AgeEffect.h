#pragma once
// "做旧": the look of a real impression of a rubber stamp on paper (uneven pressure,
// clustered ink gaps, rough edges, a slight bleed and paper grain). White stays white.
#include <QImage>
#include <cstdint>

#include "tools/MosaicEffect.h"

namespace qzs {

struct TAgeOptions {
    int strength = 50;       // 0 (unchanged) .. 100
    std::uint64_t seed = 0;  // the same seed gives the same pixels
    double dpi = 96;         // the seal's resolution: feature sizes are in millimetres
};

// Ages the bitmap in place; the result is 24-bit (RGB32) of the same size and resolution,
// transparent parts having been paper. Ink fades toward white whatever its colour;
// white away from ink stays white. The pixels depend on the picture, the options and
// nothing else (not on the number of cores). A resolution below 1 counts as 96.
// Returns false when cancelled (the bitmap is then partly done; callers keep a copy to
// go back to).
bool AgeBitmap(QImage& bitmap, const TAgeOptions& options, TToolProgress* progress = nullptr);

} // namespace qzs
