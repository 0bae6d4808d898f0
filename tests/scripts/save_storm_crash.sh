#!/usr/bin/env bash
# Kills a save storm with SIGKILL at random moments and checks after each kill that every save
# file and backup holds one whole record, never a short or mixed one, and never an older one.
# Usage: save_storm_crash.sh <racer-binary> <build-dir>
set -u
tool="$2/tools/save_storm"
[ -x "$tool" ] || { echo "save_storm not built"; exit 77; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
out="$data/out.txt"
kills=${SAVE_STORM_KILLS:-200}
# A pause that starts no process, so the waits leave the cores to the storm: read times out on
# a pipe nothing writes to.
exec {pause}<> <(:)
nap() { read -r -t "$1" -u "$pause" || true; }

for ((i = 1; i <= kills; i++)); do
  # Emptied first: the new run's redirection may come after the next look at the last run's line.
  : >"$out"
  "$tool" --data-dir "$data/game" >"$out" 2>&1 &
  pid=$!
  # Wait until it checked the last run's files and is saving, then let it save a little.
  for ((t = 0; t < 2000; t++)); do
    read -r line <"$out" && [ "$line" = storming ] && break
    kill -0 "$pid" 2>/dev/null || break
    nap 0.002
  done
  printf -v delay '0.0%02d' $((RANDOM % 30))
  nap "$delay"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  rc=$?
  if [ "$rc" -ne 137 ]; then
    echo "run $i ended with status $rc instead of being killed:"
    cat "$out"
    exit 1
  fi
done

"$tool" --data-dir "$data/game" --check || exit 1
echo "$kills kills, every file whole"
