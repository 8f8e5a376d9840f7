#!/usr/bin/env bash
# `cmake --install` of the build into a temporary prefix, then check-tree.sh.
#   install-tree.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null
bash "$here/check-tree.sh" "$prefix" "$1"
