#pragma once
// The seal as a vector file (SVG, PDF) at its true size in millimetres. The elements
// paint onto a recording device instead of a bitmap: every stroke, fill and glyph
// becomes a filled outline in the bitmap's pixel coordinates, so the file matches the
// raster seal without needing any font to be viewed.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QSize>
#include <QString>
#include <QTransform>

class QPainter;
#include <functional>
#include <optional>
#include <vector>

namespace qzs {

class SealComposition;
struct SealOutputOptions;

inline const char* const kVectorEffectsNotice =
    QT_TRANSLATE_NOOP("qzs", "图像效果(高斯模糊、亮度、对比度、饱和度、海绵)只作用于位图,矢量图章中没有使用!");
inline const char* const kVectorNeedsGeneration = QT_TRANSLATE_NOOP("qzs", "图章没有生成,不能保存矢量图章!");

// True for names ending in .svg or .pdf, in any case.
bool IsVectorSealFile(const QString& fileName);

// One painted piece of the seal: a filled outline, or a picture placed by a transform.
struct VectorItem {
    QPainterPath path; // bitmap pixels; fill rule as painted
    QColor color;      // with the painter's opacity in its alpha
    QImage image;      // set for a picture: drawn into `target` through `transform`
    QRectF target;
    QTransform transform;
    int group = 0; // pieces of one hatch share a group: they never overlap
};

struct VectorSeal {
    QSize size; // the working bitmap: the panel plus its white top row and left column
    std::vector<VectorItem> items;
};

// Where the seal lands on the page: page size in pixels of the seal's resolution and
// the map from bitmap pixels to page pixels (output rotation and crop).
struct VectorPage {
    QSizeF sizePx;
    QTransform toPage;
    int dpi = 96;
    double opacity = 1.0;
    bool binarize = false;
    int threshold = 180;
    QSizeF sizeMm() const { return sizePx * (25.4 / dpi); }
};

// Paints the visible elements of the composition (as a capture does, without the white
// panel) onto the recording device.
VectorSeal RecordPanel(SealComposition& c);
// Runs a generation and records the panel while its elements are shown. Raises when
// the generation's guards stopped it.
VectorSeal RecordVectorSeal(SealComposition& c);

// Rotation and crop as the raster save makes them from the stored seal bitmap.
VectorPage PlaceVectorSeal(const QImage& stored, const SealOutputOptions& o);

QByteArray WriteSvg(const VectorSeal& seal, const VectorPage& page);
// One page of exactly the seal's size; pictures are deflated, never JPEG.
QByteArray WritePdf(const VectorSeal& seal, const VectorPage& page);

// Paints the placed seal in page pixels; the painter maps them onto its device, at
// whatever resolution that has. Outlines are antialiased, pictures keep their pixels
// (lossless on a PDF printer). `recolour`, when given, changes every colour (the print's
// gamma); alpha stays.
void PaintVectorSeal(QPainter& p, const VectorSeal& seal, const VectorPage& page,
                     const std::function<QRgb(QRgb)>& recolour = {});

struct PlacedVectorSeal {
    VectorSeal seal;
    VectorPage page;
};
// The seal "打印图章" prints, as outlines: the preview's seal, turned by the output
// rotation, neither cropped nor binarized nor see-through. Regenerates. Empty when
// only the bitmap shows the seal: image effects in use, or a generation that does not
// run (refresh off, a number field empty).
std::optional<PlacedVectorSeal> RecordPrintSeal(SealComposition& c);

// True when any image effect differs from its default: such effects exist only in the
// raster seal.
bool EffectsInUse(const SealComposition& c);

// "保存图章" for .svg and .pdf: regenerate, record, place, write atomically. The notice
// about image effects goes to `notice` once. Errors raise QzError.
// `type` "pdf" or "svg"; empty: by the name's extension.
void SaveVectorSeal(SealComposition& c, const QString& fileName, const SealOutputOptions& o,
                    const std::function<void(const QString&)>& notice, const QString& type = {});

} // namespace qzs
