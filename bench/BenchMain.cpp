// Entry of every benchmark program: fonts and painting need a GUI application, on the
// offscreen platform so that no display is needed. Results are printed as one table.
#include <benchmark/benchmark.h>
#include <QGuiApplication>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "BenchTable.h"

namespace qzs::bench {
namespace {

// Settings for one operation, filled by Compare, TargetRate, TargetSeconds and Note; a zero number
// or an empty string means that kind of goal was not set, and Finalize skips it.
struct Goal {
    std::string baseline;
    double want = 0;
    double rate = 0;
    double seconds = 0;
    std::string note;
};

// A function-local static is built on first use, so goals registered from other files' static
// initialisers, before main runs, still find a constructed map whatever order the files are
// initialised in.
std::map<std::string, Goal>& Goals()
{
    static std::map<std::string, Goal> goals;
    return goals;
}

// One table line; peakMiB and bytes stay -1 when the benchmark did not report that counter, and
// pixels 0 means no MP/s is shown.
struct Row {
    std::string name;
    double seconds = 0;
    double pixels = 0;
    double peakMiB = -1;
    double bytes = -1;
};

double KiB(double bytes) { return bytes / 1024.0; }

class TableReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.error_occurred) {
                std::fprintf(stderr, "%s: %s\n", r.benchmark_name().c_str(), r.error_message.c_str());
                continue;
            }
            // Repeated benchmarks: only their median; single runs as they are.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median")
                continue;
            // When a benchmark has repetitions, its single repetitions are dropped and only the
            // median aggregate reaches the table, so each operation appears once.
            if (r.run_type == Run::RT_Iteration && r.repetitions > 1)
                continue;
            Row row;
            // The table key is the function name plus "/" and the arguments if any, e.g.
            // "BM_ArcPaint/4000/1"; goals must be registered under exactly this name.
            row.name = r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
            // Wall-clock seconds per iteration; this is the value printed in the median column.
            row.seconds = r.real_accumulated_time / double(r.iterations);
            // A counter the run did not set gives the fallback, which the table prints as "-".
            auto get = [&](const char* key, double fallback) {
                auto it = r.counters.find(key);
                return it == r.counters.end() ? fallback : double(it->second);
            };
            row.pixels = get("pixels", 0);
            row.peakMiB = get("peak_MiB", -1);
            row.bytes = get("bytes", -1);
            m_rows.push_back(row);
        }
    }
    // Runs once after every benchmark has reported, so a baseline is found by name whether it ran
    // before or after the operation compared with it.
    void Finalize() override
    {
        // Pointers into m_rows stay valid because the vector is not changed from here on; if two
        // rows share a name, the later one serves as the baseline.
        std::map<std::string, const Row*> byName;
        for (const Row& r : m_rows)
            byName[r.name] = &r;
        std::printf("\n%-42s %7s %10s %8s %8s %-48s %8s  %s\n", "operation", "pixels", "median", "MP/s", "ratio",
                    "baseline", "peak MiB", "note");
        std::printf("%s\n", std::string(150, '-').c_str());
        for (const Row& r : m_rows) {
            // count() is checked first, so operator[] only finds an existing goal and never adds
            // one.
            const Goal* g = Goals().count(r.name) ? &Goals()[r.name] : nullptr;
            // For example 22.4 million pixels in 0.1 s gives 224 MP/s; without pixels or time it
            // stays 0 and prints as "-".
            const double mps = r.pixels > 0 && r.seconds > 0 ? r.pixels / r.seconds / 1e6 : 0;
            std::string ratio = "", base = "";
            char buf[128];
            bool met = true;
            bool judged = false;
            // Speed-up over the baseline: 400 ms for the baseline and 80 ms here gives 5.00x, met
            // with want 4; want 0 shows the ratio without judging it.
            if (g && !g->baseline.empty() && byName.count(g->baseline)) {
                const double x = byName[g->baseline]->seconds / r.seconds;
                std::snprintf(buf, sizeof buf, "%.2fx", x);
                ratio = buf;
                base = g->baseline + (g->want > 0 ? " want>=" + Fmt(g->want) + "x" : "");
                if (g->want > 0) {
                    met = met && x >= g->want;
                    judged = true;
                }
            }
            // A rate target keeps a baseline ratio already set and fills the ratio column only
            // when there is none; a row with both goals is met only if both hold.
            if (g && g->rate > 0) {
                if (ratio.empty()) {
                    std::snprintf(buf, sizeof buf, "%.2fx", mps / g->rate);
                    ratio = buf;
                }
                base += std::string(base.empty() ? "" : ", ") + "target " + Fmt(g->rate) + " MP/s";
                met = met && mps >= g->rate;
                judged = true;
            }
            // A time limit replaces any ratio and baseline text: a limit of 0.020 s and a median
            // of 16 ms print 1.25x and "target <20 ms", met because 0.016 < 0.020.
            if (g && g->seconds > 0) {
                std::snprintf(buf, sizeof buf, "%.2fx", g->seconds / r.seconds);
                ratio = buf;
                base = "target <" + Fmt(g->seconds * 1e3) + " ms";
                met = met && r.seconds < g->seconds;
                judged = true;
            }
            std::string note = g ? g->note : "";
            // Writers report their file size; the size relative to the baseline's file follows
            // when the baseline reported one too.
            if (r.bytes >= 0) {
                std::snprintf(buf, sizeof buf, "%.0f KiB", KiB(r.bytes));
                note = std::string(buf) + (note.empty() ? "" : "; " + note);
                if (g && !g->baseline.empty() && byName.count(g->baseline) && byName[g->baseline]->bytes > 0) {
                    std::snprintf(buf, sizeof buf, "; size %.2fx of baseline", r.bytes / byName[g->baseline]->bytes);
                    note += buf;
                }
            }
            // "met" or "NOT met" is prefixed only when at least one want or target was actually
            // checked.
            if (judged)
                note = std::string(met ? "met" : "NOT met") + (note.empty() ? "" : "; " + note);
            std::snprintf(buf, sizeof buf, "%.1f", r.pixels / 1e6);
            const std::string px = r.pixels > 0 ? std::string(buf) + "M" : "-";
            std::string peak = "-";
            if (r.peakMiB >= 0) {
                std::snprintf(buf, sizeof buf, "%.0f", r.peakMiB);
                peak = buf;
            }
            std::string mpsText = "-";
            if (mps > 0) {
                std::snprintf(buf, sizeof buf, "%.1f", mps);
                mpsText = buf;
            }
            std::printf("%-42s %7s %8.1fms %8s %8s %-48s %8s  %s\n", r.name.c_str(), px.c_str(), r.seconds * 1e3,
                        mpsText.c_str(), ratio.c_str(), base.c_str(), peak.c_str(), note.c_str());
        }
        std::fflush(stdout);
    }
private:
    // Whole numbers print without decimals, others with two: 4 gives "4", 1/1.2 gives "0.83".
    static std::string Fmt(double v)
    {
        char b[32];
        std::snprintf(b, sizeof b, v == double(long(v)) ? "%.0f" : "%.2f", v);
        return b;
    }
    std::vector<Row> m_rows;
};

// Finds a line such as "VmHWM:    123456 kB"; stod skips the spaces and stops before "kB", and the
// kB value becomes bytes. A missing key or unreadable file gives 0.
double StatusValue(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string k = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.rfind(k, 0) == 0)
            return std::stod(line.substr(k.size())) * 1024.0; // kB
    return 0;
}

} // namespace

void Compare(const std::string& op, const std::string& baseline, double want)
{
    Goals()[op].baseline = baseline;
    Goals()[op].want = want;
}
void TargetRate(const std::string& op, double mpPerSecond) { Goals()[op].rate = mpPerSecond; }
void TargetSeconds(const std::string& op, double seconds) { Goals()[op].seconds = seconds; }
void Note(const std::string& op, const std::string& text) { Goals()[op].note = text; }

// Writing "5" to clear_refs makes Linux reset the peak resident size (VmHWM) to the current one,
// so a later PeakRss covers only what follows; if the file cannot be opened nothing is reset.
void ResetPeakRss()
{
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}
double PeakRss() { return StatusValue("VmHWM"); }
double CurrentRss() { return StatusValue("VmRSS"); }

} // namespace qzs::bench

int main(int argc, char** argv)
{
    // Must be set before the QGuiApplication is built, since the platform plugin is chosen in its
    // constructor.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // QGuiApplication takes argc by reference and removes the options it knows; Google Benchmark
    // then removes its own, and anything left is reported and ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    qzs::bench::TableReporter table;
    // The table reporter replaces the console output; its Finalize prints the whole table once all
    // benchmarks are done.
    benchmark::RunSpecifiedBenchmarks(&table);
    benchmark::Shutdown();
    return 0;
}
