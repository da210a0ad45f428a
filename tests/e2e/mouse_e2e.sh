#!/usr/bin/env bash
# Clicks on the key line as a terminal reports them (SGR, with the report's own modifier bits,
# as tmux sends them without the kitty keyboard protocol): F4 moves to the received number,
# SHIFT+click on the first label is F11 (the defaults form), not F1.
source "$(dirname "$0")/lib.sh"
make_station
start_kob
enter_entry
wait_cursor $call $row
# Button bits: 0 the left button, +4 SHIFT; column and row from 1. The key line is row 25.
click() { keys -l $'\e[<'"$1;$2;$3M"; sleep 0.1; keys -l $'\e[<'"$1;$2;$3m"; }
click 0 27 25
wait_cursor $rcvd $row
click 4 3 25
wait_for "[HIR=]"
keys Escape
wait_for "【ＱＳＯデータ入力】"
wait_cursor $call $row
quit_kob
echo ok
