# Finding and watching windows on an X server, for the tests that use Tarvolen as a person
# would. Sourced, not run.

# Starts openbox and waits until it manages windows: a window mapped while it is still starting
# up may never be shown. Its process id is left in $window_manager.
start_window_manager() {
  openbox >/dev/null 2>&1 &
  window_manager=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep 'window id' >/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# The window whose title matches, waited for until it is mapped and painted (a window not yet
# painted shows one colour); nothing when none comes, or as soon as the process whose id is
# given second has ended.
window_named() {
  local id="" colours
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | sed -n 1p) && [ -n "$id" ] && break
    [ -n "${2:-}" ] && ! kill -0 "$2" 2>/dev/null && return 0
    sleep 0.1
  done
  [ -n "$id" ] || return 0
  for _ in $(seq 100); do
    colours=$(import -window "$id" miff:- 2>/dev/null | identify -format '%k' - 2>/dev/null) || colours=0
    [ "${colours:-0}" -gt 8 ] && break
    sleep 0.1
  done
  echo "$id"
}

# Runs the command given every tenth of a second until it succeeds, for at most SECONDS.
#   within SECONDS COMMAND [ARGUMENT...]
within() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Whether the window whose title matches is gone, waited for.
gone() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# The window's pixels, as one checksum.
window_pixels() {
  import -window "$1" rgba:- 2>/dev/null | md5sum | cut -d' ' -f1
}

# Waits until the window shows other pixels than `before` (a checksum of window_pixels) twice in
# a row, as when a wizard has moved on to its next page.
window_changed() {
  local differ=0
  for _ in $(seq 200); do
    if [ "$(window_pixels "$1")" != "$2" ]; then
      differ=$((differ + 1))
      [ "$differ" -ge 2 ] && return 0
    else
      differ=0
    fi
    sleep 0.1
  done
  return 1
}

# One pixel of the window as ImageMagick writes it, such as "#1C2A8CFF".
window_pixel() {
  import -window "$1" -crop "1x1+$2+$3" txt:- 2>/dev/null | grep -o '#[0-9A-F]\{8\}' | sed -n 1p
}

# What the focused control copies to the clipboard with Ctrl+A (when asked) and Ctrl+C. xclip
# first owns the clipboard with a marker and ends when the program takes the clipboard over:
# the moment to read it. Neither xclip may hold the output of a $(...) open.
copied() {
  local marker="tarvolen-test-$$-$RANDOM" owner
  printf '%s' "$marker" | xclip -quiet -selection clipboard >/dev/null 2>&1 &
  owner=$!
  for _ in $(seq 50); do
    [ "$(timeout 5 xclip -o -selection clipboard 2>/dev/null)" = "$marker" ] && break
    sleep 0.1
  done
  [ "${1:-}" = "all" ] && xdotool key --clearmodifiers ctrl+a
  xdotool key --clearmodifiers ctrl+c
  timeout 5 tail --pid="$owner" -f /dev/null || kill "$owner" 2>/dev/null || true
  timeout 5 xclip -o -selection clipboard 2>/dev/null | tr -d '\r'
}

# The X server hands the program clicks and keys in the order they were made, and the program
# deals with each before the next: a field clicked is focused before the keys that follow, a
# conversion clicked has written its results before the next click reads them.

# The text of the main window's field at the given point, selected and copied.
field_text() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
  copied all
}

# The texts of the main window's three triangle fields.
triangle_texts() {
  echo "$(field_text "$1" 400 44) $(field_text "$1" 400 84) $(field_text "$1" 400 124)"
}

# Types the star 1, 2, 3 into the main window, converts it and reads the triangle back.
convert_star() {
  xdotool mousemove --window "$1" 100 46 click 1  # Text1
  for key in 1 Tab 2 Tab 3; do xdotool key --clearmodifiers "$key"; done
  xdotool mousemove --window "$1" 240 108 click 1  # 星形到三角形
  triangle_texts "$1"
}

# Chinese, as on a Chinese desktop: zh_CN.UTF-8 built into the folder given, so that the
# machine's own locales stay as they are.
use_chinese_locale() {
  local said
  mkdir -p "$1"
  said=$(localedef -i zh_CN -f UTF-8 "$1/zh_CN.UTF-8" 2>&1) || true
  # localedef ends with 1 on mere warnings, and leaves a folder where it failed: what counts is
  # whether the locale now loads.
  if [ "$(LOCPATH=$1 LC_ALL=zh_CN.UTF-8 locale charmap 2>/dev/null)" != UTF-8 ]; then
    echo "zh_CN.UTF-8 could not be made (the locales package brings what localedef reads): $said" >&2
    return 1
  fi
  export LOCPATH=$1
  export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 2>/dev/null
}

# A standard desktop for the program, whatever the one around the test sets: the X server's own
# platform, one device pixel per pixel at 96 dots per inch, Qt's own style and palette.
use_standard_desktop() {
  unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI QT_USE_PHYSICAL_DPI \
    QT_ENABLE_HIGHDPI_SCALING QT_AUTO_SCREEN_SCALE_FACTOR QT_SCALE_FACTOR_ROUNDING_POLICY \
    QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE
}

# Programs that Debian keeps off PATH, found through their packages: wine64, and the AT-SPI
# bus launcher that accessibility clients start.
package_program() {
  command -v "$2" 2>/dev/null || dpkg -L "$1" 2>/dev/null | grep "/$2\$" | sed -n 1p
}

# A length of the windows at a scale, such as 1.5, in the screen's pixels, rounded.
scaled() { awk -v pixels="$1" -v scale="$2" 'BEGIN { printf "%d", pixels * scale + 0.5 }'; }
