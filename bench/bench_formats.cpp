// The format store as the program uses it per command: a file holding all 99 slots,
// opened, one slot read or written, the slot list built.
#include <benchmark/benchmark.h>
#include <QFileInfo>
#include <QTemporaryDir>

#include "formats/FormatSlots.h"
#include "formats/FormatStore.h"
#include "formats/TFastIniFile.h"
#include "seal/SealComposition.h"

using namespace qzs;

namespace {

// A store file with every slot filled, built once per process.
const QString& StoreFile()
{
    static QTemporaryDir dir;
    static const QString file = [] {
        const QString path = dir.path() + "/format.ini";
        SealComposition c;
        TFastIniFile ini(path);
        for (int slot = 1; slot <= SlotCount; ++slot) {
            c.design().setText("e_hxwz1", QStringLiteral("栩岚印坊第%1号专用章").arg(slot));
            c.design().setText("e_width", QString::number(30 + slot % 20));
            SaveFormat(c, ini, QString::number(slot), QStringLiteral("格式名%1").arg(slot));
        }
        ini.UpdateFile();
        return path;
    }();
    return file;
}

void SetFileSize(benchmark::State& state)
{
    state.counters["store_KiB"] = double(QFileInfo(StoreFile()).size()) / 1024.0;
}

void BM_LoadFormatSlot(benchmark::State& state)
{
    const QString& path = StoreFile();
    SealComposition c;
    for (auto _ : state) {
        TFastIniFile ini(path);
        LoadFormat(c, ini, "57");
        benchmark::ClobberMemory();
    }
    if (c.design().text("e_hxwz1") != QStringLiteral("栩岚印坊第57号专用章"))
        state.SkipWithError("slot 57 did not load");
    SetFileSize(state);
}

void BM_SaveFormatSlot(benchmark::State& state)
{
    const QString& path = StoreFile();
    SealComposition c;
    int n = 0;
    for (auto _ : state) {
        TFastIniFile ini(path);
        // A new name each time, so that the file really is written back.
        SaveFormat(c, ini, "57", QStringLiteral("改名%1").arg(++n));
        ini.UpdateFile();
    }
    SetFileSize(state);
}

void BM_SlotEntries(benchmark::State& state)
{
    const QString& path = StoreFile();
    QStringList entries;
    for (auto _ : state) {
        entries = SlotEntries(path);
        benchmark::DoNotOptimize(entries.data());
    }
    if (entries.size() != SlotCount || !entries.at(0).endsWith(QStringLiteral("格式名1")))
        state.SkipWithError("unexpected slot list");
    SetFileSize(state);
}

// One undo step of the designer: the design written into the same scratch store again
// (unchanged texts keep their stored form), compared and kept compressed.
void BM_UndoCapture(benchmark::State& state)
{
    SealComposition c;
    TFastIniFile scratch;
    QByteArray last;
    qsizetype kept = 0;
    int n = 0;
    for (auto _ : state) {
        c.design().setText("e_fw1", QString::number(++n));
        SaveFormat(c, scratch, "undo", QString());
        QByteArray now = scratch.Bytes();
        if (now != last)
            kept = qCompress(last).size();
        last = std::move(now);
    }
    state.counters["design_KiB"] = double(last.size()) / 1024.0;
    state.counters["kept_KiB"] = double(kept) / 1024.0;
}

// Undoing it: the earlier design loaded back into the composition.
void BM_UndoRestore(benchmark::State& state)
{
    SealComposition c;
    TFastIniFile scratch;
    SaveFormat(c, scratch, "undo", QString());
    const QByteArray design = scratch.Bytes();
    for (auto _ : state) {
        TFastIniFile ini;
        ini.SetBytes(design);
        LoadFormat(c, ini, "undo");
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_UndoCapture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoRestore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFormatSlot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFormatSlot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlotEntries)->Unit(benchmark::kMillisecond);
