#include "seal/DesignScaling.h"

namespace qzs {

void ScaleDesignResolution(SealDesign& design, int newDpi)
{
    // Only the resolution so far; the lengths follow in the scaling proper.
    design.setValue(QStringLiteral("se_qxd"), newDpi);
}

} // namespace qzs
