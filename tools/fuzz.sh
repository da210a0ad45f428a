#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan, UBSan) and runs each one for a few seconds.
#   tools/fuzz.sh [seconds per target, default 10] [build directory, default build-fuzz]
# Each target starts from its kept corpus fuzz/corpus/<target>/ (committed) and its seed writer.
# With KOB_FUZZ_KEEP=1 what a run found is merged, minimized, back into the kept corpus, so it grows.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
build="${2:-build-fuzz}"

cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j"$(nproc)"

status=0
for src in fuzz/*_fuzz.cpp; do
  name="$(basename "$src" .cpp)"
  corpus="$build/corpus/$name"
  kept="fuzz/corpus/$name"
  mkdir -p "$corpus"
  if [[ -d "$kept" ]]; then
    cp -n "$kept"/* "$corpus"/ 2>/dev/null || true
  fi
  # A target may bring a writer of seed inputs: fuzz/<target>_seeds.sh <corpus directory>.
  if [[ -x "fuzz/${name}_seeds.sh" ]]; then
    "fuzz/${name}_seeds.sh" "$corpus"
  fi
  echo "== $name (${seconds}s)"
  if ! (cd "$build" && "./$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 "corpus/$name") >"$build/$name.log" 2>&1; then
    echo "$name FAILED; see $build/$name.log and the crash-* file in $build"
    tail -40 "$build/$name.log"
    status=1
  else
    grep -E "^stat::number_of_executed_units|^Done" "$build/$name.log" || true
    if [[ "${KOB_FUZZ_KEEP:-0}" = 1 ]]; then
      mkdir -p "$kept"
      (cd "$build" && "./$name" -merge=1 -rss_limit_mb=2048 "$OLDPWD/$kept" "corpus/$name") \
        >"$build/$name.merge.log" 2>&1 || echo "$name: merge into $kept failed"
    fi
  fi
done
exit $status
