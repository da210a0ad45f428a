#!/usr/bin/env bash
# The start-up lines are seen: with a damaged HAMLOG.DBS, a configuration file named on the
# command line that does not exist and a network password file that is missing, and again with
# no HAMLOG.DBR, the start stops on its loading lines, each failure on the screen, until a key;
# then the opening screen, and the entry.
source "$(dirname "$0")/lib.sh"
make_full_station

# Starts with the arguments $2..., waits on the stopped lines, checks each line named in $1 (one
# a line), answers the prompt and goes into the entry and out again.
stopped_start() {
  local lines=$1
  shift
  start_kob "$@"
  wait_for "$loadfail_prompt"
  while IFS= read -r line; do
    on_screen "$line" || fail "the stopped start does not show: $line"
  done <<< "$lines"
  # It stays there, whatever time passes, until a key.
  sleep 2
  on_screen "$loadfail_prompt" || fail "the start went on without a key"
  on_screen "何かキーを押してください。" && fail "the opening screen came without a key"
  keys Space
  wait_for "何かキーを押してください。"
  sleep 0.3
  keys Space
  wait_for "【ＱＳＯデータ入力】"
  quit_kob
  kill_server
}

cp "$STATION/HAMLOG.DBS" "$STATION/HAMLOG.DBS.good"
printf 'not a dBase file' > "$STATION/HAMLOG.DBS"
KOB_ENV="KOB_NET=127.0.0.1:9 KOB_STATION=A KOB_CONTEST=t KOB_NET_USER=op KOB_NET_PASSFILE=$STATION/NOPASS"
stopped_start "CONTEST.CFG 読込中。
    初期設定ファィル読込失敗。
HAS=HAMLOG.DBS 読込中。
    読込失敗。ハムログのデータを検索出来ません。(形式違い)
UZT=KOBUSER.TXT 読込中。 (23)
KOB_NET=127.0.0.1:9 ネットワーク。
    KOB_NET_PASSFILE が読めません。ログインしません。 局名 A (0局 0件)
    KOB_NET_CAFILE がないので、パスワードは暗号化されずに送られます。" CONTEST.CFG

mv "$STATION/HAMLOG.DBS.good" "$STATION/HAMLOG.DBS"
rm "$STATION/HAMLOG.DBR"
KOB_ENV=""
stopped_start "HAS=HAMLOG.DBS 読込中。 (300)
HAR=HAMLOG.DBR 読込中。
    読込失敗。ハムログデータの一部(ＱＴＨ)を表示出来ません。(hamlogdbr open)"
echo "2 passed, 0 failed"
