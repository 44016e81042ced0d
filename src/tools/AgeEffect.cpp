#include "tools/AgeEffect.h"

namespace qzs {

bool AgeBitmap(QImage& bitmap, const TAgeOptions& options, TToolProgress* progress)
{
    // The effect proper is still to come; until then the seal stays as it is.
    (void)bitmap;
    (void)options;
    (void)progress;
    return true;
}

} // namespace qzs
