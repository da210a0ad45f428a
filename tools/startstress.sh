#!/usr/bin/env bash
# Starts the real logger again and again in tmux (80 x 25, as an operator's terminal) and types
# one contact with real keys at a varying moment of the start; flags every start that did not
# reach the entry form or whose record in the log is not the contact typed. The screen and the
# log of each flagged start are kept in OUT.
#   tools/startstress.sh [-n STARTS] [-j AT_ONCE] [-f] [-l BUSY] [-o OUT] [KOB]
#     -n  starts in all (default 100), -j  starts run side by side (default 4: load of their own)
#     -f  every start on a station made afresh, as the first ./demo.sh of a clone makes it
#     -l  busy processes run beside the starts meanwhile (default 0)
#     KOB defaults to build/kob; mkstation is taken from the same build.
# The moments: the prompt's key at once or 300 ms after the prompt stands, the contact then one
# key at a time (0 to 150 ms apart) or in one burst, and "ahead": the prompt's key sent with the
# contact in one burst (the prompt takes the key and empties the type-ahead, as it should, so the
# contact is typed again after the form stands). Exit status 1 when a start was flagged.
set -uo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
starts=100 jobs=4 fresh=0 busy=0 out=/tmp/kob-startstress
while getopts n:j:fl:o: o; do
  case $o in
    n) starts=$OPTARG ;;
    j) jobs=$OPTARG ;;
    f) fresh=1 ;;
    l) busy=$OPTARG ;;
    o) out=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
kob=$(realpath "${1:-$src/build/kob}")
mkstation=$(dirname "$kob")/tools/stationfiles/mkstation
sock=kobstress$$
mkdir -p "$out"
work=$(mktemp -d)
busypids=()
trap 'tmux -L "$sock" kill-server 2>/dev/null; [ ${#busypids[@]} -gt 0 ] && kill "${busypids[@]}"; rm -rf "$work"' EXIT

prompt='何かキーを押してください。'
form='【ＱＳＯデータ入力】'
moments=(prompt0-keys prompt300-keys prompt0-burst prompt300-burst ahead)

station() {  # a station as demo.sh makes it, its contest running now
  local dir=$1
  "$src/tools/demostation.sh" "$dir" "$mkstation" "$src" >/dev/null
  local now start end
  now=$(date -u +%s)
  start=$(date -u -d "@$((now + 9 * 3600 - 3600))" +%Y%m%d%H)00
  end=$(date -u -d "@$((now + 33 * 3600))" +%Y%m%d%H)00
  printf 'PRD=%s-%s\r\n' "$start" "$end" >>"$dir/KOB.CFG"
}

screen() { tmux -L "$sock" capture-pane -p -t "$1" 2>/dev/null; }
# Waits up to $3 tenths of a second for text $2 on session $1's screen.
waitfor() {
  local i
  for ((i = 0; i < $3; ++i)); do
    screen "$1" | grep -qF "$2" && return 0
    sleep 0.1
  done
  return 1
}
keys() {  # the keys of $2, one at a time $3 ms apart, or in one burst when $3 is "burst"
  local s=$1 text=$2 gap=$3 i
  if [ "$gap" = burst ]; then
    tmux -L "$sock" send-keys -t "$s" -l "$text"
    return
  fi
  for ((i = 0; i < ${#text}; ++i)); do
    tmux -L "$sock" send-keys -t "$s" -l "${text:i:1}"
    [ "$gap" -gt 0 ] && sleep "$(printf '0.%03d' "$gap")"
  done
}

# One start: $1 its number. Prints a line; a flagged one keeps its screen and log.
one() {
  local n=$1 s=s$1 dir=$work/st$1 moment=${moments[$(($1 % ${#moments[@]}))]} gap=burst
  if [ "$fresh" = 1 ] || [ ! -d "$work/pristine" ]; then station "$dir"; else cp -r "$work/pristine" "$dir"; fi
  case $moment in *-keys) gap=$((RANDOM % 151)) ;; esac
  tmux -L "$sock" new-session -d -s "$s" -x 80 -y 25 "cd '$dir' && KOB_DIR='$dir' exec '$kob'"
  local why=""
  if ! waitfor "$s" "$prompt" 300; then
    why="no opening prompt"
  else
    case $moment in
      prompt300-*) sleep 0.3 ;;
    esac
    if [ "$moment" = ahead ]; then
      keys "$s" " JA1XYZ" burst
    else
      tmux -L "$sock" send-keys -t "$s" -l " "
    fi
    [ "$moment" = ahead ] || [ "$gap" = burst ] || sleep 0.$((RANDOM % 10))
    if [ "$moment" = ahead ]; then
      waitfor "$s" "$form" 100 && sleep 0.5
    fi
    if [ "$moment" != ahead ] || screen "$s" | grep -qF "$form"; then
      keys "$s" $'JA1XYZ\r13M\r\r' "$gap"
    fi
    local i rec=""
    for ((i = 0; i < 100; ++i)); do
      [ -s "$dir/KOB_LOG.TXT" ] && rec=$(tr -d '\0' <"$dir/KOB_LOG.TXT" | head -c 202) && break
      sleep 0.1
    done
    # The title row shows the dupe or new-multiplier word in place of the form's name.
    if [ -z "$rec" ] && ! screen "$s" | grep -qF "$form"; then
      why="entry form not reached"
    elif [ -z "$rec" ]; then
      why="no record written"
    elif ! grep -q ' JA1XYZ ' <<<"${rec:0:40}" && ! grep -q 'JA1XYZ' <<<"$rec"; then
      why="call logged wrong"
    elif ! grep -q '13M' <<<"$rec"; then
      why="number logged wrong"
    fi
  fi
  if [ -n "$why" ]; then
    {
      echo "start $n: $moment gap $gap: $why"
      screen "$s"
      echo "--- log"
      [ -f "$dir/KOB_LOG.TXT" ] && iconv -f CP932 -t UTF-8 "$dir/KOB_LOG.TXT"
    } >"$out/start$n.txt"
    echo "start $n ($moment, gap $gap): $why -> $out/start$n.txt"
  else
    echo "start $n ($moment, gap $gap): ok"
  fi
  tmux -L "$sock" kill-session -t "$s" 2>/dev/null
  rm -rf "$dir"
  [ -z "$why" ]
}

[ "$fresh" = 1 ] || station "$work/pristine"
for ((i = 0; i < busy; ++i)); do
  (while :; do :; done) &
  busypids+=($!)
done
flagged=0
for ((b = 0; b < starts; b += jobs)); do
  pids=()
  for ((j = b; j < b + jobs && j < starts; ++j)); do
    one "$j" &
    pids+=($!)
  done
  for p in "${pids[@]}"; do wait "$p" || flagged=$((flagged + 1)); done
done
echo "$starts starts, $flagged flagged ($(cut -d' ' -f1-3 /proc/loadavg))"
[ "$flagged" = 0 ]
