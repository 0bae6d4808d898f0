#!/usr/bin/env bash
# Every way out of a headless run writes the saves still queued: the end after the last level,
# SIGTERM and SIGINT. After each, gems.bin holds the balance of the last finished level.
# Usage: save_drain.sh <racer-binary> <build-dir>
set -u
racer="$1"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The balance in the last whole result line of $1 (one still being written does not count), and
# the one in gems.bin of folder $2.
printed_gems() { grep -E '^[0-9]+ +(common|bonus|chall\.) .* [0-9]+ +[0-9]+$' "$1" | tail -1 | awk '{print $(NF-1)}'; }
saved_gems() { od -An -t d4 -j 4 -N 4 "$2/Saves/gems.bin" | tr -d ' '; }
check_gems() {  # output file, data folder, what ended the run, [at-least]
  local printed saved
  printed=$(printed_gems "$1" "$2")
  saved=$(saved_gems "$1" "$2")
  [ -n "$printed" ] || fail "$3: no level finished"
  if [ "${4:-}" = at-least ]; then
    [ -n "$saved" ] && [ "$saved" -ge "$printed" ] ||
      fail "$3: the last level ended with $printed gems, gems.bin holds only $saved"
    echo "$3: gems.bin holds $saved gems, at least the $printed of the last finished level"
    return
  fi
  [ "$printed" = "$saved" ] || fail "$3: the last level ended with $printed gems, gems.bin holds $saved"
  echo "$3: gems.bin holds the $saved gems of the last level"
}

"$racer" --headless --autoplay --levels 1 --seed 3 --data-dir "$data/one" >"$data/one.txt" 2>&1 \
  || fail "the one-level run failed"
check_gems "$data/one.txt" "$data/one" "headless end"
# Without --verbose a headless run prints its table, not the info log.
! grep -q '^\[info\]' "$data/one.txt" || fail "info lines in a run without --verbose: $(grep '^\[info\]' "$data/one.txt")"

# A relaunch on the same folder goes on at level 2 from the balance the last line printed.
"$racer" --headless --autoplay --levels 2 --seed 3 --data-dir "$data/one" >"$data/again.txt" 2>&1 \
  || fail "the relaunch failed"
first=$(grep -E '^[0-9]+ +common ' "$data/again.txt" | head -1)
[ "$(awk '{print $1}' <<<"$first")" = 2 ] || fail "the relaunch did not go on at level 2: $first"
[ "$(awk '{print $(NF-1)}' <<<"$first")" -ge "$(printed_gems "$data/one.txt")" ] \
  || fail "the relaunch lost gems: $first after $(printed_gems "$data/one.txt")"
echo "relaunch: level 2 follows, from the saved balance"

# Runs the game until it has finished a level, then sends the signal; it must end cleanly.
signal_after_a_level() {  # signal, folder name, extra arguments
  local sig=$1 name=$2
  shift 2
  "$racer" --autoplay --levels 500 --seed 5 --data-dir "$data/$name" "$@" \
    >"$data/$name.txt" 2>&1 &
  local pid=$!
  for ((t = 0; t < 1200; t++)); do
    [ -n "$(printed_gems "$data/$name.txt")" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -s "$sig" "$pid"
  wait "$pid"
  local rc=$?
  [ "$rc" -eq 0 ] || { tail -n 5 "$data/$name.txt"; fail "$sig: the game ended with status $rc"; }
  # The virtual clock runs races in a fraction of a second: by the time the signal lands, the
  # next race may have picked up gems, which are saved as they come.
  check_gems "$data/$name.txt" "$data/$name" "$sig ($name)" at-least
}
signal_after_a_level TERM term --headless
signal_after_a_level INT int --headless

