#!/usr/bin/env bash
# The HAMLOG append on the demo station: two contacts logged, F20, choice 3 with a typed
# remarks-2 text; the program ends with its message, HAMLOG.DBS grows by the two records with its
# end byte, and the copies beside the files hold them as they were. CALL.NDX is rebuilt, so the
# next start finds the new contacts; `kob --hamlog-reindex` rebuilds it from a script.
source "$(dirname "$0")/lib.sh"
make_station
"$(dirname "$KOB")/tools/stationfiles/mkstation" demo "$STATION" "$SRC/data/codes" || fail "mkstation"
cp "$STATION/HAMLOG.DBS" "$STATION/dbs.before"
cp "$STATION/HAMLOG.DBR" "$STATION/dbr.before"
cp "$STATION/CALL.NDX" "$STATION/ndx.before"
start_kob
enter_entry
wait_cursor $call $row
keys J A 1 A B C Enter 1 3 M Enter Enter
wait_for "1 JA1ABC"
wait_cursor $call $row
keys J A 3 A A A Enter 2 7 H Enter Enter
wait_for "2 JA3AAA"
wait_cursor $call $row
# F20 is Shift+F10.
keys S-F10
wait_for "コンテストデータをハムログに変換・追記します"
keys 3
wait_for "ＲＭＫＳ２の文字列を入力して下さい。"
keys A L L Space J A Enter
wait_for "[CALL.NDX] を再構築しました" 20
wait_for "[exit 0]"
screen_text | grep -qF "[HAMLOG.BKS]" || fail "the exit message does not name the copies"
cmp -s "$STATION/HAMLOG.BKS" "$STATION/dbs.before" || fail "HAMLOG.BKS is not the file before the append"
cmp -s "$STATION/HAMLOG.BKR" "$STATION/dbr.before" || fail "HAMLOG.BKR is not the file before the append"
before=$(stat -c %s "$STATION/dbs.before")
after=$(stat -c %s "$STATION/HAMLOG.DBS")
[ "$after" -eq $((before + 2 * 58)) ] || fail "HAMLOG.DBS grew from $before to $after bytes, not by two records"
tail -c 1 "$STATION/HAMLOG.DBS" | od -An -tx1 | grep -q 1a || fail "HAMLOG.DBS does not end with 0x1A"
grep -q "ALL JA" "$STATION/HAMLOG.DBR" || fail "the typed remarks-2 text is not in HAMLOG.DBR"
cmp -s "$STATION/CALL.BKN" "$STATION/ndx.before" || fail "CALL.BKN is not the index before the rebuild"

# A fresh start: the contact appended is in the HAMLOG area at once.
kill_server
start_kob
enter_entry
wait_cursor $call $row
keys J A 3 A A A Enter
wait_for "ALL JA"
quit_kob

# From a script: status 0 and what was done; a database cut short is refused with status 1.
out=$(cd "$STATION" && KOB_DIR="$STATION" "$KOB" --hamlog-reindex 2>&1) || fail "kob --hamlog-reindex: $out"
echo "$out" | grep -qF "[CALL.NDX] を再構築しました (" || fail "kob --hamlog-reindex said: $out"
cp "$STATION/CALL.NDX" "$STATION/ndx.good"
truncate -s -7 "$STATION/HAMLOG.DBS"
if out=$(cd "$STATION" && KOB_DIR="$STATION" "$KOB" --hamlog-reindex 2>&1); then fail "a database cut short was indexed: $out"; fi
echo "$out" | grep -qF "元の索引はそのままです。" || fail "kob --hamlog-reindex said: $out"
cmp -s "$STATION/CALL.NDX" "$STATION/ndx.good" || fail "the refused rebuild changed CALL.NDX"
echo "ok"
