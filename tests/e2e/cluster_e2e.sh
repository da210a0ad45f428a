#!/usr/bin/env bash
# The DX cluster through a node on 127.0.0.1 that asks for the call and sends recorded lines of
# several nodes' layouts: the logger logs in, the title row says the link is up, the band map
# (CTRL+B) lists the page's band in frequency order without the refused lines, RETURN puts the
# picked call on the page, and after a contact with it the spot is marked as a dupe; the cluster
# window (TAB) shows the node's other lines and sends a command; with rigctld's dummy radio
# RETURN tunes the radio to the spot and into the mode its comment names. The band map in the HAMLOG area (CTRL+F) while the cursor
# stays in the form: a call with earlier QSOs in HAMLOG takes the area and the map comes back
# with the next page, the spot worked marked as a dupe there too, the radio's mark following.
source "$(dirname "$0")/lib.sh"
make_full_station
PORT=$(free_port)
python3 "$SRC/tests/e2e/clusternode.py" "$PORT" "$SRC/tests/e2e/cluster_spots.txt" "$STATION/node.log" &
NODE=$!
at_exit "kill $NODE 2>/dev/null"
KOB_ENV="KOB_CLUSTER=127.0.0.1:$PORT KOB_CLUSTER_CALL=JA1ZZZ" start_kob
enter_entry
within 10 row_has 1 "^.{23}DXC接続 " || fail "the title row never showed the link up beside the clock"
grep -q "JA1ZZZ" "$STATION/node.log" || fail "the node never got the login call"

# The band map in the HAMLOG area, the cursor still in the call field.
hamlog_top=16
keys C-f
within 10 row_has $hamlog_top "バンドマップ 7MHz 4局" || fail "CTRL+F did not put the band map in the HAMLOG area"
row_has $((hamlog_top + 1)) "^ +7005\.0 JA3XYZ$" || fail "the area's map does not begin with the lowest spot"
row_has $((hamlog_top + 3)) "^ +7012\.0 JA2BBB$" || fail "the area's map is not in frequency order"
row_has $((hamlog_top + 4)) "^ +7025\.3 JA1ABC$" || fail "the area's map lacks the skimmer's spot"
wait_cursor $call $row
# A call with earlier QSOs in HAMLOG: they take the area; the next page gives it back to the map.
keys J A 1 A B C Enter
wait_cursor $rcvd $row
within 10 not row_has $hamlog_top "バンドマップ" || fail "the earlier QSOs of JA1ABC did not take the HAMLOG area"
within 10 row_has $hamlog_top "ｲﾁﾛｳ" || fail "the earlier QSOs of JA1ABC are not in the HAMLOG area"
keys Tab
within 10 row_has $hamlog_top "バンドマップ 7MHz 4局" || fail "the map did not come back with the next page"

keys C-b
wait_for "【バンドマップ】 7MHz  4局"
row_has 3 "7005\.0 JA3XYZ .*0125Z ALL JA .*K1TTT" || fail "the first spot is not the lowest"
row_has 4 "7010\.0 JA6CCC .*\[2J" || fail "a comment that only looks like an escape is a good spot"
row_has 5 "7012\.0 JA2BBB .*JA1AAA" || fail "the third spot"
row_has 6 "7025\.3 JA1ABC .*JA1ZLO-#" || fail "the skimmer's spot"
not on_screen "JA6AAA" || fail "another band's spot is on the 7 MHz map"
not on_screen "JA6BBB" || fail "a spot outside the band is on the map"
not on_screen "JA6DDD" || fail "a spot with control bytes is on the map"

# The third spot onto the page.
keys Down Down Down Up
keys Enter
wait_for "【ＱＳＯデータ入力】"
within 10 row_has 9 "^ JA2BBB" || fail "RETURN did not put the call on the page"
within 10 row_has 9 " 7 +CW( |$)" || fail "the band and the CW segment's mode are not on the page: $(screen_text | sed -n 9p)"

# A contact with it, then the map again: the spot is a dupe now.
keys F4
at $rcvd $row 1 3 M
at $((rcvd + 3)) $row F10
at $csd $row2 Enter
wait_for "No.2"
within 10 row_has $((hamlog_top + 3)) "7012\.0 JA2BBB +重複" || fail "the worked station is not a dupe on the area's map"
keys C-b
wait_for "【バンドマップ】"
within 10 row_has 5 "JA2BBB +重複" || fail "the worked station is not marked as a dupe"

# The cluster window: the node's other lines, the refused ones counted, a command to the node.
keys Tab
wait_for "【DXクラスタ】 DXC接続"
on_screen "To ALL de JA1AAA: ALL JA starts at 21:00" || fail "the announcement is not in the cluster window"
on_screen "捨てた行 2" || fail "the refused spot lines are not counted"
not on_screen "DX de" || fail "a spot line is in the cluster window"
keys s h / d x Space 5 Enter
wait_for "> SH/DX 5"
within 10 grep -q "SH/DX 5" "$STATION/node.log" || fail "the command never reached the node"
keys Tab
wait_for "【バンドマップ】"
keys Escape
wait_for "【ＱＳＯデータ入力】"
within 10 row_has $((hamlog_top + 3)) "7012\.0 JA2BBB +重複" || fail "the area's map is not back after the band map"
# CTRL+F again: the area's usual content (the page is blank: nothing).
keys C-f
within 10 not row_has $hamlog_top "バンドマップ" || fail "CTRL+F did not take the map out of the HAMLOG area"
quit_kob

# With the rig library's dummy radio behind rigctld in USB, RETURN tunes the radio to the spot
# and into the CW its comment names.
command -v rigctld >/dev/null && command -v rigctl >/dev/null || { echo "rigctld is not installed: the radio part skipped"; exit 0; }
kill_server
RIGPORT=$(free_port)
rigctld -m 1 -T 127.0.0.1 -t "$RIGPORT" >"$STATION/rigctld.log" 2>&1 &
RIGPID=$!
at_exit "kill $RIGPID 2>/dev/null"
radio_set() { rigctl -m 2 -r "127.0.0.1:$RIGPORT" F "$1" 2>/dev/null; }
within 10 radio_set 7001000 || fail "rigctld did not start"
rigctl -m 2 -r "127.0.0.1:$RIGPORT" M USB 2400 || fail "the radio did not take USB"
KOB_ENV="KOB_CLUSTER=127.0.0.1:$PORT KOB_CLUSTER_CALL=JA1ZZZ KOB_RIG=127.0.0.1:$RIGPORT" start_kob
enter_entry
wait_for "7001.0"
# A station heard on the radio's frequency put on the map by INS (search and pounce).
at $call $row J A 9 X Y Z
keys C-b
wait_for "JA1ABC"
row_has 3 "→ +7005\.0 JA3XYZ" || fail "the spot nearest the radio is not marked"
keys IC
within 10 row_has 3 "→ +7001\.0 JA9XYZ .*\(自分\)" || fail "INS did not put the page's call on the map"
keys Down Down Down Down Enter
wait_for "【ＱＳＯデータ入力】"
radio_at() { [ "$(rigctl -m 2 -r "127.0.0.1:$RIGPORT" f)" = "$1" ]; }
within 10 radio_at 7025300 || fail "the radio did not move to the spot: $(rigctl -m 2 -r "127.0.0.1:$RIGPORT" f)"
within 10 row_has 9 "^ JA1ABC" || fail "the call is not on the page"
radio_mode() { [ "$(rigctl -m 2 -r "127.0.0.1:$RIGPORT" m | head -1)" = "$1" ]; }
within 10 radio_mode CW || fail "the radio is not in the skimmer's CW: $(rigctl -m 2 -r "127.0.0.1:$RIGPORT" m)"
within 10 row_has 9 " 7 +CW( |$)" || fail "the page did not follow the radio into CW: $(screen_text | sed -n 9p)"
# The area's map marks the spot the radio is on, and the operator's own entry.
keys C-f
within 10 row_has $hamlog_top "バンドマップ 7MHz 5局  無線機 7025\.3" || fail "the area's map does not show the radio"
row_has $((hamlog_top + 1)) "^ +7001\.0 JA9XYZ +自分$" || fail "the own entry is not on the area's map"
row_has $((hamlog_top + 5)) "^ → +7025\.3 JA1ABC$" || fail "the spot the radio is on is not marked on the area's map"
radio_set 7010400
within 10 row_has $((hamlog_top + 3)) "^ → +7010\.0 JA6CCC$" || fail "the area's radio mark did not follow the radio"
quit_kob
