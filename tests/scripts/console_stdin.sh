#!/usr/bin/env bash
# Developer console lines piped into a headless run: "level 12", "addgems 50" and "win" reach
# the game, whose saves then hold level 13 and 50 gems; the run ends once the input closed.
# Lines given on the command line with --quit-after-console end the run too, their saves written.
# A window-only flag with --console-stdin's headless mode, or --console-stdin without it, is
# refused.
set -u
racer="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

printf 'level 12\naddgems 50\nwin\n' |
    timeout 300 "$racer" --headless --console-stdin --data-dir "$data" > "$data/out.txt" 2>&1 ||
    { cat "$data/out.txt"; fail "the run did not end well"; }
# Save files: a little-endian int32 version, then the record's first field.
field() { python3 -c 'import struct,sys; print(struct.unpack_from("<i", open(sys.argv[1],"rb").read(), 4)[0])' "$1"; }
[ "$(field "$data/Saves/progress.bin")" = 13 ] || fail "progress.bin: level $(field "$data/Saves/progress.bin")"
[ "$(field "$data/Saves/gems.bin")" = 50 ] || fail "gems.bin: $(field "$data/Saves/gems.bin") gems"

timeout 300 "$racer" --headless --console "addgems 7" --quit-after-console --data-dir "$data" \
    > "$data/out.txt" 2>&1 || { cat "$data/out.txt"; fail "the --quit-after-console run did not end well"; }
[ "$(field "$data/Saves/gems.bin")" = 57 ] || fail "gems.bin after addgems 7: $(field "$data/Saves/gems.bin")"

"$racer" --console-stdin --frames 1 --data-dir "$data" < /dev/null > /dev/null 2>&1 &&
    fail "--console-stdin without --headless was accepted"
"$racer" --headless --open-console --frames 1 --data-dir "$data" > /dev/null 2>&1 &&
    fail "--open-console with --headless was accepted"
echo ok
