# The build scripts' way of running their steps, sourced by tools/build-web and
# tools/build-windows once $top (the checkout) and $logs (a folder for the logs) are set.

# Ends the build with a line naming the script and what went wrong.
fail() {
  echo "$(basename "$0"): $*" >&2
  exit 1
}

# Runs one step quietly, its output in its own log, which a failure names by its path from the
# checkout (from the one a release was started in: TARVOLEN_LOGS_FROM). In the background a
# step that is a shell function keeps set -e, which "|| fail" would switch off inside it.
step() {
  local name=$1
  shift
  "$@" >"$logs/$name.log" 2>&1 &
  wait $! || fail "$name failed; see ${logs#"${TARVOLEN_LOGS_FROM:-$top}"/}/$name.log"
}
