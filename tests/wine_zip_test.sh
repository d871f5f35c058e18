#!/usr/bin/env bash
# Uses the program of Tarvolen-1.1-win64.zip as a Windows user would, unpacked into a fresh Wine
# prefix, on an X server with a window manager, in Chinese: its title and client size, a
# conversion typed and clicked, the blank-field message with Qt's 确定, the formula window
# opened and closed, 退出 ending it with exit code 0; at 150 % (the DPI awareness that the
# manifest and Qt set up together) the window at one and a half times its size; and at 150 and
# 200 % the formula window, taller than the screen, with its title bar and 关闭 on it.
#
#   wine_zip_test.sh PACKAGES_DIR
set -euo pipefail
packages=$(realpath "$1")
. "$(dirname "$(realpath "$0")")/desktop_test.sh"
on_own_x_server "$@"
with_fixed_addresses "$@"
begin_test
failure_pictures=$packages
describe_failure() { show_stderr "$work"/stderr-*; }
use_wine
use_chinese_desktop
use_window_manager

# A new Wine prefix, as a new Windows user has.
new_prefix() {
  export WINEPREFIX=$work/prefix-$1
  "$wine" wineboot --init >/dev/null 2>&1
  wineserver --wait
}

unzip -q "$packages/Tarvolen-1.1-win64.zip" -d "$work/unpacked"
program=$work/unpacked/Tarvolen-1.1-win64/Tarvolen.exe

echo "== the zip's program"
new_prefix zip
"$wine" "$program" >/dev/null 2>"$work/stderr-100" &
pid=$!
pids+=("$pid")
form1=$(window_named '^Tarvolen V1\.1' "$pid")
[ -n "$form1" ] || fail "no main window"
title=$(xprop -id "$form1" _NET_WM_NAME)
[[ $title == *'"Tarvolen V1.1  -  [编程: Dovrek]"' ]] || fail "title: $title"
geometry=$(xwininfo -id "$form1")
grep -q 'Width: 491$' <<<"$geometry" && grep -q 'Height: 186$' <<<"$geometry" ||
  fail "client area: $(grep -E 'Width|Height' <<<"$geometry" | tr -s ' \n' ' ')"

xdotool mousemove --window "$form1" 240 108 click 1  # 星形到三角形 with the star fields blank
box=$(window_named '^Mervane$')
[ -n "$box" ] || fail "no message box for blank star fields"
message=$(copied)
grep -qx '请填写星形的每个电阻值！' <<<"$message" || fail "message: $message"
grep -q '^确定 *$' <<<"$message" || fail "the OK button does not say 确定: $message"
xdotool key --clearmodifiers Return
gone '^Mervane$' || fail "the message box stayed open"

written=$(convert_star "$form1")
[ "$written" = "3.67 11.00 5.50" ] || fail "star 1, 2, 3 gave $written"

xdotool mousemove --window "$form1" 240 60 click 1  # 计算原理
form2=$(window_named '^Tarvolen 计算原理')
[ -n "$form2" ] || fail "计算原理 opened no window"
import -window root "$packages/wine-screen.png" 2>/dev/null || true
xdotool mousemove --window "$form2" 396 28 click 1  # 关闭
gone '^Tarvolen 计算原理' || fail "关闭 left the formula window open"

xdotool mousemove --window "$form1" 240 20 click 1  # 退出
status=0
timeout 10 tail --pid="$pid" -f /dev/null || fail "still running after 退出"
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit code $status after 退出"

echo "== at 150 %"
"$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
wineserver --wait
"$wine" "$program" >/dev/null 2>"$work/stderr-150" &
pid=$!
pids+=("$pid")
form1=$(window_named '^Tarvolen V1\.1' "$pid")
[ -n "$form1" ] || fail "no main window at 150 %"
geometry=$(xwininfo -id "$form1")
grep -q 'Width: 737$' <<<"$geometry" && grep -q 'Height: 279$' <<<"$geometry" ||
  fail "client area at 150 %: $(grep -E 'Width|Height' <<<"$geometry" | tr -s ' \n' ' ')"
xdotool mousemove --window "$form1" 360 30 click 1  # 退出
timeout 10 tail --pid="$pid" -f /dev/null || fail "still running after 退出 at 150 %"

# In a Wine desktop of the screen's size, where Wine and not openbox places and frames the
# windows, as Windows does: from 150 % on the formula window is taller than the screen, and must
# keep its title bar and 关闭 on it. The windows' X windows hold their frames.
for dpi in 144 192; do
  scale=$(awk -v dpi=$dpi 'BEGIN { print dpi / 96 }')
  echo "== at $((dpi * 100 / 96)) % in a Wine desktop"
  "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $dpi /f >/dev/null 2>&1
  wineserver --wait
  "$wine" explorer /desktop=Tarvolen,1024x768 "$program" >/dev/null 2>"$work/stderr-desktop-$dpi" &
  pid=$!
  pids+=("$pid")
  form1=$(window_named '^Tarvolen V1\.1' "$pid")
  [ -n "$form1" ] || fail "no main window in the Wine desktop at $dpi DPI"
  # The frame's left, right and bottom edges are as wide; the title bar makes up the rest.
  width=$(xwininfo -id "$form1" | sed -n 's/.*Width: *//p')
  height=$(xwininfo -id "$form1" | sed -n 's/.*Height: *//p')
  edge=$(((width - $(scaled 491 "$scale")) / 2))
  title=$((height - $(scaled 186 "$scale") - edge))
  xdotool mousemove --window "$form1" $((edge + $(scaled 240 "$scale"))) \
    $((title + $(scaled 60 "$scale"))) click 1  # 计算原理
  form2=$(window_named '^Tarvolen 计算原理')
  [ -n "$form2" ] || fail "计算原理 opened no window at $dpi DPI"
  import -window root "$packages/wine-formulas-$dpi-dpi.png" 2>/dev/null || true
  x=$(xwininfo -id "$form2" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(xwininfo -id "$form2" | sed -n 's/.*Absolute upper-left Y: *//p')
  ((x >= 0 && y >= 0)) || fail "at $dpi DPI the formula window's frame begins at $x, $y, off the screen"
  xdotool mousemove --window "$form2" $((edge + $(scaled 396 "$scale"))) \
    $((title + $(scaled 28 "$scale"))) click 1  # 关闭
  gone '^Tarvolen 计算原理' || fail "at $dpi DPI 关闭 left the formula window open"
  xdotool mousemove --window "$form1" $((edge + $(scaled 240 "$scale"))) \
    $((title + $(scaled 20 "$scale"))) click 1  # 退出
  timeout 10 tail --pid="$pid" -f /dev/null || fail "still running after 退出 at $dpi DPI"
done

echo "Windows: the zip's program converts, speaks Chinese, opens and closes 计算原理, ends on 退出," \
  "and scales to 150 %; at 150 and 200 % the formula window keeps its title bar on the screen"
