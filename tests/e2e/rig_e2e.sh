#!/usr/bin/env bash
# The radio through a real rigctld serving the rig library's dummy radio on the loopback: the
# entry page follows its band and mode, a typed band holds for the contact, a contact is logged
# on the radio's band with its kHz in the side file, the daemon gone shows once and keys still
# work, the daemon back brings the link back.
source "$(dirname "$0")/lib.sh"
command -v rigctld >/dev/null && command -v rigctl >/dev/null || { echo "rigctld is not installed: skipped"; exit 0; }
PORT=$(free_port)
RIGLOG="$STATION/rigctld.log"
rigd() { rigctld -m 1 -T 127.0.0.1 -t "$PORT" >>"$RIGLOG" 2>&1 & RIGPID=$!; }
# One rigctl run against the daemon: a setting of the radio is retried until the daemon took it,
# since a busy machine may let one run time out.
rigctl_once() { rigctl -m 2 -r "127.0.0.1:$PORT" "$@" >/dev/null 2>&1; }
rig() { within 10 rigctl_once "$@" || fail "rigctld did not take: $*"; }
at_exit 'kill ${RIGPID:-} 2>/dev/null'
rigd
rig f
rig F 7012000 M CW 500
make_station
export KOB_RIG="127.0.0.1:$PORT"
start_kob
enter_entry
form=9
wait_for "7012.00kHz CW"
form_row() { screen_text | sed -n "${form}p"; }
within 10 row_has $form " 7 +CW( |$)" || fail "the page does not show 7 CW: $(form_row)"

rig F 14250000 M USB 2400
wait_for "14250.00kHz USB"
within 10 row_has $form " 14 +SSB" || fail "the page does not show 14 SSB: $(form_row)"

# Off the configured band (FRQ=7) the page still follows the radio once the call is typed, the
# mode too, and the RST shown is the one logged.
rig F 14025000 M CW 500
wait_for "14025.00kHz CW"
wait_cursor $call $row
keys J A 1 X Y Z Enter
wait_cursor $rcvd $row
rig F 21030000
wait_for "21030.00kHz CW"
within 10 row_has $form " 21 +CW( |$)" || fail "the page does not show 21 CW after the call was typed: $(form_row)"
rig M USB 2400
wait_for "21030.00kHz USB"
within 10 row_has $form " 21 +SSB" || fail "the page does not show 21 SSB: $(form_row)"
within 10 row_has $form "JA1XYZ/ +[^ ]+ 59 10M +59 +21 " || fail "the page does not show the RST 59 that is logged: $(form_row)"
keys 1 3 M Enter Enter
wait_for "1 JA1XYZ"
rec=$(head -c 200 "$STATION/KOB_LOG.TXT")
[ "${rec:22:4}${rec:29:3}" = "21  SSB" ] || fail "JA1XYZ logged on '${rec:22:4}' '${rec:29:3}', not 21 SSB"
[ "${rec:58:6}" = "59 59 " ] || fail "JA1XYZ logged with the RST '${rec:58:6}', not 59 59"

# A contact on 21.025 MHz CW: logged on 21 MHz CW, its kHz beside the log.
rig F 21025000 M CW 500
wait_for "21025.00kHz CW"
wait_cursor $call $row
keys J A 1 A B C Enter 1 3 M Enter Enter
wait_for "2 JA1ABC"
rec=$(tail -c 202 "$STATION/KOB_LOG.TXT")
[ "${rec:22:4}" = "21  " ] || fail "logged on '${rec:22:4}', not 21"
[ "${rec:29:3}" = "CW " ] || fail "logged in '${rec:29:3}', not CW"
khz_noted() { grep -q "^2 JA1ABC .* 21025.000" "$STATION/KOB_LOG.KHZ" 2>/dev/null; }
within 10 khz_noted || fail "no kHz in the side file: $(cat "$STATION/KOB_LOG.KHZ" 2>/dev/null)"

# A band typed into the frequency field holds against a later change of the radio.
wait_cursor $call $row
keys F5
sleep 0.3
keys C-y 5 0 Enter
sleep 0.3
rig F 7030000 M CW 500
wait_for "7030.00kHz CW" 20
# The page follows the radio in the same step that writes the title row: once the row shows the
# new frequency, a page that followed it would never show 50 again.
within 10 row_has $form " 50 +CW( |$)" || fail "the typed band did not hold: $(form_row)"

# The daemon gone: one message, keys still answer; back: the link returns.
kill $RIGPID
wait $RIGPID 2>/dev/null
wait_for "RIG 応答なし" 10
keys F1
wait_cursor $call $row
keys J H 1
within 10 row_has $form "JH1" || fail "keys did not answer with the radio gone: $(form_row)"
rigd
rig f
rig F 7030000 M CW 500
wait_for "7030.00kHz CW" 20
keys Tab
wait_cursor $call $row
quit_kob
# The exact kHz reach the ADIF export.
adi="$STATION/rig.adi"
( cd "$STATION" && KOB_DIR="$STATION" "$KOB" --export adif -o "$adi" ) >/dev/null || fail "kob --export adif failed"
grep -q "<FREQ:[0-9]*>21.025" "$adi" || fail "the ADIF export lacks FREQ 21.025: $(grep -o '<FREQ:[^<]*' "$adi")"
echo ok
