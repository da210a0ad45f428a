#!/usr/bin/env bash
# CW through the radio: with KOB_SERIAL=rig the CW link's memories go out through a rigctld's
# dummy radio (its morse command, read back from the daemon's trace), and memory 9's CTRL+C stops
# what the radio still holds.
source "$(dirname "$0")/lib.sh"
command -v rigctld >/dev/null && command -v rigctl >/dev/null || { echo "rigctld is not installed: skipped"; exit 0; }
PORT=$(free_port)
RIGLOG="$STATION/rigctld.log"
rigctld -m 1 -T 127.0.0.1 -t "$PORT" -vvvvv >>"$RIGLOG" 2>&1 & RIGPID=$!
at_exit 'kill ${RIGPID:-} 2>/dev/null'
for _ in $(seq 50); do rigctl -m 2 -r "127.0.0.1:$PORT" f >/dev/null 2>&1 && break; sleep 0.1; done
make_station
# The demo's CW memories on a serial rate instead of the printer-port keyer.
sed 's/^RSX=12/RSX=9/' "$STATION/KOBCW.CFG" > "$STATION/RIGCW.CFG"
export KOB_RIG="127.0.0.1:$PORT" KOB_SERIAL=rig
start_kob RIGCW.CFG
enter_entry
wait_cursor 1 8
# CW input mode (SHIFT+HOME), then memory 7: "DE_!V", the station's own call.
keys S-Home
sleep 0.5
keys F7
# The text the radio was given, its morse commands joined without their blanks: on a busy machine
# the link may hand a memory over in more than one piece, which the daemon's trace shows spaced.
morse_sent() { grep -a "^rigctl(d): b 'currVFO' '" "$RIGLOG" | sed "s/^rigctl(d): b 'currVFO' '\(.*\)' '' ''\$/\1/" | tr -d ' \n'; }
for _ in $(seq 100); do morse_sent | grep -qF "DEJA1ZZZ" && break; sleep 0.1; done
morse_sent | grep -qF "DEJA1ZZZ" || fail "memory 7 did not reach the radio: '$(morse_sent)' $(grep -a "send_morse" "$RIGLOG" | tail -3)"
keys F9
for _ in $(seq 50); do grep -q "stop_morse" "$RIGLOG" && break; sleep 0.1; done
grep -q "stop_morse" "$RIGLOG" || fail "memory 9's CTRL+C did not stop the radio's keyer"
keys S-Home
sleep 0.3
quit_kob
echo ok
