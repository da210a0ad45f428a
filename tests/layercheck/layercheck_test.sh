#!/usr/bin/env bash
# The include-direction check: it passes on a copy of the tree and fails, naming the file, the
# line and the folder, once a file includes a header of a layer it may not use.
#   layercheck_test.sh <tools/layercheck.sh> <source root>
set -uo pipefail
check=$1
source_root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

# expect <name> <status> <text the output must hold, or ""> <root>
expect() {
  local name=$1 want=$2 text=$3 root=$4 out status
  out=$(bash "$check" "$root" 2>&1)
  status=$?
  if [ "$status" -ne "$want" ]; then
    echo "FAIL $name: status $status, wanted $want"$'\n'"$out"
    failed=$((failed + 1))
  elif [ -n "$text" ] && ! grep -qF -- "$text" <<<"$out"; then
    echo "FAIL $name: no \"$text\" in"$'\n'"$out"
    failed=$((failed + 1))
  else
    passed=$((passed + 1))
  fi
}

# A small tree of two layers.
small="$work/small"
mkdir -p "$small/src/low" "$small/src/high"
printf '# folder  may use\nlow\nhigh  low\n' > "$small/src/layers.txt"
printf '#pragma once\n' > "$small/src/low/a.h"
printf '#include "low/a.h"\n#include <vector>\n#include "support/text.h"\n' > "$small/src/high/b.cpp"
expect "a use of a lower layer, a system header and a test header" 0 "" "$small"

printf '// ok\n  #  include "high/b.h"\n' > "$small/src/low/c.cpp"
expect "a lower layer including a higher one" 1 "src/low/c.cpp:2: low may not include high/" "$small"
rm "$small/src/low/c.cpp"

mkdir -p "$small/src/side"
printf '#include "low/a.h"\n' > "$small/src/side/d.h"
expect "a folder the table does not know" 1 "src/side: not in src/layers.txt" "$small"
rm -r "$small/src/side"

mkdir -p "$small/src/low/inner"
printf '#include "high/b.h"\n' > "$small/src/low/inner/e.h"
expect "a file in a subfolder belongs to its folder's layer" 1 "src/low/inner/e.h:1: low may not include high/" "$small"

# The real tree passes, and fails with one wrong include: the log store reaching for the
# logger's run context, and the frame reaching for the entry screen.
tree="$work/tree"
mkdir -p "$tree"
cp -r "$source_root/src" "$tree/"
expect "the tree as it stands" 0 "" "$tree"
printf '#include "entry/kobctx.h"\n' >> "$tree/src/logstore/logfile.cpp"
expect "the log store including the run context" 1 "logstore may not include entry/" "$tree"
cp "$source_root/src/logstore/logfile.cpp" "$tree/src/logstore/logfile.cpp"
printf '#include "entry/pages.h"\n' >> "$tree/src/frame/dialog.h"
expect "the frame including the entry screen" 1 "frame may not include entry/" "$tree"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
