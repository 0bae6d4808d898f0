#!/usr/bin/env bash
# A 20-level bot run from a fresh data folder (seeded, so its races, a loss among them, are the
# same every time) leaves an analytics log whose every event is one the game is meant to send,
# spelt as reports expect, and which tells the run's story: one
# progression Start per race line the bot printed, a Complete for each win or skip, a Fail for
# each loss and second chance, each under the id of its race; the session, advert, preference
# and gem events; and the session, retention and test records beside it. Nothing waits for a
# collector: the shipped configuration names none.
set -euo pipefail
racer="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

env -u DBUS_SESSION_BUS_ADDRESS "$racer" --headless --autoplay --levels 20 --seed 3 --data-dir "$data" \
  >"$data/races.txt" || fail "the bot run failed"
[ -s "$data/analytics.jsonl" ] || fail "no analytics log"

python3 - "$data" <<'PY' || fail "the analytics log does not tell the run"
import calendar, json, os, re, struct, sys
data = sys.argv[1]
# The shipped configuration names no collector: nothing is queued for one.
assert not os.path.exists(f'{data}/analytics_upload.jsonl'), 'events queued for upload'
events = [json.loads(line) for line in open(f'{data}/analytics.jsonl')]

# The catalogue of design events, as patterns.
CATALOGUE = [
    r'Monetization:InterstitialAd:(Request|Load|Start)',
    r'Monetization:RewardedAd:Rewarded[123]:(Request|Load)',
    r'Monetization:RewardedAd:(SkipLevel|SecondChance|ChallengeSecondChance|BonusLevel|UnlockChallenge):(Start|Finish)',
    r'Social:(Share|Instagram)',
    r'Preferences:(Sound|Music|Vibration|Notifications):(On|Off)',
    r'Preferences:Language:[^:]+',
    r'ABTest:\d\d_[^:]+:\d\d_[^:]+',
    r'Session:(Hour|Start|Level):\d\d',
    r'Notification:Authorization:(Authorized|Declined|AuthorizedLater|DeclinedLater)',
    r'Notification:(Context|Content):(Received|Responded):[^:]+',
    r'Marquee:[^:]+:(Ready|Impression|Click):[^:]+',
]
GEM_SOURCES = {'IAP', 'LevelReward', 'ChallengeReward', 'Bonus', 'BonusAd', 'Ad', 'Chest',
               'Social', 'Roulette'}
LEVEL_ID = re.compile(r'(Level|Bonus|Challenge)_(\d{4}|9999\+)')

sessions = {e['session'] for e in events}
assert len(sessions) == 1 and re.fullmatch(r'[0-9a-f]{32}', sessions.pop()), 'one session id'
design = [e['name'] for e in events if e['kind'] == 'design']
for e in events:
    assert re.fullmatch(r'\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z', e['time']), e
    assert len(e['dimensions']) == 3, e
    if e['kind'] == 'design':
        assert any(re.fullmatch(p, e['name']) for p in CATALOGUE), f'not in the catalogue: {e}'
        assert e['value'] == 1, e
    elif e['kind'] == 'resource':
        assert (e['currency'], e['itemType']) == ('Gem', 'Default') and e['value'] > 0, e
        assert (e['flow'], e['name']) in {('Source', s) for s in GEM_SOURCES} | {('Sink', 'Skin')}, e
    elif e['kind'] == 'progression':
        assert LEVEL_ID.fullmatch(e['name']), e
    else:
        assert e['kind'] == 'error', e

# The bot's race lines: number, kind, parts, result, second chances, ...
races = []
for line in open(f'{data}/races.txt'):
    cols = line.split()
    if cols and cols[0].isdigit():
        races.append((int(cols[0]), cols[1], cols[3], int(cols[4])))
assert len(races) >= 20, races

# Each race: its Start, then a Fail per loss or second chance and a Complete for a win or skip,
# all under the id taken at its start.
TYPES = {'common': 'Level', 'bonus': 'Bonus', 'chall.': 'Challenge'}
progression = [(e['status'], e['name']) for e in events if e['kind'] == 'progression']
at = 0
for number, kind, result, revives in races:
    status, level_id = progression[at]
    assert status == 'Start' and level_id.startswith(TYPES[kind] + '_'), (number, kind, progression[at])
    if kind == 'common':
        assert level_id == f'Level_{number:04d}', (number, level_id)
    ending = ['Fail'] * (revives + (result == 'failed')) + ['Complete'] * (result in ('won', 'skipped'))
    got = progression[at + 1:at + 1 + len(ending)]
    assert got == [(s, level_id) for s in ending], (number, kind, result, revives, got)
    at += 1 + len(ending)
assert at == len(progression), progression[at:]
played = {(s, i.split('_')[0]) for s, i in progression}
for level_type in ['Level', 'Bonus'] + (['Challenge'] if ('Start', 'Challenge') in played else []):
    assert ('Complete', level_type) in played, level_type
assert ('Fail', 'Level') in played, 'no lost race'

# Sessions: one new session, and a level event per race.
assert design.count('Session:Start:01') == 1 and sum(n.startswith('Session:Hour:') for n in design) == 1
assert design.count('Session:Level:01') == len(races)
# Adverts: both kinds asked for and shown.
for prefix in ('Monetization:InterstitialAd:Start', 'Monetization:RewardedAd:Rewarded1:Request'):
    assert prefix in design, prefix
assert any(re.fullmatch(r'Monetization:RewardedAd:[A-Za-z]+:Finish', n) for n in design)
# Preferences: the bot turns each switch and back.
switched = [n for n in design if n.startswith('Preferences:')]
assert switched, 'no preference events'
for name in {n.rsplit(':', 1)[0] for n in switched if n.endswith((':On', ':Off'))}:
    assert f'{name}:On' in switched and f'{name}:Off' in switched, name
# Gems: granted with a declared source (the game spends none through analytics).
assert any(e['kind'] == 'resource' and e['flow'] == 'Source' for e in events), 'no gems granted'

# The records beside the log.
saves = f'{data}/Saves'
assert open(f'{saves}/session.bin', 'rb').read() == struct.pack('<ii', 0, 1), 'session.bin'
version, tests = struct.unpack('<ii', open(f'{saves}/test.bin', 'rb').read()[:8])
assert version == 1 and tests >= sum(n.startswith('ABTest:') for n in design), 'test.bin'
version, first, last, days = struct.unpack('<iqqi', open(f'{saves}/retention.bin', 'rb').read())
# A seeded run's calendar starts on Monday 5 January 2026 at noon UTC: one day of minutes.
start = int(calendar.timegm((2026, 1, 5, 12, 0, 0)) * 10**7) + 621355968000000000
assert version == 0 and days == 1 and start <= first <= last < start + 864 * 10**9 // 2, 'retention.bin'
PY
