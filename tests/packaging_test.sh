#!/usr/bin/env bash
# Installs the build into a folder, validates its desktop entry and AppStream metadata, uses the
# installed program on an X server (start, convert, 退出), and compiles the Windows resource
# script and reads its version record back. The Debian package is built and checked in clean
# chroots by tools/build-debian.
#
#   packaging_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
. "$here/desktop_test.sh"
on_own_x_server "$@"
begin_test

echo "== install tree"
cmake --install "$build" --prefix "$work/install" >/dev/null
expected="bin/Tarvolen
share/applications/org.tarvolen.Tarvolen.desktop
share/doc/tarvolen/LICENSE
share/doc/tarvolen/NEWS
share/doc/tarvolen/README.md
share/icons/hicolor/128x128/apps/org.tarvolen.Tarvolen.png
share/icons/hicolor/16x16/apps/org.tarvolen.Tarvolen.png
share/icons/hicolor/24x24/apps/org.tarvolen.Tarvolen.png
share/icons/hicolor/256x256/apps/org.tarvolen.Tarvolen.png
share/icons/hicolor/32x32/apps/org.tarvolen.Tarvolen.png
share/icons/hicolor/48x48/apps/org.tarvolen.Tarvolen.png
share/icons/hicolor/64x64/apps/org.tarvolen.Tarvolen.png
share/man/man1/Tarvolen.1
share/metainfo/org.tarvolen.Tarvolen.metainfo.xml"
installed=$(cd "$work/install" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$installed" = "$expected" ] || fail "installed files:"$'\n'"$installed"
links="bin/tarvolen -> Tarvolen
share/man/man1/tarvolen.1 -> Tarvolen.1"
installed_links=$(cd "$work/install" && find . -type l -printf '%P -> %l\n' | LC_ALL=C sort)
[ "$installed_links" = "$links" ] || fail "installed links:"$'\n'"$installed_links"
cmp -s "$work/install/share/doc/tarvolen/README.md" "$here/../README.md" ||
  fail "the installed README is not the project's"
grep /usr/share/doc/tarvolen/README.md "$work/install/share/man/man1/Tarvolen.1" >/dev/null ||
  fail "the manual page does not point to the README"
for size in 16 24 32 48 64 128 256; do
  file "$work/install/share/icons/hicolor/${size}x$size/apps/org.tarvolen.Tarvolen.png" |
    grep "PNG image data, $size x $size" >/dev/null || fail "icon $size"
done
desktop="$work/install/share/applications/org.tarvolen.Tarvolen.desktop"
grep -qx 'Comment=电阻换算，轻松完成' "$desktop" || fail "desktop entry comment"
window_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$work/install/share/metainfo/org.tarvolen.Tarvolen.metainfo.xml" ||
  fail "appstreamcli validate"

echo "== the installed program"
status=0
QT_QPA_PLATFORM=offscreen timeout 2 "$work/install/bin/Tarvolen" 2>/dev/null || status=$?
[ "$status" -eq 124 ] || fail "the installed Tarvolen ended by itself on the offscreen platform ($status)"
use_standard_desktop
use_window_manager
describe_failure() { show_stderr "$work"/stderr-*; }
"$work/install/bin/tarvolen" 2>"$work/stderr-packaged" &  # by the lower-case name
program=$!
pids+=("$program")
form1=$(window_named '^Tarvolen V1\.1' "$program")
if [ -z "$form1" ]; then
  state=ended
  kill -0 "$program" 2>/dev/null && state=running
  fail "the installed Tarvolen ($state) shows no window:
$(xwininfo -root -tree | grep -i -e tarvolen -e mervane)"
fi
# Docks tie the window to its launcher by its class.
xprop -id "$form1" WM_CLASS | grep -F "= \"tarvolen\", \"$window_class\"" >/dev/null ||
  fail "WM_CLASS $(xprop -id "$form1" WM_CLASS), the desktop entry's StartupWMClass=$window_class"
written=$(convert_star "$form1")
[ "$written" = "3.67 11.00 5.50" ] || fail "the installed Tarvolen converted star 1, 2, 3 to $written"
xdotool mousemove --window "$form1" 240 20 click 1  # 退出
timeout 10 tail --pid="$program" -f /dev/null || fail "the installed Tarvolen still runs after 退出"
status=0
wait "$program" || status=$?
[ "$status" -eq 0 ] || fail "the installed Tarvolen ended with exit code $status"

echo "== Windows resources"
x86_64-w64-mingw32-windres --preprocessor=cpp -c 65001 -i "$build/tarvolen.rc" -O coff \
  -o "$work/tarvolen-rc.o"
record=$(x86_64-w64-mingw32-windres -J coff -i "$work/tarvolen-rc.o" -O rc)
summary='L"\x7535\x963b\x6362\x7b97\xff0c\x8f7b\x677e\x5b8c\x6210"'  # 电阻换算，轻松完成
for line in ' FILEVERSION 1, 1, 0, 0' ' PRODUCTVERSION 1, 1, 0, 0' \
  '      VALUE "FileVersion", "1.01"' '      VALUE "ProductVersion", "1.01"' \
  '      VALUE "ProductName", "Tarvolen"' '      VALUE "InternalName", "Tarvolen"' \
  '      VALUE "OriginalFilename", "Tarvolen.exe"' \
  "      VALUE \"FileDescription\", $summary" "      VALUE \"Comments\", $summary" \
  '    BLOCK "080404b0"' '    VALUE "Translation", 0x804, 1200'; do
  grep -qxF -- "$line" <<<"$record" || fail "version record lacks: $line"
done
grep -q 'RT_GROUP_ICON' <<<"$record" || fail "no icon in the resources"
grep -q '^1 24 /\* RT_MANIFEST \*/' <<<"$record" || fail "no manifest in the resources"
echo "packaging: install tree, validators, installed program, Windows resources"
