#!/usr/bin/env bash
# The window draws a real frame under Xvfb with Mesa's software renderer: the sample scene's
# red cube fills the middle of the screen and its UI panel shows white text.
set -euo pipefail
racer="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/xvfb_lib.bash"
start_xvfb

window_test_folder
shot="$out/shot.png"

"$racer" --sample-scene --frames 10 --screenshot "$shot"
[ -s "$shot" ] || { echo "FAIL: no screenshot written"; exit 1; }

rules=(
    size 576 1024
    # The cube: the centre of the screen is red.
    dominant 220 470 360 610 r 0.9
    # The sky above the cube has no red.
    not dominant 0 260 576 320 r 0.01
    # The panel's text: white pixels inside the panel, none in the sky beside it.
    bright 60 85 515 220 400
    not bright 0 240 576 320 1
)
python3 "$here/png_pixels.py" "$shot" "${rules[@]}" || { echo "FAIL: the sample scene"; exit 1; }
echo "window screenshot looks right"
