#!/bin/bash
# Runs the fuzz targets of build-fuzz/ for MINUTES each (default 10), two at a time at
# the lowest priority. Seeds come from fuzz/seeds/<target>/ and the regression inputs
# of tests/data/fuzz/<target>/; inputs that find a fault land in
# build-fuzz/artifacts/<target>/ and belong in tests/data/fuzz/<target>/ once fixed.
# Usage: fuzz/run_fuzz.sh [MINUTES] [TARGET...]
set -u
cd "$(dirname "$0")/.."
minutes=${1:-10}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(png jpeg gif tiff bmp ico outline ini csv text)
out=build-fuzz/fuzz-runs
mkdir -p "$out"

run_one() {
    local t=$1 corpus=build-fuzz/corpus/$1 art=build-fuzz/artifacts/$1/
    mkdir -p "$corpus" "$art"
    [ -d fuzz/seeds/$t ] && cp -n fuzz/seeds/$t/* "$corpus"/ 2>/dev/null
    [ -d tests/data/fuzz/$t ] && cp -n tests/data/fuzz/$t/* "$corpus"/ 2>/dev/null
    : > "$out/$t.log"
    local start=$SECONDS left=$((minutes * 60)) execs=0 faults=0 n
    # A fault ends a run: start again with the time that is left.
    while [ $left -gt 5 ]; do
        # A small input may not make us allocate more than 1 GiB (-malloc_limit_mb).
        nice -n 19 build-fuzz/fuzz/fuzz_$t "$corpus" -max_total_time=$left \
            -rss_limit_mb=2560 -malloc_limit_mb=1024 -timeout=30 -max_len=16384 \
            -print_final_stats=1 -artifact_prefix="$art" > "$out/$t.run" 2>&1
        [ $? -ne 0 ] && faults=$((faults + 1))
        cat "$out/$t.run" >> "$out/$t.log"
        n=$(grep -h 'stat::number_of_executed_units' "$out/$t.run" | tail -1 | awk '{print $2}')
        execs=$((execs + ${n:-0}))
        left=$((minutes * 60 - (SECONDS - start)))
    done
    echo "$t: $(( (SECONDS - start) / 60 )) min, $execs executions, $faults faults" | tee -a "$out/summary"
}

# Two queues, one target at a time each.
queue() { for t in "$@"; do run_one "$t"; done; }
half=$(( (${#targets[@]} + 1) / 2 ))
queue "${targets[@]:0:$half}" &
queue "${targets[@]:$half}" &
wait
