# Sourced by the benchmark scripts of this folder (run.sh, pipeline.sh,
# panel.sh) after they set `here` to this folder.

# The script's usage: its leading comment, without the "#".
usage_exit() {
  awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0" >&2
  exit 2
}

# bench_options DEFAULT_REPS "$@": reads [-r REPS] [BUILD_DIR] [-- ARGS...]
# into REPS, build (an absolute path, build/ by default) and the array
# bench_args.
bench_options() {
  REPS=$1; shift
  local OPTIND=1 o
  while getopts "r:h" o; do case $o in
    r) REPS=$OPTARG ;;
    *) usage_exit ;;
  esac; done
  shift $((OPTIND - 1))
  local dir=$here/../../build
  # getopts has already taken a "--" that comes first.
  if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then dir=$1; shift; fi
  [ "${1:-}" = -- ] && shift
  build=$(cd "$dir" && pwd)
  bench_args=("$@")
}

# need_built FILE TARGET: stops unless the build has made FILE.
need_built() {
  [ -x "$1" ] || { echo "build $2 first (cmake --build $build --target $2)" >&2; exit 1; }
}

# need_tools COMMAND:PACKAGE...: installs the Debian packages of the
# commands the machine lacks; nginx lives in /usr/sbin.
need_tools() {
  local t missing=()
  for t in "$@"; do
    command -v "${t%%:*}" > /dev/null || [ -x "/usr/sbin/${t%%:*}" ] || missing+=("${t#*:}")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "installing ${missing[*]}"
    apt-get install -y --no-install-recommends "${missing[@]}" > /dev/null ||
      { apt-get update > /dev/null && apt-get install -y --no-install-recommends "${missing[@]}" > /dev/null; }
  fi
  export PATH=$PATH:/usr/sbin
}
