#!/usr/bin/env bash
# Kills the real game's headless autoplay with SIGKILL at random moments and relaunches it on
# the same data folder: after each kill every save file, backup and the key-value store must
# be whole (save_check), and the level in progress.bin never goes back.
# Usage: autoplay_kill.sh <racer-binary> <build-dir>
set -u
racer="$1"
check="$2/tools/save_check"
[ -x "$check" ] || { echo "save_check not built"; exit 77; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
kills=${AUTOPLAY_KILLS:-12}
last=0

for ((i = 1; i <= kills; i++)); do
  "$racer" --headless --autoplay --levels 500 --seed "$i" --data-dir "$data/game" \
    >"$data/out.txt" 2>&1 &
  pid=$!
  # Long enough to start up and play a level or two, short enough to land anywhere in one.
  sleep "$((RANDOM % 3 + 1)).$((RANDOM % 10))"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  rc=$?
  if [ "$rc" -ne 137 ]; then
    echo "run $i ended with status $rc instead of being killed:"
    tail -n 20 "$data/out.txt"
    exit 1
  fi
  out=$("$check" --data-dir "$data/game") || { echo "after kill $i: $out"; exit 1; }
  level=${out#progress }
  if [ "$level" -lt "$last" ]; then
    echo "after kill $i progress went back from level $last to $level"
    exit 1
  fi
  last=$level
done
[ "$last" -gt 1 ] || { echo "the runs never got past level 1"; exit 1; }
echo "$kills kills, every file whole, progress reached level $last"
