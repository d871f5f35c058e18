# How every test that uses Tarvolen on a desktop begins. Sourced, not run, once the script has
# read its arguments:
#
#   . "$(dirname "$(realpath "$0")")/desktop_test.sh"
#   on_own_x_server "$@"      # runs the script again on an X server of its own
#   in_own_bus_session "$@"   # runs it again in a D-Bus session of its own
#   with_fixed_addresses "$@" # runs it again without address randomisation, for Wine
#   begin_test                # $work, $pids, and fail
#
# A test says more on failure in a function describe_failure of its own, and keeps a picture
# of the screen at the failure in the folder failure_pictures names.

test_script=$(realpath "$0")
test_helpers=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
. "$test_helpers/x11_windows.sh"

# Each runs the script again inside what it names, unless this run already is the one inside;
# a script started from a test's run still gets its own.
on_own_x_server() {
  [ "${TARVOLEN_OWN_X_SERVER:-}" = "$test_script" ] && return 0
  exec env TARVOLEN_OWN_X_SERVER="$test_script" "$test_helpers/with_x_server.sh" "$test_script" "$@"
}
# Wine's start fails now and then in a randomised address layout (see tools/wine-run): a test
# that runs Wine runs without address randomisation, as do all the processes it starts.
with_fixed_addresses() {
  [ "${TARVOLEN_FIXED_ADDRESSES:-}" = "$test_script" ] && return 0
  exec env TARVOLEN_FIXED_ADDRESSES="$test_script" \
    setarch "$(uname -m)" --addr-no-randomize "$test_script" "$@"
}
in_own_bus_session() {
  [ "${TARVOLEN_OWN_BUS:-}" = "$test_script" ] && return 0
  exec env TARVOLEN_OWN_BUS="$test_script" dbus-run-session -- "$test_script" "$@"
}

# A folder for the test's files ($work) and a list of the processes it starts ($pids), all
# ended on any exit, with Wine in every prefix made in the folder.
begin_test() {
  work=$(mktemp -d)
  pids=()
  trap end_test EXIT
}

end_test() {
  local pid prefix
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for prefix in "$work"/prefix*; do
    [ -d "$prefix" ] && { WINEPREFIX=$prefix wineserver -k 2>/dev/null || true; }
  done
  # A browser's helpers may still be writing their profile as they end.
  rm -rf "$work" 2>/dev/null || { sleep 1; rm -rf "$work"; }
}

fail() {
  echo "FAIL: $*"
  if declare -F describe_failure >/dev/null; then describe_failure || true; fi
  if [ -n "${failure_pictures:-}" ] && [ -n "${DISPLAY:-}" ] &&
    import -window root "$work/screen.png" 2>/dev/null; then
    local picture
    picture=$failure_pictures/$(basename "$test_script" .sh)-failure.png
    cp "$work/screen.png" "$picture" && echo "the screen at the failure: $picture"
  fi
  exit 1
}

# The program's standard error in each file given (named stderr-WHEN), the empty ones left out.
show_stderr() {
  local log
  for log in "$@"; do
    [ -s "$log" ] && { echo "Tarvolen's standard error (${log##*/stderr-}):"; cat "$log"; }
  done
  return 0
}

# The desktop of a Chinese user: the standard one, in Chinese.
use_chinese_desktop() {
  use_standard_desktop
  use_chinese_locale "$work/locale" || fail "could not build the zh_CN.UTF-8 locale"
}

# openbox managing the windows, ended with the test.
use_window_manager() {
  start_window_manager || fail "openbox did not start"
  pids+=("$window_manager")
}

# Wine as the Windows tests run it, in $wine: quiet, without the .NET and HTML engines it would
# offer to download, and without the menu builder, which would copy every shortcut an installer
# makes into the desktop's own menus. Its prefix's desktop and documents are links into a home of
# the test's own, not the user's.
use_wine() {
  wine=$(package_program wine64 wine64) || fail "wine64 is not installed"
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  # Font caches stay where they are: built anew for every test, they would take Wine seconds.
  export XDG_CACHE_HOME=${XDG_CACHE_HOME:-$HOME/.cache}
  export HOME=$work/home
  mkdir -p "$HOME"
}
