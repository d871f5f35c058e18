#!/usr/bin/env bash
# Starts the built Tarvolen on a real X server and checks what the window manager is told of
# both windows: the title, a fixed size, the centred place, no minimise or maximise function.
# Opens the formula window with 计算原理 and closes it with 关闭; then clicks 退出 and expects
# the program to end.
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

# A window's title, fixed size and centred place on the 1024 x 768 screen.
check_window() {
  local id=$1 title=$2 width=$3 height=$4
  local name hints functions x y
  name=$(xprop -id "$id" _NET_WM_NAME)
  [[ $name == *"\"$title\"" ]] || fail "title: $name"

  hints=$(xprop -id "$id" WM_NORMAL_HINTS)
  grep -q "program specified minimum size: $width by $height" <<<"$hints" || fail "minimum: $hints"
  grep -q "program specified maximum size: $width by $height" <<<"$hints" || fail "maximum: $hints"

  # _MOTIF_WM_HINTS: flags, functions, ...; minimise is function 0x8, maximise 0x10, close 0x20.
  functions=$(xprop -id "$id" _MOTIF_WM_HINTS | sed -E 's/.*= *[^,]*, *([^,]*),.*/\1/')
  (( (functions & 0x18) == 0 )) || fail "$title: functions $functions offer minimise or maximise"
  (( (functions & 0x20) != 0 )) || fail "$title: functions $functions offer no close"

  x=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left Y: *//p')
  local centre_x=$(( (1024 - width) / 2 )) centre_y=$(( (768 - height) / 2 ))
  (( x >= centre_x && x <= centre_x + 1 && y >= centre_y && y <= centre_y + 1 )) ||
    fail "$title: not centred, at $x, $y"
}

check_window "$id" 'Tarvolen V1.1  -  [编程: Dovrek]' 491 186

xdotool mousemove --window "$id" 240 60 click 1  # 计算原理
form2=$(window_named '^Tarvolen 计算原理')
[ -n "$form2" ] || fail "计算原理 opened no window"
check_window "$form2" 'Tarvolen 计算原理  -  [编程: Dovrek]' 450 500
# A dialog over the main window, which keeps it out of the task bar.
xprop -id "$form2" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG || fail "not a dialog"
xprop -id "$form2" WM_TRANSIENT_FOR | grep -q "window id # $(printf '0x%x' "$id")$" ||
  fail "not transient for the main window"
xdotool mousemove --window "$form2" 396 28 click 1  # 关闭
for _ in $(seq 50); do
  xdotool search --name '^Tarvolen 计算原理' >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --name '^Tarvolen 计算原理' >/dev/null 2>&1 && fail "关闭 left the window open"

xdotool mousemove --window "$id" 240 20 click 1  # 退出
for _ in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "still running after 退出"
wait "$pid" || fail "exit status $?"
echo "both windows: title, fixed size, centred; 计算原理 opens, 关闭 closes, 退出 ends"
