#!/usr/bin/env bash
# Tarvolen's installer and uninstaller after what users and tools do by hand, under Wine in
# Chinese, in a fresh prefix of its own, every exit code read whole as Windows reports it:
# - a copy whose folder was deleted by hand is taken for removed: its entry, shortcuts and empty
#   folders are tidied, silently or after a plain statement in the wizard, and the install goes
#   on, for all users, for the user alone, with /D= elsewhere and across modes; the desktop
#   shortcut the user had is kept;
# - records edited in the registry are trusted only as far as they name what the installation
#   made: a CreatedFolder of a drive's root, of a known folder, or not above the install folder
#   by whole names leaves only the install folder to go; an UninstallString that names no
#   uninstaller of Tarvolen's in a folder of its own is neither run nor removed;
# - the uninstall command of the entry (QuietUninstallString, what winget runs) returns when all
#   is removed, with the uninstaller's exit code, and leaves no file; a folder in use by another
#   program goes at the next restart, and the code says so (3010);
# - /AllUsers over the user's own copy in the wizard asks once and shows no mode page: the
#   desktop shortcut is kept and every folder recorded is one the installation made.
#
#   wine_installer_recovery_test.sh PACKAGES_DIR RUN_COMMAND_LINE_EXE FAILING_UNINSTALLER_EXE
# RUN_COMMAND_LINE_EXE runs a command line whole, as winget does, and reports its exit code.
set -euo pipefail
packages=$(realpath "$1")
run_command_line=$(realpath "$2")
failing_uninstaller=$(realpath "$3")
. "$(dirname "$(realpath "$0")")/desktop_test.sh"
on_own_x_server "$@"
with_fixed_addresses "$@"
begin_test
failure_pictures=$packages
describe_failure() {
  echo "Tarvolen's files in the prefix:"
  find "$WINEPREFIX/drive_c" -ipath '*tarvolen*' -not -ipath '*/temp/*' 2>/dev/null | sed -n 1,30p
  local root
  for root in HKLM HKCU; do
    $wine reg query "$root\\$uninstall_path" 2>/dev/null | tr -d '\r' | iconv -f GBK -t UTF-8 | grep . || true
  done
}
use_wine
export WINEPREFIX=$work/prefix
use_chinese_desktop
use_window_manager
$wine wineboot --init >/dev/null 2>&1
$wine winecfg -v win10 >/dev/null 2>&1
wineserver --wait
drive=$WINEPREFIX/drive_c
cp "$packages/Tarvolen-1.1-win64-setup.exe" "$drive/setup.exe"
cp "$run_command_line" "$drive/run_command_line.exe"

uninstall_path='Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvolen'
all_users_key="HKLM\\$uninstall_path"
user_key="HKCU\\$uninstall_path"
profile=$($wine cmd /c 'echo %USERPROFILE%' 2>/dev/null | tr -d '\r')
[[ $profile == 'C:\'* ]] || fail "the prefix names no profile: $profile"
unix() { $wine winepath -u "$1" 2>/dev/null | tr -d '\r'; }
documents=$(unix "$profile\\Documents")
user_programs=$(unix "$profile\\AppData\\Local\\Programs")
public_desktop=$drive/users/Public/Desktop
user_desktop=$(unix "$profile\\Desktop")

# Runs a Windows command line whole and waits for it: its exit code in $status, in full.
run() {
  printf '%s' "$1" >"$drive/command.txt"
  status=$({ $wine 'C:\run_command_line.exe' 'C:\command.txt' 2>/dev/null || true; } | tr -d '\r' | tail -n 1)
  [[ $status =~ ^[0-9]+$ ]] || fail "no exit code from: $1"
}
expect() {
  local code=$1 command=$2
  run "$command"
  [ "$status" -eq "$code" ] || fail "$command: exit code $status, not $code"
}
value() {
  $wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p" |
    iconv -f GBK -t UTF-8
}
has_key() { $wine reg query "$1" >/dev/null 2>&1; }
# The copy of the entry KEY is complete: its program, uninstaller and libraries in its folder.
complete() {
  local folder file
  folder=$(unix "$(value "$1" InstallLocation)")
  [ -n "$folder" ] || { echo "no entry $1"; return 1; }
  for file in Tarvolen.exe Uninstall.exe Qt6Core.dll platforms/qwindows.dll; do
    [ -f "$folder/$file" ] || { echo "missing: $folder/$file"; return 1; }
  done
}
copies() { find "$drive" -iname Tarvolen.exe -not -ipath '*/temp/*' | wc -l; }
# The entry's own uninstall command, run as winget runs it.
uninstall_quietly() {
  local command
  command=$(value "$1" QuietUninstallString)
  [ -n "$command" ] || fail "the entry $1 has no QuietUninstallString"
  run "$command"
}
# The uninstall command deletes its copy of the uninstaller before it ends.
no_uninstaller_copy() { [ -z "$(find "$drive/users" -iname 'Tarvolen-Uninstall.exe')" ]; }
nothing_left() {
  local left
  left=$(find "$drive" \( -ipath '*tarvolen*' -o -iname 'Uninstall.exe' \) -not -path "$drive/setup.exe" \
    -not -ipath '*/windows/*' 2>/dev/null | head -n 5)
  [ -z "$left" ] || { echo "left: $left"; return 1; }
  ! has_key "$all_users_key" || { echo "left: $all_users_key"; return 1; }
  ! has_key "$user_key" || { echo "left: $user_key"; return 1; }
}

# Enter on the finish page: 运行 Tarvolen and the shortcut's box as they stand, then Tarvolen
# closed with 退出.
finish_and_close_tarvolen() {
  local form1 status=0
  xdotool key --clearmodifiers Return
  timeout 20 tail --pid="$1" -f /dev/null || fail "the finish page did not close"
  wait "$1" || status=$?
  [ "$status" -eq 0 ] || fail "the wizard exited with $status"
  form1=$(window_named '^Tarvolen V1\.1')
  [ -n "$form1" ] || fail "the finish page started no Tarvolen"
  xdotool mousemove --window "$form1" 240 20 click 1  # 退出
  gone '^Tarvolen V1\.1' || fail "退出 left Tarvolen open"
  wineserver --wait
}
finish_page() {
  local pixel
  pixel=$(window_pixel "$1" 40 150)
  [ -n "$pixel" ] && [ $((16#${pixel:1:2} + 16#${pixel:3:2})) -lt 160 ]
}
# The wizard as a user who takes every default walks it: setup.exe with the options given, the
# message that comes first (a picture kept as PICTURE) and Enter on it, then Enter on the
# welcome, licence and folder pages, after which the files install and the finish page comes.
# An upgrade and a mode chosen on the command line show no mode page, so three pages are all.
# The installer's process in $setup_pid.
walk_wizard() {
  local picture=$1 message wizard page before
  shift
  $wine 'C:\setup.exe' "$@" >/dev/null 2>&1 &
  setup_pid=$!
  pids+=("$setup_pid")
  message=$(window_named '^Tarvolen 安装$' "$setup_pid")
  [ -n "$message" ] || fail "setup.exe $*: no message before the pages"
  import -window root "$packages/$picture" 2>/dev/null || true
  xdotool key --clearmodifiers Return  # 确定
  for _ in $(seq 100); do xdotool getwindowname "$message" >/dev/null 2>&1 || break; sleep 0.1; done
  wizard=$(window_named '^Tarvolen 安装' "$setup_pid")
  [ -n "$wizard" ] || fail "setup.exe $*: no pages after the message"
  for page in welcome licence folder; do
    before=$(window_pixels "$wizard")
    xdotool key --clearmodifiers Return
    window_changed "$wizard" "$before" || fail "setup.exe $*: the installer stayed on its $page page"
  done
  within 40 finish_page "$wizard" || fail "setup.exe $*: no finish page after three pages (a mode page came?)"
}

echo "== a copy for all users whose folder was deleted by hand: installed again silently"
expect 0 '"C:\setup.exe" /S'
mkdir -p "$public_desktop"
cp "$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Tarvolen.lnk" "$public_desktop/"
rm -rf "$drive/Program Files/Tarvolen"
expect 0 '"C:\setup.exe" /S'
complete "$all_users_key" || fail "the install over the deleted copy is not complete"
[ "$(value "$all_users_key" InstallLocation)" = 'C:\Program Files\Tarvolen' ] ||
  fail "the install over the deleted copy went to $(value "$all_users_key" InstallLocation)"
[ -e "$public_desktop/Tarvolen.lnk" ] || fail "the desktop shortcut the user had is gone"
echo "== its uninstall command, as winget runs it: ends when all is removed"
uninstall_quietly "$all_users_key"
[ "$status" -eq 0 ] || fail "the QuietUninstallString exited with $status, not 0"
nothing_left || fail "the QuietUninstallString left something: $(nothing_left)"
no_uninstaller_copy ||
  fail "the QuietUninstallString left its copy of the uninstaller in %TEMP%"

echo "== a copy for the user deleted by hand: installed again elsewhere, then for all users"
rm -rf "$user_programs"
expect 0 '"C:\setup.exe" /S /CurrentUser'
[ "$(value "$user_key" CreatedFolder)" = "$profile\\AppData\\Local\\Programs" ] ||
  fail "the user's install recorded CreatedFolder '$(value "$user_key" CreatedFolder)'"
rm -rf "$user_programs/Tarvolen"
expect 0 '"C:\setup.exe" /S /CurrentUser /D=C:\Elsewhere\Tarvolen'
[ "$(value "$user_key" InstallLocation)" = 'C:\Elsewhere\Tarvolen' ] ||
  fail "after the deleted copy, /D= went to '$(value "$user_key" InstallLocation)'"
complete "$user_key" || fail "the user's install over the deleted copy is not complete"
[ ! -e "$user_programs" ] || fail "the empty folder the deleted copy's install had made stayed"
rm -rf "$drive/Elsewhere/Tarvolen"
expect 0 '"C:\setup.exe" /S /AllUsers'
! has_key "$user_key" || fail "the entry of the user's deleted copy stayed beside the copy for all users"
[ ! -e "$drive/Elsewhere" ] || fail "the empty C:\\Elsewhere that the deleted copy's install had made stayed"
complete "$all_users_key" || fail "the install for all users over the user's deleted copy is not complete"
[ "$(copies)" -eq 1 ] || fail "$(copies) copies of Tarvolen.exe"

echo "== deleted by hand, then the wizard: a statement, and the pages of an upgrade"
cp "$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Tarvolen.lnk" "$public_desktop/"
rm -rf "$drive/Program Files/Tarvolen"
walk_wizard wine-deleted-copy-statement.png
import -window root "$packages/wine-deleted-copy-finish.png" 2>/dev/null || true
finish_and_close_tarvolen "$setup_pid"
complete "$all_users_key" || fail "the wizard after the deleted copy did not install"
[ -e "$public_desktop/Tarvolen.lnk" ] || fail "the wizard dropped the desktop shortcut the user had"
uninstall_quietly "$all_users_key"
[ "$status" -eq 0 ] || fail "the uninstall after the wizard exited with $status"
rm -f "$public_desktop/Tarvolen.lnk"
nothing_left || fail "the uninstall after the wizard left: $(nothing_left)"

echo "== edited records: CreatedFolder names a folder the installation did not make"
mkdir -p "$drive/Mine" "$documents"
[ -z "$(ls -A "$documents")" ] || fail "the test's Documents folder is not empty"
# The install folder, CreatedFolder as edited, the folders that must stay after the uninstall,
# and those that must go with the install folder.
cases=(
  'C:\Tools\Tarvolen|C:\|C:\Tools C:\Mine|'
  "$profile\\Documents\\工具\\Tarvolen|$profile\\Documents|$profile\\Documents\\工具|"
  "$profile\\Documents\\工具\\Tarvolen|$profile\\Documents\\工|$profile\\Documents\\工具|"
  "$profile\\Documents\\工具\\Tarvolen|$profile\\Documents\\工具|$profile\\Documents|$profile\\Documents\\工具"
  "$profile\\Documents\\Tarvolen|$profile\\Documents|$profile\\Documents|"
  'C:\Tools\Tarvolen|C:\Tools\|C:\Mine|C:\Tools'
)
for case in "${cases[@]}"; do
  IFS='|' read -r folder created kept removed <<<"$case"
  expect 0 "\"C:\\setup.exe\" /S /D=$folder"
  $wine reg add "$all_users_key" /v CreatedFolder /d "$created" /f >/dev/null 2>&1
  [ "$(value "$all_users_key" CreatedFolder)" = "$created" ] || fail "could not edit CreatedFolder to $created"
  uninstall_quietly "$all_users_key"
  [ "$status" -eq 0 ] || fail "the uninstall with CreatedFolder $created exited with $status"
  [ ! -e "$(unix "$folder")" ] || fail "the uninstall with CreatedFolder $created left $folder"
  [ -d "$drive/Mine" ] || fail "the uninstall with CreatedFolder $created removed C:\\Mine"
  [ -d "$documents" ] || fail "the uninstall with CreatedFolder $created removed Documents"
  for stay in $kept; do
    [ -d "$(unix "$stay")" ] || fail "the uninstall with CreatedFolder $created removed $stay"
  done
  for go in $removed; do
    [ ! -e "$(unix "$go")" ] || fail "the uninstall with CreatedFolder $created left $go"
  done
  echo "   /D=$folder, CreatedFolder $created: removed $folder $removed, kept $kept"
  rm -rf "$drive/Tools" "$documents/工具"
  nothing_left || fail "the uninstall with CreatedFolder $created left: $(nothing_left)"
done

echo "== edited records: an UninstallString that names no uninstaller of Tarvolen's"
expect 0 '"C:\setup.exe" /S'
# Run, the stand-in would fail with 32 and so stop the install.
cp "$failing_uninstaller" "$documents/Uninstall.exe"
$wine reg add "$all_users_key" /v UninstallString /d "\"$profile\\Documents\\Uninstall.exe\"" /f >/dev/null 2>&1
expect 0 '"C:\setup.exe" /S'
[ -f "$documents/Uninstall.exe" ] || fail "the install removed the file the edited UninstallString named"
complete "$all_users_key" || fail "the install over the edited UninstallString is not complete"
[ "$(value "$all_users_key" UninstallString)" = '"C:\Program Files\Tarvolen\Uninstall.exe"' ] ||
  fail "the entry after the edited UninstallString: $(value "$all_users_key" UninstallString)"
rm "$documents/Uninstall.exe"

echo "== the uninstall command while Tarvolen runs: 32, nothing removed"
$wine 'C:\Program Files\Tarvolen\Tarvolen.exe' >/dev/null 2>&1 &
pids+=($!)
form1=$(window_named '^Tarvolen V1\.1' "$!")
[ -n "$form1" ] || fail "the installed Tarvolen showed no window"
uninstall_quietly "$all_users_key"
[ "$status" -eq 32 ] || fail "the QuietUninstallString exited with $status while Tarvolen ran, not 32"
complete "$all_users_key" || fail "the QuietUninstallString refused, yet removed something"
no_uninstaller_copy ||
  fail "the refused QuietUninstallString left its copy of the uninstaller in %TEMP%"
xdotool mousemove --window "$form1" 240 20 click 1  # 退出
gone '^Tarvolen V1\.1' || fail "退出 left Tarvolen open"
wineserver --wait
uninstall_quietly "$all_users_key"
nothing_left || fail "the uninstall after Tarvolen closed left: $(nothing_left)"

echo "== a folder in use by another program: removed at the next restart (3010)"
expect 0 '"C:\setup.exe" /S /D=C:\Tools\Tarvolen'
# A console left in the install folder, as a user leaves one.
mkfifo "$work/console-input"
(cd "$drive/Tools/Tarvolen" && exec $wine cmd <"$work/console-input" >/dev/null 2>&1) &
console=$!
pids+=("$console")
exec {console_input}>"$work/console-input"  # held open, the console waits for its next line
console_runs() { pgrep -f 'cmd\.exe' >/dev/null; }
within 10 console_runs || fail "the console in the install folder did not start"
uninstall_quietly "$all_users_key"
[ "$status" -eq 3010 ] || fail "the uninstall with its folder in use exited with $status, not 3010"
[ -d "$drive/Tools/Tarvolen" ] && [ -z "$(ls -A "$drive/Tools/Tarvolen")" ] ||
  fail "the folder in use is not left empty: $(ls -A "$drive/Tools/Tarvolen" 2>&1)"
! has_key "$all_users_key" || fail "the uninstall with its folder in use kept its entry"
# What waits for the restart, as Windows keeps it: pairs of a path and where it goes (nowhere).
$wine reg export 'HKLM\System\CurrentControlSet\Control\Session Manager' 'C:\session-manager.reg' >/dev/null 2>&1
pending=$(python3 -c '
import re, sys
text = open(sys.argv[1], encoding="utf-16").read().replace("\\\n", "")
found = re.search(r"\"PendingFileRenameOperations\"=hex\(7\):([0-9a-f,\s]*)", text)
data = bytes(int(b, 16) for b in re.findall(r"[0-9a-f]{2}", found.group(1))) if found else b""
print(" | ".join(data.decode("utf-16-le").split("\0")))' "$drive/session-manager.reg")
echo "   pending at the restart: $pending"
exec {console_input}>&-  # the console ends
wait "$console" 2>/dev/null || true
wineserver --wait
[ -d "$drive/Tools/Tarvolen" ] || fail "the folder in use went before the restart"
$wine wineboot -r >/dev/null 2>&1  # Wine's restart carries out what waits for it
wineserver --wait
[ ! -e "$drive/Tools" ] || fail "the restart left $(find "$drive/Tools" | tr '\n' ' ')"

echo "== /AllUsers over the user's own copy in the wizard: one question, no mode page"
expect 0 '"C:\setup.exe" /S /CurrentUser'
mkdir -p "$user_desktop"
cp "$(find "$drive/users" -ipath '*/Start Menu/Programs/Tarvolen.lnk' | sed -n 1p)" "$user_desktop/Tarvolen.lnk"
walk_wizard wine-replace-own-copy.png /AllUsers
import -window root "$packages/wine-own-copy-finish.png" 2>/dev/null || true
finish_and_close_tarvolen "$setup_pid"
complete "$all_users_key" || fail "the wizard for all users did not install"
! has_key "$user_key" || fail "the user's own copy stayed beside the one for all users"
[ ! -e "$user_programs" ] || fail "the folder the user's copy had made stayed: $user_programs"
[ "$(value "$all_users_key" CreatedFolder)" = 'C:\Program Files\Tarvolen' ] ||
  fail "the install for all users recorded CreatedFolder '$(value "$all_users_key" CreatedFolder)'"
[ ! -e "$user_desktop/Tarvolen.lnk" ] || fail "the shortcut of the removed copy stayed on the user's desktop"
[ -e "$public_desktop/Tarvolen.lnk" ] || fail "the desktop shortcut the user had was not kept"
uninstall_quietly "$all_users_key"
[ "$status" -eq 0 ] || fail "the last uninstall exited with $status"
nothing_left || fail "the last uninstall left: $(nothing_left)"

echo "Windows installer after changes by hand: deleted copies tidied and replaced in either" \
  "mode and the wizard, edited records not trusted, the uninstall command waits and reports" \
  "(0, 32, 3010), a folder in use removed at the restart, no mode page after the one-copy question"
