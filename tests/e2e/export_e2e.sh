#!/usr/bin/env bash
# The exports from the command line, as a script runs them: no terminal, the demo station's
# KOB.CFG and log found beside the program (KOB_DIR), the file written, status 0; a wrong
# request or a damaged log gives status 1 and the message on standard error.
source "$(dirname "$0")/lib.sh"
make_station
record() {  # call band mode mmddhhmm rcvd: one 202-byte record of the log
  printf '%-6s %-3s%-6s%-6s%-4s   %-3s%-12s%-1s  26%sJ%-3s%-3s%-28s%-54s%-2s%-26s%-26s\r\n' \
    "$1" "" "" "" "$2" "$3" "" "" "$4" "599" "599" "" "" "C" "13M" "$5"
}
{
  record JA1ABC 7 CW 12200001 13H
  record JH2XYZ 14 CW 12200902 25M
} > "$STATION/KOB_LOG.TXT"
[ "$(stat -c %s "$STATION/KOB_LOG.TXT")" -eq 404 ] || fail "the test log is not two records"
cd "$STATION"
run() { env -i PATH="$PATH" KOB_DIR="$STATION" "$KOB" "$@" </dev/null >out.txt 2>err.txt; }

run --export adif || fail "adif: status $? $(cat err.txt)"
grep -q "<CALL:6>JA1ABC <QSO_DATE:8>20261219 <TIME_ON:4>1501" KOB_LOG.ADI || fail "adif: $(cat KOB_LOG.ADI)"
grep -q "<CALL:6>JH2XYZ <QSO_DATE:8>20261220 <TIME_ON:4>0002" KOB_LOG.ADI || fail "adif across midnight"
grep -q "KOB_LOG.ADI" out.txt || fail "the file's name is not told"
[ ! -s err.txt ] || fail "adif wrote to stderr: $(cat err.txt)"

run --export adx || fail "adx: status $? $(cat err.txt)"
xmllint --noout KOB_LOG.ADX || fail "the ADX file is not well-formed XML"
[ "$(xmllint --xpath 'count(/ADX/RECORDS/RECORD)' KOB_LOG.ADX)" = 2 ] || fail "adx records"
[ "$(xmllint --xpath 'string(/ADX/RECORDS/RECORD[2]/TIME_ON)' KOB_LOG.ADX)" = 0002 ] || fail "adx time"

run --export cabrillo -o "$STATION/mine.log" || fail "cabrillo: status $? $(cat err.txt)"
grep -q "^START-OF-LOG: 3.0" mine.log && grep -q "^END-OF-LOG:" mine.log || fail "cabrillo: $(cat mine.log)"
[ "$(grep -c '^QSO: ' mine.log)" -eq 2 ] || fail "cabrillo QSO lines"

run --export csv --rmks2 =テスト || fail "csv: status $?"
iconv -f CP932 -t UTF-8 KOB_LOG.CSV | grep -q '^"JA1ABC","26/12/20","00:01J","599","599","7","CW",.*"テスト","0"'$'\r''$' ||
  fail "csv: $(iconv -f CP932 -t UTF-8 KOB_LOG.CSV)"

run --export r2 || fail "r2: status $?"
iconv -f CP932 -t UTF-8 KOB_LOG.R2 > r2.txt
grep -q "<SUMMARYSHEET VERSION=R2.1>" r2.txt && grep -q "^2026-12-20 00:01 7 CW JA1ABC 599 13M 599 13H 13 1"$'\r'"$" r2.txt || fail "r2: $(cat r2.txt)"

# The check before sending: the demo's KOBEMAIL.CFG has no category code yet; with one the file
# can be sent. A file that cannot be read is told.
if run --check; then fail "a log without its category passed the check"; fi
grep -q "^3行目: <CATEGORYCODE> が見本の文" out.txt || fail "check: $(cat out.txt)"
grep -q "1 件を直してから送って下さい" out.txt || fail "check verdict: $(cat out.txt)"
cp KOBEMAIL.CFG KOBEMAIL.KEEP
printf 'Ecc=XMA\r\n' >> KOBEMAIL.CFG
run --export r2 && run --check || fail "check of a filled-in log: $(cat out.txt)"
grep -q "このまま送れます" out.txt || fail "check verdict: $(cat out.txt)"
mv KOBEMAIL.KEEP KOBEMAIL.CFG
if run --check nosuch.R2; then fail "a missing file passed the check"; fi
grep -q "nosuch.R2 が読めません" out.txt || fail "missing file: $(cat out.txt)"

# KOB.CFG saved in UTF-8 by a modern editor gives the same export; a file that is neither stops
# with its name and line.
cp KOB_LOG.ADI sjis.adi
cp KOB.CFG KOB.SJIS
iconv -f CP932 -t UTF-8 KOB.SJIS > KOB.CFG
run --export adif || fail "utf-8 KOB.CFG: status $? $(cat err.txt)"
cmp -s KOB_LOG.ADI sjis.adi || fail "the export differs with a UTF-8 KOB.CFG"
{ printf '\xEF\xBB\xBF'; cat KOB.CFG; } > KOB.BOM && mv KOB.BOM KOB.CFG
run --export adif || fail "KOB.CFG with a BOM: status $? $(cat err.txt)"
cmp -s KOB_LOG.ADI sjis.adi || fail "the export differs with a BOM"
{ head -3 KOB.SJIS; printf 'CST=\x80\r\n'; } > KOB.CFG
if run --export adif; then fail "a KOB.CFG of neither coding was read"; fi
grep -q "KOB.CFG の 4 行目はシフトJISでもUTF-8でもありません" err.txt || fail "no file and line: $(cat err.txt)"
cp KOB.SJIS KOB.CFG

# A KOB.CFG from elsewhere may name the log anywhere: the export beside it does not replace a
# file the program did not write (a shell's start-up file there), but does where -o names it;
# the place outside the station's directory is told on the loading lines.
mkdir -p elsewhere && cp KOB_LOG.TXT elsewhere/KOB_LOG.TXT
printf 'echo hello\n' > elsewhere/KOB_LOG.ADI
cp KOB.CFG KOB.KEEP
printf 'HLT=%s/elsewhere/KOB_LOG.TXT\r\n' "$STATION" >> KOB.CFG
if run --export adif; then fail "a file the program did not write was replaced"; fi
grep -q "KOB_LOG.ADI は KOB の出力ではないので置き換えません" err.txt || fail "no refusal: $(cat err.txt)"
[ "$(cat elsewhere/KOB_LOG.ADI)" = "echo hello" ] || fail "the foreign file changed"
run --export adif -o elsewhere/KOB_LOG.ADI || fail "-o: status $? $(cat err.txt)"
grep -q "^KOB contest log" elsewhere/KOB_LOG.ADI || fail "-o did not write the export"
run --export adif || fail "the program's own export was not replaced: $(cat err.txt)"
mv KOB.KEEP KOB.CFG

# Wrong requests and a damaged log: status 1, a message on stderr, nothing left behind.
for args in "--export" "--export dxcc" "--export adif --bogus"; do
  rm -f KOB_LOG.ADI
  if run $args; then fail "'$args' succeeded"; fi
  grep -q "kob --export" err.txt || fail "'$args': no usage: $(cat err.txt)"
done
printf 'JA1ABC' >> KOB_LOG.TXT
rm -f KOB_LOG.ADI
if run --export adif; then fail "a damaged log exported"; fi
[ -s err.txt ] || fail "no message for the damaged log"
[ ! -e KOB_LOG.ADI ] || fail "an export of a damaged log was left"
echo "export e2e ok"
