#!/usr/bin/env bash
# Thirty levels passed headless with the test adverts, the bot visiting every screen around the race
# through its buttons: the settings (each switch turned and back), a challenge started from the
# challenges menu and home again, the rating prompt, and the message box of an advert stopped
# short. A menu it cannot leave ends the run with a failure.
set -euo pipefail
racer="$1"
levels=30
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

set +e
out="$("$racer" --headless --autoplay --ads-test rewarded-show=succeed --levels "$levels" --seed 1 \
        --data-dir "$data" | grep -E '^([0-9]+ +(common|bonus|chall\.) |screens visited|stuck)')"
code=$?
set -e
echo "$out"
echo "$out" | grep -q '^stuck' && fail "the bot could not leave a menu"
[ "$code" -eq 0 ] || fail "the run failed"
passed="$(echo "$out" | grep -E '^[0-9]+ ' | awk '$4 == "won" || $4 == "skipped"' | wc -l)"
[ "$passed" -eq "$levels" ] || fail "expected $levels levels passed, not $passed"
echo "$out" | grep -q '^[0-9]* *chall\. ' || fail "no challenge was played"
echo "$out" | grep -qx 'screens visited: challenges message rating settings' || fail "a screen was not visited"
[ -s "$data/Saves/challenges.bin" ] || fail "no challenges.bin"
[ -s "$data/Saves/offers.bin" ] || fail "no offers.bin"
echo "autoplay visits every screen: ok"
