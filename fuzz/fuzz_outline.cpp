// Fuzzes the outline fill picture ("自定义填充图片"): any bytes the picture loaders
// take, decoded as the seal layer decodes it and drawn as the pattern of a frame's
// outline. Only codec::Failure may come out of the decoding.
#include <QImage>
#include <QPainter>

#include "FuzzPicture.h"
#include "elements/ShapeEx.h"
#include "raster/PictureLoad.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qzs::fuzz::EnsureApp();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QImage picture;
    try {
        picture = qzs::DecodePictureKeepingAlpha(bytes);
    } catch (const qzs::codec::Failure&) {
        return 0;
    }
    qzs::TShapeEx frame;
    frame.setBounds(0, 0, 48, 48);
    frame.setPen({qzs::clRed, 6, qzs::psSolid});
    frame.setBrushStyle(qzs::bsClear);
    frame.setFillingStripe(QStringLiteral("/pictures/outline.png"));
    frame.setFillingPicture(picture);
    QImage canvas(48, 48, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    frame.paint(p);
    return 0;
}
