#!/usr/bin/env bash
# Uses Tarvolen's installer as a Windows user does, under Wine on an X server, in Chinese, in a
# fresh Wine prefix:
# - on Windows 7 and on Windows 10 before 1809 it refuses, even silently, with exit code 1150,
#   and installs nothing;
# - on Windows 10 it installs silently: the program, a signed uninstaller, the Programs and
#   Features entry with its values, and a Start-menu entry that starts the program;
# - while the program runs, neither the installer nor the uninstaller touches a file (exit
#   code 32);
# - run again, it asks in Chinese whether to replace the installed copy, walks through its
#   Chinese pages on Enter and starts the program from its finish page, leaving one copy;
# - an upgrade, silent or in the wizard on Enter alone, keeps the desktop shortcut the user had;
# - the uninstaller, started as Programs and Features starts it and walked through its pages,
#   leaves nothing behind;
# - an upgrade goes where the installed copy is, or where /D= says (the old copy removed), and
#   while an older Tarvolen without the mutex runs, it changes nothing and exits with 32;
# - when the installed copy's uninstaller fails, the upgrade stops (exit code 1603) and leaves the
#   copy's entry and uninstaller for the user to try again;
# - an option after an unquoted /D= is refused (87); a quoted /D= is honoured; the folders an
#   install made for /D= go with it, those that were there before stay;
# - /CurrentUser installs into the user's own folder with HKCU entries alone, named apart in
#   Programs and Features; for all users over it asks in Chinese (Cancel: 1602, nothing changed),
#   and silently replaces it, as /CurrentUser replaces the copy for all users; it uninstalls;
# - with both copies there (a standard user's beside the one for all users), a plain /S keeps
#   both, and installing for all users while the user's own copy runs removes neither (32);
# - a standard user (the tests' own build of the installer, told the account) may not install
#   or uninstall for all users (740), installs beside that copy silently, and upgrades their own
#   in the wizard, asked only about it.
#
#   wine_installer_test.sh PACKAGES_DIR LONG_RUNNING_EXE FAILING_UNINSTALLER_EXE
# LONG_RUNNING_EXE stands in for a running Tarvolen of a release without the mutex: the test
# runs it as Tarvolen.exe in the installed folder (conversion_tests.exe, repeating for ever).
# FAILING_UNINSTALLER_EXE stands in for an installed uninstaller that removes Tarvolen.exe and
# then fails.
set -euo pipefail
packages=$(realpath "$1")
holder=$(realpath "$2")
failing_uninstaller=$(realpath "$3")
setup=$packages/Tarvolen-1.1-win64-setup.exe
. "$(dirname "$(realpath "$0")")/desktop_test.sh"
on_own_x_server "$@"
with_fixed_addresses "$@"
begin_test
failure_pictures=$packages
# What the prefix holds of Tarvolen at a failure: its files and its entries, for a failure that
# shows no window (the silent runs).
describe_failure() {
  echo "Tarvolen's files in the prefix:"
  find "$WINEPREFIX/drive_c" -ipath '*tarvolen*' -not -ipath '*/temp/*' 2>/dev/null | sed -n 1,30p
  local root
  for root in HKLM HKCU; do
    $wine reg query "$root\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvolen" 2>/dev/null |
      tr -d '\r' | grep . || true
  done
}
use_wine
export WINEPREFIX=$work/prefix
use_chinese_desktop
use_window_manager

windows_version() {
  $wine winecfg -v "$1" >/dev/null 2>&1
  wineserver --wait
  $wine cmd /c ver 2>/dev/null | tr -d '\r' | grep .
}

installed=$WINEPREFIX/drive_c/Program\ Files/Tarvolen
menu_entry=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Tarvolen.lnk
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvolen'
# Run in place (_?=), the uninstaller reports its own exit code; the short name keeps the
# folder one word, as NSIS reads it.
in_place="_?=C:\\PROGRA~1\\Tarvolen"

# The entry in Programs and Features that the checks below read: all users' until the last part.
entry_key=$uninstall_key
registry_value() {
  $wine reg query "$entry_key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *//p"
}

# Every file of a complete installation is there.
complete() {
  local file
  for file in Tarvolen.exe Uninstall.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libstdc++-6.dll \
    platforms/qwindows.dll translations/qtbase_zh_CN.qm licenses/LGPL-3.txt; do
    [ -f "$installed/$file" ] || { echo "missing: $file"; return 1; }
  done
  [ -f "$menu_entry" ] || { echo "missing: the Start-menu entry"; return 1; }
  [ -n "$(registry_value DisplayName)" ] || { echo "missing: the uninstall entry"; return 1; }
}

# Nothing of an installation is left.
nothing_left() {
  [ ! -e "$installed" ] || { echo "left: $(cd "$installed" && find . -type f | tr '\n' ' ')"; return 1; }
  [ ! -e "$menu_entry" ] || { echo "left: the Start-menu entry"; return 1; }
  ! $wine reg query "$uninstall_key" >/dev/null 2>&1 || { echo "left: the uninstall entry"; return 1; }
  ! $wine reg query 'HKLM\Software\Dovrek' >/dev/null 2>&1 || { echo "left: HKLM\\Software\\Dovrek"; return 1; }
}

# How many Tarvolen.exe the prefix holds, wherever they are.
copies_installed() {
  find "$WINEPREFIX/drive_c" -iname Tarvolen.exe | wc -l
}

echo "== Windows 7: refused"
$wine wineboot --init >/dev/null 2>&1
wineserver --wait
[[ $(windows_version win7) == *" 6.1."* ]] || fail "the prefix does not report Windows 7"
status=0
$wine "$setup" /S >/dev/null 2>&1 || status=$?
# Wine hands on the low byte of a Windows exit code.
[ "$status" -eq $((1150 % 256)) ] || fail "on Windows 7 the silent installer exited with $status, not 1150"
nothing_left >/dev/null || fail "on Windows 7 the installer left: $(nothing_left)"

echo "== Windows 10 before version 1809: refused"
[[ $(windows_version win10) == *" 10.0."* ]] || fail "the prefix does not report Windows 10"
for value in CurrentBuild CurrentBuildNumber; do
  $wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion' /v $value /d 17134 /f >/dev/null 2>&1
done
wineserver --wait
[[ $($wine cmd /c ver 2>/dev/null | tr -d '\r') == *" 10.0.17134"* ]] || fail "the prefix does not report build 17134"
status=0
$wine "$setup" /S >/dev/null 2>&1 || status=$?
[ "$status" -eq $((1150 % 256)) ] || fail "on Windows 10 1803 the silent installer exited with $status, not 1150"
nothing_left >/dev/null || fail "on Windows 10 1803 the installer left: $(nothing_left)"

echo "== Windows 10: a silent install"
[[ $(windows_version win10) == *" 10.0.1"[89]* ]] || fail "the prefix does not report Windows 10 1809 or later"
$wine "$setup" /S >/dev/null 2>&1 || fail "the silent install exited with $?"
complete || fail "the silent install is not complete"
for expected in "NoModify REG_DWORD 0x1" "NoRepair REG_DWORD 0x1" "DisplayVersion REG_SZ 1.1" \
  "Publisher REG_SZ Dovrek" "InstallLocation REG_SZ C:\\Program Files\\Tarvolen"; do
  name=${expected%% *}
  value=$(registry_value "$name" | tr -s ' ')
  [ "$name $value" = "$expected" ] || fail "$name: '$value', not '${expected#* }'"
done
size=$(registry_value EstimatedSize | tr -s ' ')
[[ $size == "REG_DWORD 0x"* ]] || fail "EstimatedSize: $size"
kilobytes=$(du -sk --apparent-size "$installed" | cut -f1)
[ $((${size#REG_DWORD })) -ge $((kilobytes * 9 / 10)) ] ||
  fail "EstimatedSize $((${size#REG_DWORD })) KB for $kilobytes KB installed"
osslsigncode verify -CAfile "$packages/signer.pem" -in "$installed/Uninstall.exe" >/dev/null 2>&1 ||
  fail "the installed uninstaller is not signed by the test certificate"

echo "== the Start-menu entry starts Tarvolen"
$wine start /unix "$menu_entry" >/dev/null 2>&1 || fail "the Start-menu entry could not be opened"
form1=$(window_named '^Tarvolen V1\.1')
[ -n "$form1" ] || fail "the Start-menu entry started no Tarvolen window"

echo "== while Tarvolen runs"
status=0
$wine "$setup" /S >/dev/null 2>&1 || status=$?
[ "$status" -eq 32 ] || fail "the installer exited with $status while Tarvolen ran, not 32"
status=0
$wine "$installed/Uninstall.exe" /S "$in_place" >/dev/null 2>&1 || status=$?
[ "$status" -eq 32 ] || fail "the uninstaller exited with $status while Tarvolen ran, not 32"
complete || fail "the uninstaller refused, yet removed something"
xdotool mousemove --window "$form1" 240 20 click 1  # 退出
gone '^Tarvolen V1\.1' || fail "退出 left Tarvolen open"
wineserver --wait  # the program's process has ended with its window

# Upgrades in the wizard on Enter alone, as a user who takes every default: the question, the
# welcome page, the licence (我接受) and the folder (安装), where an upgrade keeps the installed
# copy's mode and asks no more, then the finish page, whose 运行 Tarvolen starts it into $form1.
# With "pictures", each step is kept as a picture.
upgrade_in_wizard() {
  local question wizard page before
  $wine "$setup" >/dev/null 2>&1 &
  pids+=($!)
  question=$(window_named '^Tarvolen 安装$')
  [ -n "$question" ] || fail "the installer asked nothing about the installed copy"
  pictures "${1:-}" wine-upgrade-question.png
  xdotool key --clearmodifiers Return  # 确定
  # The wizard bears the question's title: it is the window that comes once the question has
  # gone, and its welcome page shows the side picture that no question has.
  for _ in $(seq 100); do xdotool getwindowname "$question" >/dev/null 2>&1 || break; sleep 0.1; done
  wizard=$(window_named '^Tarvolen 安装')
  [ -n "$wizard" ] || fail "no installer pages after the question"
  within 10 side_picture_shown "$wizard" || fail "the installer asked a second question before its pages"
  for page in welcome licence folder; do
    pictures "${1:-}" "wine-upgrade-$page.png"
    before=$(window_pixels "$wizard")
    xdotool key --clearmodifiers Return
    window_changed "$wizard" "$before" || fail "the installer stayed on its $page page"
  done
  # The finish page, once every file is installed, has the dark side picture where the progress
  # page is light.
  within 40 side_picture_shown "$wizard" || fail "the installer showed no finish page"
  pictures "${1:-}" wine-finish-page.png
  xdotool key --clearmodifiers Return
  form1=$(window_named '^Tarvolen V1\.1')
  [ -n "$form1" ] || fail "the finish page started no Tarvolen"
}
# The welcome and the finish page have the dark side picture where the other pages are light.
side_picture_shown() {
  local pixel
  pixel=$(window_pixel "$1" 40 150)
  [ -n "$pixel" ] && [ $((16#${pixel:1:2} + 16#${pixel:3:2})) -lt 160 ]
}
pictures() { [ "$1" != pictures ] || import -window root "$packages/$2" 2>/dev/null || true; }

echo "== installed again: an upgrade in Chinese"
upgrade_in_wizard pictures
# The desktop shortcut is the user's to ask for: its box starts unticked.
desktop_links=$(find "$WINEPREFIX/drive_c/users" -iname Tarvolen.lnk | grep -i desktop || true)
[ -z "$desktop_links" ] || fail "a desktop shortcut that nobody asked for: $desktop_links"
complete || fail "the upgrade is not complete"
[ "$(copies_installed)" -eq 1 ] || fail "$(copies_installed) copies of Tarvolen.exe after the upgrade"
entries=$($wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' 2>/dev/null |
  tr -d '\r' | grep -c '\\Tarvolen' || true)
[ "$entries" -eq 1 ] || fail "$entries uninstall entries for Tarvolen after the upgrade"
xdotool mousemove --window "$form1" 240 20 click 1  # 退出
gone '^Tarvolen V1\.1' || fail "退出 left Tarvolen open"
wineserver --wait

echo "== uninstalled through its pages, as Programs and Features starts it"
uninstall=$(registry_value UninstallString | sed 's/^REG_SZ *//')
[ "$uninstall" = '"C:\Program Files\Tarvolen\Uninstall.exe"' ] || fail "UninstallString: $uninstall"
$wine "$installed/Uninstall.exe" >/dev/null 2>&1 &
pids+=($!)
wizard=$(window_named '^Tarvolen 卸载')
[ -n "$wizard" ] || fail "the uninstaller showed no pages"
import -window root "$packages/wine-uninstall-confirm.png" 2>/dev/null || true
xdotool key --clearmodifiers Return  # 卸载
# It copies itself away and runs from there: the files go, then its last page waits for 关闭.
within 10 nothing_left >/dev/null || fail "the uninstall left something behind: $(nothing_left)"
import -window root "$packages/wine-uninstall-done.png" 2>/dev/null || true
# 关闭 takes Enter once the last file is gone and the button is enabled.
for _ in $(seq 50); do
  xdotool getwindowname "$wizard" >/dev/null 2>&1 || break
  xdotool key --clearmodifiers Return
  sleep 0.2
done
gone '^Tarvolen 卸载' || fail "the uninstaller's window stayed open"
wineserver --wait

echo "== a silent upgrade keeps the desktop shortcut the user had"
$wine "$setup" /S >/dev/null 2>&1 || fail "the install before the shortcut exited with $?"
wineserver --wait
public_desktop=$WINEPREFIX/drive_c/users/Public/Desktop
mkdir -p "$public_desktop"
cp "$menu_entry" "$public_desktop/Tarvolen.lnk"
$wine "$setup" /S >/dev/null 2>&1 || fail "the upgrade with a desktop shortcut exited with $?"
wineserver --wait
[ -e "$public_desktop/Tarvolen.lnk" ] || fail "the upgrade removed the desktop shortcut the user had"
complete || fail "the upgrade with a desktop shortcut is not complete"
# In the wizard, the finish page's box for it comes ticked: Enter alone keeps the shortcut.
upgrade_in_wizard
[ -e "$public_desktop/Tarvolen.lnk" ] || fail "the upgrade in the wizard did not keep the desktop shortcut the user had"
xdotool mousemove --window "$form1" 240 20 click 1  # 退出
gone '^Tarvolen V1\.1' || fail "退出 left Tarvolen open"
wineserver --wait
rm "$public_desktop/Tarvolen.lnk"
$wine "$installed/Uninstall.exe" /S >/dev/null 2>&1 || fail "the uninstall after the shortcut exited with $?"
wineserver --wait
within 10 nothing_left >/dev/null || fail "the uninstall after the shortcut left something behind: $(nothing_left)"

echo "== an upgrade goes where the installed copy is"
installed=$WINEPREFIX/drive_c/Tools/Tarvolen
$wine "$setup" /S '/D=C:\Tools\Tarvolen' >/dev/null 2>&1 || fail "the install into C:\Tools exited with $?"
complete || fail "the install into C:\Tools is not complete"
$wine "$setup" /S >/dev/null 2>&1 || fail "the upgrade of the copy in C:\Tools exited with $?"
wineserver --wait
complete || fail "the upgrade left the copy in C:\Tools incomplete"
[ "$(copies_installed)" -eq 1 ] || fail "$(copies_installed) copies of Tarvolen.exe after upgrading the one in C:\Tools"

echo "== an older Tarvolen without the mutex runs: the upgrade waits"
cp "$installed/Tarvolen.exe" "$work/Tarvolen.exe"
cp "$holder" "$installed/Tarvolen.exe"
$wine 'C:\Tools\Tarvolen\Tarvolen.exe' --gtest_repeat=-1 --gtest_filter='FormatKilohms*' >/dev/null 2>&1 &
holder_pid=$!
pids+=("$holder_pid")
# Wine runs the program in the process it was started as: its command line is the program's then.
holder_runs() { tr '\0' ' ' <"/proc/$holder_pid/cmdline" 2>/dev/null | grep 'gtest_repeat=-1' >/dev/null; }
within 10 holder_runs || fail "the stand-in for an older Tarvolen did not start"
status=0
$wine "$setup" /S >/dev/null 2>&1 || status=$?
[ "$status" -eq 32 ] || fail "the upgrade exited with $status while an older Tarvolen ran, not 32"
complete || fail "the upgrade refused, yet changed the installed copy"
cmp -s "$holder" "$installed/Tarvolen.exe" || fail "the running program's file was replaced"
kill "$holder_pid"
wait "$holder_pid" 2>/dev/null || true
cp "$work/Tarvolen.exe" "$installed/Tarvolen.exe"

echo "== the installed copy's uninstaller fails: the upgrade stops"
cp "$installed/Uninstall.exe" "$work/Uninstall.exe"
cp "$failing_uninstaller" "$installed/Uninstall.exe"
status=0
$wine "$setup" /S >/dev/null 2>&1 || status=$?
wineserver --wait
[ "$status" -eq $((1603 % 256)) ] || fail "the upgrade exited with $status after the old uninstaller failed, not 1603"
[ ! -e "$installed/Tarvolen.exe" ] || fail "the upgrade installed after the old uninstaller failed"
cmp -s "$failing_uninstaller" "$installed/Uninstall.exe" || fail "the upgrade removed the old uninstaller that failed"
uninstall=$(registry_value UninstallString | sed 's/^REG_SZ *//')
[ "$uninstall" = '"C:\Tools\Tarvolen\Uninstall.exe"' ] || fail "the old copy's entry after its uninstaller failed: $uninstall"
cp "$work/Uninstall.exe" "$installed/Uninstall.exe"
cp "$work/Tarvolen.exe" "$installed/Tarvolen.exe"

echo "== an option after an unquoted /D=, which NSIS would take as part of the folder: refused"
status=0
$wine "$setup" /S '/D=C:\Tools\Tarvolen' /CurrentUser >/dev/null 2>&1 || status=$?
[ "$status" -eq 87 ] || fail "an option after /D= exited with $status, not 87"
complete && [ "$(copies_installed)" -eq 1 ] || fail "an option after /D= still changed the installed copy"

echo "== /D= quoted, as shells quote a folder with a space, is honoured"
# wine quotes an argument that holds a space, as Windows shells and deployment tools do.
$wine "$setup" /S '/D=C:\中文 目录\Tarvolen' >/dev/null 2>&1 || fail "the install into a quoted /D= exited with $?"
wineserver --wait
[ -e "$WINEPREFIX/drive_c/中文 目录/Tarvolen/Tarvolen.exe" ] || fail "the quoted /D= folder was not taken"
installed=$WINEPREFIX/drive_c/中文\ 目录/Tarvolen
[ "$(copies_installed)" -eq 1 ] || fail "$(copies_installed) copies of Tarvolen.exe after the quoted /D="
[ ! -e "$WINEPREFIX/drive_c/Tools" ] || fail "the move from C:\Tools left the folder the install had made for it"

echo "== an upgrade into another folder with /D=, inside one that was there before"
mkdir "$WINEPREFIX/drive_c/Other"
$wine "$setup" /S '/D=C:\Other\Made\Tarvolen' >/dev/null 2>&1 || fail "the upgrade into C:\Other exited with $?"
wineserver --wait
[ ! -e "$installed" ] || fail "the copy in C:\中文 目录 stayed: $(cd "$installed" && find . -type f | tr '\n' ' ')"
[ ! -e "$WINEPREFIX/drive_c/中文 目录" ] || fail "the move left the empty C:\中文 目录 that the install had made"
installed=$WINEPREFIX/drive_c/Other/Made/Tarvolen
complete || fail "the upgrade into C:\Other is not complete"
[ "$(copies_installed)" -eq 1 ] || fail "$(copies_installed) copies of Tarvolen.exe after the upgrade into C:\Other"
location=$(registry_value InstallLocation | tr -s ' ')
[ "$location" = 'REG_SZ C:\Other\Made\Tarvolen' ] || fail "InstallLocation after the upgrade into C:\Other: $location"
$wine "$installed/Uninstall.exe" /S >/dev/null 2>&1 || fail "the uninstaller exited with $?"
wineserver --wait
within 10 nothing_left >/dev/null || fail "the uninstall from C:\Other left something behind: $(nothing_left)"
# The uninstaller removes the folder that the install made around its own, and no more.
within 10 test ! -e "$WINEPREFIX/drive_c/Other/Made" || fail "the uninstall left the empty C:\Other\Made that the install had made"
[ -d "$WINEPREFIX/drive_c/Other" ] || fail "the uninstall removed C:\Other, which was there before the install"

echo "== installed for the current user alone: nothing in Program Files or HKLM"
$wine "$setup" /S /CurrentUser >/dev/null 2>&1 || fail "the install for the current user exited with $?"
user_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvolen'
user_location=$($wine reg query "$user_key" /v InstallLocation 2>/dev/null | tr -d '\r' |
  sed -n 's/^ *InstallLocation *REG_SZ *//p')
[[ $user_location == *'\AppData\Local\Programs\Tarvolen' ]] ||
  fail "the current user's entry names the folder '$user_location'"
installed=$($wine winepath -u "$user_location" 2>/dev/null | tr -d '\r')
menu_entry=$(find "$WINEPREFIX/drive_c/users" -ipath '*/Start Menu/Programs/Tarvolen.lnk' | sed -n 1p)
entry_key=$user_key
complete || fail "the install for the current user is not complete"
echo "   $user_key: InstallLocation $user_location"
[ ! -e "$WINEPREFIX/drive_c/Program Files/Tarvolen" ] || fail "the install for the current user wrote to Program Files"
! $wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "the install for the current user wrote an entry under HKLM"
[ ! -e "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tarvolen.lnk" ] ||
  fail "the install for the current user made an entry in every user's Start menu"
# reg writes in the console's code page, GBK on a Chinese Windows.
name=$(registry_value DisplayName | iconv -f GBK -t UTF-8 | sed 's/^REG_SZ *//')
[ "$name" = 'Tarvolen 1.1（当前用户）' ] || fail "the current user's copy is named '$name' in Programs and Features"
user_copy_there() { [ -f "$installed/Tarvolen.exe" ] && $wine reg query "$user_key" >/dev/null 2>&1; }

echo "== one copy per user: for all users over the user's own copy, and back"
# Asked in the wizard (no copy for all users is there yet to ask about), Cancel changes nothing.
status=0
$wine "$setup" /AllUsers >/dev/null 2>&1 &
setup_pid=$!
pids+=("$setup_pid")
question=$(window_named '^Tarvolen 安装$' "$setup_pid")
[ -n "$question" ] || fail "installing for all users over the user's own copy asked nothing"
import -window root "$packages/wine-replace-own-copy.png" 2>/dev/null || true
xdotool key --clearmodifiers Escape  # 取消
# A wizard, which bears the same title, would ask whether to stop instead of stopping.
timeout 20 tail --pid="$setup_pid" -f /dev/null || fail "the installer did not stop on 取消: no question was asked"
wait "$setup_pid" || status=$?
[ "$status" -eq $((1602 % 256)) ] || fail "cancelling the replacement of the user's own copy exited with $status, not 1602"
user_copy_there || fail "cancelling the replacement removed the user's own copy"
[ ! -e "$WINEPREFIX/drive_c/Program Files/Tarvolen" ] || fail "cancelling the replacement installed for all users"
# Silently, the mode asked for replaces the other one's copy.
$wine "$setup" /S /AllUsers >/dev/null 2>&1 || fail "for all users over the user's own copy exited with $?"
wineserver --wait
! user_copy_there || fail "for all users over the user's own copy kept it"
[ ! -e "$menu_entry" ] || fail "for all users over the user's own copy kept its Start-menu entry"
[ "$(copies_installed)" -eq 1 ] || fail "$(copies_installed) copies of Tarvolen.exe after replacing the user's own copy"
name=$($wine reg query "$uninstall_key" /v DisplayName 2>/dev/null | tr -d '\r' | sed -n 's/^ *DisplayName *REG_SZ *//p')
[ "$name" = 'Tarvolen 1.1' ] || fail "the copy for all users is named '$name' in Programs and Features"
$wine "$setup" /S /CurrentUser >/dev/null 2>&1 || fail "for the user over the copy for all users exited with $?"
wineserver --wait
user_copy_there || fail "for the user over the copy for all users installed no copy of the user's"
[ ! -e "$WINEPREFIX/drive_c/Program Files/Tarvolen" ] || fail "for the user over the copy for all users kept it"
! $wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "for the user over the copy for all users kept its entry"
[ "$(copies_installed)" -eq 1 ] || fail "$(copies_installed) copies of Tarvolen.exe after replacing the copy for all users"
complete || fail "the user's copy that replaced the one for all users is not complete"
$wine "$installed/Uninstall.exe" /S >/dev/null 2>&1 || fail "the current user's uninstaller exited with $?"
wineserver --wait
within 10 test ! -e "$installed" || fail "the current user's uninstall left: $(cd "$installed" && find . -type f | tr '\n' ' ')"
[ ! -e "$menu_entry" ] || fail "the current user's uninstall left the Start-menu entry"
! $wine reg query "$user_key" >/dev/null 2>&1 || fail "the current user's uninstall left the entry under HKCU"

echo "== both copies there: a plain /S keeps the other one; every copy is found closed first"
# A standard user's own copy beside the one for all users, as such an install leaves them: its
# folder and its entry under HKCU. (Wine's user is always an administrator, whom the installer
# never gives both.)
$wine "$setup" /S /AllUsers >/dev/null 2>&1 || fail "the install for all users exited with $?"
wineserver --wait
shared=$WINEPREFIX/drive_c/Program\ Files/Tarvolen
own=$($wine winepath -u "$user_location" 2>/dev/null | tr -d '\r')
mkdir -p "$own"
cp -r "$shared/." "$own/"
for value in "UninstallString:$user_location\\Uninstall.exe" "InstallLocation:$user_location" "DisplayVersion:1.1"; do
  $wine reg add "$user_key" /v "${value%%:*}" /d "${value#*:}" /f >/dev/null 2>&1 || fail "could not write $user_key"
done
both_there() {
  [ -f "$shared/Tarvolen.exe" ] && [ -f "$shared/Uninstall.exe" ] && [ -f "$own/Tarvolen.exe" ] &&
    $wine reg query "$uninstall_key" /v UninstallString >/dev/null 2>&1 &&
    $wine reg query "$user_key" /v UninstallString >/dev/null 2>&1
}
both_there || fail "the two copies could not be set up"
# An administrator's plain /S upgrades the copy of the mode it finds, the user's own, and leaves
# the other: nothing asked for it to be replaced.
$wine "$setup" /S >/dev/null 2>&1 || fail "a plain /S with both copies there exited with $?"
wineserver --wait
both_there || { describe_failure; fail "a plain /S with both copies there removed one"; }
# The user's own copy runs (an older release without the mutex): installing for all users,
# which replaces both, changes nothing and exits with 32.
cp "$holder" "$own/Tarvolen.exe"
$wine "$user_location\\Tarvolen.exe" --gtest_repeat=-1 --gtest_filter='FormatKilohms*' >/dev/null 2>&1 &
holder_pid=$!
pids+=("$holder_pid")
within 10 holder_runs || fail "the stand-in for the user's running Tarvolen did not start"
status=0
$wine "$setup" /S /AllUsers >/dev/null 2>&1 || status=$?
[ "$status" -eq 32 ] || fail "installing for all users while the user's own copy ran exited with $status, not 32"
both_there || { describe_failure; fail "installing for all users while the user's own copy ran removed a copy"; }
kill "$holder_pid"
wait "$holder_pid" 2>/dev/null || true
$wine "$setup" /S /AllUsers >/dev/null 2>&1 || fail "for all users over both copies exited with $?"
wineserver --wait
[ ! -e "$own" ] && ! $wine reg query "$user_key" >/dev/null 2>&1 ||
  { describe_failure; fail "for all users over both copies kept the user's own"; }
[ "$(copies_installed)" -eq 1 ] || fail "$(copies_installed) copies of Tarvolen.exe after replacing both"

echo "== a standard user beside the copy for all users"
# The tests' own build of the installer runs as the account TARVOLEN_ACCOUNT_TYPE names; the
# release asks Windows. Wine lets every user write Program Files and HKLM, so what this leaves
# out is Windows itself refusing a standard user there.
as_standard_user() { TARVOLEN_ACCOUNT_TYPE=User "$@"; }
standard_setup=$packages/account-from-environment-setup.exe
# An administrator installs it for all users, its uninstaller the tests' build too.
$wine "$standard_setup" /S /AllUsers >/dev/null 2>&1 || fail "the tests' installer for all users exited with $?"
wineserver --wait
status=0
as_standard_user $wine "$standard_setup" /S /AllUsers >/dev/null 2>&1 || status=$?
[ "$status" -eq $((740 % 256)) ] || fail "a standard user's install for all users exited with $status, not 740"
! user_copy_there || fail "a standard user's refused install for all users installed for them"
status=0
as_standard_user $wine "$shared/Uninstall.exe" /S "$in_place" >/dev/null 2>&1 || status=$?
[ "$status" -eq $((740 % 256)) ] || fail "a standard user's uninstall of the copy for all users exited with $status, not 740"
[ -f "$shared/Tarvolen.exe" ] || fail "a standard user's refused uninstall removed the copy for all users"
# Silently, the question whether to install beside the copy for all users is answered yes.
status=0
as_standard_user $wine "$standard_setup" /S >/dev/null 2>&1 || status=$?
[ "$status" -eq 0 ] ||
  { describe_failure; fail "a standard user's silent install beside the copy for all users exited with $status"; }
wineserver --wait
both_there || { describe_failure; fail "a standard user's silent install did not leave both copies"; }
# Their upgrade asks only about their own copy, then goes through the pages, in this user's mode.
setup=$standard_setup as_standard_user upgrade_in_wizard
xdotool mousemove --window "$form1" 240 20 click 1  # 退出
gone '^Tarvolen V1\.1' || fail "退出 left Tarvolen open"
wineserver --wait
both_there || { describe_failure; fail "a standard user's upgrade did not leave both copies"; }
[ "$(copies_installed)" -eq 2 ] || fail "$(copies_installed) copies of Tarvolen.exe after a standard user's upgrade"

echo "== the README's own uninstall command, typed as written: it waits and reports"
$wine "$setup" /S /AllUsers >/dev/null 2>&1 || fail "the install for all users exited with $?"
installed=$WINEPREFIX/drive_c/Program\ Files/Tarvolen
entry_key=$uninstall_key
menu_entry=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Tarvolen.lnk
complete || fail "the install for all users is not complete"
readme_uninstall='"C:\Program Files\Tarvolen\Uninstall.exe" /S _?=C:\Program Files\Tarvolen'
readme_cleanup='del "C:\Program Files\Tarvolen\Uninstall.exe" && rmdir "C:\Program Files\Tarvolen"'
for line in "$readme_uninstall" "$readme_cleanup"; do
  grep -xF -- "    $line" "$(dirname "$(realpath "$0")")/../README.md" >/dev/null || fail "README does not say: $line"
done
# The lines as typed, in batch files that cmd runs as a Windows shell would: it waits for the
# program it starts and ends with its exit code.
printf '@%s\r\n@exit %%ERRORLEVEL%%\r\n' "$readme_uninstall" >"$WINEPREFIX/drive_c/uninstall.bat"
printf '@%s\r\n' "$readme_cleanup" >"$WINEPREFIX/drive_c/cleanup.bat"
$wine "$installed/Tarvolen.exe" >/dev/null 2>&1 &
pids+=($!)
form1=$(window_named '^Tarvolen V1\.1' "$!")
[ -n "$form1" ] || fail "the installed Tarvolen showed no window"
status=0
$wine cmd /c 'C:\uninstall.bat' >/dev/null 2>&1 || status=$?
[ "$status" -eq 32 ] || fail "README's uninstall command exited with $status while Tarvolen ran, not 32"
complete || fail "README's uninstall command refused, yet removed something"
xdotool mousemove --window "$form1" 240 20 click 1  # 退出
gone '^Tarvolen V1\.1' || fail "退出 left Tarvolen open"
wineserver --wait
status=0
$wine cmd /c 'C:\uninstall.bat' >/dev/null 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "README's uninstall command exited with $status, not 0"
left=$(cd "$installed" && find . -type f)
[ "$left" = ./Uninstall.exe ] || fail "README's uninstall command returned before the removal: $left"
$wine cmd /c 'C:\cleanup.bat' >/dev/null 2>&1 || fail "README's second line exited with $?"
nothing_left >/dev/null || fail "README's uninstall commands left: $(nothing_left)"

echo "Windows installer: refused on Windows 7 and 10 before 1809; installs, starts from the" \
  "Start menu, waits for Tarvolen to close (with and without its mutex), upgrades in Chinese to" \
  "one copy in the old copy's folder or where /D= says, with no desktop shortcut unasked, stops" \
  "when the old copy's uninstaller fails," \
  "installs for the current user alone, and uninstalls without a trace, by README's command too"
