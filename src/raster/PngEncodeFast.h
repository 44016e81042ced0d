#pragma once
// Fast PNG encoding for seal images: rows converted and compressed in bands on every
// core with a deflate made for image rows, stitched into one zlib stream. Chunks: IHDR, pHYs (with a dpi),
// tRNS (RGB with a key colour only), IDAT..., IEND; 8 bits per sample, no interlace.
#include <cstddef>
#include <cstdio>
#include <functional>
#include <QByteArray>
#include <QImage>

#include "raster/ByteSink.h"

namespace qzs {
namespace codec {

struct PngFastOptions {
    bool alpha = false;   // colour type 6 (RGBA) instead of 2 (RGB)
    bool keyed = false;   // RGB only: tRNS chunk with keyRgb
    QRgb keyRgb = 0;
    int opacity = -1;     // RGBA only, 0..100: white drops out, alpha scaled; < 0: alpha as it is
    int dpi = 0;          // > 0: a pHYs chunk with this resolution
    int bandBytes = 4 << 20; // rows per band: about this many filtered bytes (tests make it small)
};

// image: any format; Format_RGB32 and Format_ARGB32 are read in place, others are
// converted first. Returns false when the sink failed or memory ran out.
bool WritePngFast(const QImage& image, const PngFastOptions& options, const ByteSink& sink);
bool WritePngFast(const QImage& image, const PngFastOptions& options, std::FILE* file);
// Throws Failure on an empty image or when memory runs out.
QByteArray EncodePngFast(const QImage& image, const PngFastOptions& options);

} // namespace codec
} // namespace qzs
