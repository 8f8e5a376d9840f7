#!/usr/bin/env bash
# usage: bench/download/pipeline.sh [-r REPS] [BUILD_DIR] [-- BENCH_ARGS...]
#   Times whole download runs through the download driver (pipeline_bench) against the
#   slow site (50 ms before every reply), 15 threads, and checks them against the floor:
#     albums: 100 albums x 10 photos, one list page per album:
#             floor max(100 x 50 ms, 1,100 x 50 ms / 15); goal <= 1.3 x the floor
#     pages:  one album of 500 photos whose address each needs one page request:
#             floor 1,000 x 50 ms / 15; goal <= 1.3 x the floor
#     memory: peak RSS <= 30 MiB for both
#   Builds the small corpus with make_corpus.sh, writes the list and photo pages under
#   $BENCH_DIR/www/pipe, starts and stops the slow server (serve.sh). Medians of REPS runs.
#   env FLOW=--one-by-one times the album-by-album flow instead.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
bench_options 3 "$@"
bench=$build/bench/download/pipeline_bench
need_built "$bench" pipeline_bench

export BENCH_DIR=${BENCH_DIR:-/tmp/sorvane-bench-download} SLOW_PORT=${SLOW_PORT:-18181} DELAY_MS=${DELAY_MS:-50}
THREADS=${THREADS:-15}
"$here/make_corpus.sh" > /dev/null
site=http://127.0.0.1:$SLOW_PORT

# The scripted site: album lists name photos of the small corpus; the photo
# pages of the one big album name the next 500.
pipe=$BENCH_DIR/www/pipe
rm -rf "$pipe"; mkdir -p "$pipe/page"
for a in $(seq 0 99); do
  for p in $(seq 0 9); do printf '%s/small/%06d.%s\n' "$site" $((a * 10 + p)) \
    "$([ $(((a * 10 + p) % 5)) = 4 ] && echo png || echo jpg)"; done > "$pipe/album$a.txt"
done
for p in $(seq 0 499); do
  n=$((1000 + p)); ext=$([ $((n % 5)) = 4 ] && echo png || echo jpg)
  printf '%s/small/%06d.%s\n' "$site" $n $ext > "$pipe/page/$p.txt"
  printf '%s/pipe/page/%d.txt\n' "$site" $p
done > "$pipe/pages.txt"
chmod -R a+rX "$pipe"

"$here/serve.sh" start slow > /dev/null
trap '"$here/serve.sh" stop slow > /dev/null' EXIT

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
for kind in albums pages; do
  walls=() rss=()
  for r in $(seq "$REPS"); do
    out=$BENCH_DIR/pipe-out; rm -rf "$out"; mkdir -p "$out"
    line=$("$bench" $kind "$site" "$out" --threads "$THREADS" ${FLOW:-} "${bench_args[@]}")
    echo "$line"
    want=$([ $kind = albums ] && echo 1000 || echo 500)
    got=$(sed -n 's/.*photos=\([0-9]*\).*/\1/p' <<< "$line")
    [ "$got" = "$want" ] || echo "MISMATCH: $got photos, $want expected"
    walls+=("$(sed -n 's/.*wall_s=\([0-9.]*\).*/\1/p' <<< "$line")")
    rss+=("$(sed -n 's/.*peak_rss_mib=\([0-9.]*\).*/\1/p' <<< "$line")")
  done
  wall=$(printf '%s\n' "${walls[@]}" | median)
  peak=$(printf '%s\n' "${rss[@]}" | sort -n | tail -1)
  if [ $kind = albums ]; then
    floor=$(awk -v d="$DELAY_MS" -v t="$THREADS" 'BEGIN {a = 100 * d / 1000; b = 1100 * d / 1000 / t; print (a > b) ? a : b}')
  else
    floor=$(awk -v d="$DELAY_MS" -v t="$THREADS" 'BEGIN {print 1000 * d / 1000 / t}')
  fi
  ratio=$(awk -v w="$wall" -v f="$floor" 'BEGIN {printf "%.2f", w / f}')
  verdict=$(awk -v r="$ratio" -v m="$peak" 'BEGIN {print (r <= 1.3 && m <= 30) ? "met" : "missed"}')
  echo "# $kind: median ${wall} s, floor ${floor} s, ${ratio} x the floor, peak RSS ${peak} MiB: $verdict"
done
