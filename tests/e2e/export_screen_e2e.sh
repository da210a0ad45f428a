#!/usr/bin/env bash
# F19's choices after its five, typed as a terminal sends them: two contacts, then choice 6 (ADIF)
# and choice 8 (the HAMLOG CSV, remarks 2 left blank); the files stand beside the log.
source "$(dirname "$0")/lib.sh"
make_station
start_kob
enter_entry

n=1
for c in "JA1ABC 13H" "JH2XYZ 25M"; do
  n=$((n + 1))
  log_contact $c $n
done

at $call $row S-F9
wait_for "ログ出力形式を選択して下さい"
wait_for "JARL R2.1"
keys 6
for i in $(seq 1 100); do [ -f "$STATION/KOB_LOG.ADI" ] && break; sleep 0.1; done
grep -q "<CALL:6>JA1ABC" "$STATION/KOB_LOG.ADI" || fail "no ADIF record of JA1ABC"
grep -q "<CALL:6>JH2XYZ" "$STATION/KOB_LOG.ADI" || fail "no ADIF record of JH2XYZ"
# What was written where, until a key.
wait_for "ログ 2 件から作成しました。"
on_screen "KOB_LOG.ADI" || fail "the message does not name KOB_LOG.ADI"
keys Escape

at $call $row S-F9
wait_for "ログ出力形式を選択して下さい"
keys 8
wait_for "ハムログのCSV"
keys 2
for i in $(seq 1 100); do [ -f "$STATION/KOB_LOG.CSV" ] && break; sleep 0.1; done
[ "$(grep -c $'\r$' "$STATION/KOB_LOG.CSV")" -eq 2 ] || fail "the CSV has not two lines"
grep -q '^"JA1ABC",.*,"","0"'$'\r''$' "$STATION/KOB_LOG.CSV" || fail "remarks 2 not blank: $(cat "$STATION/KOB_LOG.CSV")"
wait_for "KOB_LOG.CSV"
keys Escape
wait_cursor $call $row

# The tenth choice is typed as 0: the ADX file.
at $call $row S-F9
wait_for "ADX(XML)"
keys 0
for i in $(seq 1 100); do [ -f "$STATION/KOB_LOG.ADX" ] && break; sleep 0.1; done
xmllint --noout "$STATION/KOB_LOG.ADX" || fail "the ADX file is not well-formed"
grep -q "<CALL>JH2XYZ</CALL>" "$STATION/KOB_LOG.ADX" || fail "no ADX record of JH2XYZ"
wait_for "KOB_LOG.ADX"
keys Escape
wait_cursor $call $row
echo "export screen e2e ok"
