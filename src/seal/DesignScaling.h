#pragma once
// One design at every resolution: every length in pixels of a design follows its
// resolution ("se_qxd"), so the seal keeps its look when the resolution changes.
//
// Lengths are rounded to the nearest pixel (halves away from zero). Scaling up and back
// down gives the design back exactly, as long as no value met the end of its range.
#include "elements/FontValue.h"
#include "seal/SealDesign.h"

#include <QHash>
#include <QString>
#include <vector>

namespace qzs {

class SealComposition;

// The panel is the main frame plus a margin of this many pixels on every side, at any
// resolution; positions keep it and scale what lies beyond it.
inline constexpr int PanelMargin = 5;

// A length of `fromDpi` pixels per inch in pixels of toDpi.
int ScaleLength(int pixels, int fromDpi, int toDpi);
// A left or top measured from the panel's corner.
int ScalePosition(int pixels, int fromDpi, int toDpi);

// Sets the design's resolution to newDpi (brought into its range) and multiplies every
// length in pixels of its parameters and text-box fonts by newDpi / the design's
// resolution. Lengths held by the elements (free texts, stars) are not in a design:
// the overload for the whole seal scales those too.
void ScaleDesignResolution(SealDesign& design, int newDpi);
// The same for the whole seal: the design, the free texts and the stars' fonts; the
// elements then hold the scaled values.
void ScaleDesignResolution(SealComposition& seal, int newDpi);

// The lengths of a seal at one resolution. Scaling always from the same lengths makes
// a resolution changed step by step end where one change to the last value ends.
class SealLengths {
public:
    // Reads the seal's lengths (nothing of the seal changes) at the design's resolution;
    // an empty resolution field gives dpi() 0.
    explicit SealLengths(SealComposition& seal);

    int dpi() const { return m_dpi; }
    void setDpi(int dpi) { m_dpi = dpi; }

    // Writes these lengths, scaled from dpi() to toDpi, into the seal's design and
    // elements; everything else of the seal, the resolution field too, stays. Nothing
    // is scaled while either resolution is unknown (0 or less).
    void ScaleInto(SealComposition& seal, int toDpi) const;

    // Same lengths, whatever the resolution they were read at.
    bool sameLengths(const SealLengths& other) const;

private:
    struct FontSize {
        int height = 0, size = 0;
        bool operator==(const FontSize&) const = default;
    };
    struct FreeText {
        int left = 0, top = 0, wordWidth = 0, wordHeight = 0;
        FontSize font;
        bool operator==(const FreeText&) const = default;
    };

    QHash<QString, QString> m_params; // the length fields' texts
    QHash<QString, FontSize> m_boxFonts;
    std::vector<FreeText> m_freeTexts;
    FontSize m_solidStar, m_hollowStar;
    int m_dpi = 0;
};

} // namespace qzs
