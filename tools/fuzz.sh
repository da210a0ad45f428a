#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan, UBSan) and runs each one for a few seconds,
# several side by side.
#   tools/fuzz.sh [seconds per target, default 10] [build directory, default build-fuzz]
# Each target starts from its kept corpus fuzz/corpus/<target>/ (committed) and its seed writer.
# With KOB_FUZZ_KEEP=1 what a run found is merged, minimized, back into the kept corpus, so it grows.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
build="${2:-build-fuzz}"

cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j"$(nproc)"

# One target: its corpus, the run, the merge of what it found when asked; its status.
fuzz_one() {
  local name=$1
  local corpus="$build/corpus/$name" kept="fuzz/corpus/$name"
  mkdir -p "$corpus"
  if [[ -d "$kept" ]]; then
    cp -n "$kept"/* "$corpus"/ 2>/dev/null || true
  fi
  # A target may bring a writer of seed inputs: fuzz/<target>_seeds.sh <corpus directory>.
  if [[ -x "fuzz/${name}_seeds.sh" ]]; then
    "fuzz/${name}_seeds.sh" "$corpus"
  fi
  (cd "$build" && "./$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
     -print_final_stats=1 "corpus/$name") >"$build/$name.log" 2>&1 || return 1
  if [[ "${KOB_FUZZ_KEEP:-0}" = 1 ]]; then
    mkdir -p "$kept"
    (cd "$build" && "./$name" -merge=1 -rss_limit_mb=2048 "$OLDPWD/$kept" "corpus/$name") \
      >"$build/$name.merge.log" 2>&1 || echo "$name: merge into $kept failed"
  fi
}

# The targets run side by side, one for every two processors; each reports in its turn.
names=()
for src in fuzz/*_fuzz.cpp; do names+=("$(basename "$src" .cpp)"); done
width=$(( $(nproc) / 2 ))
(( width >= 1 )) || width=1
declare -A pid
for name in "${names[@]}"; do
  while (( $(jobs -rp | wc -l) >= width )); do wait -n || true; done
  fuzz_one "$name" &
  pid[$name]=$!
done
status=0
for name in "${names[@]}"; do
  echo "== $name (${seconds}s)"
  if wait "${pid[$name]}"; then
    grep -E "^stat::number_of_executed_units|^stat::average_exec_per_sec|^Done" "$build/$name.log" || true
  else
    echo "$name FAILED; see $build/$name.log and the crash-* file in $build"
    tail -40 "$build/$name.log"
    status=1
  fi
done
exit $status
