#!/usr/bin/env bash
# Flags that cannot do what they say are refused at once, with a short message and a failing
# status, instead of running forever or racing a level that is not there.
set -u
racer="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
assets="${RACER_ASSETS:?}"
fail() { echo "FAIL: $*"; exit 1; }

refused() {  # expected words of the message, then the arguments
    local words="$1"; shift
    if timeout 60 "$racer" --data-dir "$work/data" "$@" > "$work/out.txt" 2>&1; then
        fail "racer $* succeeded"
    fi
    grep -qi -- "$words" "$work/out.txt" || { cat "$work/out.txt"; fail "racer $*: no '$words'"; }
    [ "$(wc -c < "$work/out.txt")" -lt 2000 ] || fail "racer $*: the message runs on"
}

for flag in "--race 3" "--screenshot $work/shot.png" "--sample-scene"; do
    # shellcheck disable=SC2086
    refused "excludes" --headless $flag
done
refused "requires" --headless --dna R
refused "not in range" --headless --autoplay --levels -3
grep -qv "[0-9]\{20\}" "$work/out.txt" || fail "the range of --levels is a wall of digits"
refused "level 999 could not be loaded" --race 999

# An asset folder without its levels: every race would be stuck.
mkdir "$work/assets"
for entry in "$assets"/*; do
    [ "$(basename "$entry")" = Levels ] || ln -s "$entry" "$work/assets/"
done
refused "level 1 could not be loaded" --headless --autoplay --levels 1 --assets "$work/assets"
"$racer" --help | grep -q -- "--verbose" || fail "help lacks --verbose"
echo ok
