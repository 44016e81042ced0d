#include "seal/SaveSeal.h"

#include "raster/BitmapOps.h"
#include "raster/ImageWriters.h"
#include "raster/RasterCommon.h"
#include "seal/SealComposition.h"
#include "seal/VectorExport.h"

#include <QScopeGuard>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

namespace qzs {
namespace {

// A temporary file beside the target that keeps the target's extension, so that the
// resolution step sees the same kind of name; removed unless it was renamed.
class SiblingTemp {
public:
    explicit SiblingTemp(const QString& target)
    {
        const QFileInfo fi(target);
        const QString suffix = fi.suffix().isEmpty() ? QString() : "." + fi.suffix();
        m_file.setFileTemplate(fi.absolutePath() + "/." + fi.completeBaseName() + ".XXXXXX" + suffix);
        if (!m_file.open())
            throw QzError("图像保存失败!" + target);
        m_file.close();
    }
    QString path() const { return m_file.fileName(); }
    void renameOver(const QString& target)
    {
        if (std::rename(QFile::encodeName(path()).constData(), QFile::encodeName(target).constData()) != 0)
            throw QzError("图像保存失败!" + target);
        m_file.setAutoRemove(false);
    }

private:
    QTemporaryFile m_file;
};

} // namespace

QImage PrepareSealImage(const QImage& stored, const SealOutputOptions& o)
{
    QImage copy = stored; // every step below makes its own result
    if (o.rotation != 0)
        RotateBitmap(copy, true, o.rotation);
    copy = To24Bit(copy);
    if (o.crop)
        CropWhiteMargins(copy);
    if (o.binarize)
        BinarizeBitmap(copy, o.threshold);
    return copy;
}

bool SaveSealImage(const QImage& stored, const QString& fileName, const SealOutputOptions& o,
                   const std::function<bool(const QString&)>& confirm)
{
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext != "gif" && ext != "png") {
        if (!confirm || !confirm(QString::fromUtf8(kTransparencyQuestion)))
            return false;
    }

    const QImage image = PrepareSealImage(stored, o);
    SiblingTemp out(fileName);
    if (ext == "bmp") {
        SaveBmpFile(image, out.path());
    } else if (ext == "png" && o.opacity >= 100) {
        SavePngFile(image, out.path(), o.transparent, clWhite);
    } else if (ext == "png") {
        // Straight from the bitmap: the same pixels as through a plain PNG, without the
        // temporary file and a second encoding.
        SavePngWithOpacity(image, out.path(), o.opacity);
    } else if (ext == "tif") {
        SaveTiffFile(image, out.path(), 96.0f, 96.0f);
    } else if (ext == "jpg") {
        SaveJpegFile(image, out.path(), 100);
    } else {
        // Any other extension, .gif included, gets GIF data.
        MakeGifPicture(image, o.transparent, o.keyColor).SaveToFile(out.path());
    }
    SetImageFileDpi(out.path(), o.dpi);
    out.renameOver(fileName);
    return true;
}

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

bool SaveSeal(SealComposition& c, const QString& fileName, const std::function<bool(const QString&)>& confirm,
              const std::function<void(const QString&)>& notice)
{
    // After a failed generation the stored seal is an older design than the one on screen.
    if (c.generationFailed())
        throw QzError("图章生成失败!");
    if (IsVectorSealFile(fileName)) {
        SaveVectorSeal(c, fileName, OutputOptionsOf(c), notice);
        return true;
    }
    if (c.storedSeal().isNull())
        throw QzError("图章生成失败!");
    return SaveSealImage(c.storedSeal(), fileName, OutputOptionsOf(c), confirm);
}

bool SaveSealBinarized(SealComposition& c, const QString& fileName,
                       const std::function<bool(const QString&)>& confirm,
                       const std::function<void(const QString&)>& notice)
{
    c.binarizedSave = true;
    const auto lower = qScopeGuard([&c] { c.binarizedSave = false; });
    return SaveSeal(c, fileName, confirm, notice);
}

} // namespace qzs
