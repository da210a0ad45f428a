#!/usr/bin/env bash
# The installation as a Debian user gets it: the tree `cmake --install` writes, the manual pages,
# the package CPack makes and what lintian says of it, and the installed programs run from a
# temporary prefix with a HOME of their own.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1 src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; fail "cmake --install"; }

# The installed tree: every file in its place (the demo station's files included).
expected="bin/kob
bin/kobsetup
share/doc/kob/README.md
share/doc/kob/changelog.gz
share/doc/kob/copyright
share/kob/KOB.HLP
share/kob/KOBSETUP.DAT
share/kob/codes/call-areas.txt
share/kob/codes/jcc-jcg.txt
share/kob/demo/ALLJA.DAT
share/kob/demo/CALL.NDX
share/kob/demo/CODE.NDX
share/kob/demo/FHED.NDX
share/kob/demo/HAMLOG.DBR
share/kob/demo/HAMLOG.DBS
share/kob/demo/KOB.CFG
share/kob/demo/KOBCW.CFG
share/kob/demo/KOBEMAIL.CFG
share/kob/demo/KOBUSER.TXT
share/kob/demo/MASTER.SCP
share/man/man1/kob.1.gz
share/man/man1/kobsetup.1.gz"
got=$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$got" = "$expected" ] || { fail "the installed tree differs:"; diff <(echo "$expected") <(echo "$got"); }

# The programs are stripped and still carry their streams: the help pages and the definitions.
# Each ends with its stream and the 16-byte trailer.
for row in "kob $build/KOB.HLP" "kobsetup $build/setupdata/KOBSETUP.DAT"; do
  set -- $row
  file "$prefix/bin/$1" | grep -q "not stripped" && fail "$1 is not stripped"
  size=$(stat -c %s "$2")
  cmp -s <(tail -c $((size + 16)) "$prefix/bin/$1" | head -c "$size") "$2" || fail "$1 does not carry $2"
done

# The libraries opened when their link starts are not loaded with the program.
needed=$(readelf -d "$prefix/bin/kob" | grep NEEDED)
for lib in libhamlib libmosquitto libasound libcups; do
  grep -q "$lib" <<<"$needed" && fail "kob is linked to $lib, which it opens only when its link starts"
done

# The manual pages render without a warning, and name every command and environment variable.
for page in kob kobsetup; do
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$out" ] || fail "man $page warns: $out"
done
for var in $(grep -rhoE '"KOB_[A-Z_]*"' "$src/src" | tr -d '"' | sort -u) PC9801 PRTDEV; do
  grep -q -- "$var" "$src/man/kob.1" || fail "$var is read by the program but kob(1) does not describe it"
done
for cmd in $("$prefix/bin/kob" --help | grep -oE '^kob --[a-z-]+' | awk '{print $2}'); do
  grep -q -- "${cmd//-/\\\\-}" "$src/man/kob.1" || fail "kob(1) does not describe $cmd"
done

# --version and --help need no terminal and end with status 0.
version=$(sed -n 's/.*kob_version = "\([^"]*\)".*/\1/p' "$src/src/frame/version.h")
[ "$("$prefix/bin/kob" --version </dev/null)" = "kob $version" ] || fail "kob --version"
"$prefix/bin/kob" --help </dev/null | grep -q "KOB_DIR" || fail "kob --help names no environment"

# The installed logger from a temporary prefix: a copy of the demo station with a log of two
# 202-byte records, the current directory holding its KOB.CFG, exports the log.
home=$tmp/home
mkdir -p "$home"
before=$(cd "$prefix" && find . | LC_ALL=C sort)
cp -r "$prefix/share/kob/demo" "$home/demo"
record() {  # call band mode mmddhhmm rcvd
  printf '%-6s %-3s%-6s%-6s%-4s   %-3s%-12s%-1s  26%sJ%-3s%-3s%-28s%-54s%-2s%-26s%-26s\r\n' \
    "$1" "" "" "" "$2" "$3" "" "" "$4" "599" "599" "" "" "C" "10M" "$5"
}
{ record JA1ABC 7 CW 12200001 13H; record JH2XYZ 14 CW 12200902 25M; } > "$home/demo/KOB_LOG.TXT"
(cd "$home/demo" && env -u KOB_DIR -u XDG_DATA_HOME HOME="$home" "$prefix/bin/kob" --export adif </dev/null \
  >"$tmp/export.out" 2>"$tmp/export.err") || fail "the installed export: $(cat "$tmp/export.err")"
grep -q "<CALL:6>JH2XYZ" "$home/demo/KOB_LOG.ADI" 2>/dev/null || fail "the installed export wrote no ADIF of the log"
grep -q "KOB_LOG.ADI" "$tmp/export.out" || fail "the installed export does not name its file"

# Without KOB.CFG in the current directory the installed logger makes the operator's station
# directory, private, and says how to write its first KOB.CFG when no terminal can run kobsetup.
(cd "$tmp" && env -u KOB_DIR -u XDG_DATA_HOME HOME="$home" "$prefix/bin/kob" </dev/null >"$tmp/run.out" 2>"$tmp/run.err")
status=$?
[ $status -eq 1 ] || fail "the start without KOB.CFG ended with $status"
grep -q "kobsetup" "$tmp/run.err" || fail "the start without KOB.CFG does not name kobsetup: $(cat "$tmp/run.err")"
[ "$(stat -c %a "$home/.local/share/kob" 2>/dev/null)" = 700 ] || fail "the station directory is not made private"
(cd "$tmp" && env -u KOB_DIR XDG_DATA_HOME="$tmp/xdg" HOME="$home" "$prefix/bin/kob" </dev/null >/dev/null 2>&1)
[ -d "$tmp/xdg/kob" ] || fail "XDG_DATA_HOME is not where the station directory goes"
after=$(cd "$prefix" && find . | LC_ALL=C sort)
[ "$before" = "$after" ] || { fail "the installed programs wrote into the installation"; diff <(echo "$before") <(echo "$after"); }

# The Debian package: its control fields and what lintian says.
cpack -G DEB -B "$tmp/deb" --config "$build/CPackConfig.cmake" >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; fail "cpack"; }
deb=$(ls "$tmp"/deb/kob_*.deb 2>/dev/null | head -1)
if [ -n "$deb" ]; then
  control=$(dpkg-deb -f "$deb")
  for want in "Package: kob" "Version: $version" "Section: hamradio" "Architecture: $(dpkg --print-architecture)"; do
    grep -qxF "$want" <<<"$control" || fail "control has no '$want'"
  done
  depends=$(dpkg-deb -f "$deb" Depends)
  for lib in unifont libhamlib libmosquitto libasound2 libcups2 libstdc++6; do
    grep -q "$lib" <<<"$depends" || fail "Depends names no $lib: $depends"
  done
  [ "$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -c '^\./usr/bin/kob')" -ge 1 ] || fail "the package has no /usr/bin/kob"
  lint=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v "running with root privileges")
  grep -E '^[EW]: ' <<<"$lint" && fail "lintian: errors or warnings"
  # Unpacked into a root of its own, the programs from /usr run.
  dpkg-deb -x "$deb" "$tmp/root"
  [ "$("$tmp/root/usr/bin/kob" --version </dev/null)" = "kob $version" ] || fail "the unpacked kob --version"
else
  fail "cpack made no .deb"
fi

if [ $failures -ne 0 ]; then echo "$failures failed"; exit 1; fi
echo "install: all checks passed"
