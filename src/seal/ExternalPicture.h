#pragma once
#include <QImage>

namespace qzs {

class SealComposition;

// Prepares the external picture element for a generation: load, scale, turn, reduce to
// a GIF palette with white transparent, flatten, place. Does nothing when the picture
// is switched off or its file is missing; load errors raise.
void PrepareExternalPicture(SealComposition& composition, QImage& working);

} // namespace qzs
