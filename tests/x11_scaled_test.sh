#!/usr/bin/env bash
# Tarvolen at 125, 150, 175 and 200 % (QT_SCALE_FACTOR) on a 1024 x 768 screen, where the
# formula window is taller than the screen from 150 % on: the main window at its scaled size, and
# the formula window placed with its title bar and 关闭 on the screen, 关闭 closing it. First with
# no window manager, where only the program keeps its windows on the screen; then with openbox,
# which frames them.
set -euo pipefail
tarvolen=$(realpath "$1")
. "$(dirname "$(realpath "$0")")/desktop_test.sh"
on_own_x_server "$@"
begin_test
describe_failure() { show_stderr "$work"/stderr-*; }
use_chinese_desktop

# Where a window's frame begins on the screen: its client's place less the frame's extents.
frame_left_top() {
  local info extents
  info=$(xwininfo -id "$1")
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
  IFS=, read -r left _ top _ <<<"${extents:-0,0,0,0}"
  echo "$(($(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info") - left))" \
    "$(($(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info") - top))"
}


# Opens and closes the formula window at the scale given.
use_at_scale() {
  local scale=$1 pid form1 size form2 left top
  QT_SCALE_FACTOR=$scale "$tarvolen" 2>"$work/stderr-$scale" &
  pid=$!
  pids+=("$pid")
  form1=$(window_named '^Tarvolen V1\.1' "$pid")
  [ -n "$form1" ] || fail "$manager no main window at $scale"
  size=$(xwininfo -id "$form1" | sed -n 's/.*Width: *//p;s/.*Height: *//p' | tr '\n' x)
  [ "$size" = "$(scaled 491 "$scale")x$(scaled 186 "$scale")x" ] ||
    fail "$manager at $scale the main window is ${size%x}"

  xdotool mousemove --window "$form1" "$(scaled 240 "$scale")" "$(scaled 60 "$scale")" click 1
  form2=$(window_named '^Tarvolen 计算原理')
  [ -n "$form2" ] || fail "$manager at $scale 计算原理 opened no window"
  read -r left top <<<"$(frame_left_top "$form2")"
  ((left >= 0 && top >= 0)) || fail "$manager at $scale the formula window's frame begins at $left, $top"
  xdotool mousemove --window "$form2" "$(scaled 396 "$scale")" "$(scaled 28 "$scale")" click 1
  gone '^Tarvolen 计算原理' || fail "$manager at $scale 关闭 left the formula window open"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

manager="no window manager:"
for scale in 1.25 1.5 1.75 2; do use_at_scale "$scale"; done
manager=openbox:
use_window_manager
for scale in 1.25 1.5 1.75 2; do use_at_scale "$scale"; done
echo "at 125 to 200 %, with and without a window manager: the main window scaled, the formula" \
  "window's title bar and 关闭 on the screen"
