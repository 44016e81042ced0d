#pragma once
// GIF of an image with at most 256 colours: the palette is exactly its colours (in the
// order they first appear, row by row), no quantising or dithering, and the LZW data is
// written straight from the pixels without an index copy of the image.
#include <optional>
#include <QImage>

#include "elements/QzTypes.h"
#include "raster/ImageWriters.h"

namespace qzs {
namespace codec {

// rgb: Format_RGB32 (alpha ignored). Empty when the image holds more than 256 colours.
// The fixed colours follow the image's own in the table while there is room.
// The file has the same blocks as the quantising writer: GIF89a, a global colour table,
// the looping extension, a graphic control extension, one frame.
std::optional<TGifPicture> MakeGifExact(const QImage& rgb, bool transparent, TColor keyColor,
                                        const unsigned char (*fixed)[3] = nullptr, int fixedCount = 0);

// The general writer: libimagequant's palette of at most 256 colours with the fixed
// Windows colours, Floyd-Steinberg dithering, giflib's LZW.
TGifPicture MakeGifQuantised(const QImage& bitmap, bool transparent, TColor keyColor);

} // namespace codec
} // namespace qzs
