#!/usr/bin/env bash
# A log that cannot be written stops the run at start-up, and the shell shows the message once
# with the terminal put back (normal screen, cursor shown, mouse reports off).
source "$(dirname "$0")/lib.sh"
make_station
# The log in a folder that does not exist: it could never be created.
sed -i 's/^HLT=.*/HLT=NODIR\\KOB_LOG.TXT\r/' "$STATION/KOB.CFG"
start_kob
wait_for "[exit 1]"
[ "$(screen_text | grep -cF "ＫＯＢログオープン失敗 (kobinput)")" = "1" ] || fail "the message is not shown once"
[ "$(tmux -L "$SOCK" display -p -t "$SESSION" '#{alternate_on}')" = "0" ] || fail "alternate screen still on"
[ "$(tmux -L "$SOCK" display -p -t "$SESSION" '#{cursor_flag}')" = "1" ] || fail "cursor still hidden"
[ "$(tmux -L "$SOCK" display -p -t "$SESSION" '#{mouse_any_flag}')" = "0" ] || fail "mouse reports still on"
screen_text | grep -qF "ＫＯＢ ログ読込中" && fail "the logger's screen is still shown"
[ -e "$STATION/NODIR" ] && fail "a folder was made for the log"
echo "1 passed, 0 failed"
