#!/usr/bin/env bash
# usage: bench/download/panel.sh [-r REPS] [BUILD_DIR]
#   get-list of the 2,000-file corpus (30-120 KiB each, nginx on 127.0.0.1:$PORT) with 15
#   threads, with and without the download panel's progress events attached, alternating,
#   REPS times each (default 5). Goal: the speed with them >= 0.95 x the speed without.
#   Corpus and server as run.sh makes them (BENCH_DIR, default /tmp/sorvane-bench-download;
#   only the small corpus is needed: LARGE_N defaults to 1 here).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
REPS=5
while getopts "r:h" o; do case $o in
  r) REPS=$OPTARG ;;
  *) sed -n '2,7p' "$0" >&2; exit 2 ;;
esac; done
shift $((OPTIND - 1))
build=$(cd "${1:-$here/../../build}" && pwd)
bench=$build/bench/download/sorvane-bench-panel
[ -x "$bench" ] || { echo "build it first (cmake --build $build --target sorvane-bench-panel)" >&2; exit 1; }
command -v nginx > /dev/null || [ -x /usr/sbin/nginx ] || apt-get install -y --no-install-recommends nginx > /dev/null
export PATH=$PATH:/usr/sbin
export BENCH_DIR=${BENCH_DIR:-/tmp/sorvane-bench-download} PORT=${PORT:-18180} LARGE_N=${LARGE_N:-1}
"$here/make_corpus.sh"
"$here/serve.sh" start nginx
trap '"$here/serve.sh" stop nginx' EXIT
"$bench" "$BENCH_DIR/small.lst" "$BENCH_DIR/panel-out" "$REPS" 15
