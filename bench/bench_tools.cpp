// The mosaic tool's effects on a large seal (40 mm at 3000 dpi is 4724 pixels square):
// the mosaic effect at its largest pass count and the soften effect at its largest
// window.
#include <benchmark/benchmark.h>
#include <QPainter>

#include "BenchSeal.h"

#include "tools/AgeEffect.h"
#include "tools/MosaicEffect.h"
#include "tools/ToolFiles.h"

using namespace qzs;

namespace {

constexpr int kSide = bench::kSealSide;

const QImage& Seal()
{
    static const QImage seal = bench::RingSeal([](QPainter& p) {
        p.setBrush(QColor(255, 0, 0));
        p.drawEllipse(QRectF(kSide * 0.4, kSide * 0.4, kSide * 0.2, kSide * 0.2));
    });
    return seal;
}

void BM_Mosaic999999(benchmark::State& state)
{
    const TFrameRegion region = TFrameRegion::Ellipse(kSide, kSide);
    TMosaicOptions o;
    o.cs = 999999;
    o.kuai = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QImage img = Seal();
        img.detach();
        TSeededRandom random(1);
        state.ResumeTiming();
        MosaicBitmap(img, region, o, random);
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_Mosaic999999)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SoftenFactor20(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QImage img = Seal();
        img.detach();
        state.ResumeTiming();
        SoftenBitmap(img, 20);
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_SoftenFactor20)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Transparency90(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeTransparentImage(Seal(), 90).constBits());
}
BENCHMARK(BM_Transparency90)->Unit(benchmark::kMillisecond)->Iterations(2);

// "做旧" on a seal that is ink nearly everywhere (a filled disc in the ring), so that
// every pixel takes the whole effect; the seal is 40 mm at 3000 dpi.
void BM_AgeSolid(benchmark::State& state)
{
    static const QImage solid = bench::RingSeal([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 30, 40));
        p.drawEllipse(QRectF(kSide * 0.08, kSide * 0.08, kSide * 0.84, kSide * 0.84));
    });
    TAgeOptions o;
    o.strength = int(state.range(0));
    o.seed = 1;
    o.dpi = 3000;
    for (auto _ : state) {
        state.PauseTiming();
        QImage img = solid.copy();
        state.ResumeTiming();
        AgeBitmap(img, o);
        benchmark::DoNotOptimize(img.constBits());
    }
    state.counters["pixels"] = double(kSide) * kSide;
}
BENCHMARK(BM_AgeSolid)->Arg(30)->Arg(90)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
