#pragma once
// "随清晰度缩放": while the box is on, a change of "图像dpi" scales every length of the
// seal with it. Each step scales the lengths the seal had before the resolution began
// to change, never the last step's rounded ones: stepping from 96 to 300 ends where
// typing 300 ends, and going back to 96 gives the seal back exactly.
#include "seal/DesignScaling.h"

#include <optional>

namespace qzs {

class SealComposition;

class ResolutionFollower {
public:
    explicit ResolutionFollower(SealComposition& seal) : m_seal(seal) {}

    // The seal has settled (a generation ran, or was asked for): its resolution is the
    // one the next change starts from.
    void settled();
    // "图像dpi" has just changed in its field (it holds a number). With `follow`, the
    // lengths are scaled to it; returns whether they were.
    bool resolutionEdited(bool follow);

private:
    SealComposition& m_seal;
    std::optional<SealLengths> m_start;  // before the resolution began to change
    std::optional<SealLengths> m_scaled; // right after the last step
    int m_settledDpi = 0;
};

} // namespace qzs
