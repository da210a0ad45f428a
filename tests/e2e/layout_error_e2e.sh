#!/usr/bin/env bash
# A configuration with TTP=1 and NOP=1 ends at once with its message readable in the shell.
source "$(dirname "$0")/lib.sh"
printf 'TTP=1\r\nNOP=1\r\n' > "$STATION/KOB.CFG"
start_kob /NGC
wait_for "[exit 1]"
screen_text | grep -qF "NOP=,EXP= が異常です" || fail "no layout message"
[ "$(tmux -L "$SOCK" display -p -t "$SESSION" '#{alternate_on}')" = "0" ] || fail "alternate screen still on"
echo "1 passed, 0 failed"
