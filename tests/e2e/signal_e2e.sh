#!/usr/bin/env bash
# Signals that end the program (SIGTERM, SIGHUP, SIGUSR1, SIGPIPE, SIGXCPU) while the entry
# screen waits: the terminal comes back whole.
source "$(dirname "$0")/lib.sh"
make_station
base=$SOCK
for sig in TERM HUP USR1 PIPE XCPU; do
  SOCK="${base}_$sig"
  start_kob
  enter_entry
  pid=$(tmux -L "$SOCK" list-panes -t "$SESSION" -F '#{pane_pid}')
  kob=$(pgrep -P "$pid" -x kob)
  [ -n "$kob" ] || fail "no kob process under the pane"
  kill -s "$sig" "$kob"
  wait_for "[exit"
  [ "$(tmux -L "$SOCK" display -p -t "$SESSION" '#{alternate_on}')" = "0" ] || fail "$sig: alternate screen still on"
  [ "$(tmux -L "$SOCK" display -p -t "$SESSION" '#{cursor_flag}')" = "1" ] || fail "$sig: cursor still hidden"
  screen_text | grep -qF "1Call j" && fail "$sig: the logger's screen is still shown"
  kill_server
done
SOCK=$base
echo "1 passed, 0 failed"
