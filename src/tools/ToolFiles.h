#pragma once
// Pictures in and out of the image tools: opening any picture the loaders read,
// saving the mosaic tool's image by its extension and the transparency tool's result.
// Every save is encoded in memory, stamped with the resolution and written through a
// temporary file that replaces the target only when complete.
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

#include "elements/QzTypes.h"

namespace qzs {

struct TToolPicture {
    QImage image; // 24-bit
    int dpi = 96;
    QString fileName; // where it came from, for messages
};

// Any picture the loaders read, first image over white, with its resolution. A name
// that is no file gives "文件不存在!" + the name; a pipe, a device or an unreadable file
// "图像加载失败!" + the name + the reason.
TToolPicture LoadToolPicture(const QString& fileName);

// Runs one of the tools' effects on a picture from a file: a lack of memory becomes
// "图像处理失败!" + the file + "内存不足" instead of a bare allocation failure.
void RunToolEffect(const QString& fileName, const std::function<void()>& effect);

struct TToolSaveOptions {
    bool transparent = true; // ck_tm: PNG and GIF keep a transparent background
    bool binarize = false;   // chk_ezh
    int threshold = 255;     // se_ezh
    int dpi = 96;            // the tool resolution
    TColor keyColor = clWhite; // the composition panel's colour, GIF key
    QStringList protectedFiles; // never written over (the program's store and settings)
};

// The lower-case extension from the last "." of the trimmed name on, dot included
// (empty without a dot).
QString ToolFileExtension(const QString& fileName);

// ".bmp" BMP, ".png" PNG (white transparent when asked), ".jpg" JPEG at quality 100,
// anything else (a name without a dot too) GIF.
void SaveToolImage(const QImage& image, const QString& fileName, const TToolSaveOptions& options);

// The transparency tool's result: every alpha scaled by opacity / 100, pure white fully
// transparent, and what the PNG encoder and decoder make of it (straight ARGB32).
// Failures raise "图像处理失败!" and the reason; the second form names the picture's file.
QImage MakeTransparentImage(const QImage& source, int opacity);
QImage MakeTransparentImage(const TToolPicture& source, int opacity);
// An RGBA PNG of the result with the resolution; a target that is one of
// protectedFiles is refused.
void SaveTransparentPng(const QImage& result, const QString& fileName, int dpi,
                        const QStringList& protectedFiles = {});

} // namespace qzs
