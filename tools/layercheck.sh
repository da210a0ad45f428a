#!/usr/bin/env bash
# Fails when a file of src/<folder>/ includes a header of a folder that src/layers.txt does not
# let its folder use (a layer above it, or one beside it), or when a folder is not in the table.
#   tools/layercheck.sh [root]      root: the tree holding src/ (default: this checkout)
set -euo pipefail
root=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
table="$root/src/layers.txt"
[ -f "$table" ] || { echo "layercheck: no $table" >&2; exit 2; }

declare -A uses
while read -r folder rest; do
  case "$folder" in ''|'#'*) continue ;; esac
  uses[$folder]=" $folder $rest "
done < "$table"

bad=0
for dir in "$root"/src/*/; do
  folder=$(basename "$dir")
  if [ -z "${uses[$folder]+set}" ]; then
    echo "src/$folder: not in src/layers.txt" >&2
    bad=1
  fi
done
# Every include of a folder of src/ that the including file's folder may not use.
known=" ${!uses[*]} "
allowed=$(for f in "${!uses[@]}"; do echo "$f${uses[$f]}"; done)
if ! grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[A-Za-z0-9_]+/' \
       --include='*.h' --include='*.cpp' "$root/src" |
     awk -v root="$root/src/" -v known="$known" -v allowed="$allowed" '
       BEGIN {
         n = split(allowed, rows, "\n")
         for (i = 1; i <= n; i++) {
           m = split(rows[i], w, " ")
           for (j = 2; j <= m; j++) may[w[1] " " w[j]] = 1
         }
       }
       {
         path = substr($0, length(root) + 1)
         split(path, parts, ":")
         folder = substr(parts[1], 1, index(parts[1], "/") - 1)
         text = substr(path, length(parts[1]) + length(parts[2]) + 3)
         sub(/^[ \t]*#[ \t]*include[ \t]*"/, "", text)
         target = substr(text, 1, index(text, "/") - 1)
         if (index(known, " " target " ") == 0) next   # a system or test header
         if ((folder " " target) in may) next
         printf "src/%s:%s: %s may not include %s/ (see src/layers.txt)\n", parts[1], parts[2], folder, target
         bad = 1
       }
       END { exit bad }' >&2; then
  bad=1
fi
[ "$bad" -eq 0 ] && echo "layercheck: every include follows src/layers.txt"
exit "$bad"
