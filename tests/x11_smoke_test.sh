#!/usr/bin/env bash
# Starts the built Tarvolen on a real X server and checks what the window manager is told: the
# title, a fixed size, the centred place, no minimise or maximise function; then clicks 退出
# and expects the program to end.
set -euo pipefail
tarvolen=$1

if [ -z "${TARVOLEN_SMOKE_DISPLAY:-}" ]; then
  exec env TARVOLEN_SMOKE_DISPLAY=1 xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$0" "$@"
fi
export LANG=C.UTF-8

fail() {
  echo "FAIL: $*"
  kill "$pid" 2>/dev/null || true
  exit 1
}

# The window with the given title, waited for.
window_named() {
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --name "$1" 2>/dev/null | head -n 1) && [ -n "$id" ] && break
    sleep 0.1
  done
  echo "$id"
}

"$tarvolen" 2>/dev/null &
pid=$!
id=$(window_named '^Tarvolen V1\.1')
[ -n "$id" ] || fail "no main window"

title=$(xprop -id "$id" _NET_WM_NAME)
[[ $title == *'"Tarvolen V1.1  -  [编程: Dovrek]"' ]] || fail "title: $title"

hints=$(xprop -id "$id" WM_NORMAL_HINTS)
grep -q 'program specified minimum size: 491 by 186' <<<"$hints" || fail "minimum: $hints"
grep -q 'program specified maximum size: 491 by 186' <<<"$hints" || fail "maximum: $hints"

# _MOTIF_WM_HINTS: flags, functions, ... with minimise 0x8 and maximise 0x10 among functions.
functions=$(xprop -id "$id" _MOTIF_WM_HINTS | sed -E 's/.*= *[^,]*, *([^,]*),.*/\1/')
(( (functions & 0x18) == 0 )) || fail "window functions $functions offer minimise or maximise"
(( (functions & 0x20) != 0 )) || fail "window functions $functions offer no close"

x=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left X: *//p')
y=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left Y: *//p')
(( x >= 266 && x <= 267 && y == 291 )) || fail "not centred: at $x, $y"

xdotool mousemove --window "$id" 240 20 click 1  # 退出
for _ in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "still running after 退出"
wait "$pid" || fail "exit status $?"
echo "main window: title, fixed size, centred, ends on 退出"
