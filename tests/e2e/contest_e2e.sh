#!/usr/bin/env bash
# A short contest on the demo station: three contacts by Return and by function keys, a dupe,
# STOP with "end without saving"; then the log file byte for byte and the terminal restored.
source "$(dirname "$0")/lib.sh"
make_station
start_kob
enter_entry

# 1: Return all the way: call (six letters move on by themselves), portable, number, CSD.
at $call $row J A 1 A B C
at $portable $row Enter
at $rcvd $row 1 3 H
at $((rcvd + 3)) $row Enter
at $csd $row2 Enter
wait_for "No.2"
# 2: F4 jumps to the received number, F10 to the CSD field.
log_contact JH2XYZ 25M 3
# 3: a five-letter call left with Return.
at $call $row 7 K 3 Q Q
at $((call + 5)) $row Enter
at $portable $row F4
at $rcvd $row 1 0 L
at $((rcvd + 3)) $row F10
at $csd $row2 Enter
wait_for "No.4"
# A dupe: the worked-before area lists the earlier contact with JA1ABC on the same band.
at $call $row J A 1 A B C
wait_cursor $portable $row
listed() { [ "$(screen_text | grep -cF "JA1ABC")" -ge 3 ]; }
within 10 listed || fail "the dupe is not listed in the worked-before area ($(screen_text | grep -cF "JA1ABC") lines with JA1ABC)"
keys Tab
wait_cursor $call $row
quit_kob
[ "$(tmux -L "$SOCK" display -p -t "$SESSION" '#{alternate_on}')" = "0" ] || fail "alternate screen still on"

log="$STATION/KOB_LOG.TXT"
[ -f "$log" ] || fail "no log file"
size=$(stat -c %s "$log")
[ "$size" -eq $((3 * 202)) ] || fail "log is $size bytes, not 3 records"
# The record line: call, portable, code, grid, band, mode, name, QSL, date and time, "J", the
# reports, QTH, remarks, CSD and the numbers, in their columns; the date and time are today's.
expect() {  # call rcvd -> the line with @@@@@@@@@@ for the ten date and time digits
  printf '%-6s %-3s%-6s%-6s%-4s   %-3s%-12s%-1s  @@@@@@@@@@J%-3s%-3s%-28s%-54s%-2s%-26s%-26s\r\n' \
    "$1" "" "" "" "7" "CW" "" "J" "599" "599" "" "" "C" "10M" "$2"
}
n=0
for pair in "JA1ABC 13H" "JH2XYZ 25M" "7K3QQ 10L"; do
  set -- $pair
  n=$((n + 1))
  got=$(dd if="$log" bs=202 skip=$((n - 1)) count=1 2>/dev/null | od -An -c | tr -s ' ')
  line=$(dd if="$log" bs=202 skip=$((n - 1)) count=1 2>/dev/null)
  stamp=${line:47:10}
  [[ "$stamp" =~ ^[0-9]{10}$ ]] || fail "record $n: date and time '$stamp'"
  [ "${stamp:0:6}" = "$(TZ=Asia/Tokyo date +%y%m%d)" ] || [ "${stamp:0:6}" = "$(TZ=Asia/Tokyo date -d "-1 min" +%y%m%d)" ] || fail "record $n: date $stamp"
  want=$(expect "$1" "$2" | sed "s/@@@@@@@@@@/$stamp/" | od -An -c | tr -s ' ')
  [ "$got" = "$want" ] || { echo "got:  $got"; echo "want: $want"; fail "record $n differs"; }
done
echo "1 passed, 0 failed"
