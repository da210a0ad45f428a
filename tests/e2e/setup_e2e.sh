#!/usr/bin/env bash
# kobsetup as a new user runs it: the notices, the questions answered with the keys a terminal
# sends, the KOBSETUP.DAT beside it taken, ALL JA chosen from its list with its category; then kob starts on the KOB.CFG it wrote and logs a contact.
source "$(dirname "$0")/lib.sh"
SETUP="$(dirname "$KOB")/kobsetup"
ln -s "$KOB" "$STATION/kob"
# The newer edition of the definitions the build makes, put where kobsetup looks for it.
cp "$(dirname "$KOB")/KOBSETUP.DAT" "$STATION/KOBSETUP.DAT" || fail "the build made no KOBSETUP.DAT"

tmux -L "$SOCK" -f /dev/null new-session -d -s "$SESSION" -x 100 -y 30 \
  "cd '$STATION' && TERM=xterm-256color KOB_DIR='$STATION' '$SETUP'; echo \"[exit \$?]\"; sleep 600"
step() { wait_for "$1" "${3:-10}"; sleep 0.2; shift; keys "$@"; }

step "スペースキーを押して下さい" Space
step "同じディレクトリに置いて下さい" Space
step "ＫＯＢ．ＣＦＧの設定を行います" Space
# The question about KOBSETUP.DAT shows its revision.
step "KOBSETUP.DAT(26/12/20)" y
# HELP (End) shows the group's page out of the logger's help stream; a key goes back.
step "計算機の製造会社を設定します" End
step "計算機・ファイル・局の設定" Space
step "計算機の製造会社を設定します" Enter
step "マウスの設定をします" Enter
# No user lists and no HAMLOG here: ESC leaves each file empty.
for n in 1 2 3 4 5; do step "ユーザテキスト #$n 設定" Escape; done
for t in "ﾊﾑﾛｸﾞﾃﾞｰﾀ設定1" "ﾊﾑﾛｸﾞﾃﾞｰﾀ設定2" "ﾊﾑﾛｸﾞﾃﾞｰﾀ設定3" "ｲﾝﾃﾞｯｸｽ設定1" "ｲﾝﾃﾞｯｸｽ設定2" "ｲﾝﾃﾞｯｸｽ設定3"; do
  step "$t" Escape
done
step "貴方の呼出符号" C-y
keys -l "JA1ZZZ"
keys Enter
for t in "１ページ印刷行数" "運用周波数" "主な電波形式" "ＱＳＬ交換方式" "ＲＭＫＳ１"; do step "$t" Enter; done
step "5種類の登録コンテストから選択" 3
# ALL JA lists its categories: HELP shows the contest group's page, then ↓ takes the second, CAM.
step " 0: CAH   電信" End
step "参加部門の選択" Space
step " 1: CAM   電信" Down
keys Enter
step "｢コンテスト名称欄｣" Enter
step "送信するｺﾝﾃｽﾄﾅﾝﾊﾞｰﾃﾞﾌｫﾙﾄ" C-y
keys -l "13M"
keys Enter
step "各 標 示 色 の 一 括 設 定" Enter
step "ＣＷ機能の選択" Enter
step "確認後何かキーを押してください。" Space
step "重要！：コンテスト前に" Enter
wait_for "[exit 0]"
wait_for "KOB.CFG を作成しました。"

cfg="$STATION/KOB.CFG"
[ -f "$cfg" ] || fail "no KOB.CFG"
text=$(iconv -f CP932 -t UTF-8 "$cfg")
for line in "CST=ＡＬＬ　ＪＡ" "MMD=4" "CWF=1" "JCC=1" "CWP=1101010101100000" "HIN=13M" "CAL=JA1ZZZ" \
            "HLT=$STATION/KOB_LOG.TXT" "EMT=#" "RSF=#" "CNV=#" "Ecc=CAM" "    参加部門種目コード (電子ログの部門、CTG= の一覧から選びます)" " RMK=" " RST + 都府県・地域ナンバー + 空中線電力を表すアルファベット1文字"; do
  printf '%s\n' "$text" | tr -d '\r' | grep -qxF -- "$line" || fail "KOB.CFG lacks the line '$line'"
done
kill_server

# The logger on the written configuration: one contact with ALL JA's exchange.
start_kob
enter_entry
at $call $row J A 1 A B C
at $portable $row Enter
at $rcvd $row 1 3 H
at $((rcvd + 3)) $row Enter
at $csd $row2 Enter
wait_for "No.2"
wait_cursor $call $row
quit_kob
log="$STATION/KOB_LOG.TXT"
[ "$(stat -c %s "$log" 2>/dev/null)" = 202 ] || fail "the log does not hold one record"
line=$(cat "$log")
[ "${line:0:6}" = "JA1ABC" ] || fail "record: call '${line:0:6}'"
[[ "$line" == *"13M"*"13H"* ]] || fail "record: the numbers sent and received are not 13M and 13H"
echo "1 passed, 0 failed"
