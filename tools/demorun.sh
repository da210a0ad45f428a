#!/usr/bin/env bash
# Starts the logger on a demo station as `./demo.sh [cw]` does: tools/demorun.sh KOB STATION [cw] [ARGS]
# The station directory is the working directory, so the log, the HAMLOG files and the user list
# are the station's. The CW demo has a program directory of its own, STATION/cw, whose KOB.CFG
# and KOBEMAIL.CFG are the station's: its resume file (its pages and CW memories, which replace
# those of the configuration at the next start) is never the plain demo's, nor the other way round.
set -euo pipefail
kob=$(realpath "$1")
cd "$2"
shift 2
progdir=$PWD
if [ "${1:-}" = cw ]; then
  shift
  # Without a keying line named in KOB_KEYLINE only the side tone sounds.
  export KOB_KEYLINE="${KOB_KEYLINE:-none}"
  progdir=$PWD/cw
  mkdir -p "$progdir"
  for f in KOB.CFG KOBEMAIL.CFG; do
    [ -e "$progdir/$f" ] || ln -s "../$f" "$progdir/$f"
  done
  set -- KOBCW.CFG "$@"
fi
echo "The log is $PWD/KOB_LOG.TXT"
KOB_DIR="$progdir" exec "$kob" "$@"
