#!/usr/bin/env bash
# Seed inputs of logmerge_fuzz: side files of other stations' records, a deleted one, one that
# its station took back, and a line cut short.
set -euo pipefail
dir="$1"
rec() {  # station, record, call, frequency, mode, CSD, received number: one side-file line
  local cols
  printf -v cols '%-6s /2 100101PM95  %-4s   %-3s%-12sJ  2612200905J599579%-28s%-54s%-2s%-26s%-26s' \
    "$3" "$4" "$5" "" "" "op=JH1XYZ" "$6" "10M001" "$7"
  printf '%s %s %s\r\n' "$1" "$2" "${cols:0:200}"
}
{ rec B 1 JA1ABC 7 CW C 1301M; rec B 2 JA1ABC 14 SSB C 20M; rec C 1 JA3AAA 21 CW D 27M; } >"$dir/two"
{ rec B 1 JA1ABC 7 CW C 1301M; printf 'B 1\r\n'; rec B 2 jh2xyz 1290 FM S 13KW; } >"$dir/gone"
line=$(rec B 3 7K3ABC 3.5 CW C 100110M)
printf '%s' "${line:0:150}" >"$dir/short"
