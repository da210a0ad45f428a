#!/usr/bin/env bash
# Start the logger, pass the opening screen, see the frame with clock and key line, leave with STOP.
source "$(dirname "$0")/lib.sh"
make_station
start_kob
pass_loading
wait_for "ＪＡ１ＺＺＺ"          # a header note of KOB.CFG
keys Space
wait_for "1Call j 2His"           # the key line
wait_for "Call       Date"        # the column titles
first=$(screen_text | head -1)
clock_moved() { [ "$(screen_text | head -1)" != "$first" ]; }
within 10 clock_moved || fail "the clock did not move: $first"
quit_kob
# The terminal is back: the normal screen (no frame left), cursor shown.
screen_text | grep -qF "1Call j" && fail "the logger's screen is still shown"
[ "$(tmux -L "$SOCK" display -p -t "$SESSION" '#{alternate_on}')" = "0" ] || fail "alternate screen still on"
[ "$(tmux -L "$SOCK" display -p -t "$SESSION" '#{cursor_flag}')" = "1" ] || fail "cursor still hidden"
echo "1 passed, 0 failed"
