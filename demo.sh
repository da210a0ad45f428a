#!/usr/bin/env bash
# Sets up (packages, build) and starts the logger on the demo station in demo-station/, which
# lies outside the build tree: `rm -rf build` never takes a log with it.
set -euo pipefail
cd "$(dirname "$0")"
station=demo-station
# The programs the station needs, built with the logger.
targets=(kob mkstation)

tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# The build's own output goes to a log, so the terminal is clean when the logger starts.
if ! cmake --build build -j"$(nproc)" --target "${targets[@]}" >build/demo-build.log 2>&1; then
  cat build/demo-build.log
  exit 1
fi
# A station of an older checkout lived in build/demo: it moves here with its log.
if [ -d build/demo ] && [ ! -e "$station" ]; then mv build/demo "$station"; fi
tools/demostation.sh "$station" build/tools/stationfiles/mkstation
# The demo contest lasts 24 hours, as ALL JA does, from the hour (JST) the station was made.
if ! grep -q '^PRD=' "$station/KOB.CFG"; then
  now=$(date -u +%s)
  start=$(date -u -d "@$((now + 9 * 3600))" +%Y%m%d%H)00
  end=$(date -u -d "@$((now + 33 * 3600))" +%Y%m%d%H)00
  printf 'PRD=%s-%s\r\n' "$start" "$end" >> "$station/KOB.CFG"
fi
# ./demo.sh cw: the same station with CW keyed by the program itself and its side tone.
exec tools/demorun.sh build/kob "$station" "$@"
