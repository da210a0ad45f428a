#!/usr/bin/env bash
# Finishing a contest with the logger alone: five contacts, F19 choice 3 (sheets and check lists
# in files), F19 choice 4 (the electronic log), F17 (the multiplier list with its counts), and,
# where a print scheduler can be started, F19 choice 2 to a real print queue.
source "$(dirname "$0")/lib.sh"
make_station
queue=$(mktemp -d /tmp/kob_e2e_cups.XXXXXX)
at_exit '"$SRC/tools/testcups.sh" stop "$queue"; rm -rf "$queue"'
if sock=$(timeout 60 "$SRC/tools/testcups.sh" start "$queue" 2>/dev/null); then
  KOB_ENV="CUPS_SERVER='$sock'"
else
  sock=""
  echo "no print scheduler here: the print run is skipped"
fi
start_kob
enter_entry

n=1
for c in "JA1ABC 13H" "JH2XYZ 25M" "JA1ABC 13H" "JR3QQQ 27M" "JE4RRR 13L"; do
  n=$((n + 1))
  log_contact $c $n
done

# F19, choice 3, NEC ruled lines: the sheets and both check lists.
at $call $row S-F9
wait_for "ログ出力形式を選択して下さい"
keys 3
wait_for "罫線の種類を選択して下さい"
keys 1
for i in $(seq 1 100); do [ -f "$STATION/MULT_CHK.TXT" ] && [ -f "$STATION/JARL_LOG.TXT" ] && break; sleep 0.1; done
for f in JARL_LOG.TXT CALL_CHK.TXT MULT_CHK.TXT; do [ -s "$STATION/$f" ] || fail "no $f"; done
# What was written where, until a key.
wait_for "ログ 5 件から作成しました。"
for f in JARL_LOG.TXT CALL_CHK.TXT MULT_CHK.TXT; do on_screen "$f" || fail "the message does not name $f"; done
keys Escape
lines=$(grep -c $'\r$' "$STATION/JARL_LOG.TXT")
[ "$lines" -eq 69 ] || fail "JARL_LOG.TXT has $lines lines, not one sheet of 69"
iconv -f CP932 -t UTF-8 -c "$STATION/CALL_CHK.TXT" | grep -q "重  複" || fail "the dupe is not marked in CALL_CHK.TXT"
before=$(stat -c %s "$STATION/KOB_LOG.TXT")
[ "$before" -eq $((5 * 202)) ] || fail "the log is $before bytes"

# F19, choice 4: the help page on finishing the file, then the electronic log.
wait_cursor $call $row
keys S-F9
wait_for "ログ出力形式を選択して下さい"
keys 4
wait_for "E-mail ファイル（電子ログ）の仕上げと提出"
keys Escape
# The check follows: the R1.0 draft still holds the category's placeholder.
wait_for "電子ログの点検"
wait_for "<CATEGORYCODE> が見本の文"
keys Escape
for i in $(seq 1 100); do grep -q "</LOGSHEET>" "$STATION/JARL_LOG.TXT" 2>/dev/null && break; sleep 0.1; done
summary=$(iconv -f CP932 -t UTF-8 "$STATION/JARL_LOG.TXT")
echo "$summary" | grep -q "<CALLSIGN>JA1ZZZ</CALLSIGN>" || fail "no converted call in the electronic log"
echo "$summary" | grep -q "<SCORE BAND=7MHz>4,4,3</SCORE>" || fail "wrong 7 MHz score: $(echo "$summary" | grep SCORE)"
echo "$summary" | grep -q "<TOTALSCORE>12</TOTALSCORE>" || fail "wrong total score"
echo "$summary" | grep -q "<NAME>見本　太郎</NAME>" || fail "KOBEMAIL.CFG not used"

# F17: the multiplier list with both counts.
wait_cursor $call $row
keys S-F7
wait_for "マルチ=3,  有効局=4"
keys Escape
wait_cursor $call $row

if [ -n "$sock" ]; then
  keys S-F9
  wait_for "ログ出力形式を選択して下さい"
  keys 2
  wait_for "プリンタの準備をして下さい"
  keys 1
  for i in $(seq 1 200); do [ -s "$queue/printer.bin" ] && grep -q $'\x1bH' "$queue/printer.bin" && break; sleep 0.1; done
  [ -s "$queue/printer.bin" ] || fail "nothing reached the print queue"
  head -c 2 "$queue/printer.bin" | grep -q $'\x1bK' || fail "the print job does not start with the PC-PR start"
  wait_cursor $call $row
fi
[ "$(stat -c %s "$STATION/KOB_LOG.TXT")" -eq "$before" ] || fail "the log changed"

quit_kob

# A JARL log that cannot be made: the run ends with its message and status 1, the log whole.
kill_server
sed -i 's/^JAL=.*/JAL=NODIR\\JARL_LOG.TXT\r/' "$STATION/KOB.CFG"
grep -q '^JAL=NODIR' "$STATION/KOB.CFG" || fail "KOB.CFG not changed"
start_kob
enter_entry
wait_cursor $call $row
keys S-F9
wait_for "ログ出力形式を選択して下さい"
keys 4
wait_for "E-mail ファイル（電子ログ）の仕上げと提出"
keys Escape
wait_for "[exit 1]"
screen_text | grep -qF "JARL ログオープンエラー (logmake)" || fail "no open message"
[ "$(stat -c %s "$STATION/KOB_LOG.TXT")" -eq "$before" ] || fail "the log changed"
echo "1 passed, 0 failed"
