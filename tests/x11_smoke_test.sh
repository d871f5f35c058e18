#!/usr/bin/env bash
# Starts the built Tarvolen on a real X server, in Chinese, with a screen reader's bus, and uses
# it as a person would:
# - what the window manager is told of both windows: the title, a fixed size, the centred
#   place, no minimise or maximise function;
# - what a screen reader is told: the fields, buttons and glyphs by name, no unnamed picture,
#   the formula picture as text, and the blank-field message box's OK button as 确定, which
#   the program entry's set-up of Qt's translations gives;
# - a conversion typed and clicked, read back from the fields;
# - 计算原理 opens the formula window and 关闭 closes it; 退出 ends the program;
# - with no Chinese font at all, it still starts and converts.
set -euo pipefail
tarvolen=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
. "$here/desktop_test.sh"
on_own_x_server "$@"
in_own_bus_session "$@"
begin_test
describe_failure() { show_stderr "$work"/stderr-*; }

use_chinese_desktop
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$(package_program at-spi2-core at-spi-bus-launcher)" --launch-immediately >/dev/null 2>&1 &
pids+=($!)

# What a screen reader is told of Tarvolen, a line per object: role | name | description.
# A call that never gets its answer from the bus ends the read, not the test run.
accessibility_tree() { timeout 30 /usr/bin/python3 "$here/accessibility_tree.py" Tarvolen; }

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

"$tarvolen" 2>"$work/stderr-chinese" &
pid=$!
pids+=("$pid")
form1=$(window_named '^Tarvolen V1\.1' "$pid")
[ -n "$form1" ] || fail "no main window"
check_window "$form1" 'Tarvolen V1.1  -  [编程: Dovrek]' 491 186

tree=$(accessibility_tree) || fail "no accessibility tree"
for line in 'text | 星形 R1 | 千欧' 'text | 三角形 R31 | 千欧' 'push button | 星形到三角形 |' \
  'push button | 退出 |' 'image | R1 |' 'image | R12 |' 'image | R31 |'; do
  grep -qF -- "$line" <<<"$tree" || fail "the screen reader is not told of \"$line\":"$'\n'"$tree"
done
! grep -qE '^ *image \|  \|' <<<"$tree" || fail "an unnamed picture in the tree:"$'\n'"$tree"

xdotool mousemove --window "$form1" 240 108 click 1  # 星形到三角形 with the star fields blank
box=$(window_named '^Mervane$')
[ -n "$box" ] || fail "no message box for blank star fields"
tree=$(accessibility_tree)
grep -qF 'label | 请填写星形的每个电阻值！ |' <<<"$tree" || fail "the message:"$'\n'"$tree"
grep -qE '^  alert \| Mervane \|.*\| modal$' <<<"$tree" || fail "the box is no modal alert:"$'\n'"$tree"
grep -qF 'push button | 确定 |' <<<"$tree" || fail "the OK button does not say 确定:"$'\n'"$tree"
xdotool key --clearmodifiers Return
gone '^Mervane$' || fail "the message box stayed open"

written=$(convert_star "$form1")
[ "$written" = "3.67 11.00 5.50" ] || fail "star 1, 2, 3 gave $written"

xdotool mousemove --window "$form1" 240 60 click 1  # 计算原理
form2=$(window_named '^Tarvolen 计算原理')
[ -n "$form2" ] || fail "计算原理 opened no window"
check_window "$form2" 'Tarvolen 计算原理  -  [编程: Dovrek]' 450 500
# A dialog over the main window, which keeps it out of the task bar.
xprop -id "$form2" _NET_WM_WINDOW_TYPE | grep _NET_WM_WINDOW_TYPE_DIALOG >/dev/null || fail "not a dialog"
xprop -id "$form2" WM_TRANSIENT_FOR | grep "window id # $(printf '0x%x' "$form1")$" >/dev/null ||
  fail "not transient for the main window"
tree=$(accessibility_tree)
grep -qE '^  dialog \| Tarvolen 计算原理  -  \[编程: Dovrek\] \|.*\| modal$' <<<"$tree" ||
  fail "the formula window is not told as a modal dialog:"$'\n'"$tree"
grep -qF 'image | 计算原理 | 1. 星形电阻转换为三角形电阻: / R12 = (R1×R2 + R2×R3 + R3×R1) / R3' <<<"$tree" ||
  fail "the formula picture is not told as text:"$'\n'"$tree"
xdotool mousemove --window "$form2" 396 28 click 1  # 关闭
gone '^Tarvolen 计算原理' || fail "关闭 left the window open"

xdotool mousemove --window "$form1" 240 20 click 1  # 退出
for _ in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "still running after 退出"
wait "$pid" || fail "exit status $?"

# No Chinese font at all: fontconfig told of one Latin family only.
latin=$(fc-match -f '%{file}' 'DejaVu Sans')
cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><dir>$(dirname "$latin")</dir><cachedir>$work/fontconfig-cache</cachedir></fontconfig>
CONF
FONTCONFIG_FILE=$work/fonts.conf "$tarvolen" 2>"$work/stderr-no-chinese-font" &
pid=$!
pids+=("$pid")
form1=$(window_named '^Tarvolen V1\.1' "$pid")
[ -n "$form1" ] || fail "no main window without Chinese fonts"
written=$(convert_star "$form1")
[ "$written" = "3.67 11.00 5.50" ] || fail "without Chinese fonts, star 1, 2, 3 gave $written"

echo "both windows: title, fixed size, centred; the screen reader's tree; 确定 in Chinese;" \
  "a conversion typed and read back; 计算原理 opens, 关闭 closes, 退出 ends; no Chinese font: still converts"
