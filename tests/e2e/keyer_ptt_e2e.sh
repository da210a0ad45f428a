#!/usr/bin/env bash
# KOB_PTT=keyer with cwdaemon as KOB_CWKEYER: the service gets its PTT delay from the setting's
# lead and keys its PTT around a CW memory; in a phone mode a voice memory switches the service's PTT
# on for the message, and an end signal in the middle of it lets the PTT go before the program ends.
source "$(dirname "$0")/lib.sh"
command -v cwdaemon >/dev/null || { echo "cwdaemon is not installed: skipped"; exit 0; }
make_station
sed 's/^RSX=12/RSX=9/; s/^RSA=.*/RSA=0/' "$STATION/KOBCW.CFG" > "$STATION/KEYER.CFG"
voice_station 8000 20
PORT=$(free_port)
start_cwdaemon "$PORT"
count() { grep -c -F -- "$1" "$DLOG"; }
KOB_ENV="$voice_env KOB_KEYLINE=none KOB_CWKEYER=cwdaemon:127.0.0.1:$PORT KOB_PTT=keyer,30,200" start_kob KEYER.CFG
enter_entry
wait_cursor 1 8
within 10 grep -q 'requested PTT delay \[ms\]: "30"' "$DLOG" || fail "the PTT delay was not set: $(tail -5 "$DLOG")"
keys S-Home
sleep 0.5
keys F7
within 10 grep -q "PTT (auto) on" "$DLOG" || fail "the CW memory did not key cwdaemon's PTT: $(tail -5 "$DLOG")"
keys S-Home
sleep 0.3
# F6 steps the mode (CW, FM, SSB, ...) until SSB; then a voice memory in CW input mode.
for i in 1 2 3 4 5 6; do
  row_has 4 " SSB" && break
  keys F6
  sleep 0.3
done
wait_for "SSB"
keys S-Home
sleep 0.5
keys F1
within 10 eval '[ "$(count "requested PTT state: \"1\"")" -eq 1 ]' || fail "the voice memory did not key the PTT: $(tail -5 "$DLOG")"
[ "$(count "requested PTT state: \"0\"")" -eq 0 ] || fail "the PTT went off in the middle of the message"
pid=$(tmux -L "$SOCK" list-panes -t "$SESSION" -F '#{pane_pid}')
kob=$(pgrep -P "$pid" -x kob)
[ -n "$kob" ] || fail "no kob process under the pane"
kill -TERM "$kob"
wait_for "[exit"
within 10 eval '[ "$(count "requested PTT state: \"0\"")" -ge 1 ]' || fail "the program ended with cwdaemon's PTT keyed: $(tail -5 "$DLOG")"
echo ok
