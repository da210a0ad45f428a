#!/bin/sh
# Writes src/cfg/codelist.cpp, the built-in JCC/JCG code list of the exchange check, from the
# JARL's public list in data/codes/jcc-jcg.txt. Run from the top of the tree after the list changes;
# tests/cfg/rules_test.cpp checks that the two agree.
set -e
list=${1:-data/codes/jcc-jcg.txt}
out=${2:-src/cfg/codelist.cpp}
{
  echo '// The JCC/JCG codes of the JARL'"'"'s public list by their length, written by tools/mkcodes/mkcodes.sh.'
  echo '#include "cfg/rules.h"'
  echo
  echo 'namespace kob {'
  echo
  echo '// Each text holds the codes of one length, sorted, one blank after each.'
  echo 'const codelists builtin_codes{{'
  for len in 2 3 4 5 6; do
    awk -v n=$len '!/^#/ && length($NF) == n && $NF ~ /^[0-9]+$/ { print $NF }' "$list" | sort -u |
      awk -v n=$len 'BEGIN { line = "    \"" } { if (length(line) + n + 1 > 98) { print line "\""; line = "    \"" } line = line $0 " " } END { print line "\"," }'
  done
  echo '}};'
  echo
  echo '}  // namespace kob'
} > "$out"
