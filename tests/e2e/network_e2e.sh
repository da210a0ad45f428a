#!/usr/bin/env bash
# Two loggers of one multi-operator station, A and B, each in its own directory and terminal,
# sharing the contest through a real Mosquitto broker on 127.0.0.1 and a free port: a contact on
# A is a dupe on B, with A's name on the line; a multiplier of A is not new on B; A corrected to
# "D" clears it; contacts while the broker is away reach B in order once it is back; A killed
# with a full spool and restarted sends nothing twice and loses nothing; F19 on B makes the merged
# log of both, B's later contact with A's station marked as the dupe. The broker is set up as the
# README shows it: a user per station named as the station, and the ACL that lets each write only
# under its own name: a record B publishes in another station's name is refused.
source "$(dirname "$0")/lib.sh"
command -v mosquitto >/dev/null || { echo "mosquitto not installed: skipped"; exit 0; }
command -v mosquitto_pub >/dev/null || { echo "mosquitto-clients not installed: skipped"; exit 0; }
BROKERDIR="$STATION/broker"
mkdir -p "$BROKERDIR"
at_exit 'kill $(cat "$BROKERDIR/pid" 2>/dev/null) 2>/dev/null'
PORT=$(free_port)
for st in A B; do
  mosquitto_passwd -b $([ -f "$BROKERDIR/passwd" ] || echo -c) "$BROKERDIR/passwd" $st secret$st
  printf 'secret%s\n' $st > "$BROKERDIR/pass.$st" && chmod 600 "$BROKERDIR/pass.$st"
done
printf 'pattern read kob/#\npattern write kob/+/%%u/#\n' > "$BROKERDIR/acl"
# Started as root the broker takes the user mosquitto, who could not read the files here.
cat > "$BROKERDIR/mosquitto.conf" <<CONF
user $([ "$(id -u)" -eq 0 ] && echo root || echo mosquitto)
listener $PORT 127.0.0.1
allow_anonymous false
password_file $BROKERDIR/passwd
acl_file $BROKERDIR/acl
persistence true
persistence_location $BROKERDIR/
autosave_interval 1
CONF
broker_start() {
  mosquitto -c "$BROKERDIR/mosquitto.conf" >"$BROKERDIR/log" 2>&1 &
  echo $! > "$BROKERDIR/pid"
  for _ in $(seq 50); do
    (exec 3<>/dev/tcp/127.0.0.1/$PORT) 2>/dev/null && return 0
    sleep 0.1
  done
  fail "the broker did not start: $(cat "$BROKERDIR/log")"
}
broker_stop() { kill "$(cat "$BROKERDIR/pid")"; wait "$(cat "$BROKERDIR/pid")" 2>/dev/null; }

make_station
mkdir -p "$STATION/A" "$STATION/B"
for f in "$STATION"/*; do [ -f "$f" ] && cp "$f" "$STATION/A/" && cp "$f" "$STATION/B/"; done

# The session A or B of one tmux server, the logger in the directory of that name; the helpers of
# lib.sh work on the session named first.
start_pos() {  # name
  SESSION=$1 STATION="$STATION/$1" \
    KOB_ENV="KOB_NET=127.0.0.1:$PORT KOB_STATION=$1 KOB_CONTEST=fd2026 KOB_NET_USER=$1 KOB_NET_PASSFILE=$BROKERDIR/pass.$1" \
    start_kob
}
text_of() { SESSION=$1 screen_text; }
wait_on() { local s=$1; shift; SESSION=$s wait_for "$@"; }
cursor_on() { SESSION=$1 wait_cursor "$2" "$3"; }
k() { local s=$1; shift; SESSION=$s keys "$@"; }
at_on() { local s=$1; cursor_on "$s" "$2" "$3"; shift 3; k "$s" "$@"; }
open_pos() {  # name
  start_pos "$1"
  SESSION=$1 enter_entry
}
# A contact: call (letters as separate keys), received number, committed.
commit() {  # session call number
  local s=$1 c=$2 n=$3
  cursor_on "$s" $call $row
  k "$s" $(echo "$c" | sed 's/./& /g')
  [ ${#c} -lt 6 ] && at_on "$s" $((call + ${#c})) $row Enter
  at_on "$s" $portable $row F4
  at_on "$s" $rcvd $row $(echo "$n" | sed 's/./& /g')
  at_on "$s" $((rcvd + ${#n})) $row F10
  at_on "$s" $csd $row2 Enter
}

# The attributes in front of the received number on the first form row of a session.
rcvd_look() { tmux -L "$SOCK" capture-pane -e -p -t "$1" | sed -n "$((row + 1))p" | cat -v | sed 's/.*599\(.*\)13H.*/\1/'; }
rcvd_marked() { [ -n "$(rcvd_look "$1" | tr -d ' ')" ]; }

broker_start
open_pos A
open_pos B
wait_on A "NET接続 0局"
wait_on B "NET接続 0局"

# Before A has it, 13 is a new multiplier on B: its number field is marked.
at_on B $call $row J A 1 A B C
at_on B $portable $row F4
at_on B $rcvd $row 1 3 H
at_on B $((rcvd + 3)) $row F10
cursor_on B $csd $row2
within 10 rcvd_marked B || fail "13 is not marked as a new multiplier on B before A logs it"
k B Tab

# A logs JA1ABC; B types the same call on the same band: the line of A's contact blinks as a dupe.
commit A JA1ABC 13H
wait_on A "No.2"
wait_on B "NET接続 1局"
cursor_on B $call $row
k B J A 1 A B C
cursor_on B $portable $row
wait_on B "@A" 10
line=$(text_of B | grep -F "@A")
echo "$line" | grep -qF "JA1ABC" || fail "B's worked-before line is not A's JA1ABC: $line"
# Blink is an SGR parameter 5 of its own, not a colour's (38;5;n, 38;2;r;g;b and their 48 twins).
blinking() {
  tmux -L "$SOCK" capture-pane -e -p -t B | grep -F "@A" |
    sed -E 's/[34]8;(5;[0-9]+|2;[0-9]+;[0-9]+;[0-9]+)/c/g' | grep -qE $'\e''\[([0-9c]*;)*5[;m]'
}
within 10 blinking || fail "A's contact does not blink as a dupe on B"
# A multiplier A worked (13) is not new on B: the number field keeps its colour.
k B F4
at_on B $rcvd $row 1 3 H
at_on B $((rcvd + 3)) $row F10
cursor_on B $csd $row2
sleep 0.3
[ -z "$(rcvd_look B | tr -d ' ')" ] || fail "13 is marked new on B though A logged it: $(rcvd_look B)"

# A corrects its contact to "D": on B the line no longer blinks, and shows the deleted record.
k A S-Up
wait_on A "【ＱＳＯデータ訂正】"
k A F10
cursor_on A $csd $row2
k A D
sleep 0.2
k A Enter
wait_on A "【ＱＳＯデータ入力】"
wait_on B "Delete" 10
within 10 not blinking || fail "A's deleted contact still blinks as a dupe on B"
shows_deleted() { text_of B | grep -F "Delete" | grep -qF "@A"; }
within 10 shows_deleted || fail "B does not show A's deleted record"

# A's records in B's side file, as "recno call csd" in the order they came.
side_of_b() {
  local f="$STATION/B/KOB_LOG.NET"
  [ -f "$f" ] || return 0
  LC_ALL=C awk '$1 == "A" { print $2, substr($0, length($1 $2) + 3, 6), substr($0, length($1 $2) + 3 + 146, 1) }' "$f"
}
# The broker goes away while A logs five contacts: A spools them and says so on its title row.
broker_stop
wait_on A "NET切断" 10
for c in JA1AAA JA1AAB JA1AAC JA1AAD JA1AAE; do
  commit A $c 13H
done
wait_on A "No.7"
wait_on A "NET切断 0局+5"
spool_holds() { [ "$(grep -c $'\r$' "$STATION/A/KOB_LOG.SPL" 2>/dev/null)" -eq "$1" ]; }
spool_holds 5 || fail "A's spool does not hold the five records"
broker_start
wait_on A "NET接続 0局" 10
# Connected first, then the broker's acknowledgements empty the spool; B takes the records from
# the broker, so it may have them before A has taken the acknowledgements.
SESSION=A wait_gone "NET接続 0局+"
b_has() { [ "$(side_of_b | wc -l)" -ge "$1" ]; }
within 10 b_has 7 || fail "B did not take A's seven records: $(side_of_b)"
want="1 JA1ABC C
1 JA1ABC D
2 JA1AAA C
3 JA1AAB C
4 JA1AAC C
5 JA1AAD C
6 JA1AAE C"
[ "$(side_of_b)" = "$want" ] || fail "B did not take A's records once each and in order: $(side_of_b)"
spool_empty() { [ ! -s "$STATION/A/KOB_LOG.SPL" ]; }
within 10 spool_empty || fail "A's spool file is not empty"

# A killed outright with two records in its spool, then started again: both reach B, once.
broker_stop
wait_on A "NET切断" 10
commit A JA1AAF 13H
commit A JA1AAG 13H
wait_on A "NET切断 0局+2"
kob_pid=$(pgrep -P "$(tmux -L "$SOCK" display -p -t A '#{pane_pid}')" -x kob)
[ -n "$kob_pid" ] || fail "A's logger process not found"
kill -KILL "$kob_pid"
# A killed program leaves the terminal as it was, so its shell's line may wrap anywhere: wait for
# the process itself to be gone.
for _ in $(seq 100); do kill -0 "$kob_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$kob_pid" 2>/dev/null && fail "A's logger did not end on SIGKILL"
tmux -L "$SOCK" kill-session -t A
broker_start
open_pos A
wait_on A "NET接続 0局" 10
within 10 b_has 9 || fail "after A's restart B did not take its nine records: $(side_of_b)"
[ "$(side_of_b)" = "$want
7 JA1AAF C
8 JA1AAG C" ] || fail "after A's restart B's table is not A's records once each: $(side_of_b)"
within 10 spool_empty || fail "A's spool file is not empty after its restart"
[ "$(stat -c %s "$STATION/A/KOB_LOG.TXT")" -eq $((8 * 202)) ] || fail "A's log does not hold its eight records"
[ -f "$STATION/B/KOB_LOG.TXT" ] && fail "B wrote A's records into its own log"

# B logs three contacts of its own: the JA1ABC of its open page (A's JA1ABC is deleted, so it
# counts), JA1AAA, which A worked earlier on the same band, and JA1BBB.
cursor_on B $csd $row2
k B Enter
wait_on B "No.2"
commit B JA1AAA 13H
wait_on B "No.3"
commit B JA1BBB 13H
wait_on B "No.4"
# F19 on B: the files, then the merged log of both stations, NEC ruled lines.
cursor_on B $call $row
k B S-F9
wait_on B "ログ出力形式を選択して下さい"
k B 3
wait_on B "出力するログを選択して下さい"
text_of B | grep -qF "全局 (2局) の合成ログを作成します。" || fail "B's question does not count two stations"
k B 2
wait_on B "罫線の種類を選択して下さい"
k B 1
merged="$STATION/B/JARL_LOG.TXT"
for _ in $(seq 100); do [ -f "$merged" ] && [ -f "$STATION/B/CALL_CHK.TXT" ] && break; sleep 0.1; done
[ -s "$merged" ] || fail "B made no merged log"
wait_on B "ログ 11 件から作成しました。"  # A's eight records and B's three
# The rows of the sheets, each NEC ruled-line character a "|": time, call, numbers, multiplier,
# points, op cell, remarks.
rows=$(LC_ALL=C sed 's/\x86./|/g' "$merged" | iconv -f CP932 -t UTF-8 | grep -E '[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}J' | tr -s ' ')
[ "$(echo "$rows" | wc -l)" -eq 10 ] || fail "the merged log has not the ten contacts of A and B: $rows"
for c in JA1AAA JA1AAB JA1AAC JA1AAD JA1AAE JA1AAF JA1AAG; do
  echo "$rows" | grep -F "|$c |" | grep -qF '|A | |' || fail "A's $c is not in the merged log as A's: $rows"
done
for c in JA1ABC JA1BBB; do
  echo "$rows" | grep -F "|$c |" | grep -qF '|B | |' || fail "B's $c is not in the merged log as B's: $rows"
done
echo "$rows" | grep -F "|JA1AAA |" | grep -F '|B | |' | grep -qF "重 複" || fail "B's JA1AAA is not the dupe: $rows"
echo "$rows" | grep -F "|JA1AAA |" | grep -F '|A | |' | grep -qF "重 複" && fail "A's earlier JA1AAA is marked: $rows"
[ "$(echo "$rows" | grep -cF "重 複")" -eq 1 ] || fail "more than the one dupe is marked: $rows"
iconv -f CP932 -t UTF-8 -c "$STATION/B/CALL_CHK.TXT" | grep -F JA1AAA | grep -qF "重  複" ||
  fail "the dupe is not in B's merged check list"
[ "$(stat -c %s "$STATION/B/KOB_LOG.TXT")" -eq $((3 * 202)) ] || fail "B's log does not hold its own three records only"
[ "$(stat -c %s "$STATION/A/KOB_LOG.TXT")" -eq $((8 * 202)) ] || fail "A's log changed"

# B's login publishes records in A's name and in a station's that does not exist: the broker
# refuses them. The same record in A's name by A's login, published after them, reaches B: so
# the two before would have, had the broker taken them.
# F19's window of the files made waits for a key; B's entry takes the network again after it.
k B Space
SESSION=B wait_gone "ログ 11 件から作成しました。"
payload="$(head -c 200 "$STATION/A/KOB_LOG.TXT")"$'\r\n'
pub() { mosquitto_pub -h 127.0.0.1 -p $PORT -q 1 -r -u $1 -P secret$1 -t "kob/fd2026/$2" -m "$payload"; }
pub B A/50 || fail "the broker did not take B's login"
pub B X/1
pub A A/60 || fail "the broker did not take A's login"
b_has_60() { side_of_b | grep -q "^60 "; }
within 10 b_has_60 || fail "A's own record did not reach B: $(side_of_b)"
side_of_b | grep -q "^50 " && fail "B took a record forged in A's name"
grep -q "^X " "$STATION/B/KOB_LOG.NET" && fail "B took a record of a station forged by B's login"
text_of B | grep -qF "NET接続 1局" || fail "B counts a forged station: $(text_of B | head -1)"
echo "1 passed, 0 failed"
