#!/usr/bin/env bash
# F18 on the real terminal: the shell runs on the normal screen with the terminal as a shell
# expects it (cooked input, echo), `exit` brings the logger back with its screen drawn whole; the
# clock's date and time clicked.
source "$(dirname "$0")/lib.sh"
on_screen_line() { screen_text | grep -qE -- "$1"; }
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
# A click on the clock's date runs `date`: the release of the click is the logger's, not typed
# into the child (what is typed there next follows the prompt at once); mouse reports are off
# while the child runs and on again after it, and the next click (on the time) is not lost.
mouse_flags_are() { [ "$(tmux -L "$SOCK" display -p -t "$SESSION" '#{mouse_button_flag}#{mouse_sgr_flag}')" = "$1" ]; }
click() { keys -l $'\e[<0;'"$1;$2M"; sleep 0.15; keys -l $'\e[<0;'"$1;$2m"; }
wait_cursor 1 8
within 10 mouse_flags_are 11 || fail "no mouse reports in the entry"
click 8 1
wait_for "-- RETURN --"
within 10 mouse_flags_are 00 || fail "mouse reports stayed on while the child ran"
keys x
within 10 on_screen_line "^-- RETURN --x$" || fail "the click's release reached the child"
keys Enter
wait_for "【ＱＳＯデータ入力】"
wait_cursor 1 8
within 10 mouse_flags_are 11 || fail "mouse reports did not come back after the child"
click 16 1
within 10 on_screen_line "^[0-2][0-9]:[0-5][0-9]:[0-5][0-9]$" || fail "the click on the time did not run the time command"
keys Enter
wait_for "【ＱＳＯデータ入力】"
# The logger still takes keys: STOP and end without saving.
wait_cursor 1 8
keys C-c
wait_for "保存せずに終了します"
keys 2
wait_for "[exit 0]"
echo "ok"
