# Orca, the screen reader of GNOME and Debian, as the tests listen to it. Sourced, not run, by a
# test inside its own X server and D-Bus session (desktop_test.sh), with the AT-SPI bus running.
#
#   start_orca           # Orca on that bus, speaking nowhere, its speech in $work/orca.log
#   awaited=PATTERNS heard KEY...
#                        # the keys typed one by one; what Orca said meanwhile, a line each,
#                        # once it has said what the patterns (grep -E, ";" between) match
#
# A KEY is an xdotool key name (Tab, shift+Tab, Return) or type:TEXT.
#
# Orca reads its settings from a folder of the test's, and says everything it would speak in its
# debug output. Its voice is one that speaks nowhere: a test on a user's desktop makes no sound.
# Orca refuses to start beside another Orca of the same user, which it finds with pgrep: this
# one is shown none. Nor is it ever started with --replace, which kills every Orca of the user.

start_orca() {
  local settings=$work/orca-settings bin=$work/orca-bin
  mkdir -p "$settings" "$bin"
  cat >"$settings/user-settings.conf" <<'JSON'
{"general": {"speechServerFactory": "silent_speech", "enableKeyEcho": false,
             "enableEchoByCharacter": false, "enableEchoByWord": false,
             "enableEchoBySentence": false, "enableTutorialMessages": false},
 "profiles": {"default": {"profile": ["Default", "default"]}},
 "pronunciations": {}, "keybindings": {}}
JSON
  # Orca looks for speech servers among the modules of its settings folder too.
  cat >"$settings/silent_speech.py" <<'PYTHON'
from orca import speechserver


class SpeechServer(speechserver.SpeechServer):
    _only = None

    @staticmethod
    def getFactoryName():
        return "silent"

    @staticmethod
    def getSpeechServers():
        return [SpeechServer.getSpeechServer()]

    @staticmethod
    def getSpeechServer(info=None):
        if SpeechServer._only is None:
            SpeechServer._only = SpeechServer()
        return SpeechServer._only

    @staticmethod
    def shutdownActiveServers():
        pass

    def getInfo(self):
        return ["silent", "silent"]

    def getVoiceFamilies(self):
        return []
PYTHON
  printf '#!/bin/sh\nexit 1\n' >"$bin/pgrep"
  chmod +x "$bin/pgrep"
  # Orca writes its debug output in blocks, but line by line to a terminal: script gives it one
  # and copies each line to the log as it comes.
  PATH="$bin:$PATH" script --quiet --flush --command \
    "orca --user-prefs '$settings' --debug-file /dev/tty" "$work/orca.log" >/dev/null 2>&1 </dev/null &
  pids+=($!)
  within 30 grep -aq 'SPEECH: Initialized' "$work/orca.log" 2>/dev/null ||
    fail "Orca did not start: $(tail -n 5 "$work/orca.log")"
}

# What Orca has said since the log had the given size, one utterance a line.
said_since() {
  tail -c +$(($1 + 1)) "$work/orca.log" | tr -d '\r' | grep -a ' - SPEECH OUTPUT: ' |
    sed -E "s/^.* - SPEECH OUTPUT: '(.*)'( voice=[a-z]+)? ?\{.*\}\$/\1/" || true
}

# Waits until Orca has written nothing to its log for a second, for at most ten.
orca_quiet() {
  local size last=-1 still=0
  for _ in $(seq 100); do
    size=$(stat -c %s "$work/orca.log")
    if [ "$size" = "$last" ]; then
      still=$((still + 1))
      [ "$still" -ge 10 ] && return 0
    else
      still=0
      last=$size
    fi
    sleep 0.1
  done
}

heard() {
  local before key
  before=$(stat -c %s "$work/orca.log")
  for key in "$@"; do
    case $key in
      type:*) xdotool type --delay 60 "${key#type:}" ;;
      *) xdotool key --clearmodifiers "$key" ;;
    esac
    orca_quiet
  done
  # Orca may speak a while after the events it speaks of: what must be heard is waited for.
  if [ -n "${awaited:-}" ]; then
    within 10 all_said "$before" "$awaited" || true
    orca_quiet
  fi
  said_since "$before"
}

# Whether Orca has said each of the patterns (";" between) since the log had the given size.
all_said() {
  local said pattern
  local -a patterns
  said=$(said_since "$1")
  IFS=';' read -r -a patterns <<<"$2"
  for pattern in "${patterns[@]}"; do
    grep -qE -- "$pattern" <<<"$said" || return 1
  done
}

# Checks what was heard against what must be heard once and what must never be: patterns of
# grep -E, separated by ";". Prints the verdict; fails with 1 on any miss.
#   check_heard NAME HEARD ONCE NEVER
check_heard() {
  local name=$1 heard=$2 pattern count missed=""
  local -a once never
  IFS=';' read -r -a once <<<"$3"
  IFS=';' read -r -a never <<<"$4"
  for pattern in "${once[@]}"; do
    count=$(grep -cE -- "$pattern" <<<"$heard" || true)
    [ "$count" = 1 ] || missed+="  heard \"$pattern\" $count times, not once"$'\n'
  done
  for pattern in "${never[@]}"; do
    grep -qE -- "$pattern" <<<"$heard" && missed+="  heard \"$pattern\""$'\n'
  done
  if [ -z "$missed" ]; then
    echo "ok: $name: heard $(grep . <<<"$heard" | sed 's/^/"/; s/$/"/' | paste -sd ' ')"
    return 0
  fi
  printf 'FAIL: %s\n%s  all that Orca said:\n%s\n' "$name" "$missed" "$(sed 's/^/    /' <<<"$heard")"
  return 1
}
