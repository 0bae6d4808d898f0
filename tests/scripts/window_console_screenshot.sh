#!/usr/bin/env bash
# The developer tools drawn in a real window under Xvfb. The console, opened at start, covers
# the top of the screen with its log, where the console lines given on the command line show
# as typed ("> level 12" in light text), above its blue command line; the game still draws
# below it. Debug lines: "drawaxes" puts red axes and a green wire sphere ahead of the camera.
set -euo pipefail
racer="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/xvfb_lib.bash"
start_xvfb fast

window_test_folder

# Each run ends once its console line settled; the frame limit only guards against one that
# never ends.
"$racer" --data-dir "$out/data" --frames 3000 --open-console --console "level 12" \
    --quit-after-console --screenshot "$out/console.png" > "$out/log.txt" 2>&1 ||
    { cat "$out/log.txt"; fail "racer failed"; }
# All of a shot's rules in one call: the picture is decoded once.
check() { python3 "$here/png_pixels.py" "$out/$1.png" "${@:2}" || fail "$1"; }
rules=(
    size 576 1024
    grey 0 30 576 420 0.0 0.25 30000      # the console's dark panel over the game
    bright 0 30 576 420 200               # its log text
    hue 8 428 568 450 200 230 0.4 5000    # the command line, blue
    dominant 136 836 440 926 g 0.5        # the race button, below the console
)
check console "${rules[@]}"

"$racer" --data-dir "$out/data2" --frames 3000 --console "drawaxes 600" --quit-after-console \
    --screenshot "$out/axes.png" > "$out/log.txt" 2>&1 || { cat "$out/log.txt"; fail "racer failed"; }
rules=(
    hue 280 232 296 300 0 10 0.6 300      # the red up axis above the car
    hue 100 320 480 600 100 140 0.6 3000  # the green sphere's wires
)
check axes "${rules[@]}"
echo "console and debug lines look right"
