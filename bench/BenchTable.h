#pragma once
// The benchmarks' one table: each operation with its pixels, median time, MP/s, its
// ratio to a baseline (another benchmark measured in the same run, or a fixed target)
// and the peak memory it added. Benchmarks report through counters:
//   pixels      pixels handled per iteration
//   peak_MiB    peak resident memory above the start of the benchmark
//   bytes       size of the written file (shown for writers)
// and name their baseline and target once with Compare()/Target().
#include <string>

namespace qzs::bench {

// ratio = baseline's median time / this one's (a speed-up); want: the speed-up asked for.
void Compare(const std::string& op, const std::string& baseline, double want);
// ratio = MP/s / rate.
void TargetRate(const std::string& op, double mpPerSecond);
// ratio = limit / median time (above 1: within the limit).
void TargetSeconds(const std::string& op, double seconds);
// A note printed in the table's last column.
void Note(const std::string& op, const std::string& text);

// Peak resident memory: reset, then read (bytes).
void ResetPeakRss();
double PeakRss();
double CurrentRss();

} // namespace qzs::bench
