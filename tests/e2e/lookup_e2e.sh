#!/usr/bin/env bash
# Station lookup on the demo station with its HAMLOG files, code table and user list made by
# mkstation: leaving the call field lists HAMLOG's QSOs, leaving the portable field fills name,
# code and QTH from the user list with its label, SHIFT+HELP picks a city from the list, a
# retyped call takes the new station's name.
source "$(dirname "$0")/lib.sh"
make_station
"$(dirname "$KOB")/tools/stationfiles/mkstation" demo "$STATION" "$SRC/data/codes" || fail "mkstation"
start_kob
enter_entry
wait_cursor $call $row
keys J A 1 A B C
wait_cursor $portable $row
# The HAMLOG area (rows 16 to 23 of the screen) lists JA1ABC's QSOs from HAMLOG.DBS and DBR.
wait_for "100110 東京都目黒区"
hamlog_rows() { screen_text | sed -n '16,23p' | grep -c "ｲﾁﾛｳ"; }
all_listed() { [ "$(hamlog_rows)" -eq 8 ]; }
within 10 all_listed || fail "the HAMLOG area shows $(hamlog_rows) of JA1ABC's QSOs, not 8"
keys Enter
# The user list fills the name, code and QTH and shows its line with the label U1.
wait_for " U1ｲﾁﾛｳ"
within 10 row_has 11 "ｲﾁﾛｳ *東京都目黒区" || fail "name and QTH not filled"
within 10 row_has 9 "100110" || fail "code not filled"
# SHIFT+HELP: the city list of call area 1 for the reading に, a county after the separator.
keys S-End
sleep 0.5
keys "に"
wait_for "市群区選択"
wait_for "東京都西多摩郡"
keys Down Down
sleep 0.3
keys Enter
within 10 row_has 9 "10002" || fail "the county's code did not reach the code field"
within 10 row_has 11 "東京都西多摩郡" || fail "the county's name did not reach the QTH"
wait_gone "市群区選択"
# F1, CTRL+Y and another call: the name the list gave JA1ABC makes way for JP1LRT's; the city
# picked by hand stays.
keys F1
wait_cursor $call $row
keys C-y J P 1 L R T
wait_cursor $portable $row
keys Enter
within 10 row_has 11 "ｱｷﾗ *東京都西多摩郡" || fail "the retyped call kept the old name"
within 10 row_has 9 "10002" || fail "the picked code did not stay"
# The user list's index was built beside the program and is taken again at the next start.
[ -s "$STATION/KOB_UZ01.IDX" ] || fail "no user-list index"
keys Tab
wait_cursor $call $row
quit_kob
echo "lookup e2e passed"
