#!/usr/bin/env bash
# The harness that the desktop tests stand on, given programs that fail: the X server wrapper
# passes on its command's exit status; the X11 and the Wayland test fail for a program that
# exits with 1, one that never shows a window and one that crashes; a bounded poll for
# something that never comes gives up after its limit, not before. With --wine, the Wine
# runner passes on a Windows program's exit status.
#
#   tests/harness_test.sh [--wine]
set -euo pipefail
here=$(dirname "$(realpath "$0")")
top=$(dirname "$here")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# expect WANT NAME COMMAND...: WANT is an exit status, or "failure" for any but 0. Each verdict is
# a line of $work/verdicts, so that checks run side by side count too.
expect() {
  local want=$1 name=$2 got=0
  shift 2
  "$@" >"$work/$name.log" 2>&1 </dev/null || got=$?
  if { [ "$want" = failure ] && [ "$got" -ne 0 ]; } || [ "$want" = "$got" ]; then
    echo "ok: $name (exit status $got)" | tee -a "$work/verdicts"
  else
    { echo "FAIL: $name: exit status $got, not $want"; tail -n 20 "$work/$name.log" | sed 's/^/  /'; } |
      tee -a "$work/verdicts"
  fi
}
finish() {
  local passed failed
  passed=$(grep -c '^ok: ' "$work/verdicts" || true)
  failed=$(grep -c '^FAIL: ' "$work/verdicts" || true)
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}

if [ "${1:-}" = --wine ]; then
  for status in 0 1 32; do
    expect "$status" "wine-run passes on exit status $status" "$top/tools/wine-run" cmd /c exit "$status"
  done
  finish
  exit
fi

stand_in() {
  printf '#!/bin/sh\n%s\n' "$2" >"$work/$1"
  chmod +x "$work/$1"
}
stand_in exits-1 'exit 1'
stand_in shows-no-window 'exec sleep 600'
stand_in crashes 'kill -SEGV $$'

expect 0 "the X server wrapper passes on success" "$here/with_x_server.sh" true
expect 1 "the X server wrapper passes on exit status 1" "$here/with_x_server.sh" "$work/exits-1"
expect 139 "the X server wrapper passes on a crash" "$here/with_x_server.sh" "$work/crashes"

# Each desktop test with each stand-in, side by side: a window never shown is waited for.
for test in x11_smoke_test wayland_smoke_test; do
  for program in exits-1 shows-no-window crashes; do
    expect failure "$test with a program that $program" "$here/$test.sh" "$work/$program" &
  done
done
wait

. "$here/x11_windows.sh"
# In milliseconds: whole seconds would pass a poll that gave up after one and a bit.
began=$(date +%s%3N)
expect 1 "a bounded poll for what never comes fails" within 2 false
waited=$(($(date +%s%3N) - began))
if [ "$waited" -ge 2000 ]; then
  echo "ok: the poll waited its 2 seconds ($waited ms)" | tee -a "$work/verdicts"
else
  echo "FAIL: the poll gave up after $waited ms of its 2 seconds" | tee -a "$work/verdicts"
fi
finish
