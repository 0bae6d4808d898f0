#!/usr/bin/env bash
# A run with a seed plays the same wherever and whenever it is started. Notification plans draw
# from the shared random generator as often as the local time of day calls for, so on the
# device's calendar two runs with one seed, in time zones 12 hours apart (or started 12 hours
# apart), met other rivals from the 10th race on; a seeded run's calendar is a fixed one.
# Usage: seeded_calendar.sh <racer-binary>
set -u
racer="$1"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
run() {  # time zone, name
  TZ="$1" "$racer" --headless --autoplay --levels 20 --seed 7 --data-dir "$data/$2" \
    >"$data/$2.txt" 2>&1 || fail "the run in zone $1 failed: $(tail -3 "$data/$2.txt")"
}
run UTC here
run XYZ-12 there  # 12 hours ahead of UTC
[ "$(grep -cE '^[0-9]+ +(common|bonus|chall\.) ' "$data/here.txt")" -ge 20 ] ||
  fail "the run printed too few races: $(cat "$data/here.txt")"
cmp -s "$data/here.txt" "$data/there.txt" ||
  fail "the runs 12 hours apart differ: $(diff "$data/here.txt" "$data/there.txt" | head -6)"
echo "two runs with seed 7 in zones 12 hours apart print the same $(wc -l <"$data/here.txt") lines"
