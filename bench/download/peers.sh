#!/bin/bash
# usage: peers.sh [-r REPS] [-c "small large"] [-t "TOOLS"] [-s] [-a NAME=CMD]...  |  peers.sh -S RESULTS.tsv
#   Downloads each corpus URL list ($BENCH_DIR/<corpus>.lst) with each tool into an emptied
#   $BENCH_DIR/out, prints one line per run, then medians per corpus/tool. Servers: serve.sh start [all].
#   -r REPS     repetitions (default 3; runs are interleaved: rep, corpus, tool)
#   -c CORPORA  default "small large"
#   -t TOOLS    default "aria2c-5 aria2c-15 wget curl-5 curl-15 gallery-dl"
#   -s          use the slow site ($SLOW_PORT, 50 ms per request) instead of nginx on $PORT
#   -a NAME=CMD extra tool: CMD runs under bash in $OUT with $LIST (CRLF list), $OUT, $PAR set;
#               PAR is NAME's trailing number, e.g. -a 'ours-8=ours -j "$PAR" -i "$LIST" -o "$OUT"'
#   -S FILE     only print the median table of an existing results file
#   env TIMEOUT (s per run, default 1800); BENCH_DIR (/tmp/bench), PORT (18080), SLOW_PORT (18081).
#   Raw rows go to $BENCH_DIR/results/peers-<time>.tsv
set -u
B=${BENCH_DIR:-/tmp/bench}; OUT=$B/out
NGINX_PORT=${PORT:-18080} SLOW_PORT=${SLOW_PORT:-18081}
REPS=3 CORPORA="small large" TOOLS="aria2c-5 aria2c-15 wget curl-5 curl-15 gallery-dl" PORT=$NGINX_PORT SITE=nginx
declare -A EXTRA=()

summary() {  # median table of a results tsv
  awk -F'\t' '
    function med(s,   a, n, i, j, t) { n = split(s, a, " ")
      for (i = 2; i <= n; i++) { t = a[i] + 0; for (j = i - 1; j >= 1 && a[j] + 0 > t; j--) a[j+1] = a[j]; a[j+1] = t }
      return n % 2 ? a[(n+1)/2] : (a[n/2] + a[n/2+1]) / 2 }
    NR == 1 { next }
    { k = $2 "\t" $3 "\t" $4 "\t" $5; if (!(k in n)) order[++m] = k
      n[k]++; w[k] = w[k] " " $6; r[k] = r[k] " " $9; c[k] = c[k] " " $10; f[k] = $7; b[k] = $8
      if ($11 != "OK") bad[k]++ }
    END { printf "%-6s %-6s %-16s %3s %4s %9s %8s %8s %9s %8s %s\n", "site", "corpus", "tool", "par", "runs",
            "wall_s", "MB/s", "files/s", "rss_MiB", "cpu_s", "not_ok"
      for (i = 1; i <= m; i++) { k = order[i]; split(k, p, "\t"); W = med(w[k])
        printf "%-6s %-6s %-16s %3s %4d %9.2f %8.1f %8.1f %9.1f %8.2f %d\n", p[1], p[2], p[3], p[4], n[k],
          W, (W > 0 ? b[k] / 1e6 / W : 0), (W > 0 ? f[k] / W : 0), med(r[k]) / 1024, med(c[k]), bad[k] + 0 } }' "$1"
}

while getopts "r:c:t:sa:S:h" o; do case $o in
  r) REPS=$OPTARG ;; c) CORPORA=$OPTARG ;; t) TOOLS=$OPTARG ;; s) PORT=$SLOW_PORT SITE=slow ;;
  a) EXTRA[${OPTARG%%=*}]=${OPTARG#*=}; TOOLS="$TOOLS ${OPTARG%%=*}" ;;
  S) summary "$OPTARG"; exit ;;
  *) sed -n '2,14p' "$0" >&2; exit 2 ;;
esac; done

# CMD for tool $1 with list $2; sets CMD (array) and PAR
tool_cmd() {
  local t=$1 list=$2; PAR=${t##*-}; [[ $PAR =~ ^[0-9]+$ ]] || PAR=1
  case $t in
    aria2c-*) CMD=(aria2c --no-conf -i "$list" --dir "$OUT" -j "$PAR" -x1 --console-log-level=error
                   --summary-interval=0 --show-console-readout=false --download-result=hide) ;;
    wget)     CMD=(wget --no-config -q -i "$list" -P "$OUT") ;;
    curl-*)   tr -d '\r' < "$list" | sed 's/.*/url = "&"/' > "$B/lists/curl.cfg"   # untimed prep
              CMD=(curl -q --no-progress-meter --fail --parallel --parallel-max "$PAR" --remote-name-all --output-dir "$OUT"
                   -K "$B/lists/curl.cfg") ;;
    gallery-dl) CMD=(gallery-dl --config-ignore -d "$OUT" -i "$list") ;;
    *) [ -n "${EXTRA[$t]+x}" ] || { echo "unknown tool $t" >&2; exit 2; }
       CMD=(env LIST="$list" OUT="$OUT" PAR="$PAR" bash -c "${EXTRA[$t]}") ;;
  esac
}

version() {  # version BINARY: "name x.y.z", or exit if the tool is missing
  type -P "$1" > /dev/null || { echo "missing $1 (Debian packages: aria2 wget curl gallery-dl time)" >&2; exit 1; }
  echo "$1 $("$1" --version 2>&1 | head -n1 | grep -oE '[0-9]+(\.[0-9]+)+' | head -n1)"
}
type -P time > /dev/null || { echo "missing GNU time (Debian package time)" >&2; exit 1; }
VERS=
for t in $TOOLS; do case $t in
  aria2c-*) VERS+=$'\n'$(version aria2c) ;; wget) VERS+=$'\n'$(version wget) ;;
  curl-*) VERS+=$'\n'$(version curl) ;; gallery-dl) VERS+=$'\n'$(version gallery-dl) ;;
  *) [ -n "${EXTRA[$t]+x}" ] || { echo "unknown tool $t" >&2; exit 2; } ;;
esac; done
mkdir -p "$B/lists" "$B/results" "$B/logs" "$B/cache"
export XDG_CACHE_HOME=$B/cache   # gallery-dl's cache file goes here, not in $HOME
RES=$B/results/peers-$(date +%Y%m%d-%H%M%S).tsv
printf 'rep\tsite\tcorpus\ttool\tpar\twall_s\tfiles\tbytes\trss_kb\tcpu_s\tstatus\n' > "$RES"
declare -A LIST EXP_F EXP_B
for c in $CORPORA; do
  src=$B/$c.lst; [ -f "$src" ] || { echo "missing $src: run make_corpus.sh" >&2; exit 1; }
  if [ $PORT = $NGINX_PORT ]; then LIST[$c]=$src; else LIST[$c]=$B/lists/$c-$PORT.lst; sed "s#:$NGINX_PORT/#:$PORT/#" "$src" > "${LIST[$c]}"; fi
  EXP_F[$c]=$(find "$B/www/$c" -type f | wc -l)
  EXP_B[$c]=$(find "$B/www/$c" -type f -printf '%s\n' | awk '{s += $1} END {print s + 0}')
  cat "$B/www/$c"/* > /dev/null   # warm the page cache for the server side
done
first=$(head -n1 "${LIST[${CORPORA%% *}]}" | tr -d '\r')
curl -sf -o /dev/null "$first" || { echo "server on port $PORT not answering ($first): run serve.sh start" >&2; exit 1; }
echo "# versions: $(sort -u <<< "${VERS#$'\n'}" | paste -sd, | sed 's/,/, /g')"
echo "# site=$SITE port=$PORT reps=$REPS results=$RES"
printf '%-3s %-6s %-6s %-16s %3s %8s %5s %11s %8s %7s %s\n' rep site corpus tool par wall_s files bytes rss_kb cpu_s status

for rep in $(seq "$REPS"); do for c in $CORPORA; do for t in $TOOLS; do
  tool_cmd "$t" "${LIST[$c]}"
  rm -rf "$OUT"; mkdir -p "$OUT"; sync
  log=$B/logs/$t-$c-$SITE-$rep.log tf=$B/logs/time.txt; rm -f "$tf"
  ( cd "$OUT" && timeout "${TIMEOUT:-1800}" time -v -o "$tf" "${CMD[@]}" ) > "$log" 2>&1; rc=$?
  wall=$(awk '/Elapsed \(wall clock\)/ {n = split($NF, a, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + a[i]; print s}' "$tf")
  rss=$(awk '/Maximum resident set size/ {print $NF}' "$tf")
  cpu=$(awk '/User time|System time/ {s += $NF} END {print s + 0}' "$tf")
  files=$(find "$OUT" -type f | wc -l)
  bytes=$(find "$OUT" -type f -printf '%s\n' | awk '{s += $1} END {print s + 0}')
  st=OK
  [ "$files" = "${EXP_F[$c]}" ] && [ "$bytes" = "${EXP_B[$c]}" ] || st=MISMATCH
  [ $rc = 0 ] || st="$st,rc=$rc"
  printf '%-3s %-6s %-6s %-16s %3s %8.2f %5d %11d %8d %7.2f %s\n' "$rep" $SITE "$c" "$t" "$PAR" "${wall:-0}" "$files" "$bytes" "${rss:-0}" "$cpu" "$st"
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$rep" $SITE "$c" "$t" "$PAR" "${wall:-0}" "$files" "$bytes" "${rss:-0}" "$cpu" "$st" >> "$RES"
done; done; done
rm -rf "$OUT"
echo "# medians (MB = 10^6 bytes, RSS in MiB; expected files/bytes: $(for c in $CORPORA; do printf '%s=%s/%s ' "$c" "${EXP_F[$c]}" "${EXP_B[$c]}"; done))"
summary "$RES"
