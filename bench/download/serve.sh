#!/bin/sh
# usage: serve.sh start|stop|status [nginx|slow|all]
#   nginx: nginx on 127.0.0.1:$PORT (18080) serving $BENCH_DIR/www (keep-alive, no access log)
#   slow:  slow_server.py on 127.0.0.1:$SLOW_PORT (18081), same files, DELAY_MS (default 50) per request
#   start defaults to nginx; stop and status default to all. Only pids from our pid files are touched.
set -eu
B=${BENCH_DIR:-/tmp/bench}
DIR=$(cd "$(dirname "$0")" && pwd)
NG=$B/nginx SL=$B/slow
NGINX_PORT=${PORT:-18080} SLOW_PORT=${SLOW_PORT:-18081} DELAY_MS=${DELAY_MS:-50}

# alive PIDFILE PATTERN: true if the pid in PIDFILE runs and its command line contains PATTERN
alive() {
  [ -f "$1" ] || return 1
  p=$(cat "$1"); [ -n "$p" ] && kill -0 "$p" 2>/dev/null || return 1
  ps -o args= -p "$p" | grep -q -- "$2"
}

wait_port() {  # wait up to 5 s until something answers on the port
  i=0; while [ $i -lt 50 ]; do
    curl -s -o /dev/null "http://127.0.0.1:$1/" && return 0; sleep 0.1; i=$((i+1)); done
  return 1
}

start_nginx() {
  if alive "$NG/nginx.pid" "$NG/nginx.conf"; then echo "nginx already running (pid $(cat "$NG/nginx.pid"))"; return; fi
  mkdir -p "$NG/tmp"; rm -f "$NG/nginx.pid"
  cat > "$NG/nginx.conf" <<CONF
worker_processes auto;
pid $NG/nginx.pid;
error_log $NG/error.log warn;
events { worker_connections 1024; }
http {
  types { image/jpeg jpg jpeg; image/png png; }
  default_type application/octet-stream;
  access_log off;
  sendfile on; tcp_nopush on; tcp_nodelay on;
  keepalive_timeout 65s; keepalive_requests 100000;
  client_body_temp_path $NG/tmp/body; proxy_temp_path $NG/tmp/proxy; fastcgi_temp_path $NG/tmp/fastcgi;
  uwsgi_temp_path $NG/tmp/uwsgi; scgi_temp_path $NG/tmp/scgi;
  server { listen 127.0.0.1:$NGINX_PORT; root $B/www; }
}
CONF
  nginx -p "$NG/" -e "$NG/error.log" -c "$NG/nginx.conf"
  wait_port $NGINX_PORT || { echo "nginx did not come up, see $NG/error.log" >&2; exit 1; }
  echo "nginx started on 127.0.0.1:$NGINX_PORT (pid $(cat "$NG/nginx.pid"))"
}

start_slow() {
  if alive "$SL/slow.pid" slow_server.py; then echo "slow server already running (pid $(cat "$SL/slow.pid"))"; return; fi
  mkdir -p "$SL"; rm -f "$SL/slow.pid"
  python3 "$DIR/slow_server.py" $SLOW_PORT "$B/www" "$DELAY_MS" "$SL/slow.pid" </dev/null >"$SL/slow.log" 2>&1 &
  wait_port $SLOW_PORT && [ -f "$SL/slow.pid" ] || { echo "slow server did not come up, see $SL/slow.log" >&2; exit 1; }
  echo "slow server started on 127.0.0.1:$SLOW_PORT, ${DELAY_MS} ms per request (pid $(cat "$SL/slow.pid"))"
}

stop_one() {  # stop_one NAME PIDFILE PATTERN
  if ! alive "$2" "$3"; then echo "$1 not running"; rm -f "$2"; return; fi
  p=$(cat "$2"); kill -TERM "$p"
  i=0; while kill -0 "$p" 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i+1)); done
  if kill -0 "$p" 2>/dev/null; then echo "$1 (pid $p) still running after 5 s" >&2; return 1; fi
  rm -f "$2"; echo "$1 stopped (pid $p)"
}

status_one() { if alive "$2" "$3"; then echo "$1 running (pid $(cat "$2"))"; else echo "$1 not running"; fi; }

cmd=${1:-}; what=${2:-}
case "$cmd:${what:-default}" in
  start:default|start:nginx) start_nginx ;;
  start:slow) start_slow ;;
  start:all) start_nginx; start_slow ;;
  stop:default|stop:all) stop_one nginx "$NG/nginx.pid" "$NG/nginx.conf"; stop_one "slow server" "$SL/slow.pid" slow_server.py ;;
  stop:nginx) stop_one nginx "$NG/nginx.pid" "$NG/nginx.conf" ;;
  stop:slow) stop_one "slow server" "$SL/slow.pid" slow_server.py ;;
  status:default|status:all) status_one nginx "$NG/nginx.pid" "$NG/nginx.conf"; status_one "slow server" "$SL/slow.pid" slow_server.py ;;
  *) sed -n 2,5p "$0" >&2; exit 2 ;;
esac
