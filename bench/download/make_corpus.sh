#!/bin/sh
# usage: make_corpus.sh [-f]   build the test corpus under $BENCH_DIR/www and the URL lists
#   -f  rebuild even if a corpus with the same parameters already exists
#   env: BENCH_DIR=/tmp/bench SEED=1 SMALL_N=2000 LARGE_N=40 PORT=18080 (the port written into the URL lists)
# small: SMALL_N files of 30-120 KiB; large: LARGE_N files of 5-20 MiB. Every 5th file is a
# .png (PNG signature), the others .jpg (JFIF signature); the rest is seeded random bytes.
# Writes $BENCH_DIR/{small,large}.lst (CRLF) and $BENCH_DIR/{small,large}.manifest (name size).
set -eu
B=${BENCH_DIR:-/tmp/bench}
SEED=${SEED:-1} SMALL_N=${SMALL_N:-2000} LARGE_N=${LARGE_N:-40} PORT=${PORT:-18080}
case "${1:-}" in -f) rm -f "$B/corpus.stamp" ;; "") ;; *) sed -n 2,7p "$0" >&2; exit 2 ;; esac
STAMP="seed=$SEED small=$SMALL_N large=$LARGE_N port=$PORT"
if [ -f "$B/corpus.stamp" ] && [ "$(cat "$B/corpus.stamp")" = "$STAMP" ]; then
  echo "corpus up to date ($STAMP); use -f to rebuild"; exit 0
fi
mkdir -p "$B"
rm -rf "$B/www/small" "$B/www/large"
python3 - "$B" "$SEED" "$SMALL_N" "$LARGE_N" "$PORT" <<'PY'
import os, random, sys
base, seed, n_small, n_large, port = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
JPG = bytes.fromhex("ffd8ffe000104a46494600010100000100010000")   # SOI + APP0 JFIF header
PNG = bytes.fromhex("89504e470d0a1a0a0000000d49484452")           # PNG signature + IHDR
def build(name, n, lo, hi, rng):
    d = os.path.join(base, "www", name); os.makedirs(d)
    lst, man, total = [], [], 0
    for i in range(n):
        ext, head = ("png", PNG) if i % 5 == 4 else ("jpg", JPG)
        fn, size = "%06d.%s" % (i, ext), rng.randint(lo, hi)
        with open(os.path.join(d, fn), "wb") as f:
            f.write(head); left = size - len(head)
            while left > 0:
                k = min(left, 1 << 20); f.write(rng.randbytes(k)); left -= k
        lst.append("http://127.0.0.1:%s/%s/%s\r\n" % (port, name, fn)); man.append("%s %d\n" % (fn, size)); total += size
    open(os.path.join(base, name + ".lst"), "w", newline="").write("".join(lst))
    open(os.path.join(base, name + ".manifest"), "w").write("".join(man))
    print("%-5s %5d files %12d bytes (%.1f MB)" % (name, n, total, total / 1e6))
build("small", n_small, 30 << 10, 120 << 10, random.Random(seed))
build("large", n_large, 5 << 20, 20 << 20, random.Random(seed + 1))
PY
chmod -R a+rX "$B/www"
echo "$STAMP" > "$B/corpus.stamp"
