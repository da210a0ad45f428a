#!/usr/bin/env bash
# Sets up (packages, build) and starts the logger on the demo station in build/demo.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# The build's own output goes to a log, so the terminal is clean when the logger starts.
if ! cmake --build build -j"$(nproc)" --target kob mkstation >build/demo-build.log 2>&1; then
  cat build/demo-build.log
  exit 1
fi
mkdir -p build/demo
# The station's files are kept as UTF-8 text in data/demo; the logger reads Shift-JIS with CR LF.
for f in data/demo/*; do
  [ -e "$f" ] || continue
  out="build/demo/$(basename "$f")"
  [ -e "$out" ] || iconv -f UTF-8 -t CP932 "$f" | sed 's/$/\r/' > "$out"
done
# HAMLOG's database, the code table with its indexes and a user list, made by our own writers.
[ -e build/demo/HAMLOG.DBS ] || build/tools/stationfiles/mkstation demo build/demo data/codes
cd build/demo
KOB_DIR="$PWD" exec ../kob "$@"
