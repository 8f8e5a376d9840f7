#!/usr/bin/env bash
# Checks an installed Sorvane under PREFIX (/usr of a scratch root, or a
# `cmake --install` prefix): every file is there, the desktop entry and the
# metainfo pass Debian's validators, the manual pages name every option the
# programs' --help names, and the command line runs from there.
#   check-tree.sh PREFIX BUILD_DIR
set -euo pipefail
prefix=$1
# app_id, version_text, gui
source "$2/packaging/install-facts.sh"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
need() { [ -s "$prefix/$1" ] || fail "missing $1"; }

# The width and height a PNG file's header gives.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }

# Every --option of a program's --help appears in its manual page.
manual_names_options() {
    local help=$1 page=$2 text option
    text=$(gzip -dc "$page" | sed 's/\\-/-/g')
    for option in $(printf '%s\n' "$help" | grep -o -- '--[a-z][a-z-]*' | sort -u); do
        grep -q -- "$option" <<<"$text" || fail "$(basename "$page") does not describe $option"
    done
}

need bin/sorvane-cli
need share/man/man1/sorvane-cli.1.gz
if [ "$gui" = ON ]; then
    need bin/sorvane
    need share/man/man1/sorvane.1.gz
    need "share/applications/$app_id.desktop"
    need "share/metainfo/$app_id.metainfo.xml"
    need "share/icons/hicolor/scalable/apps/$app_id.svg"
    for size in 16 22 24 32 48 64 128 256; do
        png="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
        if [ -s "$png" ]; then
            [ "$(png_size "$png")" = "${size}x${size}" ] || fail "$png is $(png_size "$png"), not ${size}x${size}"
        else
            fail "missing the ${size}x${size} icon"
        fi
    done
    desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "desktop-file-validate"
    grep -q '^Exec=sorvane %U$' "$prefix/share/applications/$app_id.desktop" || fail "the desktop entry's Exec line"
    grep -q "^Icon=$app_id\$" "$prefix/share/applications/$app_id.desktop" || fail "the desktop entry's Icon line"
    appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"
    manual_names_options "$("$prefix/bin/sorvane" --help)" "$prefix/share/man/man1/sorvane.1.gz"
fi

out=$("$prefix/bin/sorvane-cli" --version) || fail "sorvane-cli --version exited $?"
echo "$out"
# The version, then the libraries it runs on.
[ "$(head -n 1 <<<"$out")" = "sorvane-cli $version_text" ] || fail "sorvane-cli --version printed '$out'"
grep -q '^libcurl [0-9]' <<<"$out" || fail "sorvane-cli --version names no libcurl version"
sites=$("$prefix/bin/sorvane-cli" sites) || fail "sorvane-cli sites exited $?"
printf '%s\n' "$sites" | head -4
echo "... ($(printf '%s\n' "$sites" | wc -l) lines)"
grep -q '^qzone ' <<<"$sites" || fail "sorvane-cli sites lists no qzone row"
"$prefix/bin/sorvane-cli" sites --json | python3 -c 'import json, sys; assert len(json.load(sys.stdin)["sites"]) >= 20' \
    || fail "sorvane-cli sites --json"
manual_names_options "$("$prefix/bin/sorvane-cli" --help)" "$prefix/share/man/man1/sorvane-cli.1.gz"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed under $prefix" >&2
    exit 1
fi
echo "installed tree under $prefix: all checks passed"
