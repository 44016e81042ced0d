// The largest seal the program makes (900 mm at 500 dpi) saved in every format, plain
// and binarized: each must go through, and this shows what it costs.
#include <benchmark/benchmark.h>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

#include "raster/RasterCommon.h"
#include "seal/SaveSeal.h"
#include "seal/Units.h"

using namespace qzs;

namespace {

const QImage& LargestSeal()
{
    static const QImage seal = [] {
        const QSize size = PanelSize(900, 900, 500);
        // A white panel of the size PanelSize gives for 900 × 900 at 500 dpi, with one red ring
        // inset 300 pixels on each side and drawn with a pen 200 pixels wide.
        QImage img = NewWhiteBitmap(size.width(), size.height());
        QPainter p(&img);
        p.setPen(QPen(QColor(255, 0, 0), 200));
        p.drawEllipse(QRect(300, 300, size.width() - 600, size.height() - 600));
        return img;
    }();
    return seal;
}

void BM_SaveLargestSeal(benchmark::State& state)
{
    // The first argument picks the format from this list (0 is png, 4 is tif), the second turns
    // binarizing on: 10 runs of one save each.
    static const char* const exts[] = {"png", "gif", "bmp", "jpg", "tif"};
    const QString ext = exts[state.range(0)];
    SealOutputOptions o;
    o.binarize = state.range(1) != 0;
    o.crop = false;
    o.opacity = 100;
    QTemporaryDir dir;
    const QString file = dir.filePath("largest." + ext);
    for (auto _ : state)
        SaveSealImage(LargestSeal(), file, o, [](const QString&) { return true; });
    // The label shows the file size in whole MiB, rounded down by the shift: a file of 47 185 920
    // bytes shows as 45 MiB.
    state.SetLabel((ext + (o.binarize ? " binarized " : " ") + QString::number(QFileInfo(file).size() >> 20) + " MiB")
                       .toStdString());
}

} // namespace

BENCHMARK(BM_SaveLargestSeal)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
