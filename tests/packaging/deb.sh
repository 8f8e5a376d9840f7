#!/usr/bin/env bash
# Makes the Debian package of the build (or takes one given), unpacks it into
# a scratch root with dpkg -x, checks its control fields, and runs
# check-tree.sh on the root's /usr: sorvane-cli --version and sites run from
# there.
#   deb.sh BUILD_DIR [PACKAGE.deb]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1 deb=${2:-}
# app_id, version_text, gui
source "$build/packaging/install-facts.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if [ -z "$deb" ]; then
    cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >/dev/null
    deb=$(ls "$scratch"/out/*.deb)
fi
echo "package: $(basename "$deb")"
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
failures=0
# Computed from the binaries, and named by hand for what they load.
expected=(libc6 libqt6core6 libcurl4 ca-certificates)
[ "$gui" = ON ] && expected+=(libqt6widgets6 libqt6webenginecore6 libqt6webenginecore6-bin libqt6webengine6-data fonts-noto-cjk qt6-translations-l10n)
for package in "${expected[@]}"; do
    grep -Eq "(^|[ ,|])$package( |,|\$)" <<<"$depends" || { echo "FAIL: Depends lacks $package" >&2; failures=1; }
done

dpkg -x "$deb" "$scratch/root"
bash "$here/check-tree.sh" "$scratch/root/usr" "$build" || failures=1
exit $failures
