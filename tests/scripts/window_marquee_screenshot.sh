#!/usr/bin/env bash
# The cross-promotion panel in a real window under Xvfb: on the second game scene (level 3
# through the console) the panel shows in the editor phase, playing one of the shipped videos
# (coloured pixels where the cleared white texture was) with the game's name in white below.
set -euo pipefail
racer="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/xvfb_lib.bash"
start_xvfb fast

window_test_folder

# The run ends once the console line settled; the frame limit only guards against one that
# never ends.
"$racer" --data-dir "$out/data" --frames 3000 --screenshot "$out/shot.png" --console "level 3" \
    --quit-after-console >/dev/null
[ -s "$out/shot.png" ] || fail "no screenshot"
[ -s "$out/data/Saves/marquee.bin" ] || fail "no marquee.bin"
rules=(
    size 576 1024
    hue 25 252 185 338 0 360 0.3 2000     # video frames in the panel
    bright 25 346 185 374 30              # the game's name
)
python3 "$here/png_pixels.py" "$out/shot.png" "${rules[@]}" || fail "the panel"
