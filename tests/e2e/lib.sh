# Helpers for the end-to-end runs: a station directory, a tmux session, keys and screen reads.
# Usage: source lib.sh KOB_BINARY SOURCE_DIR
set -u
KOB=$1
SRC=$2
STATION=$(mktemp -d /tmp/kob_e2e.XXXXXX)
SOCK="kob_e2e_$$"
SESSION=kob
# What a test started beside the logger (a daemon, a print scheduler) is ended by the commands it
# names here, before the tmux server goes and the station directory is removed.
EXIT_CMDS=()
at_exit() { EXIT_CMDS+=("$1"); }
run_exit_cmds() {
  local c
  for c in "${EXIT_CMDS[@]}"; do eval "$c"; done
  tmux -L "$SOCK" kill-server 2>/dev/null
  rm -rf "$STATION"
}
trap run_exit_cmds EXIT

# A free TCP port on 127.0.0.1 below the kernel's range of ephemeral ports: a server stopped and
# started again by a test gets it back, since no outgoing connection of another program (nor a
# client's own retry, which could connect to itself) is ever given a port there.
free_port() {
  python3 - <<'PY'
import random, socket
low = int(open("/proc/sys/net/ipv4/ip_local_port_range").read().split()[0])
for port in random.sample(range(10000, max(low, 10001)), min(2000, max(low - 10000, 1))):
    s = socket.socket()
    try:
        s.bind(("127.0.0.1", port))
    except OSError:
        continue
    finally:
        s.close()
    print(port)
    break
PY
}

# Every session of the test's tmux server, each under its name with its cursor (0-based).
show_sessions() {
  local s names
  names=$(tmux -L "$SOCK" list-sessions -F '#{session_name}' 2>/dev/null)
  [ -n "$names" ] || { echo "--- no tmux session left ---"; return; }
  for s in $names; do
    echo "--- session $s, cursor at $(tmux -L "$SOCK" display -p -t "=$s:" '#{cursor_x},#{cursor_y}') ---"
    tmux -L "$SOCK" capture-pane -p -t "=$s:"
  done
}

fail() {
  echo "FAIL: $*"
  show_sessions
  exit 1
}

# True as soon as the command after $1 succeeds, false when it still fails after $1 seconds:
#   within 10 spool_empty || fail "..."
# Every look at something the program does on its own time (the screen, a file it writes, a
# daemon's trace) goes through such a wait, so a busy machine only makes the test slower.
within() {
  local limit=$1 i=0
  shift
  until "$@"; do
    [ $i -ge $((limit * 10)) ] && return 1
    sleep 0.1
    i=$((i + 1))
  done
}
not() { ! "$@"; }

# The demo station, converted as demo.sh does.
make_station() {
  for f in "$SRC"/data/demo/*; do
    [ -f "$f" ] || continue
    iconv -f UTF-8 -t CP932 "$f" | sed 's/$/\r/' > "$STATION/$(basename "$f")"
  done
  for f in "$SRC"/data/demo/raw/*; do
    [ -f "$f" ] && cp "$f" "$STATION/"
  done
}

# Starts the logger in a 100 x 30 terminal; the shell stays when it ends so its output is seen.
# KOB_BEFORE: shell commands run in that shell first (a ulimit).
start_kob() {
  tmux -L "$SOCK" -f /dev/null new-session -d -s "$SESSION" -x 100 -y 30 \
    "cd '$STATION' && ${KOB_BEFORE:-} TERM=xterm-256color COLORTERM=truecolor ${KOB_ENV:-} KOB_DIR='$STATION' '$KOB' $*; echo \"[exit \$?]\"; sleep 600"
  tmux -L "$SOCK" set-option -g extended-keys on >/dev/null
}

screen_text() { tmux -L "$SOCK" capture-pane -p -t "$SESSION"; }

# Waits up to $2 seconds (default 10) for text on the screen.
wait_for() { within "${2:-10}" on_screen "$1" || fail "never saw: $1"; }
on_screen() { screen_text | grep -qF -- "$1"; }

# Waits up to $2 seconds (default 10) until the text is gone from the screen.
wait_gone() { within "${2:-10}" not on_screen "$1" || fail "still shows: $1"; }

# True when row $1 of the screen (from 1) matches the extended regular expression $2.
row_has() { screen_text | sed -n "$1p" | grep -qE -- "$2"; }

keys() { tmux -L "$SOCK" send-keys -t "$SESSION" "$@"; }

# Ends the tmux server and waits until it is gone: a session started while the old server is still
# going down fails ("server exited unexpectedly").
kill_server() {
  tmux -L "$SOCK" kill-server 2>/dev/null
  within 10 not tmux -L "$SOCK" list-sessions >/dev/null 2>&1 || fail "the tmux server did not end"
}

# The entry form in the 100 x 30 terminal: 0-based columns of its fields, its two form rows.
call=1 portable=8 rcvd=45 csd=78 row=8 row2=10

# The start stops on its loading lines with this prompt when one of them failed (a station of
# make_station alone has no HAMLOG files, code table nor user list).
loadfail_prompt="使えない機能があります。"

# The demo station as demo.sh makes it, with its HAMLOG files, code table and user list.
make_full_station() {
  make_station
  "$(dirname "$KOB")/tools/stationfiles/mkstation" demo "$STATION" "$SRC/data/codes" >/dev/null || fail "mkstation"
}

# start_cwdaemon PORT: the cwdaemon service on 127.0.0.1:PORT keying nothing, its trace of
# requests in $DLOG; back once it listens, stopped at the end.
start_cwdaemon() {
  DLOG="$STATION/cwdaemon.log"
  cwdaemon -n -x n -d null -p "$1" -y i >"$DLOG" 2>&1 & DPID=$!
  at_exit 'kill ${DPID:-} 2>/dev/null'
  within 10 grep -q "Press ^C to quit" "$DLOG" || fail "cwdaemon did not start: $(cat "$DLOG")"
}

# Voice memory 1 of the station, a 440 Hz tone (16-bit mono WAV, rate and seconds given), and ALSA's
# default device sent to a file (by default /dev/null) through ALSA's file plugin: the samples played
# can be read back. KOB_ENV gets ALSA_CONFIG_PATH and KOB_VOICE from voice_env.
#   voice_station RATE SECONDS [SOUND FILE]
voice_station() {
  mkdir -p "$STATION/voice"
  python3 - "$STATION/voice/VOICE1.WAV" "$1" "$2" <<'PY' || fail "VOICE1.WAV could not be written"
import math, struct, sys
rate = int(sys.argv[2]); n = rate * int(sys.argv[3])
data = b"".join(struct.pack("<h", int(9000 * math.sin(2 * math.pi * 440 * i / rate))) for i in range(n))
fmt = struct.pack("<HHIIHH", 1, 1, rate, rate * 2, 2, 16)
body = b"fmt " + struct.pack("<I", 16) + fmt + b"data" + struct.pack("<I", len(data)) + data
open(sys.argv[1], "wb").write(b"RIFF" + struct.pack("<I", len(body) + 4) + b"WAVE" + body)
PY
  printf 'pcm.!default {\n type file\n slave.pcm "nullsink"\n file "%s"\n format "raw"\n}\npcm.nullsink {\n type null\n}\n' \
    "${3:-/dev/null}" > "$STATION/asoundrc"
  voice_env="ALSA_CONFIG_PATH='$STATION/asoundrc' KOB_VOICE='$STATION/voice'"
}

# The start as far as the opening screen, the prompt after failed loading lines answered.
pass_loading() {
  within 10 opening_or_stop || fail "neither the opening screen nor the loading lines' prompt came"
  if on_screen "$loadfail_prompt"; then
    keys Space
    wait_for "何かキーを押してください。"
  fi
}
opening_or_stop() { on_screen "何かキーを押してください。" || on_screen "$loadfail_prompt"; }

# From the start into the entry.
enter_entry() {
  pass_loading
  sleep 0.3
  keys Space
  wait_for "【ＱＳＯデータ入力】"
}

# Waits up to 10 seconds until the terminal cursor stands at 0-based column $1, row $2.
wait_cursor() { within 10 cursor_is "$1,$2" || fail "the cursor never reached column $1, row $2"; }
cursor_is() { [ "$(tmux -L "$SOCK" display -p -t "$SESSION" '#{cursor_x},#{cursor_y}')" = "$1" ]; }

# Keys typed once the cursor stands at column $1, row $2: each field is typed when it is ready.
at() { wait_cursor "$1" "$2"; shift 2; keys "$@"; }

# One contact by the function keys: the six-letter call $1, F4, the number $2, F10, Return; then
# waits for the next page's number $3.
log_contact() {
  at $call $row $(echo "$1" | sed 's/./& /g')
  at $portable $row F4
  at $rcvd $row $(echo "$2" | sed 's/./& /g')
  at $((rcvd + 3)) $row F10
  at $csd $row2 Enter
  wait_for "No.$3"
}

# STOP and "end without saving": the logger ends with status 0 and its shell line shows it.
quit_kob() {
  keys C-c
  wait_for "ＫＯＢ を終了します"
  sleep 0.3
  keys 2
  wait_for "[exit 0]"
}
