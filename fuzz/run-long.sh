#!/usr/bin/env bash
# A long fuzz run of one target on its committed corpus, as fuzz/README.md
# reports them:
#   fuzz/run-long.sh TARGET RUNS [JOBS] [CORES]
# RUNS executions in all (split over JOBS processes, 1 by default), pinned
# to CORES (a taskset list, "0-4" by default), at low priority. New inputs
# and crashes go to $FUZZ_OUT/TARGET (/tmp/sorvane-fuzz by default); the
# log of job N is $FUZZ_OUT/TARGET/job-N.log.
set -euo pipefail
cd "$(dirname "$0")/.."
target="$1"
runs="$2"
jobs="${3:-1}"
cores="${4:-0-4}"
bin="${FUZZ_BIN:-build-asan/fuzz}/$target"
out="${FUZZ_OUT:-/tmp/sorvane-fuzz}/$target"
mkdir -p "$out/corpus" "$out/crashes"
for ((n = 1; n <= jobs; n++)); do
    ASAN_OPTIONS=detect_leaks=1:malloc_context_size=1 UBSAN_OPTIONS=print_stacktrace=1 \
        nice taskset -c "$cores" "$bin" -runs=$((runs / jobs)) -seed="$n" -timeout=25 -rss_limit_mb=3072 \
        -entropic=0 -print_final_stats=1 -artifact_prefix="$out/crashes/" \
        "$out/corpus" "fuzz/corpus/$target" >"$out/job-$n.log" 2>&1 &
done
wait
