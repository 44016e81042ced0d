#pragma once
// Pictures in and out of the image tools: opening any picture the loaders read,
// saving the mosaic tool's image by its extension and the transparency tool's result.
// Every save is encoded in memory, stamped with the resolution and written through a
// temporary file that replaces the target only when complete.
#include <QImage>
#include <QString>

#include "elements/QzTypes.h"

namespace qzs {

struct TToolPicture {
    QImage image; // 24-bit
    int dpi = 96;
};

// Any picture the loaders read, first image over white, with its resolution.
TToolPicture LoadToolPicture(const QString& fileName);

struct TToolSaveOptions {
    bool transparent = true; // ck_tm: PNG and GIF keep a transparent background
    bool binarize = false;   // chk_ezh
    int threshold = 255;     // se_ezh
    int dpi = 96;            // the tool resolution
    TColor keyColor = clWhite; // the composition panel's colour, GIF key
};

// The lower-case extension from the last "." of the trimmed name on, dot included
// (empty without a dot).
QString ToolFileExtension(const QString& fileName);

// ".bmp" BMP, ".png" PNG (white transparent when asked), ".jpg" JPEG at quality 100,
// anything else (a name without a dot too) GIF.
void SaveToolImage(const QImage& image, const QString& fileName, const TToolSaveOptions& options);

// The transparency tool's result: every alpha scaled by opacity / 100, pure white fully
// transparent, and what the PNG encoder and decoder make of it (straight ARGB32).
QImage MakeTransparentImage(const QImage& source, int opacity);
// An RGBA PNG of the result with the resolution.
void SaveTransparentPng(const QImage& result, const QString& fileName, int dpi);

} // namespace qzs
