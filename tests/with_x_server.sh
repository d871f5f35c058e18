#!/usr/bin/env bash
# Runs a command on an X server of its own: Xvfb at 1024 x 768, on a display number that the
# server itself picks free (-displayfd), so that tests started side by side never share one, and
# with a cookie of its own, so that no other client gets in; never reset when its last client
# leaves, which would turn the next one away. Ends the server when the command
# ends and passes on its exit status.
#
#   tests/with_x_server.sh COMMAND [ARGUMENT...]
set -euo pipefail

work=$(mktemp -d)
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The server takes every cookie in its file, whatever display it names; clients look theirs up
# by the display's number, added once the server has chosen it.
export XAUTHORITY=$work/Xauthority
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
xauth -q add :0 . "$cookie" 2>/dev/null
Xvfb -displayfd 3 -auth "$XAUTHORITY" -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" \
  >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$work/server.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb gave no display number" >&2; exit 1; }
export DISPLAY=:$(tr -d '\n' <"$work/display")
xauth -q add "$DISPLAY" . "$cookie"

status=0
"$@" || status=$?
exit "$status"
