#!/usr/bin/env bash
# usage: bench/grid/run.sh [BUILD_DIR]
#   The album grid with 5,000 albums: the list view filled, find and filter over it (one
#   frame is 16 ms), its peak RSS; then with covers: 5,000 JPEG covers (300 x 200) made
#   by the benchmark's own Qt, served by bench/download/slow_server.py without delay, the
#   thumbnail view filled and scrolled top to bottom, and its peak RSS.
#   env BENCH_DIR (default /tmp/sorvane-bench-grid), COVER_PORT (18183).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
bench=$build/bench/grid/grid_bench
[ -x "$bench" ] || { echo "build grid_bench first" >&2; exit 1; }
B=${BENCH_DIR:-/tmp/sorvane-bench-grid} PORT=${COVER_PORT:-18183}
mkdir -p "$B/covers"
if [ ! -f "$B/covers/4999.jpg" ]; then
  QT_QPA_PLATFORM=offscreen "$bench" --make-cover "$B/covers/0.jpg"
  for i in $(seq 1 4999); do cp "$B/covers/0.jpg" "$B/covers/$i.jpg"; done
fi
echo "# list view, no covers"
QT_QPA_PLATFORM=offscreen "$bench" --albums 5000
python3 "$here/../download/slow_server.py" "$PORT" "$B" 0 "$B/server.pid" > /dev/null 2>&1 &
trap 'kill "$(cat "$B/server.pid")" 2> /dev/null || true' EXIT
for _ in $(seq 50); do [ -f "$B/server.pid" ] && break; sleep 0.1; done
echo "# thumbnail view, 5,000 covers"
QT_QPA_PLATFORM=offscreen "$bench" --albums 5000 --reps 5 --covers "http://127.0.0.1:$PORT/covers"
