#!/usr/bin/env bash
# Sets up (packages, build) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
# Every reader of outside files is fuzzed briefly with the sanitizers.
tools/fuzz.sh 5 build-fuzz
# The keyer's, the serial driver's and the timer's tests once more under ThreadSanitizer.
tools/tsan.sh build-tsan
ctest --test-dir build --output-on-failure -j"$(nproc)"
