#!/usr/bin/env bash
# CW through the cwdaemon service: with KOB_CWKEYER=cwdaemon:host:port the CW link's memories go
# out as the service's requests (read back from its trace), ESC in CW input mode aborts what it
# still sends; a service that is not there only switches CW off, with its notice in the CW window.
source "$(dirname "$0")/lib.sh"
command -v cwdaemon >/dev/null || { echo "cwdaemon is not installed: skipped"; exit 0; }
make_station
# The demo's CW memories on a serial rate instead of the printer-port keyer.
sed 's/^RSX=12/RSX=9/' "$STATION/KOBCW.CFG" > "$STATION/KEYER.CFG"

# No service on the port: the program goes on, CW off, and says why.
PORT=$(free_port)
KOB_ENV="KOB_CWKEYER=cwdaemon:127.0.0.1:$PORT" start_kob KEYER.CFG
enter_entry
wait_for "CWキーヤーに繋がりません (KOB_CWKEYER)。CWは使えません。"
quit_kob
kill_server

start_cwdaemon "$PORT"
KOB_ENV="KOB_CWKEYER=cwdaemon:127.0.0.1:$PORT" start_kob KEYER.CFG
enter_entry
wait_cursor 1 8
within 10 grep -q 'requested morse speed \[wpm\]: "17"' "$DLOG" || fail "the keyer's speed was not set: $(tail -5 "$DLOG")"
# CW input mode (SHIFT+HOME), then memory 7: "DE_!V", the station's own call.
keys S-Home
sleep 0.5
keys F7
# The texts of the requests joined: the link may hand a memory over in more than one datagram.
sent() { grep -a '^cwdaemon:II: request: "' "$DLOG" | sed 's/^cwdaemon:II: request: "\(.*\)"$/\1/' | tr -d ' \n'; }
within 10 eval 'sent | grep -qF DEJA1ZZZ' || fail "memory 7 did not reach cwdaemon: '$(sent)'"
keys Escape
within 10 grep -q "requested aborting of message" "$DLOG" || fail "ESC did not abort cwdaemon's message"
keys S-Home
sleep 0.3
quit_kob
echo ok
