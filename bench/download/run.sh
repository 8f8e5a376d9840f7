#!/usr/bin/env bash
# usage: bench/download/run.sh [-r REPS] [BUILD_DIR]
#   Times `sorvane-cli get-list` with 15 threads side by side with curl --parallel, aria2c
#   and wget in the same run, on the same URL lists, and checks the goals:
#     fast site, 2,000 small files: <= 1.5 x curl-15 and < 0.5 x aria2c-15
#     fast site, 40 large files:    <= 1.2 x curl-15
#     slow site (50 ms a request):  <= 7.0 s
#     peak memory:                  <= 30 MiB
#   Tools missing on the machine are installed from Debian's packages (nginx, aria2, wget,
#   curl, time). Corpora, servers and results live under $BENCH_DIR
#   (default /tmp/sorvane-bench-download); the servers listen on 127.0.0.1:$PORT (18180) and
#   $SLOW_PORT (18181) and are stopped at the end. BUILD_DIR defaults to build/.
#   env TOOLS: the peers on the fast site (default "curl-15 aria2c-15 wget").
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
bench_options 3 "$@"
cli=$build/src/cli/sorvane-cli
need_built "$cli" sorvane-cli

export BENCH_DIR=${BENCH_DIR:-/tmp/sorvane-bench-download} PORT=${PORT:-18180} SLOW_PORT=${SLOW_PORT:-18181}
TOOLS=${TOOLS:-"curl-15 aria2c-15 wget"}

need_tools nginx:nginx aria2c:aria2 wget:wget curl:curl /usr/bin/time:time

"$here/make_corpus.sh"
"$here/serve.sh" start all
trap '"$here/serve.sh" stop all' EXIT

# sorvane-cli keeps its settings folder out of the download folder.
ours="sorvane-15=\"$cli\" --workdir \"$BENCH_DIR/cli-work\" get-list \"\$LIST\" --save \"\$OUT\" --threads \"\$PAR\""
results=()
run_peers() {
  local log
  log=$(mktemp)
  "$here/peers.sh" -r "$REPS" "$@" -a "$ours" | tee "$log"
  results+=("$(sed -n 's/.*results=\([^ ]*\).*/\1/p' "$log")")
  rm -f "$log"
}
run_peers -c "small large" -t "$TOOLS"
run_peers -s -c small -t "curl-15"

# Goals, from the medians of both runs.
echo
echo "# goals (medians of $REPS runs)"
cat "${results[@]}" | awk -F'\t' '
  function med(s,   a, n, i, j, t) { n = split(s, a, " ")
    for (i = 2; i <= n; i++) { t = a[i] + 0; for (j = i - 1; j >= 1 && a[j] + 0 > t; j--) a[j+1] = a[j]; a[j+1] = t }
    return n % 2 ? a[(n+1)/2] : (a[n/2] + a[n/2+1]) / 2 }
  $1 == "rep" { next }
  { k = $2 "/" $3 "/" $4; w[k] = w[k] " " $6; if ($4 ~ /^sorvane/) rss = (rss > $9 ? rss : $9); if ($11 != "OK") bad++ }
  function goal(name, value, limit, unit) {
    printf "%-44s %8.2f %-6s (goal <= %s) %s\n", name, value, unit, limit, (value <= limit ? "met" : "MISSED") }
  END {
    s = med(w["nginx/small/sorvane-15"]); c = med(w["nginx/small/curl-15"]); a = med(w["nginx/small/aria2c-15"])
    L = med(w["nginx/large/sorvane-15"]); cl = med(w["nginx/large/curl-15"]); slow = med(w["slow/small/sorvane-15"])
    if (c > 0) goal("small files, time / curl-15", s / c, 1.5, "x")
    if (a > 0) goal("small files, time / aria2c-15", s / a, 0.5, "x")
    if (cl > 0) goal("large files, time / curl-15", L / cl, 1.2, "x")
    goal("slow site, wall time", slow, 7.0, "s")
    goal("peak memory", rss / 1024, 30, "MiB")
    if (bad) print "runs not OK: " bad }'
