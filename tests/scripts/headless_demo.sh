#!/usr/bin/env bash
# The executable runs scenes headless for 600 frames and ends with a one-line summary: the
# start-up scene by default, the demo scene of templates when named; a missing scene fails
# with a non-zero status.
set -u
racer="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

summary() {  # scene name, then the output's last line
    echo "^ran 600 frames \\(10\\.00 s game time, 10\\.00 s real time\\) of scene '$1': [1-9][0-9]* nodes, [1-9][0-9]* components$"
}

out="$("$racer" --headless --frames 600 --data-dir "$data")" || { echo "racer failed: $out"; exit 1; }
last="$(tail -n 1 <<< "$out")"
[[ "$last" =~ $(summary StartupScene) ]] || { echo "unexpected summary: $last"; exit 1; }

out="$("$racer" Demo --headless --frames 600 --data-dir "$data")" || { echo "racer failed: $out"; exit 1; }
[[ "$out" =~ $(summary Demo) ]] || { echo "unexpected summary: $out"; exit 1; }

if "$racer" --headless --frames 5 --data-dir "$data" NoSuchScene > "$data/missing.txt" 2>&1; then
    echo "a missing scene was reported as success"; exit 1
fi
grep -q "scene 'NoSuchScene' could not be loaded" "$data/missing.txt" || { cat "$data/missing.txt"; exit 1; }

"$racer" --help | grep -q -- "--headless" || { echo "help lacks --headless"; exit 1; }
echo ok
