#!/usr/bin/env bash
# The bot in a real window under Xvfb plays a level and the game quits on its own; --screenshot
# still saves the frame it quit on, and the run ends with status 0.
set -euo pipefail
racer="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/xvfb_lib.bash"
start_xvfb fast

window_test_folder
shot="$out/end.png"

"$racer" --data-dir "$out/data" --autoplay --levels 1 --seed 3 --screenshot "$shot" \
    >"$out/log.txt" 2>&1 || { tail -n 5 "$out/log.txt"; fail "the window autoplay run failed"; }
[ -s "$shot" ] || fail "no screenshot of the frame the game quit on"
python3 "$here/png_pixels.py" "$shot" size 576 1024 || fail "wrong screenshot size"
echo "the window autoplay run saved its last frame"
