#!/usr/bin/env bash
# A file-size limit (ulimit -f) refuses writes as a full disk does, and the logger says so instead
# of dying in the middle of a record: the 21st contact of a log at a 4 KiB limit ends the run with
# the log's message, the terminal put back and the log whole (the next start reads its 20
# records); the user-list index that cannot be written at start is a failed loading line; STOP 1
# that cannot write the resume file says so and leaves none; an export that cannot be written is
# status 1 with its message naming the file, and no file is left.
source "$(dirname "$0")/lib.sh"
make_full_station

# Twenty contacts of an earlier run, the record line as the logger writes it.
for n in $(seq 10 29); do
  printf '%-6s %-3s%-6s%-6s%-4s   %-3s%-12s%-1s  %sJ%-3s%-3s%-28s%-54s%-2s%-26s%-26s\r\n' \
    "JA1A$n" "" "" "" "7" "CW" "" "J" "2701021200" "599" "599" "" "" "C" "10M" "13M"
done > "$STATION/KOB_LOG.TXT"
[ "$(stat -c %s "$STATION/KOB_LOG.TXT")" -eq 4040 ] || fail "the log fixture is not 20 records"
cp "$STATION/KOB_LOG.TXT" "$STATION/log.before"

# The user list's index is made at the first start: under a 1 KiB limit it cannot be written.
KOB_BEFORE="ulimit -f 1;"
start_kob
wait_for "$loadfail_prompt"
on_screen "読込失敗。ﾕｰｻﾞﾘｽﾄ は、利用出来ません。" || fail "the index that could not be written is not a failed loading line"
on_screen "HLT=KOB_LOG.TXT ＫＯＢ ログ読込中。 (20)" || fail "the log's 20 records are not read"
keys Space
wait_for "何かキーを押してください。"
sleep 0.3
keys Space
wait_for "【ＱＳＯデータ入力】"
keys C-c
wait_for "ＫＯＢ を終了します"
sleep 0.3
keys 1
wait_for "[exit 1]"
on_screen "書込異常。 次回レジューム出来ません。" || fail "the shell does not show the resume file's message"
ls "$STATION" | grep -q "KOB.RE" && fail "a resume file was left: $(ls "$STATION")"
kill_server

# The log at the 4 KiB limit: the 21st record does not fit.
KOB_BEFORE="ulimit -f 4;"
start_kob
enter_entry
at $call $row J A 1 X Y Z
at $portable $row F4
at $rcvd $row 1 3 M
at $((rcvd + 3)) $row F10
at $csd $row2 Enter
wait_for "[exit 1]"
on_screen "ＫＯＢログ書込失敗 (kobinput)" || fail "the shell does not show the log's message"
[ "$(tmux -L "$SOCK" display -p -t "$SESSION" '#{alternate_on}')" = "0" ] || fail "alternate screen still on"
[ "$(tmux -L "$SOCK" display -p -t "$SESSION" '#{cursor_flag}')" = "1" ] || fail "cursor still hidden"
cmp -s "$STATION/KOB_LOG.TXT" "$STATION/log.before" || fail "the log is not the 20 records it held ($(stat -c %s "$STATION/KOB_LOG.TXT") bytes)"
kill_server
KOB_BEFORE=""
start_kob
enter_entry
wait_for "No.21"
quit_kob

# An export under a limit that lets nothing be written.
if out=$(cd "$STATION" && ulimit -f 0 && KOB_DIR="$STATION" "$KOB" --export adif 2>&1); then
  fail "the export under the limit ended with status 0: $out"
fi
echo "$out" | grep -qF "KOB_LOG.ADI" || fail "the export's message does not name its file: $out"
ls "$STATION" | grep -q "ADI" && fail "the export left a file: $(ls "$STATION")"
echo "3 passed, 0 failed"
