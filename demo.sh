#!/usr/bin/env bash
# Sets up (packages, build) and starts the logger on the demo station in build/demo.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target kob >/dev/null
mkdir -p build/demo
for f in data/demo/*; do
  [ -e "$f" ] || continue
  [ -e "build/demo/$(basename "$f")" ] || cp "$f" build/demo/
done
cd build/demo
KOB_DIR="$PWD" exec ../kob "$@"
