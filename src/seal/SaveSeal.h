#pragma once
// Writing the generated seal to an image file: rotate, crop, binarize, choose the
// writer by the extension, stamp the resolution. The user's file is replaced only
// once the new one is complete; on any failure the old file is left as it was.
#include "elements/QzTypes.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

namespace qzs {

struct SealOutputOptions {
    int rotation = 0;        // se_xzjd
    bool transparent = true; // chk_tm
    int dpi = 96;            // se_qxd
    bool crop = true;        // chk_cut
    bool binarize = false;   // the binarized save
    int threshold = 180;     // se_ezh
    int opacity = 75;        // e_tmd
    TColor keyColor = clWhite; // the composition panel's colour, key of GIF output
};

inline const char* const kTransparencyQuestion = QT_TRANSLATE_NOOP("qzs", "只有保存为gif或png格式,图章才透明,继续?");
inline const char* const kSaveSucceeded = QT_TRANSLATE_NOOP("qzs", "存盘成功!");
inline const char* const kSaveFilter =
    "*.png|*.png|*.gif|*.gif|*.bmp|*.bmp|*.jpg|*.jpg|*.tif|*.tif|*.svg|*.svg|*.pdf|*.pdf";

// The output image before it is written: rotated, 24-bit, cropped, binarized.
QImage PrepareSealImage(const QImage& stored, const SealOutputOptions& options);

// Saves the stored seal bitmap under fileName. For an extension other than .png and
// .gif, `confirm` is asked the transparency question first; a "no" returns false and
// touches nothing. The writer follows the extension in any letter case (.jpeg, .jpe,
// .jfif JPEG; .tiff TIFF), any other name gets GIF data; a `type` given ("png", "jpg" ...)
// chooses it instead. Errors raise QzError; success returns true.
bool SaveSealImage(const QImage& stored, const QString& fileName, const SealOutputOptions& options,
                   const std::function<bool(const QString& question)>& confirm, const QString& type = {});

class SealComposition;

// The files of the program's own data that no picture save may replace: the format
// store and the settings file in the data folder.
QStringList ProgramOwnFiles();

// The output options as the design and the window's flags give them.
SealOutputOptions OutputOptionsOf(const SealComposition& c);
// "保存图章" after the generation: the stored seal with the design's options. Refuses
// ("图章生成失败!") when there is no seal or the last generation failed, and
// ("图像保存失败!" + the name + why) when the name is one of ProgramOwnFiles(). A .svg or .pdf name
// gets the vector seal (no transparency question; `notice` hears once that image effects
// stay out of it).
bool SaveSeal(SealComposition& c, const QString& fileName, const std::function<bool(const QString&)>& confirm,
              const std::function<void(const QString&)>& notice = {});
// The same with options of the caller's (the command line crops and binarizes by its own
// flags) and, when given, the file type instead of the name's.
bool SaveSealAs(SealComposition& c, const QString& fileName, const SealOutputOptions& options,
                const std::function<bool(const QString&)>& confirm,
                const std::function<void(const QString&)>& notice = {}, const QString& type = {});
// "按指定阀值对图章进行二值化保存": the same, binarized; the flag is down again afterwards
// whatever happened.
bool SaveSealBinarized(SealComposition& c, const QString& fileName,
                       const std::function<bool(const QString&)>& confirm,
                       const std::function<void(const QString&)>& notice = {});

} // namespace qzs
