#pragma once
// One design at every resolution: every length in pixels of a design follows its
// resolution ("se_qxd"), so the seal keeps its look when the resolution changes.
#include "seal/SealDesign.h"

namespace qzs {

// Sets the design's resolution to newDpi and multiplies every length in pixels by
// newDpi / the design's resolution.
void ScaleDesignResolution(SealDesign& design, int newDpi);

} // namespace qzs
