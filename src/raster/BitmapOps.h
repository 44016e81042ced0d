#pragma once
// In-memory bitmap operations used before saving, printing and in the tools.
// A bitmap is a QImage: Format_RGB32 is "24-bit", Format_ARGB32 "32-bit",
// Format_Mono "1-bit". Every operation is a plain function without state.
#include <QImage>
#include "elements/QzTypes.h"

namespace qzs {

struct TSize {
    int width = 0;
    int height = 0;
    bool operator==(const TSize&) const = default;
};

// Inclusive pixel indices.
struct TInkRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const TInkRect&) const = default;
};

// Size of a w x h image turned by angle degrees; spans the corner pixel centres,
// so angle 0 gives (w-1) x (h-1).
TSize RotatedSize(int width, int height, float angle);

// Turns source clockwise (as seen on screen) by angle degrees about the centre into
// dest, bicubic with an anti-aliased edge over white. padEdges first surrounds the
// source with 5 white pixels (the source is left padded) and trims the result back.
void RotateBitmapTo(QImage& source, QImage& dest, bool padEdges, double angle);
void RotateBitmap(QImage& bitmap, bool padEdges, double angle);
// RotateBitmap followed by CropWhiteMargins, the same pixels, without ever holding the
// whole turned image (the largest seal turned by 45° needs twice its pixels): only the
// cropped result is made. Returns what CropWhiteMargins returns.
bool RotateAndCropWhite(QImage& bitmap, bool padEdges, double angle);

// White 24-bit canvas of the given size with the old image centred on it (cropped
// symmetrically when smaller).
void CenterOnWhiteCanvas(QImage& bitmap, int width, int height);

// dest = source stretched to width x height over the background, bicubic, 24-bit.
void ResampleBitmap(const QImage& source, QImage& dest, int width, int height, TColor background);
void ScaleBitmap(const QImage& source, QImage& dest, TColor background, double factor);

// Ink is every pixel whose colour differs from background; the rectangle is widened
// by one pixel where there is room. Returns false and (0,0,0,0) without ink.
bool FindInkBounds(const QImage& bitmap, TColor background, TInkRect& rect);
void CropBitmap(QImage& bitmap, const TInkRect& rect);
// Crops to the ink against white; without ink the bitmap becomes 1 x 1 and the
// result is false.
bool CropWhiteMargins(QImage& bitmap);

// Black where blue < threshold, white otherwise; 32-bit result, alpha kept when the
// input was 32-bit, else opaque.
void BinarizeBitmap(QImage& bitmap, int threshold);

// Round trip through a PNG with keyColor as transparent colour; 24-bit result with
// the pixel values of the 24-bit copy.
void FlattenThroughPng(QImage& bitmap, TColor keyColor);

// bitmap = white canvas of the graphic's size with the graphic drawn over it.
void DrawGraphicToBitmap(const QImage& graphic, QImage& bitmap);

} // namespace qzs
