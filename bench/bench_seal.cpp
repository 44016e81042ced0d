// Generation of the seal bitmap: the default seal, 40 mm at print resolutions, and the
// full render path of the largest seal the controls allow (900 mm at 500 dpi).
#include <benchmark/benchmark.h>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "seal/SaveSeal.h"
#include "seal/SealComposition.h"

using namespace qzs;

namespace {

double MegaPixels(const SealComposition& c)
{
    const QSize s = c.panelSize();
    return double(s.width()) * s.height() / 1e6;
}

void SetRate(benchmark::State& state, double megaPixels)
{
    state.counters["Mpix/s"] = benchmark::Counter(megaPixels * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["Mpix"] = megaPixels;
}

// Peak resident set size of this process so far, in bytes (VmHWM).
double PeakRss()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) * 1024.0; // kB
    return 0;
}

// Clears the peak so that a later reading covers only what follows (Linux >= 4.0).
void ResetPeakRss()
{
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

void BM_GenerateDefault(benchmark::State& state)
{
    SealComposition c;
    for (auto _ : state) {
        c.Generate();
        benchmark::DoNotOptimize(c.preview().constBits());
    }
    SetRate(state, MegaPixels(c));
}

void BM_Generate40mm(benchmark::State& state)
{
    SealComposition c;
    c.design().setText("se_qxd", QString::number(state.range(0)));
    c.ControlChanged("se_qxd");
    for (auto _ : state) {
        c.Generate();
        benchmark::DoNotOptimize(c.preview().constBits());
    }
    state.counters["side"] = c.panelSize().width();
    SetRate(state, MegaPixels(c));
}

// The largest panel the controls allow: 17727 pixels square. Generation and writing it
// as a PNG with the default opacity, once, with the peak memory it needs; the argument
// is the turn ("旋转角度", se_xzjd): 45 degrees asks the most pixels of the turned seal.
void BM_LargestSealToPng(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/largest.png";
    constexpr double kSide = 17727;
    constexpr double kFullImage = kSide * kSide * 4;
    double generateSeconds = 0, saveSeconds = 0, megaPixels = 0;
    double before = 0, peak = 0;
    std::string error;
    for (auto _ : state) {
        ResetPeakRss();
        before = PeakRss();
        using Clock = std::chrono::steady_clock;
        const auto t0 = Clock::now();
        {
            SealComposition c;
            c.design().setText("e_width", "900");
            c.design().setText("e_height", "900");
            c.design().setText("se_qxd", "500");
            c.design().setText("se_xzjd", QString::number(state.range(0)));
            c.ApplyAllControls(); // applies all of them without a refresh in between
            c.Generate();
            const auto t1 = Clock::now();
            if (c.panelSize() != QSize(int(kSide), int(kSide)))
                state.SkipWithError("unexpected panel size");
            megaPixels = MegaPixels(c);
            SealOutputOptions o;
            o.dpi = 500;
            o.rotation = int(state.range(0));
            generateSeconds = std::chrono::duration<double>(t1 - t0).count();
            try {
                SaveSealImage(c.storedSeal(), file, o, [](const QString&) { return true; });
            } catch (const QzError& e) {
                error = "SaveSealImage: " + e.message().toStdString();
            }
            saveSeconds = std::chrono::duration<double>(Clock::now() - t1).count();
        }
        peak = PeakRss();
    }
    if (!error.empty()) {
        // Counters are not shown for a failed run; the message carries what was measured.
        char measured[160];
        std::snprintf(measured, sizeof measured, " (generate %.1f s, save %.1f s, peak %.0f MiB = %.2f full images)",
                      generateSeconds, saveSeconds, peak / (1024.0 * 1024.0), peak / kFullImage);
        state.SkipWithError((error + measured).c_str());
        return;
    }
    state.counters["generate_s"] = generateSeconds;
    state.counters["save_s"] = saveSeconds;
    state.counters["peak_MiB"] = peak / (1024.0 * 1024.0);
    state.counters["full_images"] = peak / kFullImage;
    state.counters["added_full_images"] = (peak - before) / kFullImage;
    state.counters["file_MiB"] = double(QFileInfo(file).size()) / (1024.0 * 1024.0);
    SetRate(state, megaPixels);
}

} // namespace

BENCHMARK(BM_GenerateDefault)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generate40mm)->Arg(300)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargestSealToPng)->Arg(0)->Arg(45)->Iterations(1)->Unit(benchmark::kSecond);
