#!/usr/bin/env bash
# Seed inputs of logstore_fuzz: log files of two records, with an end-of-file mark, a short one.
set -euo pipefail
dir="$1"
rec() {  # call, frequency, mode, CSD, received number: one 202-byte record
  printf '%-6s /2 100101PM95  %-4s   %-3s%-12sJ  2612200905J599579%-28s%-54s%-2s%-26s%-26s\r\n' \
    "$1" "$2" "$3" "" "" "op=JH1XYZ" "$4" "10M001" "$5"
}
{ rec JA1ABC 7 CW C 1301M; rec JA1ABC 14 SSB S ""; } >"$dir/two"
{ rec JA1ABC 7 CW C 1301M; rec jh2xyz 1290 FM D 13KW; printf '\x1a'; } >"$dir/stray"
rec 7K3ABC 3.5 CW C 100110M | head -c 150 >"$dir/short"
