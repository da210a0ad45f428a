#!/usr/bin/env bash
# The demo station's ALL JA rules in a contest that is on: a valid number and one not on the list,
# what the screen says of each, the score on the status row and the time left on the title row.
source "$(dirname "$0")/lib.sh"
make_station
# A period from the hour before now to a day after it, in JST as the logger counts.
now=$(date -u +%s)
start=$(date -u -d "@$((now + 8 * 3600))" +%Y%m%d%H)00
end=$(date -u -d "@$((now + 33 * 3600))" +%Y%m%d%H)00
printf 'PRD=%s-%s\r\n' "$start" "$end" >> "$STATION/KOB.CFG"
start_kob
enter_entry
wait_for "残り "

log_contact JA1ABC 13H 2
# The status row's score: points x multipliers = score (a terminal may pad the wide "×").
scored() { screen_text | grep -qE "No\.[0-9]+ +1× ?1=1 "; }
within 10 scored || fail "the status row does not show the score 1×1=1"
# Without a radio the title row shows the current band's contacts and multipliers.
wait_for "7MHz 1局 1ﾏﾙﾁ"
at $call $row J A 2 X Y Z
at $portable $row F4
at $rcvd $row 9 9 M
at $((rcvd + 3)) $row F10
wait_for "無効なナンバー: 99 は都府県支庁番号にありません"
at $csd $row2 Enter
wait_for "No.3"
# The contact is logged, and counts for nothing: the score stays.
scored || fail "the invalid contact changed the score"
quit_kob

log="$STATION/KOB_LOG.TXT"
size=$(stat -c %s "$log")
[ "$size" -eq $((2 * 202)) ] || fail "log is $size bytes, not 2 records"
line=$(dd if="$log" bs=202 skip=1 count=1 2>/dev/null)
[ "${line:0:6}" = "JA2XYZ" ] || fail "record 2 is not JA2XYZ: ${line:0:6}"
echo "1 passed, 0 failed"
