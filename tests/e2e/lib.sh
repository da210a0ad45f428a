# Helpers for the end-to-end runs: a station directory, a tmux session, keys and screen reads.
# Usage: source lib.sh KOB_BINARY SOURCE_DIR
set -u
KOB=$1
SRC=$2
STATION=$(mktemp -d /tmp/kob_e2e.XXXXXX)
SOCK="kob_e2e_$$"
SESSION=kob
trap 'tmux -L "$SOCK" kill-server 2>/dev/null; rm -rf "$STATION"' EXIT

fail() {
  echo "FAIL: $*"
  echo "--- screen ---"
  screen_text
  exit 1
}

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
start_kob() {
  tmux -L "$SOCK" -f /dev/null new-session -d -s "$SESSION" -x 100 -y 30 \
    "cd '$STATION' && TERM=xterm-256color COLORTERM=truecolor ${KOB_ENV:-} KOB_DIR='$STATION' '$KOB' $*; echo \"[exit \$?]\"; sleep 600"
  tmux -L "$SOCK" set-option -g extended-keys on >/dev/null
}

screen_text() { tmux -L "$SOCK" capture-pane -p -t "$SESSION"; }

# Waits up to $2 seconds (default 10) for text on the screen.
wait_for() {
  local text=$1 limit=${2:-10} i=0
  while [ $i -lt $((limit * 10)) ]; do
    screen_text | grep -qF -- "$text" && return 0
    sleep 0.1
    i=$((i + 1))
  done
  fail "never saw: $text"
}

keys() { tmux -L "$SOCK" send-keys -t "$SESSION" "$@"; }

# Waits up to 10 seconds until the terminal cursor stands at 0-based column $1, row $2.
wait_cursor() {
  local i=0
  while [ $i -lt 100 ]; do
    [ "$(tmux -L "$SOCK" display -p -t "$SESSION" '#{cursor_x},#{cursor_y}')" = "$1,$2" ] && return 0
    sleep 0.1
    i=$((i + 1))
  done
  fail "the cursor never reached column $1, row $2 (at $(tmux -L "$SOCK" display -p -t "$SESSION" '#{cursor_x},#{cursor_y}'))"
}
