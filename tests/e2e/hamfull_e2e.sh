#!/usr/bin/env bash
# F20 on a disk that has no room for the copies: the append is refused before anything is
# written, with a message that says the disk is full and how much is needed; HAMLOG's files are
# as they were and no copy, whole or half, is left on the disk. The station is on a small tmpfs
# of its own, filled but for 8 KiB.
source "$(dirname "$0")/lib.sh"
mount -t tmpfs -o size=1m kobfull "$STATION" 2>/dev/null || { echo "no tmpfs can be mounted here: skipped"; exit 0; }
at_exit "umount '$STATION'"
make_full_station
start_kob
enter_entry
wait_cursor $call $row
keys J A 1 A B C Enter 1 3 M Enter Enter
wait_for "1 JA1ABC"
wait_cursor $call $row
cp "$STATION/HAMLOG.DBS" /tmp/kob_e2e_dbs.$$
cp "$STATION/HAMLOG.DBR" /tmp/kob_e2e_dbr.$$
at_exit "rm -f /tmp/kob_e2e_dbs.$$ /tmp/kob_e2e_dbr.$$"
avail=$(df --output=avail -B1 "$STATION" | tail -1)
head -c $((avail - 8192)) /dev/zero > "$STATION/filler" 2>/dev/null
keys S-F10
wait_for "コンテストデータをハムログに変換・追記します"
keys 2
wait_for "[exit 1]"
on_screen "append Error.  (25)" || fail "the append's message is not the full disk's"
on_screen "ディスクの空きが足りません。控えと追記に" || fail "the message does not say the disk is full"
needed=$(screen_text | tr -d '\n' | sed -n 's/.*控えと追記に \([0-9]*\) バイト要り.*/\1/p')
[ "${needed:-0}" -ge $(( $(stat -c %s /tmp/kob_e2e_dbs.$$) + $(stat -c %s /tmp/kob_e2e_dbr.$$) )) ] ||
  fail "the bytes needed ($needed) are fewer than the copies take"
cmp -s "$STATION/HAMLOG.DBS" /tmp/kob_e2e_dbs.$$ || fail "HAMLOG.DBS changed"
cmp -s "$STATION/HAMLOG.DBR" /tmp/kob_e2e_dbr.$$ || fail "HAMLOG.DBR changed"
ls "$STATION" | grep -q "BK" && fail "a copy was left: $(ls "$STATION")"
echo "1 passed, 0 failed"
