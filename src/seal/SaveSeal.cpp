/*
 * Turns the stored seal bitmap into a written file. PrepareSealImage applies rotation, 24-bit
 * conversion, cropping and binarisation. SaveSealImage chooses the writer, asks the transparency
 * question, checks the target, and then writes the file, reporting a lack of memory as QzError.
 * SaveSealAs is the gate above it: it refuses after a failed generation and refuses the program's
 * own data files, sends .svg and .pdf names to the vector export, and otherwise saves the bitmap.
 * SaveSeal takes its options from the design, and SaveSealBinarized raises the composition's
 * binarizedSave flag for the length of one SaveSeal call.
 */
#include "seal/SaveSeal.h"

#include "raster/BitmapOps.h"
#include "raster/ImageWriters.h"
#include "raster/RasterCommon.h"
#include "raster/NativePath.h"
#include "raster/SafeSave.h"
#include "seal/Folders.h"
#include "seal/SealComposition.h"
#include "seal/VectorExport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QScopeGuard>
#include <new>

namespace qzs {
namespace {

QString saveFailed() { return QCoreApplication::translate("qzs", "图像保存失败!"); }

} // namespace

QImage PrepareSealImage(const QImage& stored, const SealOutputOptions& o)
{
    QImage copy = stored; // every step below makes its own result
    if (o.rotation != 0 && o.crop) {
        // Only the cropped turn is made: the whole turned seal can be twice its size.
        RotateAndCropWhite(copy, true, o.rotation);
        // When rotating and cropping together, the conversion to 24 bits comes after the combined
        // turn-and-crop.
        copy = To24Bit(copy);
    } else {
        if (o.rotation != 0)
            RotateBitmap(copy, true, o.rotation);
        // On this path the conversion comes before CropWhiteMargins, so the crop works on the
        // 24-bit image.
        copy = To24Bit(copy);
        if (o.crop)
            CropWhiteMargins(copy);
    }
    // Binarising comes last, so the threshold acts on the final rotated and cropped pixels.
    if (o.binarize)
        BinarizeBitmap(copy, o.threshold);
    return copy;
}

bool SaveSealImage(const QImage& stored, const QString& fileName, const SealOutputOptions& o,
                   const std::function<bool(const QString&)>& confirm, const QString& type)
{
    // The extension decides only whether the transparency question is asked. The writer is chosen
    // from type, or from the name when type is empty.
    const QString ext = QFileInfo(fileName).suffix().toLower();
    QString writer = type.isEmpty() ? ImageTypeOfName(fileName) : type;
    // A name with no known type, and a svg or pdf type reaching this bitmap path, both get GIF
    // data.
    if (writer.isEmpty() || writer == QLatin1String("svg") || writer == QLatin1String("pdf"))
        writer = QStringLiteral("gif");
    // The check goes by the file name, not the writer. For example, "seal.png" saved with type
    // "jpg" asks nothing, and a missing confirm counts as "no".
    if (ext != "gif" && ext != "png") {
        if (!confirm || !confirm(QCoreApplication::translate("qzs", kTransparencyQuestion)))
            return false;
    }

    // A target that cannot be replaced is refused before any work is done.
    ResolveSaveTarget(fileName, saveFailed());
    try {
        QImage image = PrepareSealImage(stored, o);
        // A null result is treated as a lack of memory and ends up in the same message as a real
        // bad_alloc.
        if (image.isNull())
            throw std::bad_alloc();
        // Only these four settings reach the writer, because rotation, cropping and binarising are
        // already in the image.
        ImageFileOptions file;
        file.transparent = o.transparent;
        file.keyColor = o.keyColor;
        file.opacity = o.opacity;
        file.dpi = o.dpi;
        WriteImageFileByType(std::move(image), fileName, writer, file);
    } catch (const std::bad_alloc&) {
        // The message is the failure text, then the displayed path, then a CRLF line break, then
        // the reason.
        throw QzError(saveFailed() + DisplayPath(fileName) + QStringLiteral("\r\n") + QCoreApplication::translate("qzs", "内存不足"));
    }
    return true;
}

QStringList ProgramOwnFiles()
{
    // Two paths are built by appending each file name to DataFolder().
    return {DataFolder() + QString::fromUtf8(FormatStoreFileName), DataFolder() + QString::fromUtf8(SettingsFileName)};
}

// Every value comes from the design except binarize, which follows the composition's binarizedSave
// flag.
SealOutputOptions OutputOptionsOf(const SealComposition& c)
{
    const SealDesign& d = c.design();
    SealOutputOptions o;
    o.rotation = d.value("se_xzjd");
    o.transparent = d.isChecked("chk_tm");
    o.dpi = d.value("se_qxd");
    o.crop = d.isChecked("chk_cut");
    o.binarize = c.binarizedSave;
    o.threshold = d.value("se_ezh");
    o.opacity = d.value("e_tmd");
    return o;
}

bool SaveSealAs(SealComposition& c, const QString& fileName, const SealOutputOptions& options,
                const std::function<bool(const QString&)>& confirm,
                const std::function<void(const QString&)>& notice, const QString& type)
{
    // After a failed generation the stored seal is an older design than the one on screen.
    if (c.generationFailed())
        throw QzError(QCoreApplication::translate("qzs", "图章生成失败!"));
    // A seal never lands on the formats or the settings, whatever the name's spelling.
    RefuseOverwritingInputs(fileName, ProgramOwnFiles(), saveFailed());
    // A given type overrides the name's type. The vector path returns true without asking the
    // transparency question.
    const QString kind = type.isEmpty() ? ImageTypeOfName(fileName) : type;
    if (kind == QLatin1String("svg") || kind == QLatin1String("pdf")) {
        SaveVectorSeal(c, fileName, options, notice, kind);
        return true;
    }
    // There may be no bitmap even when the last generation did not fail, for example before the
    // first generation.
    if (c.storedSeal().isNull())
        throw QzError(QCoreApplication::translate("qzs", "图章生成失败!"));
    // The original type is passed on, not kind, and SaveSealImage works the type out again from
    // it.
    return SaveSealImage(c.storedSeal(), fileName, options, confirm, type);
}

bool SaveSeal(SealComposition& c, const QString& fileName, const std::function<bool(const QString&)>& confirm,
              const std::function<void(const QString&)>& notice)
{
    return SaveSealAs(c, fileName, OutputOptionsOf(c), confirm, notice);
}

bool SaveSealBinarized(SealComposition& c, const QString& fileName,
                       const std::function<bool(const QString&)>& confirm,
                       const std::function<void(const QString&)>& notice)
{
    // The scope guard lowers the flag on every exit, including when SaveSeal throws QzError.
    c.binarizedSave = true;
    const auto lower = qScopeGuard([&c] { c.binarizedSave = false; });
    return SaveSeal(c, fileName, confirm, notice);
}

} // namespace qzs
