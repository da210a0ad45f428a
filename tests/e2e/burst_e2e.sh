#!/usr/bin/env bash
# A new user's first contact on a machine kept in UTC: the call, the number and the commit keys
# sent as one burst, with no waits between keys; the whole contact must reach the log, byte for
# byte, stamped in Japan time, with what the demo's user list knows of the station, and the clock
# line must show the same time. The start of the demo station as demo.sh makes it goes straight
# to the opening screen: it would stop on its loading lines if one of them failed.
source "$(dirname "$0")/lib.sh"
make_full_station
KOB_ENV="TZ=UTC"  # the machine keeps UTC
start_kob
within 10 opening_or_stop || fail "the opening screen never came"
on_screen "$loadfail_prompt" && fail "a loading line failed"
sleep 0.3
keys Space
wait_for "【ＱＳＯデータ入力】"
wait_cursor 1 8
# One send-keys: tmux writes every key at once.
keys J A 1 X Y Z Enter 1 3 M Enter Enter
wait_for "No.2"
jst_now=$(TZ=Asia/Tokyo date +%y/%m/%d\ %H:%M)
jst_before=$(TZ=Asia/Tokyo date -d '-1 min' +%y/%m/%d\ %H:%M)
clock=$(screen_text | grep -oE '[0-9]{2}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}' | head -1)
[ "$clock" = "$jst_now" ] || [ "$clock" = "$jst_before" ] || fail "the clock line shows '$clock', not Japan time $jst_now"
quit_kob

log="$STATION/KOB_LOG.TXT"
[ -f "$log" ] || fail "no log file"
size=$(stat -c %s "$log")
[ "$size" -eq 202 ] || fail "log is $size bytes, not one record"
LC_ALL=C  # the record's columns count bytes
line=$(cat "$log")
stamp=${line:47:10}
now=$(TZ=Asia/Tokyo date +%y%m%d%H%M)
before=$(TZ=Asia/Tokyo date -d '-1 min' +%y%m%d%H%M)
[ "$stamp" = "$now" ] || [ "$stamp" = "$before" ] || fail "the record's time $stamp is not Japan time ($now)"
sjis() { printf '%s' "$1" | iconv -f UTF-8 -t CP932; }
want=$(printf '%-6s %-3s%-6s%-6s%-4s   %-3s%-12s%-1s  %sJ%-3s%-3s%-28s%-54s%-2s%-26s%-26s\r\n' \
  "JA1XYZ" "" "1002" "" "7" "CW" "$(sjis ﾀﾛｳ)" "J" "$stamp" "599" "599" "$(sjis 東京都八王子市)" "" "C" "10M" "13M" |
  od -An -c | tr -s ' ')
got=$(od -An -c "$log" | tr -s ' ')
[ "$got" = "$want" ] || { echo "got:  $got"; echo "want: $want"; fail "the record differs"; }
echo "1 passed, 0 failed"
