#!/usr/bin/env bash
# usage: bench/download/panel.sh [-r REPS] [BUILD_DIR]
#   get-list of the 2,000-file corpus (30-120 KiB each, nginx on 127.0.0.1:$PORT) with 15
#   threads, with and without the download panel's progress events attached, alternating,
#   REPS times each (default 5). Goal: the speed with them >= 0.95 x the speed without.
#   Corpus and server as run.sh makes them (BENCH_DIR, default /tmp/sorvane-bench-download;
#   only the small corpus is needed: LARGE_N defaults to 1 here).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
bench_options 5 "$@"
bench=$build/bench/download/sorvane-bench-panel
need_built "$bench" sorvane-bench-panel
need_tools nginx:nginx
export BENCH_DIR=${BENCH_DIR:-/tmp/sorvane-bench-download} PORT=${PORT:-18180} LARGE_N=${LARGE_N:-1}
"$here/make_corpus.sh"
"$here/serve.sh" start nginx
trap '"$here/serve.sh" stop nginx' EXIT
"$bench" "$BENCH_DIR/small.lst" "$BENCH_DIR/panel-out" "$REPS" 15
