// The INI component at the size of a full format store: 99 slots of about 1 300 keys.
#include "formats/FormatValues.h"
#include "formats/TFastIniFile.h"
#include <benchmark/benchmark.h>
#include <QDir>
#include <QTemporaryDir>

using namespace qzs;

namespace {

// One slot with the key families of a stored design: plain numbers, fonts, encoded texts.
void writeSlot(TFastIniFile& ini, int slot)
{
    // The section is the slot number, so each slot's keys live in a section of their own.
    const QString s = QString::number(slot);
    ini.WriteString(s, "first", "0");
    ini.WriteString(s, "name", QStringLiteral("格式%1").arg(slot));
    const FontValue font = FontValue::pixels(QStringLiteral("宋体"), 29);
    // Per slot: 4 arc groups of 17 calls (text, font, 15 integers), 7 text groups of 11, 8 line
    // groups of 8 and 99 free-text groups of 10, plus "first" and "name": 1 201 write calls in
    // all.
    for (int n = 1; n <= 4; ++n) {
        WriteEncodedText(ini, s, QStringLiteral("arc_%1").arg(n), QStringLiteral("北京栩岚印坊科技有限公司"));
        WriteFont(ini, s, QStringLiteral("hxwz_font%1").arg(n), font);
        for (const char* base : {"frame_width", "frame_height", "frame_line_width", "frame_type", "frame_color",
                                 "left_frame", "top_frame", "frame_ph_", "arc_radius", "arc_text_jjfw",
                                 "arc_text_xzjd", "arc_font_ctrol", "arc_v", "arc_hxwz_x", "arc_hxwz_y"})
            ini.WriteInteger(s, QString::fromLatin1(base) + QString::number(n), slot + n);
    }
    for (int n = 1; n <= 7; ++n) {
        WriteEncodedText(ini, s, QStringLiteral("fw_text%1").arg(n), QStringLiteral("合同专用章"));
        WriteFont(ini, s, QStringLiteral("fw_font%1").arg(n), font);
        for (const char* base : {"fw_x", "fw_y", "fw_font_ctrol", "fw_font_ctrol_width", "fw_font_ctrol_height",
                                 "fw_font_ctrol_zjj", "fw_font_ctrol_cx", "fw_xz", "fw_ph"})
            ini.WriteInteger(s, QString::fromLatin1(base) + QString::number(n), n);
    }
    for (int n = 1; n <= 8; ++n)
        for (const char* base : {"line_color", "line_visible", "line_width", "line_height", "line_left", "line_top",
                                 "line_pen", "line_type"})
            ini.WriteInteger(s, QString::fromLatin1(base) + QString::number(n), n);
    // The 99 free texts are empty, but their fonts and integers are still written.
    for (int n = 1; n <= 99; ++n) {
        WriteEncodedText(ini, s, QStringLiteral("zywz_%1").arg(n), QString());
        WriteFont(ini, s, QStringLiteral("zywz_font%1").arg(n), font);
        for (const char* base : {"zywz_size", "zywz_width", "zywz_height", "zywz_rotaion", "zywz_ztcx", "zywz_ph",
                                 "zywz_left", "zywz_top"})
            ini.WriteInteger(s, QString::fromLatin1(base) + QString::number(n), n);
    }
}

const QByteArray& fullStore()
{
    // Built on first use and shared, so parsing and lookups all work on the same bytes.
    static const QByteArray bytes = [] {
        TFastIniFile ini;
        for (int slot = 1; slot <= 99; ++slot)
            writeSlot(ini, slot);
        return ini.Bytes();
    }();
    return bytes;
}

void BM_ParseFullStore(benchmark::State& state)
{
    // Fetched before the loop, so building the store is never part of the timing.
    const QByteArray& bytes = fullStore();
    for (auto _ : state) {
        TFastIniFile ini;
        ini.SetBytes(bytes);
        benchmark::DoNotOptimize(ini);
    }
    // Lets the framework report bytes per second; the table itself shows only time.
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ParseFullStore)->Unit(benchmark::kMillisecond);

void BM_WriteFullStore(benchmark::State& state)
{
    // Builds the whole store from nothing each iteration: 99 × 1 201 = 118 899 write calls, then
    // serialised by Bytes().
    for (auto _ : state) {
        TFastIniFile ini;
        for (int slot = 1; slot <= 99; ++slot)
            writeSlot(ini, slot);
        benchmark::DoNotOptimize(ini.Bytes());
    }
}
BENCHMARK(BM_WriteFullStore)->Unit(benchmark::kMillisecond);

// Saving over a slot in the middle of a full store, then writing the file.
void BM_SaveSlotAndUpdateFile(benchmark::State& state)
{
    // The directory and its file are removed when the benchmark returns.
    QTemporaryDir dir;
    const QString path = dir.filePath("QzStampora.ini");
    {
        // The file gets the full store once before the loop, so every iteration opens and parses a
        // full store.
        TFastIniFile ini(path);
        ini.SetBytes(fullStore());
        ini.WriteString("0", "x", "1");
        ini.UpdateFile();
    }
    int round = 0;
    for (auto _ : state) {
        TFastIniFile ini(path);
        writeSlot(ini, 50 + (++round % 2)); // another slot's values: every key changes
        // Inside the loop, so the timing includes writing the file, not only the change in memory.
        ini.UpdateFile();
    }
}
BENCHMARK(BM_SaveSlotAndUpdateFile)->Unit(benchmark::kMillisecond);

void BM_LookUpKey(benchmark::State& state)
{
    // Parsed once outside the loop; only the lookup is timed.
    TFastIniFile ini;
    ini.SetBytes(fullStore());
    for (auto _ : state)
        benchmark::DoNotOptimize(ini.ReadInteger("50", "ZYWZ_LEFT77", 0));
}
BENCHMARK(BM_LookUpKey);

// What the slot dialogs do: the names of all 99 slots.
void BM_ReadSlotNames(benchmark::State& state)
{
    // Each iteration reads all 99 names.
    TFastIniFile ini;
    ini.SetBytes(fullStore());
    for (auto _ : state)
        for (int slot = 1; slot <= 99; ++slot)
            benchmark::DoNotOptimize(ini.ReadString(QString::number(slot), "name", QString()));
}
BENCHMARK(BM_ReadSlotNames);

} // namespace
