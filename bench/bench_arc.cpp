// Arc text with long captions: the layout alone, one paint, and a whole generation of
// the default seal whose main arc holds the text. Stored and command-line texts can be
// of any length, so each must grow linearly with it.
#include <benchmark/benchmark.h>
#include <QImage>
#include <QPainter>

#include "elements/ArcLabel.h"
#include "seal/SealComposition.h"

using namespace qzs;

namespace {

QString LongText(qsizetype n)
{
    const QString pattern = QStringLiteral("上海市测试有限公司Ab1 ");
    QString s;
    s.reserve(n);
    while (s.size() < n)
        s += pattern[s.size() % pattern.size()];
    return s;
}

void SetUp(TQzArcLabel& a, qsizetype n)
{
    a.setAlignClient(400, 400);
    a.setradius(10);
    a.setCaption(LongText(n));
}

void BM_ArcLayout(benchmark::State& state)
{
    TQzArcLabel a;
    SetUp(a, state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(a.Layout().size());
    state.SetComplexityN(state.range(0));
}

void BM_ArcPaint(benchmark::State& state)
{
    TQzArcLabel a;
    SetUp(a, state.range(0));
    a.setMandatoryWordSize(state.range(1) != 0);
    a.setWordWeight(12); // forced and stroked: the slowest way to draw
    QImage img(400, 400, QImage::Format_RGB32);
    for (auto _ : state) {
        img.fill(Qt::white);
        QPainter p(&img);
        a.paint(p);
    }
    state.SetComplexityN(state.range(0));
}

void BM_GenerateLongArc(benchmark::State& state)
{
    SealComposition c;
    c.design().setText("e_hxwz1", LongText(state.range(0)));
    c.ControlChanged("e_hxwz1");
    for (auto _ : state) {
        c.Generate();
        benchmark::DoNotOptimize(c.preview().constBits());
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_ArcLayout)->RangeMultiplier(8)->Range(500, 32000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ArcPaint)
    ->ArgsProduct({{4000, 32000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateLongArc)->Arg(4000)->Arg(32000)->Unit(benchmark::kMillisecond);
