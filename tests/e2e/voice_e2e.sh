#!/usr/bin/env bash
# Voice memories: with KOB_VOICE the phone mode's F-keys of CW input mode play VOICEn.WAV on ALSA's
# default device (here ALSA's file plugin, so the samples are read back), a missing memory gives its
# message, ESC stops the message, and F10 records a memory from the capture device.
source "$(dirname "$0")/lib.sh"
make_station
# The printer-port keyer without its tone and without the auto-repeat, whose beeps would sound on the
# same device.
sed 's/^RSX=12/RSX=11/; s/^RSA=.*/RSA=0/' "$STATION/KOBCW.CFG" > "$STATION/VOICE.CFG"
OUT="$STATION/sound.raw"
voice_station 16000 3 "$OUT"
KOB_ENV="$voice_env KOB_KEYLINE=none" start_kob VOICE.CFG
enter_entry
wait_cursor 1 8
# The mode steps CW, FM, SSB on F6; then CW input mode.
keys F6 F6 F6
wait_for "SSB"
keys S-Home
sleep 0.5
# The side tone shares the device: the opening's jingle is over once the file stops growing. Each
# message opens the device afresh, and the file plugin starts its file again: it holds the message.
size() { stat -c %s "$OUT" 2>/dev/null || echo 0; }
settled() { local a; a=$(size); sleep 1.5; [ "$(size)" -eq "$a" ]; }
within 20 settled || fail "the sound device never went quiet"
keys F1
within 10 eval '[ "$(size)" -gt 16000 ]' || fail "VOICE1.WAV did not play: $(size) bytes"
keys Escape
sleep 0.5
played=$(size)
[ "$played" -lt 96000 ] || fail "ESC did not stop the three seconds of the message: $played bytes"
sleep 1
[ "$(size)" -eq "$played" ] || fail "the message went on after ESC"
keys F2
wait_for "VOICE2.WAV がありません。"
keys F10
wait_for "録音するメモリの番号 1-9"
keys 4
wait_for "録音中 VOICE4.WAV"
sleep 1
keys Enter
wait_for "VOICE4.WAV に保存しました"
[ -s "$STATION/voice/VOICE4.WAV" ] || fail "VOICE4.WAV was not written"
keys S-Home
sleep 0.3
quit_kob
echo ok
