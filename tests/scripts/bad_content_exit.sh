#!/usr/bin/env bash
# Content the game cannot run with ends a headless autoplay run at once with an error that
# names what is wrong and a non-zero status, instead of a loading screen or a race without a
# track that waits for ever: designer data out of range, a missing game scene, a missing level.
set -u
racer="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# case name, then the expected message; the case's assets are in $work/<name>.
expect_failure() {
    local name=$1 message=$2 status=0
    timeout 120 "$racer" --headless --autoplay --levels 2 --assets "$work/$name" \
        --data-dir "$work/data-$name" > "$work/$name.txt" 2>&1 || status=$?
    if [ "$status" -eq 0 ] || [ "$status" -eq 124 ]; then
        echo "FAIL: $name: status $status (124: still running after 120 s)"; tail -n 20 "$work/$name.txt"; exit 1
    fi
    grep -qF "$message" "$work/$name.txt" || { echo "FAIL: $name: no \"$message\""; tail -n 20 "$work/$name.txt"; exit 1; }
}
copy() { cp -r "$RACER_ASSETS" "$work/$1"; }

copy zero_levels
sed -i 's/"commonLevelCount": [0-9]*/"commonLevelCount": 0/' "$work/zero_levels/Config/ProgressionConfig.json"
expect_failure zero_levels 'Bad asset "Config/ProgressionConfig.json", field "commonLevelCount": 0 is out of range'

copy no_game_scene
rm "$work/no_game_scene/Scenes/GameScene.json"
expect_failure no_game_scene "The game scene could not be loaded; the game cannot go on"

copy no_level
rm "$work/no_level/Levels/Level1.json"
expect_failure no_level "Level 1 could not be loaded; the game cannot go on"
echo "bad content ends the run with an error"
