#!/usr/bin/env bash
# The bot plays through the real menus headless: wins answered with next or the reward, a bonus
# level claimed for a video, a loss with one second chance (the revived race is decided at the
# line again) then the restart, a skipped level.
# Checks the table, the saves and the analytics events the run wrote.
set -euo pipefail
racer="$1"
levels=16
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

out="$("$racer" --headless --autoplay --levels "$levels" --seed 1 --data-dir "$data" | grep -E '^[0-9]+ +(common|bonus|chall\.) ')"
echo "$out"
fail() { echo "FAIL: $*"; exit 1; }

passed="$(echo "$out" | awk '$4 == "won" || $4 == "skipped"' | wc -l)"
[ "$passed" -eq "$levels" ] || fail "expected $levels levels passed, not $passed"
echo "$out" | awk '$2 == "bonus" && $4 == "won"' | grep -q . || fail "no bonus level won"
echo "$out" | awk '$4 == "skipped"' | grep -q . || fail "no level skipped"
echo "$out" | awk '$5 == 1' | grep -q . || fail "no second chance taken"
echo "$out" | awk '$4 == "stuck"' | grep -q . && fail "a race got stuck"
# Levels go up one by one through the common levels, whatever the bonus levels between.
echo "$out" | awk '$2 == "common" { if (last && $1 != last && $1 != last + 1) bad = 1; last = $1 } END { exit bad }' \
  || fail "common levels did not advance one at a time"
gems="$(echo "$out" | tail -1 | awk '{print $(NF-1)}')"
[ "$gems" -gt 0 ] || fail "no gems after the run"

for f in progress.bin gems.bin score.bin; do
  [ -s "$data/Saves/$f" ] || fail "no $f"
done
for name in 'Monetization:RewardedAd:SecondChance:Start' 'Monetization:RewardedAd:SkipLevel:Finish' \
            'Monetization:RewardedAd:BonusLevel:Finish' '"kind":"resource","name":"BonusAd"'; do
  grep -qF "$name" "$data/analytics.jsonl" || fail "analytics has no $name"
done
echo "autoplay through the menus: ok"
