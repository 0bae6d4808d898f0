#!/usr/bin/env bash
# The menus around the race drawn in a real window under Xvfb: the start menu at level 20 with
# the challenges button's badge, the challenges list with the first challenge open in blue and
# the next ones locked, and the settings with their switches on.
set -euo pipefail
racer="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/xvfb_lib.bash"
start_xvfb fast

window_test_folder

# Each shot: a fresh player sent to a level by the console, then the menu opened by name; the
# run ends once the last line settled. The frame limit only guards against a run that never ends.
shoot() {
    local name="$1"; shift
    mkdir -p "$out/$name"
    "$racer" --data-dir "$out/$name" --frames 3000 --screenshot "$out/$name.png" "$@" \
        --quit-after-console >/dev/null
    [ -s "$out/$name.png" ] || fail "no screenshot of $name"
}
# All of a shot's rules in one call: the picture is decoded once.
check() {
    local shot="$1"; shift
    python3 "$here/png_pixels.py" "$out/$shot.png" "$@" || fail "$shot"
}

shoot start --console "level 20"
rules=(
    size 576 1024
    dominant 20 850 90 930 b 0.5          # the challenges button, slid in on the left
    dominant 80 845 98 862 r 0.5          # its badge: the notification is due
    dominant 485 850 555 930 b 0.5        # the rate button on the right
)
check start "${rules[@]}"

shoot challenges --console "level 20" --console "ui ShowChallengesMenu"
rules=(
    dominant 110 215 195 300 b 0.6        # challenge 1: open, blue
    bright 268 228 308 272 150            # challenge 2: its white lock
    grey 240 280 335 300 0.4 0.9 500      # on a grey button
)
check challenges "${rules[@]}"

shoot settings --console "level 20" --console "ui ShowSettingsMenu"
rules=(
    hue 360 400 440 432 100 160 0.4 300   # the sound switch is on: green
    bright 415 402 445 430 100            # its knob at the right
)
check settings "${rules[@]}"
echo "menus look right"
