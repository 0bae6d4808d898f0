#!/usr/bin/env bash
# Keys and the share button pressed in a real window under Xvfb. P saves
# Screenshots/Screenshot-1.png in the data folder (a real PNG of the start menu), M shows the
# recording cursor, which follows the pointer to the share button; its click copies the
# icon and the share text to "Share" and starts the system's opener on that folder. The opener
# is a recording stand-in for xdg-open on the PATH, so no desktop program starts from a test.
set -euo pipefail
racer="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/xvfb_lib.bash"
command -v xdotool >/dev/null || { echo "SKIP: xdotool is not installed (scripts/bootstrap installs it)"; exit 77; }
start_xvfb fast

window_test_folder
mkdir -p "$out/bin"
cat > "$out/bin/xdg-open" <<STUB
#!/bin/sh
echo "\$@" >> "$out/opened"
STUB
chmod +x "$out/bin/xdg-open"

PATH="$out/bin:$PATH" "$racer" --data-dir "$out/data" --screenshot "$out/end.png" \
    > "$out/log.txt" 2>&1 &
game=$!
window="$(xdotool search --sync --pid "$game" --name "Parts Race" | head -1)"
keys() { xdotool key --window "$window" "$@"; }
# Start-up is over once the loading queue wrote the saves; then the start menu slides in.
for _ in $(seq 300); do [ -e "$out/data/Saves/progress.bin" ] && break; sleep 0.2; done
sleep 5
keys p
for _ in $(seq 100); do [ -s "$out/data/Screenshots/Screenshot-1.png" ] && break; sleep 0.2; done
keys m
# A tap held over a few frames, again while nothing was opened: a loaded machine draws slowly.
xdotool mousemove --window "$window" 530 200
for _ in $(seq 10); do
    xdotool mousedown 1; sleep 0.5; xdotool mouseup 1
    for _ in $(seq 15); do [ -s "$out/opened" ] && break 2; sleep 0.2; done
done
xdotool mousemove --window "$window" 100 300  # the cursor follows, over the wall
sleep 1
kill -TERM "$game"  # a quit like closing the window: the last frame is the screenshot
wait "$game" || { cat "$out/log.txt"; fail "racer failed"; }

shot="$out/data/Screenshots/Screenshot-1.png"
[ -s "$shot" ] || { cat "$out/log.txt"; fail "P wrote no Screenshots/Screenshot-1.png"; }
check() { python3 "$here/png_pixels.py" "$1" "${@:2}" || fail "$(basename "$1"): ${*:2}"; }
check "$shot" size 576 1024 dominant 136 836 440 926 g 0.5   # the start menu's race button
[ -s "$out/data/Share/Icon.jpg" ] || fail "the share folder has no icon"
head -1 "$out/data/Share/Share.txt" | grep -qx "Share Parts Race" || fail "no share text"
grep -qx "file://$(cd "$out/data/Share" && pwd -P)" "$out/opened" || {
    cat "$out/opened" 2>/dev/null; fail "the opener was not started on the share folder"; }
check "$out/end.png" bright 75 275 125 325 300   # the recording cursor, white over the wall
echo "P saved a screenshot and the share button opened its folder"
