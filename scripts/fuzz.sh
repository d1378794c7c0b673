#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz into build/fuzz with Clang 14 (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for the given seconds (default 60), seeded from the test
# fixtures. Prints each target's executions, coverage and crashes; fails when any target crashed.
# The last run's crash inputs are in build/fuzz/artifacts/<target>/ and its logs in build/fuzz/logs/;
# the corpus each run grows stays in build/fuzz/corpus/<target>/ for later runs to start from.
# FUZZ_TARGETS="records bridge" runs only the targets it names.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
case "$seconds" in
  '' | *[!0-9]* | 0) echo "usage: scripts/fuzz.sh [seconds per target, > 0]" >&2; exit 2 ;;
esac

build=build/fuzz
all_targets=(records riot_id lockfile assets bridge timeline_summary)
read -ra targets <<<"${FUZZ_TARGETS:-${all_targets[*]}}"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DPELORIN_FUZZ=ON -DPELORIN_WERROR=ON >/dev/null
cmake --build "$build" -j4 --target "${targets[@]/#/fuzz_}" fake_backend_data

# Seeds, made afresh from the fixtures: whole records, the replies the fake back-end would give one by
# one (cut from its data, which a tool of this build prints), timelines cut to a few frames (libFuzzer
# truncates inputs beyond 1 MiB), and the Riot IDs the fixtures name.
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "${all_targets[@]/#/$seeds/}"
"$build/tests/fuzz/fake_backend_data" >"$build/fake_backend_data.json"
node - tests/fixtures "$seeds" "$build/fake_backend_data.json" <<'EOF'
const fs = require('fs');
const path = require('path');
const [fixtures, seeds, backendFile] = process.argv.slice(2);
const put = (target, name, value) =>
  fs.writeFileSync(path.join(seeds, target, name), typeof value === 'string' ? value : JSON.stringify(value, null, 1));
// A record seed starts with the letter of its type in tests/fuzz/records.cpp.
const record = (type, name, value) =>
  put('records', name, type + (typeof value === 'string' ? value : JSON.stringify(value, null, 1)));
const riot = path.join(fixtures, 'riot');
const ids = new Set();
const riotTypes = { 'match-': 'A', 'account-': 'B', 'summoner-': 'C', 'active-game-': 'D' };
const matchIds = [];
for (const file of fs.readdirSync(riot)) {
  const text = fs.readFileSync(path.join(riot, file), 'utf8');
  if (file.startsWith('timeline-')) {
    const timeline = JSON.parse(text);
    const frames = timeline.info.frames;
    timeline.info.frames = [...frames.slice(0, 3), frames[frames.length - 1]];
    put('timeline_summary', file, timeline);
    record('R', file, timeline);
    continue;
  }
  const prefix = Object.keys(riotTypes).find((p) => file.startsWith(p));
  if (prefix) record(riotTypes[prefix], file, text);
  const value = JSON.parse(text);
  if (value.gameName !== undefined) ids.add(`${value.gameName}#${value.tagLine}`);
  if (value.metadata !== undefined) matchIds.push(value.metadata.matchId);
}
record('S', 'match-ids.json', matchIds);
record('E', 'champ-select-session.json', fs.readFileSync(path.join(fixtures, 'lcu', 'champ-select-session.json'), 'utf8'));
// The fake back-end's answers, each as its endpoint gives it (lists cut to their first 100).
const backend = JSON.parse(fs.readFileSync(backendFile, 'utf8'));
const first100 = (list) => list.slice(0, 100);
record('G', 'backend-seasons.json', backend.seasons);
const targets = first100(backend.recentTargets);
record('H', 'backend-recent-targets.json', targets);
for (const target of targets) ids.add(`${target.gameName}#${target.tagLine}`);
const puuid = targets[0].puuid;
const player = backend.players[puuid];
record('F', 'backend-profile.json', player.profile);
const history = first100(player.matchHistory);
record('I', 'backend-match-history.json', history);
const coplayers = first100(player.coplayers);
record('J', 'backend-coplayers.json', coplayers);
coplayers.forEach((other, i) => record('K', `backend-coplayer-matches-${i}.json`, player.coplayerMatches[other.puuid]));
record('L', 'backend-synergies.json', first100(player.synergies));
record('M', 'backend-champion-stats.json', first100(player.championStats));
record('N', 'backend-role-stats.json', player.roleStats);
record('O', 'backend-performance-stats.json', player.performanceStats);
record('P', 'backend-activity-timeline.json', player.activityTimeline);
for (const { matchId } of history) record('Q', `backend-match-${matchId}.json`, backend.matches[matchId]);
[...ids].forEach((id, i) => put('riot_id', `id-${i}`, id));

[`{"cmd":"get_profile","args":{"puuid":${JSON.stringify(puuid)},"seasonCode":null}}`,
 '{"cmd":"has_api_key"}', '{"cmd":"has_api_key","args":null}',
 '{"cmd":"plugin:opener|open_url","args":{"url":"https://example.org/a?b=c"}}',
 '{"cmd":"plugin:opener|open_url","args":{"url":"file:///etc/passwd"}}',
 '{"cmd":"plugin:window|close","args":{}}', '{"cmd":"set_api_key","args":{"key":"RGAPI-00000000"}}',
 `{"cmd":"lookup_player","args":{"riotId":${JSON.stringify([...ids][0])},"region":"euw1"}}`,
].forEach((message, i) => put('bridge', `message-${i}`, message));

['LeagueClient:4242:2999:secret:https', 'LeagueClient:4242:2999:secret:https\r\n',
 '  LeagueClient:1:+65535:p:https:extra', 'a:b:65536:pw:https', 'LeagueClient:4242:2999',
].forEach((text, i) => put('lockfile', `lockfile-${i}`, text));

['', '/', '/index.html', '/assets/index-4f2a.js', '/favicon.svg', '/icons/32x32.png', '/data/queues.json',
 '/player/Ab%20Cd%23EUW', '/player/%C3%89lodie%23FR1/champions', '/docs/', '/docs/index', '/%E9%ff/./../x.png',
].forEach((p, i) => put('assets', `path-${i}`, p));
EOF

status=0
printf '\n%-17s %8s %12s %10s %9s %8s\n' target seconds executions coverage features crashes
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  artifacts="$build/artifacts/$target"
  log="$build/logs/$target.log"
  rm -rf "$artifacts"
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
  dict=()
  case "$target" in records | bridge | timeline_summary) dict=(-dict=tests/fuzz/json.dict) ;; esac
  start=$(date +%s)
  rc=0
  "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=25 \
    -artifact_prefix="$artifacts/" "${dict[@]}" "$corpus" "$seeds/$target" >"$log" 2>&1 || rc=$?
  elapsed=$(($(date +%s) - start))
  # libFuzzer's final figures; after a crash, those of its last status line.
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  [ -n "$executions" ] || executions=$(sed -n 's/^#\([0-9][0-9]*\).*/\1/p' "$log" | tail -1)
  coverage=$(sed -n 's/.* cov: \([0-9]*\) .*/\1/p' "$log" | tail -1)
  features=$(sed -n 's/.* ft: \([0-9]*\) .*/\1/p' "$log" | tail -1)
  crashes=$(find "$artifacts" -type f | wc -l)
  [ "$rc" -eq 0 ] || [ "$crashes" -gt 0 ] || crashes=1
  printf '%-17s %8s %12s %10s %9s %8s\n' "$target" "$elapsed" "${executions:-?}" "${coverage:-?}" \
    "${features:-?}" "$crashes"
  if [ "$crashes" -gt 0 ]; then
    status=1
    echo "  $target: see $log and $artifacts/" >&2
  fi
done
exit "$status"
