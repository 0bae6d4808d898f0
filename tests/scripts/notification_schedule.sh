#!/usr/bin/env bash
# A start with notifications on plans the standard set: the desktop's schedule file holds the
# ids, instants and texts that "notifications.bin" names. Opening the game from one of them
# reports it as tapped; a start with the switch off withdraws them all.
set -euo pipefail
racer="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# No desktop is needed: without a session bus arrivals are only logged.
run() { env -u DBUS_SESSION_BUS_ADDRESS "$racer" --headless --frames 240 --data-dir "$data" "$@" >/dev/null; }

run
schedule="$data/notification_schedule.json"
[ -s "$schedule" ] || fail "no schedule file"
# Prints the first scheduled id, after checking the schedule against notifications.bin.
first_id="$(python3 - "$schedule" "$data/Saves/notifications.bin" "$RACER_ASSETS/Config/NotificationConfig.json" <<'PY'
import json, struct, sys, time
schedule = json.load(open(sys.argv[1]))
raw = open(sys.argv[2], 'rb').read()
titles = [c['title'] for c in json.load(open(sys.argv[3]))['standardContents']]
pos = 0
def take(fmt):
    global pos
    v = struct.unpack_from(fmt, raw, pos); pos += struct.calcsize(fmt); return v[0]
def text():
    global pos
    n = shift = 0
    while True:
        b = raw[pos]; pos += 1; n |= (b & 0x7f) << shift; shift += 7
        if b < 0x80: break
    s = raw[pos:pos + n].decode(); pos += n; return s
assert take('<i') == 1, 'notifications.bin version'
take('<?'); take('<?'); assert take('<?'), 'not authorized'
saved = {}
for _ in range(take('<i')):
    kind, nid, date = take('<i'), take('<i'), take('<Q')
    context, content = text(), text()
    assert date >> 62 == 2, 'date not in the local binary form'
    saved[nid] = (kind, date & ((1 << 62) - 1), context, content)
entries = schedule['scheduled']
assert len(entries) >= 10, f'only {len(entries)} scheduled'
assert set(saved) == {e['id'] for e in entries}, 'ids differ'
now = (time.time() * 10**7) + 621355968000000000
for e in entries:
    kind, ticks, context, content = saved[e['id']]
    assert kind == 0 and e['fireTimeUtc'] == ticks and ticks > now, e
    assert e['channel'] == 'default' and e['smallIcon'] == 'icon_small' and e['largeIcon'] == 'icon_large'
    # The content id is the designer's index; placeholders make the rest vary.
    raw_title = titles[int(content)]
    assert e['title'].startswith(raw_title.split('{')[0]), (e['title'], raw_title)
print(entries[0]['id'])
PY
)" || fail "the schedule does not match notifications.bin"

run --open-notification "$first_id"
grep -qF 'Notification:Context:Responded:STANDARD_' "$data/analytics.jsonl" || fail "the tap was not reported"
grep -qF 'Notification:Authorization:Authorized' "$data/analytics.jsonl" || fail "no first answer reported"

python3 - "$data/keyvalues.json" <<'PY'
import json, sys
values = json.load(open(sys.argv[1])); values['notifications'] = 0
json.dump(values, open(sys.argv[1], 'w'))
PY
run
python3 -c 'import json,sys; assert json.load(open(sys.argv[1]))["scheduled"] == []' "$schedule" \
  || fail "turning notifications off left some scheduled"
grep -qF 'Notification:Authorization:DeclinedLater' "$data/analytics.jsonl" || fail "no DeclinedLater"
echo "notification schedule: ok"
