# The build scripts' way of running their steps, sourced by tools/build-web and
# tools/build-windows once $top (the checkout) and $logs (a folder for the logs) are set, and
# by tools/release for the check of the signing keys.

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

# The Windows signing that the environment asks for, checked before anything is built: a
# PKCS#12 file (TARVOLEN_SIGN_PKCS12) or a folder of a published release's signatures
# (TARVOLEN_SIGNATURES), each then named by its whole path, as the steps run in other folders.
check_signing() {
  if [ -n "${TARVOLEN_SIGN_PKCS12:-}" ]; then
    [ -r "$TARVOLEN_SIGN_PKCS12" ] || fail "TARVOLEN_SIGN_PKCS12 names no readable file: $TARVOLEN_SIGN_PKCS12"
    TARVOLEN_SIGN_PKCS12=$(realpath "$TARVOLEN_SIGN_PKCS12")
    export TARVOLEN_SIGN_PKCS12
  fi
  if [ -n "${TARVOLEN_SIGNATURES:-}" ]; then
    [ -d "$TARVOLEN_SIGNATURES" ] || fail "TARVOLEN_SIGNATURES names no folder: $TARVOLEN_SIGNATURES"
    TARVOLEN_SIGNATURES=$(realpath "$TARVOLEN_SIGNATURES")
    export TARVOLEN_SIGNATURES
  fi
}
