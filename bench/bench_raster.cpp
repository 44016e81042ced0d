// Throughput of the bitmap operations and image writers on a seal-sized bitmap
// (40 mm at 3000 dpi is 4724 pixels square): a red ring and text-like strokes on white.
#include <benchmark/benchmark.h>
#include <QPainter>

#include "BenchSeal.h"
#include <QTemporaryDir>

#include "raster/BitmapOps.h"
#include "raster/ImageWriters.h"

using namespace qzs;

namespace {

constexpr int kSide = bench::kSealSide;

const QImage& Seal()
{
    // Drawn once on first call and shared by every benchmark here; those that change pixels work
    // on their own copy.
    static const QImage seal = bench::RingSeal([](QPainter& p) {
        // A slightly different red from the ring, 4724 / 120 ≈ 39 pixels wide.
        p.setPen(QPen(QColor(235, 10, 10), kSide / 120.0));
        // Rows of short strokes standing in for characters.
        for (int row = 0; row < 6; ++row)
            for (int col = 0; col < 12; ++col) {
                // 6 rows of 12 crosses: x runs from 20 % to 75 % of the side in 5 % steps, y from
                // 25 % to 70 % in 9 % steps, each cross 3 % wide and 4 % tall.
                const double x = kSide * (0.2 + col * 0.05);
                const double y = kSide * (0.25 + row * 0.09);
                p.drawLine(QPointF(x, y), QPointF(x + kSide * 0.03, y + kSide * 0.04));
                p.drawLine(QPointF(x + kSide * 0.03, y), QPointF(x, y + kSide * 0.04));
            }
    });
    return seal;
}

// Pixels per iteration are 4724 × 4724 = 22 316 176; kIsRate divides by the elapsed time, so 10
// iterations in 2 s show about 111.6 Mpix/s.
void SetRate(benchmark::State& state)
{
    state.counters["Mpix/s"] =
        benchmark::Counter(double(kSide) * kSide * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

void BM_BinarizeBitmap(benchmark::State& state)
{
    for (auto _ : state) {
        // A fresh copy of the shared seal each time; QImage shares its data until written to, so
        // the in-place change leaves the seal intact for later iterations and the copy is part of
        // the timing.
        QImage img = Seal();
        BinarizeBitmap(img, 180);
        benchmark::DoNotOptimize(img.constBits());
    }
    SetRate(state);
}

void BM_FindInkBounds(benchmark::State& state)
{
    // The bounds land in r on every call; only the call is timed.
    TInkRect r;
    for (auto _ : state)
        benchmark::DoNotOptimize(FindInkBounds(Seal(), clWhite, r));
    SetRate(state);
}

void BM_RotateBitmap45(benchmark::State& state)
{
    for (auto _ : state) {
        QImage img = Seal();
        RotateBitmap(img, true, 45);
        benchmark::DoNotOptimize(img.constBits());
    }
    SetRate(state);
}

template <typename Write>
void RunWriter(benchmark::State& state, const char* name, Write write)
{
    // The same file is overwritten on every iteration; the directory is removed when RunWriter
    // returns.
    QTemporaryDir dir;
    const QString file = dir.path() + "/" + name;
    for (auto _ : state)
        write(file);
    SetRate(state);
}

void BM_SavePngFile(benchmark::State& state)
{
    RunWriter(state, "s.png", [](const QString& f) { SavePngFile(Seal(), f, true, clWhite); });
}

void BM_SavePngWithOpacity(benchmark::State& state)
{
    // The plain PNG is written once before timing; SavePngWithOpacity reads it from disk on every
    // iteration.
    QTemporaryDir dir;
    const QString plain = dir.path() + "/s.png~";
    SavePngFile(Seal(), plain, true, clWhite);
    RunWriter(state, "s.png", [&](const QString& f) { SavePngWithOpacity(plain, f, 75); });
}

void BM_SaveJpegFile(benchmark::State& state)
{
    RunWriter(state, "s.jpg", [](const QString& f) { SaveJpegFile(Seal(), f, 100); });
}

void BM_SaveGif(benchmark::State& state)
{
    RunWriter(state, "s.gif", [](const QString& f) { MakeGifPicture(Seal(), true, clWhite).SaveToFile(f); });
}

void BM_SaveTiffFile(benchmark::State& state)
{
    RunWriter(state, "s.tif", [](const QString& f) { SaveTiffFile(Seal(), f, 96, 96); });
}

void BM_SaveBmpFile(benchmark::State& state)
{
    RunWriter(state, "s.bmp", [](const QString& f) { SaveBmpFile(Seal(), f); });
}

void BM_SetImageFileDpiPng(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/s.png";
    SavePngFile(Seal(), file, true, clWhite);
    // Sets the resolution of the same file over and over; the rate is still counted in seal
    // pixels.
    for (auto _ : state)
        SetImageFileDpi(file, 300);
    SetRate(state);
}

} // namespace

BENCHMARK(BM_BinarizeBitmap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindInkBounds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotateBitmap45)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePngFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePngWithOpacity)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveJpegFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveGif)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveTiffFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBmpFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetImageFileDpiPng)->Unit(benchmark::kMillisecond);
