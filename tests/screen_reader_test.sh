#!/usr/bin/env bash
# What a blind user hears of Tarvolen through Orca, keys typed as the user types them, in
# Chinese: a conversion heard once with its unit, the same conversion again heard again, a
# result read whole when tabbed onto, the blank-field message's caption and text heard once and
# nothing stale on closing it, the formula window's name heard on opening and the button on
# closing it.
#
#   screen_reader_test.sh desktop TARVOLEN
set -euo pipefail
here=$(dirname "$(realpath "$0")")
. "$here/desktop_test.sh"
on_own_x_server "$@"
in_own_bus_session "$@"
begin_test
. "$here/screen_reader.sh"
kind=$1
target=$(realpath "$2")
describe_failure() { show_stderr "$work"/stderr-*; }

use_chinese_desktop
use_window_manager
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$(package_program at-spi2-core at-spi-bus-launcher)" --launch-immediately >/dev/null 2>&1 &
pids+=($!)
start_orca

case $kind in
  desktop)
    before=$(stat -c %s "$work/orca.log")
    "$target" 2>"$work/stderr-desktop" &
    pids+=($!)
    [ -n "$(window_named '^Tarvolen V1\.1' "$!")" ] || fail "no main window"
    ;;
  *) fail "no such kind: $kind" ;;
esac
# Orca follows the window: it names the window as it becomes active.
within 20 bash -c "tail -c +$((before + 1)) '$work/orca.log' | grep -aq 'SPEECH OUTPUT: .Tarvolen V1'" ||
  fail "Orca never named the window:"$'\n'"$(said_since "$before")"
orca_quiet

results='R12 = 129\.26 千欧，R23 = 50\.63 千欧，R31 = 18\.41 千欧'
# What is typed | what must be heard once | what must never be heard (grep -E, ";" between).
scenarios=(
  "the star typed, Tab to 星形到三角形|type:12 Tab type:33 Tab type:4.7 Tab Tab Tab Tab|星形到三角形|"
  "a conversion|Return|$results|"
  "the same conversion again|Return|$results|"
  "a result tabbed onto|shift+Tab|三角形 R31|18\.4([^1]|\$)"
  "R2 emptied, Tab to 星形到三角形|shift+Tab shift+Tab shift+Tab shift+Tab BackSpace Tab Tab Tab Tab Tab|星形到三角形|"
  "the blank-field message|Return|Mervane;请填写星形的每个电阻值！|R12 = "
  "the message closed|Return|星形到三角形|R12 = ;Mervane;请填写"
  "the formula window|Tab Tab Return|Tarvolen 计算原理|R12 = "
  "the formula window closed|Return|^计算原理|Tarvolen 计算原理;R12 = "
)
failed=0
for scenario in "${scenarios[@]}"; do
  IFS='|' read -r name keys once never <<<"$scenario"
  read -r -a key_list <<<"$keys"
  said=$(awaited=$once heard "${key_list[@]}")
  check_heard "$name" "$said" "$once" "$never" || failed=$((failed + 1))
done
echo "$((${#scenarios[@]} - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
