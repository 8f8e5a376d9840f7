#!/usr/bin/env bash
# Fetcher benchmarks, side by side with curl in the same run, against a local
# nginx on 127.0.0.1 (installed from Debian's package when missing):
#   1. one 500 MB body fetched to a file: throughput ratio to `curl -o`, and
#      the driver's peak memory for 5 MB and 500 MB bodies;
#   2. 2,000 sequential fetches of a 50 KB page to memory: requests per
#      second as a ratio to one curl process fetching the same 2,000 URLs.
# Usage: bench/net/run.sh [BUILD_DIR]   (default: build)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
driver=$build/bench/net/net_bench_driver
[ -x "$driver" ] || { echo "build net_bench_driver first (cmake --build $build --target net_bench_driver)" >&2; exit 1; }

if ! command -v nginx >/dev/null && [ ! -x /usr/sbin/nginx ]; then
    apt-get install -y --no-install-recommends nginx-light >/dev/null 2>&1 ||
        apt-get install -y --no-install-recommends nginx >/dev/null
fi
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)

work=$(mktemp -d /tmp/sorvane-bench-net.XXXXXX)
nginx_pid=$work/nginx.pid
cleanup() {
    if [ -s "$nginx_pid" ]; then kill "$(cat "$nginx_pid")" 2>/dev/null || true; fi
    sleep 0.2
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/www" "$work/out" "$work/logs"
head -c $((500 * 1024 * 1024)) /dev/urandom > "$work/www/big500.bin"
head -c $((5 * 1024 * 1024)) /dev/urandom > "$work/www/big5.bin"
head -c 38400 /dev/urandom | base64 -w 100 > "$work/www/page50k.html"
truncate -s $((50 * 1024)) "$work/www/page50k.html"
# nginx's workers run as an unprivileged user: they must reach the files.
chmod 755 "$work"
chmod -R a+rX "$work/www"

port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat > "$work/nginx.conf" <<CONF
worker_processes 1;
pid $nginx_pid;
error_log $work/logs/error.log;
events { worker_connections 256; }
http {
    access_log off;
    sendfile on;
    keepalive_requests 100000;
    keepalive_timeout 30s;
    client_body_temp_path $work/logs;
    proxy_temp_path $work/logs;
    fastcgi_temp_path $work/logs;
    uwsgi_temp_path $work/logs;
    scgi_temp_path $work/logs;
    server {
        listen 127.0.0.1:$port;
        root $work/www;
    }
}
CONF
"$nginx_bin" -c "$work/nginx.conf" -p "$work"
for _ in $(seq 50); do [ -s "$nginx_pid" ] && break; sleep 0.1; done
base=http://127.0.0.1:$port
curl -sf -o /dev/null "$base/page50k.html" || { echo "nginx does not serve on $base" >&2; exit 1; }

# Median of the arguments.
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p"; }
calc() { /usr/bin/python3 -c "print($1)"; }
# Wall time of a whole command, in seconds (both sides measured alike).
timed() { local s e; s=$(date +%s.%N); "$@" > /dev/null; e=$(date +%s.%N); calc "$e - $s"; }

echo "== 500 MB to a file (3 runs each, medians)"
ours=(); theirs=()
for _ in 1 2 3; do
    rm -f "$work/out/"*
    ours+=("$(timed "$driver" file "$base/big500.bin" "$work/out/ours.bin")")
    rm -f "$work/out/"*
    theirs+=("$(timed curl -sf -o "$work/out/curl.bin" "$base/big500.bin")")
done
rm -f "$work/out/"*
o=$(median "${ours[@]}"); c=$(median "${theirs[@]}")
printf 'fetcher %.3f s (%.0f MB/s), curl -o %.3f s (%.0f MB/s), throughput ratio %.2f (goal >= 0.9)\n' \
    "$o" "$(calc "500 / $o")" "$c" "$(calc "500 / $c")" "$(calc "$c / $o")"

echo "== peak memory of the driver (max RSS)"
for f in big5.bin big500.bin; do
    rss=$("$driver" file "$base/$f" "$work/out/$f" | field maxrss_kb)
    rm -f "$work/out/"*
    printf '%s: %.1f MB (goal < 40 MB, flat)\n' "$f" "$(calc "$rss / 1024")"
done

echo "== 2,000 sequential fetches of a 50 KB page (3 runs each, medians)"
ours=(); theirs=()
for _ in 1 2 3; do
    ours+=("$(timed "$driver" pages "$base/page50k.html" 2000)")
    theirs+=("$(timed curl -sf "$base/page50k.html?i=[1-2000]")")
done
o=$(median "${ours[@]}"); c=$(median "${theirs[@]}")
printf 'fetcher %.0f req/s, curl %.0f req/s, ratio %.2f (goal >= 0.8)\n' \
    "$(calc "2000 / $o")" "$(calc "2000 / $c")" "$(calc "$c / $o")"
