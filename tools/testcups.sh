#!/usr/bin/env bash
# A private CUPS scheduler for the tests, with one raw queue whose device is a file.
#   tools/testcups.sh start DIR   starts it; prints the socket to set as CUPS_SERVER; the queue
#                                 "kobtest" is the default and writes its jobs to DIR/printer.bin
#   tools/testcups.sh stop DIR    stops it
# Exit status 77 when no scheduler can be started here (the test then skips).
set -uo pipefail
cmd=${1:-}
dir=${2:-}
[ -n "$dir" ] || { echo "usage: $0 start|stop DIR" >&2; exit 2; }
dir=$(cd "$dir" && pwd) || exit 2

if [ "$cmd" = stop ]; then
  if [ -f "$dir/cupsd.pid" ]; then
    pid=$(cat "$dir/cupsd.pid")
    kill "$pid" 2>/dev/null
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
  fi
  rm -f "$dir/cupsd.pid"
  exit 0
fi
[ "$cmd" = start ] || { echo "usage: $0 start|stop DIR" >&2; exit 2; }

cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
lpadmin=$(command -v lpadmin || echo /usr/sbin/lpadmin)
[ -x "$cupsd" ] && [ -x "$lpadmin" ] || { echo "no cupsd or lpadmin here" >&2; exit 77; }
[ -d /usr/lib/cups ] || { echo "no /usr/lib/cups here" >&2; exit 77; }

mkdir -p "$dir"/{conf,spool,tmp,cache,state,bin/backend}
chmod 755 "$dir" "$dir/bin" "$dir/bin/backend"
chmod 1777 "$dir/tmp"
for x in /usr/lib/cups/*; do
  [ "$(basename "$x")" = backend ] || ln -sfn "$x" "$dir/bin/"
done
# The device: each job's bytes appended to one file, as a printer would receive them.
cat > "$dir/bin/backend/kobfile" <<'SH'
#!/bin/sh
[ $# -eq 0 ] && { echo 'direct kobfile "Unknown" "KOB test file"'; exit 0; }
out=${DEVICE_URI#kobfile:}
if [ -n "${6:-}" ]; then cat "$6" >> "$out"; else cat >> "$out"; fi
SH
chmod 0700 "$dir/bin/backend/kobfile"
sock="$dir/cups.sock"
cat > "$dir/conf/cupsd.conf" <<CONF
Listen $sock
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat > "$dir/conf/cups-files.conf" <<CONF
ServerRoot $dir/conf
RequestRoot $dir/spool
TempDir $dir/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/error_log
AccessLog $dir/access_log
PageLog $dir/page_log
ServerBin $dir/bin
DataDir /usr/share/cups
CONF

"$cupsd" -f -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" >"$dir/cupsd.out" 2>&1 &
echo $! > "$dir/cupsd.pid"
for _ in $(seq 1 100); do
  [ -S "$sock" ] && break
  kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null || break
  sleep 0.1
done
if [ ! -S "$sock" ]; then
  echo "cupsd did not start: $(tail -3 "$dir/cupsd.out" "$dir/error_log" 2>/dev/null)" >&2
  "$0" stop "$dir"
  exit 77
fi
export CUPS_SERVER=$sock
if ! timeout 20 "$lpadmin" -p kobtest -E -v "kobfile:$dir/printer.bin" -m raw >/dev/null 2>&1 ||
   ! timeout 20 "$lpadmin" -d kobtest >/dev/null 2>&1; then
  echo "the test queue could not be made" >&2
  "$0" stop "$dir"
  exit 77
fi
echo "$sock"
