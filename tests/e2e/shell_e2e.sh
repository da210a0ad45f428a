#!/usr/bin/env bash
# F18 on the real terminal: the shell runs on the normal screen with the terminal as a shell
# expects it (cooked input, echo), `exit` brings the logger back with its screen drawn whole.
source "$(dirname "$0")/lib.sh"
make_station
export SHELL=/bin/sh
start_kob
enter_entry
wait_cursor 1 8
# F18 is SHIFT+F8.
keys S-F8
within 10 not on_screen "【ＱＳＯデータ入力】" || fail "the logger's screen stayed while the shell runs"
keys "echo shell-says-\$((6*7))" Enter
wait_for "shell-says-42"
# Ctrl+C in the shell reaches the shell alone, not the logger.
keys C-c
sleep 0.3
keys "exit" Enter
wait_for "【ＱＳＯデータ入力】"
wait_for "No.1"
within 10 not on_screen "shell-says" || fail "the shell's output stayed on the logger's screen"
# The logger still takes keys: STOP and end without saving.
wait_cursor 1 8
keys C-c
wait_for "保存せずに終了します"
keys 2
wait_for "[exit 0]"
echo "ok"
