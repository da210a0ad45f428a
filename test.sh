#!/usr/bin/env bash
# Sets up (packages, build) and runs the tests.
#   ./test.sh         every test: unit and end-to-end, the fuzz targets briefly, ThreadSanitizer
#   ./test.sh quick   the build and the unit tests only, in seconds: the loop while working
set -euo pipefail
cd "$(dirname "$0")"
mode=${1:-full}
case "$mode" in
  full | quick) ;;
  *) echo "usage: $0 [quick]" >&2; exit 2 ;;
esac
tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
if [ "$mode" = quick ]; then
  exec ctest --test-dir build --output-on-failure -j"$(nproc)" --label-exclude e2e
fi
# Every reader of outside files is fuzzed briefly with the sanitizers.
tools/fuzz.sh 5 build-fuzz
# The keyer's, the serial driver's and the timer's tests once more under ThreadSanitizer.
tools/tsan.sh build-tsan
ctest --test-dir build --output-on-failure -j"$(nproc)"
