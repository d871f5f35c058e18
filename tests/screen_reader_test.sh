#!/usr/bin/env bash
# What a blind user hears of Tarvolen through Orca, keys typed as the user types them, in
# Chinese: a conversion heard once with its unit, the same conversion again heard again, a
# result read whole when tabbed onto, the blank-field message's caption and text heard once and
# nothing stale on closing it, the formula window's name heard on opening and the button on
# closing it.
#
#   screen_reader_test.sh desktop TARVOLEN
#   screen_reader_test.sh chromium|firefox SITE    # the site's folder, served on loopback
#   screen_reader_test.sh chromium|firefox PAGE    # the page in one file, from disk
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
# A home of the test's own: the browsers, Orca, openbox and the AT-SPI bus write into it.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache \
  XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$HOME"
use_window_manager
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$(package_program at-spi2-core at-spi-bus-launcher)" --launch-immediately >/dev/null 2>&1 &
pids+=($!)
start_orca

# The address of the page, in $address: the one file from disk, or the site from a server of the
# test's own.
page_address() {
  address=file://$target
  [ -f "$target" ] && return
  node --input-type=module -e "
    import { serve } from '$here/web/static_server.mjs';
    console.log((await serve(process.argv[1])).url);" "$target" >"$work/server-address" 2>&1 &
  pids+=($!)
  within 10 grep -q '^http' "$work/server-address" || fail "no server: $(cat "$work/server-address")"
  address=$(cat "$work/server-address")
}

before=$(stat -c %s "$work/orca.log")
case $kind in
  desktop)
    "$target" 2>"$work/stderr-desktop" &
    pids+=($!)
    [ -n "$(window_named '^Tarvolen V1\.1' "$!")" ] || fail "no main window"
    ;;
  chromium)
    page_address
    sandbox=()
    [ "$(id -u)" = 0 ] && sandbox=(--no-sandbox)  # root may not use its sandbox
    ACCESSIBILITY_ENABLED=1 chromium "${sandbox[@]}" --user-data-dir="$work/chromium" \
      --no-first-run --no-default-browser-check --disable-gpu --lang=zh-CN \
      --force-renderer-accessibility --window-position=0,0 --window-size=1000,700 \
      "$address" >"$work/stderr-chromium" 2>&1 &
    pids+=($!)
    ;;
  firefox)
    page_address
    mkdir -p "$work/firefox"
    cat >"$work/firefox/user.js" <<'PREFS'
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.aboutwelcome.enabled", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("browser.tabs.warnOnClose", false);
user_pref("intl.locale.requested", "zh-CN");
PREFS
    GNOME_ACCESSIBILITY=1 firefox-esr --no-remote --profile "$work/firefox" --width 1000 --height 700 \
      "$address" >"$work/stderr-firefox" 2>&1 &
    pids+=($!)
    ;;
  *) fail "no such kind: $kind" ;;
esac
# Orca follows the window: it names the program's window as it becomes active, the page's first
# field as the page puts the focus there.
first=$([ "$kind" = desktop ] && echo 'Tarvolen V1' || echo '星形 R1')
within 30 all_said "$before" "^$first" ||
  fail "Orca never said \"$first\":"$'\n'"$(said_since "$before")"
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
# TARVOLEN_ORCA_LOG=FILE keeps all that Orca wrote, events and all, for a closer look.
[ -z "${TARVOLEN_ORCA_LOG:-}" ] || tr -d '\r' <"$work/orca.log" >"$TARVOLEN_ORCA_LOG"
echo "$((${#scenarios[@]} - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
