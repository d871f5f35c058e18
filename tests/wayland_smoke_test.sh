#!/usr/bin/env bash
# Starts the built Tarvolen under Weston (its headless backend) on Qt's Wayland platform, in
# Chinese, and uses it through the screen reader's bus, where no X server lets a test type:
# - the window tells the compositor the app id org.tarvolen.Tarvolen and its title;
# - blank star fields show the modal message over the main window, closed by 确定; a
#   conversion is written back;
# - 计算原理 opens the formula window as a modal child of the main window, 关闭 closes it;
# - 退出 ends the program with exit code 0.
#
#   wayland_smoke_test.sh TARVOLEN
set -euo pipefail
tarvolen=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
. "$here/desktop_test.sh"
in_own_bus_session "$@"
begin_test
# The program's standard error carries the protocol log too: its own lines are the others.
describe_failure() {
  [ -f "$work/weston.log" ] && sed 's/^/weston: /' "$work/weston.log" | tail -n 5
  [ -f "$work/protocol.log" ] && grep -v '^\[' "$work/protocol.log" | sed 's/^/Tarvolen: /' | tail -n 60
  return 0
}

use_chinese_desktop
unset DISPLAY

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export WAYLAND_DISPLAY=tarvolen-test
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 \
  --width=1024 --height=768 >"$work/weston.log" 2>&1 &
pids+=($!)
within 10 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || fail "Weston did not start"

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$(package_program at-spi2-core at-spi-bus-launcher)" --launch-immediately >/dev/null 2>&1 &
pids+=($!)

# The protocol the program speaks, to read what it tells the compositor. Under AddressSanitizer
# leaks go unchecked here: Qt's Wayland plugin, unloaded before the check, leaves what it
# allocated once with no name to suppress it by; the X11 and window tests check the program's.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$tarvolen" 2>"$work/protocol.log" &
program=$!
pids+=($program)

timeout 60 /usr/bin/python3 "$here/wayland_session.py" || fail "the session through AT-SPI"
timeout 10 tail --pid="$program" -f /dev/null || fail "Tarvolen still runs after 退出"
status=0
wait "$program" || status=$?
[ "$status" -eq 0 ] || fail "Tarvolen ended with exit code $status"

protocol=$work/protocol.log
grep -q 'wl_display@1\.error' "$protocol" && fail "a protocol error: $(grep 'wl_display@1\.error' "$protocol")"
main=$(sed -n 's/.*-> \(xdg_toplevel@[0-9]*\)\.set_title("Tarvolen V1\.1  -  \[编程: Dovrek\]")$/\1/p' "$protocol" | sed -n 1p)
[ -n "$main" ] || fail "the main window sent no title"
grep -qF -- "-> $main.set_app_id(\"org.tarvolen.Tarvolen\")" "$protocol" ||
  fail "the main window's app id: $(grep -F "$main.set_app_id" "$protocol")"
formulas=$(sed -n 's/.*-> \(xdg_toplevel@[0-9]*\)\.set_title("Tarvolen 计算原理  -  \[编程: Dovrek\]")$/\1/p' "$protocol" | sed -n 1p)
[ -n "$formulas" ] || fail "the formula window sent no title"
grep -qF -- "-> $formulas.set_parent($main)" "$protocol" ||
  fail "the formula window is no child of the main window: $(grep -F "$formulas.set_parent" "$protocol")"
box=$(sed -n 's/.*-> \(xdg_toplevel@[0-9]*\)\.set_title("Mervane")$/\1/p' "$protocol" | sed -n 1p)
[ -n "$box" ] && grep -qF -- "-> $box.set_parent($main)" "$protocol" ||
  fail "the message box is no child of the main window"
echo "Wayland: app id, the message, a conversion, the formula window as a modal child, 退出 with exit code 0"
