#!/usr/bin/env bash
# The CW demo after the plain demo: `./demo.sh` ended with STOP 1 leaves its resume file, and
# `./demo.sh cw` still starts with the CW memories its key line names and sends them whole.
source "$(dirname "$0")/lib.sh"
make_station
# A memory's blank is "_": the logger reads a value up to its first blank.
if grep -n '^R0[0-9A-Z]=[^ ]* ' "$STATION"/*.CFG; then fail "a demo memory holds a blank"; fi

# The demo as tools/demorun.sh starts it for demo.sh, in the 100 x 30 terminal of lib.sh; a
# second start takes the same pane.
demo_command() { echo "TERM=xterm-256color '$SRC/tools/demorun.sh' '$KOB' '$STATION' $*; echo \"[exit \$?]\"; sleep 600"; }

tmux -L "$SOCK" -f /dev/null new-session -d -s "$SESSION" -x 100 -y 30 "$(demo_command)"
enter_entry
keys C-c
wait_for "ＫＯＢ を終了します"
sleep 0.3
keys 1
wait_for "[exit 0]"
[ -s "$STATION/KOB.RES" ] || fail "STOP 1 left no resume file"

tmux -L "$SOCK" respawn-pane -k -t "$SESSION" "$(demo_command cw)"
enter_entry
wait_cursor $call $row
# CW input mode: the key line names the memories; then memories 6 and 2, and the CW log (RSF=)
# holds every byte sent.
keys S-Home
wait_for "6   QRZ"
wait_for "2   5NN"
keys F6
sleep 0.3
keys F2
sent_has() { tr -d '\r' < "$STATION/KOB_CW.LOG" 2>/dev/null | grep -q -- "$1"; }
within 20 sent_has "QRZ? DE JA1ZZZ" || fail "memory 6 did not send its text: '$(cat "$STATION/KOB_CW.LOG")'"
within 20 sent_has "5NN [0-9]" || fail "memory 2 did not send the number: '$(cat "$STATION/KOB_CW.LOG")'"
keys S-Home
sleep 0.3
# STOP 2; the keyer finishes what it holds (and RSE=) before the logger ends.
keys C-c
wait_for "ＫＯＢ を終了します"
sleep 0.3
keys 2
wait_for "[exit 0]" 60
# The plain demo's resume file is still there for the plain demo.
[ -s "$STATION/KOB.RES" ] || fail "the CW demo took the plain demo's resume file"
echo ok
