#include "seal/ExternalPicture.h"

#include "seal/SealComposition.h"
#include "raster/BitmapOps.h"
#include "raster/ImageWriters.h"
#include "raster/PictureLoad.h"
#include "raster/RasterCommon.h"

#include <QFileInfo>

namespace qzs {

void PrepareExternalPicture(SealComposition& c, QImage& working)
{
    const SealDesign& d = c.design();
    const QString file = d.text("btn_bmp");
    if (!d.isChecked("chk_bmp") || file == "..." || !QFileInfo(file).isFile())
        return;
    PictureElement& img2 = c.picture();
    img2.visible = true;

    LoadPictureFile(file, working, QImage::Format_RGB32);
    img2.picture = working;

    const int scale = d.value("se_bmp_bl");
    if (scale == 100)
        working = img2.picture.copy();
    else
        ScaleBitmap(img2.picture, working, clWhite, scale / 100.0);
    img2.picture = working;

    const int rotation = d.value("se_bmp_xz");
    if (rotation != 0) {
        RotateBitmapTo(img2.picture, working, true, rotation);
        img2.picture = working;
    }

    // Through a GIF's palette, drawn back over white.
    const TGifPicture gif = MakeGifPicture(working, true, clWhite);
    const QImage reduced = QImage::fromData(gif.data, "GIF");
    if (reduced.isNull())
        throw QzError("图像加载失败!" + file);
    DrawGraphicToBitmap(reduced, working);

    working = To24Bit(working);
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
