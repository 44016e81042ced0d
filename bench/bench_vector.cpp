// Vector seals: recording the panel and writing SVG and PDF, for the default seal and
// for the largest seal with a wide hatched outline. File sizes are reported as counters.
#include <benchmark/benchmark.h>

#include "seal/SaveSeal.h"
#include "seal/SealComposition.h"
#include "seal/VectorExport.h"

using namespace qzs;

namespace {

void set(SealComposition& c, const char* control, const char* value)
{
    c.design().setText(control, value);
    c.ControlChanged(control);
}

void LargeHatched(SealComposition& c)
{
    set(c, "e_width", "900");
    set(c, "e_height", "900");
    set(c, "e_line", "40");
    set(c, "cb_bktc", "21"); // DarkDownwardDiagonal
}

template <bool Pdf>
void Write(benchmark::State& state, void (*design)(SealComposition&))
{
    SealComposition c;
    if (design)
        design(c);
    SealOutputOptions o = OutputOptionsOf(c);
    size_t bytes = 0;
    for (auto _ : state) {
        const VectorSeal seal = RecordVectorSeal(c);
        const VectorPage page = PlaceVectorSeal(c.storedSeal(), o);
        const QByteArray data = Pdf ? WritePdf(seal, page) : WriteSvg(seal, page);
        bytes = size_t(data.size());
        benchmark::DoNotOptimize(data.constData());
    }
    state.counters["KB"] = double(bytes) / 1024.0;
}

void BM_SvgDefault(benchmark::State& s) { Write<false>(s, nullptr); }
void BM_PdfDefault(benchmark::State& s) { Write<true>(s, nullptr); }
void BM_SvgLargeHatched(benchmark::State& s) { Write<false>(s, LargeHatched); }
void BM_PdfLargeHatched(benchmark::State& s) { Write<true>(s, LargeHatched); }

} // namespace

BENCHMARK(BM_SvgDefault)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfDefault)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SvgLargeHatched)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfLargeHatched)->Unit(benchmark::kMillisecond);
