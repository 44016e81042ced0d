#include "seal/ExternalPicture.h"

#include "seal/SealComposition.h"
#include "raster/BitmapOps.h"
#include "raster/ImageCodecs.h"
#include "raster/ImageWriters.h"
#include "raster/NativePath.h"
#include "raster/PictureCache.h"
#include "raster/PictureLoad.h"
#include "raster/RasterCommon.h"

#include <QCoreApplication>
#include <algorithm>
#include <new>

namespace qzs {

void PrepareExternalPicture(SealComposition& c, QImage& working)
{
    const SealDesign& d = c.design();
    const QString file = d.text("btn_bmp");
    if (!d.isChecked("chk_bmp") || file == "..." || !PictureFileExists(file))
        return;
    PictureElement& img2 = c.picture();
    img2.visible = true;

    // Decoded once per file and change, not at every generation.
    LoadPictureFileCached(file, working);
    img2.picture = working;

    // Copies share their pixels until one is changed: a large picture is held once.
    const int scale = d.value("se_bmp_bl");
    if (scale != 100) {
        // A picture scaled below one pixel keeps one, so that it can still be placed.
        const double f = scale / 100.0;
        const int w = std::max(1, int(RoundEven(img2.picture.width() * f)));
        const int h = std::max(1, int(RoundEven(img2.picture.height() * f)));
        ResampleBitmap(img2.picture, working, w, h, clWhite);
    }
    img2.picture = working;

    const int rotation = d.value("se_bmp_xz");
    if (rotation != 0) {
        RotateBitmapTo(img2.picture, working, true, rotation);
        // A picture of a pixel or two turns into nothing: it stays as it is.
        if (working.isNull())
            working = img2.picture;
        img2.picture = working;
    }

    // Through a GIF's palette, drawn back over white. Our own GIF reader decodes it:
    // no image library allocation limit below the program's own picture limit.
    try {
        QImage reduced;
        {
            const TGifPicture gif = MakeGifPicture(working, true, clWhite);
            img2.picture = QImage();
            working = QImage();
            reduced = codec::DecodeGif(gif.data, 0).image;
        }
        // Over white, in place: a GIF pixel is either opaque or fully transparent.
        for (int y = 0; y < reduced.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(reduced.scanLine(y));
            for (int x = 0; x < reduced.width(); ++x)
                row[x] = qAlpha(row[x]) == 0 ? 0xFFFFFFFFu : (row[x] | 0xFF000000u);
        }
        reduced.reinterpretAsFormat(QImage::Format_RGB32);
        working = std::move(reduced);
    } catch (const codec::Failure& e) {
        throw QzError(QCoreApplication::translate("qzs", "图像加载失败!") + DisplayPath(file) + QStringLiteral("\r\n") + codec::FailureReason(e));
    } catch (const QzError& e) {
        throw QzError(QCoreApplication::translate("qzs", "图像加载失败!") + DisplayPath(file) + QStringLiteral("\r\n") + e.message());
    } catch (const std::bad_alloc&) {
        throw QzError(QCoreApplication::translate("qzs", "图像加载失败!") + DisplayPath(file) + QStringLiteral("\r\n内存不足"));
    }

    FlattenThroughPng(working, clWhite);
    img2.picture = working;

    if (d.isChecked("rb_wxlx5")) {
        img2.alignClient = true;
    } else {
        img2.alignClient = false;
        img2.left = d.value("se_bmp_x");
        img2.top = d.value("se_bmp_y");
    }
    c.BringToFront({ElementKind::Picture, 1});
}

} // namespace qzs
