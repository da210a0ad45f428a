#!/usr/bin/env bash
# A voice message keys the radio's PTT (KOB_PTT=rig) on a radio the rig library drives itself
# (KOB_RIG=model,device: here the library's network model reaching rigctld's dummy radio, so the
# test can ask for the PTT), and a fatal signal in the middle of the message lets it go before the
# program ends: an end from outside and a crash signal alike.
source "$(dirname "$0")/lib.sh"
command -v rigctld >/dev/null && command -v rigctl >/dev/null || { echo "rigctld is not installed: skipped"; exit 0; }
PORT=$(free_port)
rigctld -m 1 -P RIG -T 127.0.0.1 -t "$PORT" >>"$STATION/rigctld.log" 2>&1 &
RIGPID=$!
at_exit 'kill $RIGPID 2>/dev/null'
ptt() { rigctl -m 2 -r "127.0.0.1:$PORT" t 2>/dev/null; }
ptt_is() { [ "$(ptt)" = "$1" ]; }
within 10 ptt_is 0 || fail "rigctld did not start"
# The radio on 7.100 MHz USB: the page follows it into a phone mode.
rigctl -m 2 -r "127.0.0.1:$PORT" F 7100000 M USB 2400 >/dev/null 2>&1 || fail "rigctld did not take the frequency"
make_station
sed 's/^RSX=12/RSX=11/; s/^RSA=.*/RSA=0/' "$STATION/KOBCW.CFG" > "$STATION/VOICE.CFG"
voice_station 8000 20
base=$SOCK
for sig in TERM SEGV; do
  SOCK="${base}_$sig"
  KOB_ENV="$voice_env KOB_KEYLINE=none KOB_RIG='2,127.0.0.1:$PORT' KOB_PTT=rig" start_kob VOICE.CFG
  enter_entry
  wait_cursor 1 8
  wait_for "7100.00kHz USB"
  keys S-Home
  sleep 0.5
  keys F1
  within 10 ptt_is 1 || fail "$sig: the message did not key the radio's PTT"
  pid=$(tmux -L "$SOCK" list-panes -t "$SESSION" -F '#{pane_pid}')
  kob=$(pgrep -P "$pid" -x kob)
  [ -n "$kob" ] || fail "no kob process under the pane"
  kill -s "$sig" "$kob"
  wait_for "[exit"
  ptt_is 0 || fail "$sig: the program ended with the radio's PTT keyed"
  [ "$(tmux -L "$SOCK" display -p -t "$SESSION" '#{alternate_on}')" = "0" ] || fail "$sig: alternate screen still on"
  kill_server
done
SOCK=$base
echo ok
