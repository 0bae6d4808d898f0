#!/usr/bin/env bash
# The game itself against a local HTTPS server: a CA and a server certificate made here for
# 127.0.0.1, a server giving a catalogue of one advert and its video, and a headless run pointed
# at it with --marquee-endpoint and trusting the CA with --test-ca. The catalogue is
# asked for, the video lands in the data folder's Marquee/ under its own name, and the panel
# plays it and counts an impression. The next start asks again with the catalogue's entity tag.
# --test-ca is refused while the game is set to reach anything but a loopback address.
set -euo pipefail
racer="$1"
here="$(cd "$(dirname "$0")" && pwd)"
assets="${RACER_ASSETS:-$here/../../assets}"
fail() { echo "FAIL: $*"; exit 1; }
for tool in openssl python3; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/bootstrap)"; exit 77; }
done
out="$(mktemp -d)"
server_pid=
cleanup() {
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$out"
}
trap cleanup EXIT

# A throwaway CA and a certificate it signs for the address 127.0.0.1.
key() { openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$1" 2>/dev/null; }
key "$out/ca.key"
openssl req -x509 -new -key "$out/ca.key" -out "$out/ca.pem" -days 2 -subj "/CN=Racer test CA" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign" 2>/dev/null
key "$out/server.key"
openssl req -new -key "$out/server.key" -out "$out/server.csr" -subj "/CN=127.0.0.1" 2>/dev/null
printf 'subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' \
    >"$out/server.ext"
openssl x509 -req -in "$out/server.csr" -CA "$out/ca.pem" -CAkey "$out/ca.key" -CAcreateserial \
    -out "$out/server.pem" -days 2 -extfile "$out/server.ext" 2>/dev/null

ad=relay_rally.mp4
video="$assets/Marquee/sky_hopper.mp4"  # shipped under another name: only a download brings it
python3 "$here/marquee_server.py" "$out/server.pem" "$out/server.key" "$video" "$ad" \
    "$out/port" "$out/requests.jsonl" &
server_pid=$!
for _ in $(seq 100); do [ -s "$out/port" ] && break; sleep 0.1; done
[ -s "$out/port" ] || fail "the server did not start"
endpoint="https://127.0.0.1:$(cat "$out/port")"
data="$out/data"

# Anything but a loopback address with the test CA: refused before anything runs.
for bad in https://example.com https://127.0.0.1.example.com; do
    if "$racer" --headless --frames 5 --data-dir "$data" --test-ca "$out/ca.pem" \
        --marquee-endpoint "$bad" >"$out/refused.txt" 2>&1; then
        fail "--test-ca was taken with $bad"
    fi
    grep -q "only for loopback" "$out/refused.txt" || fail "no reason given for $bad"
done
# Nor with an outside address in the game's own settings: here a connectivity probe.
cp -r "$assets" "$out/assets"
sed -i 's|"WEBSITES": \[\]|"WEBSITES": ["https://127.0.0.1:9/", "https://probe.example.com/"]|' \
    "$out/assets/Scenes/StartupScene.json"
grep -q probe.example.com "$out/assets/Scenes/StartupScene.json" || fail "no probe to refuse"
if "$racer" --headless --frames 5 --data-dir "$data" --assets "$out/assets" \
    --test-ca "$out/ca.pem" >"$out/refused.txt" 2>&1; then
    fail "--test-ca was taken with an outside probe address"
fi
grep -q "probe.example.com" "$out/refused.txt" || fail "the refused probe address is not named"
[ ! -e "$out/requests.jsonl" ] || fail "a refused run sent requests"
[ ! -e "$data" ] || fail "a refused run started"

# The game runs on the virtual clock, far ahead of the network: its console input holds the run
# open until the video is in, then starts the next game scene (one the panel is due on), and
# closes once the panel counted its impression and its video opened (or after a minute, for the
# checks to tell). The impression is counted a second after the panel shows, and a loaded
# machine can take longer than that to open the video.
await() { for _ in $(seq 600); do "$@" && return 0; sleep 0.1; done; return 1; }
impression() { grep -qs "Impression:$ad" "$data/analytics.jsonl"; }
playing() { grep -qs "Video \"$data/Marquee/$ad\" plays" "$out/run.txt"; }
feed() {
    await test -e "$data/Marquee/$ad" || return 0
    echo "level 3"
    await impression || true
    await playing || true
}
feed | env -u DBUS_SESSION_BUS_ADDRESS "$racer" --headless --console-stdin --verbose \
    --data-dir "$data" --test-ca "$out/ca.pem" --marquee-endpoint "$endpoint" \
    >"$out/run.txt" 2>&1 || { cat "$out/run.txt"; fail "the run failed"; }

python3 - "$out" "$ad" <<'PY' || fail "the catalogue, the download or the impression is missing"
import json, os, sys
out, ad = sys.argv[1:3]
requests = [json.loads(line) for line in open(f'{out}/requests.jsonl')]
paths = [r['path'] for r in requests]
assert paths[0] == '/configs?app=com.tesselgames.partsrace&ver=1.0.0&plt=GooglePlay', paths
assert paths.count('/configs?app=com.tesselgames.partsrace&ver=1.0.0&plt=GooglePlay') == 1, paths
assert paths.count(f'/videos/{ad}') == 1, paths
folder = f'{out}/data/Marquee'
# Under its own name, and no staging file left behind.
assert ad in os.listdir(folder), os.listdir(folder)
assert not [f for f in os.listdir(folder) if f.startswith('.')], os.listdir(folder)
events = [json.loads(line) for line in open(f'{out}/data/analytics.jsonl')]
design = [e['name'] for e in events if e['kind'] == 'design']
game = 'com.tesselgames.relayrally'
assert f'Marquee:{game}:Ready:{ad}' in design, design
assert f'Marquee:{game}:Impression:{ad}' in design, design
errors = [e for e in events if e['kind'] == 'error']
assert not errors, errors
PY
cmp -s "$video" "$data/Marquee/$ad" || fail "the downloaded video differs from the served one"
# The panel's player opened the downloaded file itself (the info log of --verbose).
playing || fail "the panel never played $ad"
! grep -q "cannot be played" "$out/run.txt" || fail "a video could not be played"

# The next start asks with the entity tag, and the 304 keeps the catalogue. Its console input
# holds it open until the request is in: a fixed count of frames on the virtual clock could end
# on a loaded machine before the request left.
asked=$(wc -l <"$out/requests.jsonl")
asked_again() { [ "$(wc -l <"$out/requests.jsonl")" -gt "$asked" ]; }
await_request() { await asked_again || true; }
await_request | "$racer" --headless --console-stdin --data-dir "$data" --test-ca "$out/ca.pem" \
    --marquee-endpoint "$endpoint" >/dev/null 2>&1 || fail "the second run failed"
python3 - "$out" <<'PY' || fail "the second start did not send the entity tag"
import json, sys
requests = [json.loads(line) for line in open(f'{sys.argv[1]}/requests.jsonl')]
assert requests[-1]['path'].startswith('/configs?') and requests[-1]['ifNoneMatch'] == '"catalogue-1"', requests
PY
