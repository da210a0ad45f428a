#!/usr/bin/env bash
# Seed inputs of resume_fuzz (the bytes after the identification block): a whole file of blank
# pages with a call on the first, one cut inside the undo stack, and one page slot alone.
set -euo pipefail
dir="$1"
slot() {  # call: one 1244-byte entry slot
  printf '%-6s' "$1"; head -c 50 /dev/zero
  for _ in $(seq 2 21); do printf ' '; head -c 55 /dev/zero; done
  printf '\x01\x00\x01\x00%-60s' "memo"; head -c 4 /dev/zero
}
body() {
  slot JA1ABC; for _ in $(seq 2 13); do slot ""; done
  printf '\x03\x00%-60s' "common"; head -c 4 /dev/zero
  printf '\x12\x34'; head -c 32 /dev/zero; printf '\x01\x00'
  printf 'CQ TEST'; head -c 793 /dev/zero; printf '\x58\x02'
  for _ in $(seq 1 16); do printf 'JA1ABC'; head -c 2 /dev/zero; done
  for _ in $(seq 1 8); do slot JH1XYZ; done
  head -c 56 /dev/zero
}
body >"$dir/whole"
body | head -c 17000 >"$dir/cut" || true
slot 7K3ABC >"$dir/slot"
