#!/usr/bin/env bash
# The tests of the threads (the keyer's timer, the serial mover and the keyers behind it, the side
# tone, the voice player, the rig link's PTT and the thread that lets it go on a fatal signal) built again with
# ThreadSanitizer, which fails on any data race or lock-order inversion between them and the
# screen thread.
#   tools/tsan.sh [build dir]      (default build-tsan)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-tsan}
mkdir -p "$dir"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOB_TSAN=ON >/dev/null
if ! cmake --build "$dir" -j"$(nproc)" --target test_cw test_platform test_rig >"$dir/tsan-build.log" 2>&1; then
  cat "$dir/tsan-build.log"
  exit 1
fi
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
"$dir/tests/test_cw" --gtest_brief=1
"$dir/tests/test_platform" --gtest_brief=1 --gtest_filter='itimer*:SigThread*:keyline*:VoicePlayer*:tty.fatal_signals_wait*'
"$dir/tests/test_rig" --gtest_brief=1 --gtest_filter='riglinktest.ThePtt*:riglinktest.TheCwLinks*:riglinktest.AFatal*'
echo "tsan: the keyer, serial, timer, voice and PTT tests ran clean"
