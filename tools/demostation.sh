#!/usr/bin/env bash
# Fills a demo station directory: the text files of data/demo (kept as UTF-8) in the logger's
# Shift-JIS with CR LF, the files of data/demo/raw as they are, and the HAMLOG files, code table
# and user list that mkstation writes. Files already there are kept, so a station's log and
# settings survive.
#   tools/demostation.sh STATION MKSTATION [SOURCE]
set -euo pipefail
station=$1 mkstation=$2 src=${3:-$(cd "$(dirname "$0")/.." && pwd)}
mkdir -p "$station"
for f in "$src"/data/demo/*; do
  [ -f "$f" ] || continue
  out="$station/$(basename "$f")"
  [ -e "$out" ] || iconv -f UTF-8 -t CP932 "$f" | sed 's/$/\r/' > "$out"
done
for f in "$src"/data/demo/raw/*; do
  [ -f "$f" ] || continue
  out="$station/$(basename "$f")"
  [ -e "$out" ] || cp "$f" "$out"
done
[ -e "$station/HAMLOG.DBS" ] || "$mkstation" demo "$station" "$src/data/codes"
