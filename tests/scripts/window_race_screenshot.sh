#!/usr/bin/env bash
# A race in the window under Xvfb: level 5 raced at once with the yellow road car, photographed
# as it nears the first row of brick walls. The picture must show the grey track, the player's
# yellow car low in the middle and the red brick walls ahead of it.
set -euo pipefail
racer="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/xvfb_lib.bash"
start_xvfb

window_test_folder
shot="$out/shot.png"

# The frame limit only guards against a race that never reaches the wall.
"$racer" --race 5 --dna R --seed 5 --data-dir "$out/data" --frames 3000 --screenshot "$shot" | tee "$out/log"
[ -s "$shot" ] || { echo "FAIL: no screenshot written"; exit 1; }

rules=(
    size 576 1024
    # The track: a large grey road.
    grey 0 0 576 1024 0.2 0.45 100000
    # The player's car: yellow, low in the middle of the picture, where the camera keeps it.
    hue 150 450 450 750 40 55 0.6 800
    # The bricks: red walls across the track ahead of the car, above it in the picture.
    hue 0 200 576 600 0 20 0.55 5000
)
python3 "$here/png_pixels.py" "$shot" "${rules[@]}" || { echo "FAIL: the race picture"; exit 1; }
echo "race screenshot looks right"
