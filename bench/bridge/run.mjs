// Command bridge benchmark: in the real window against the fake back-end serving 5,000 games,
// `get_match_history` from the page's call to its parsed answer (the native side fetches the games,
// reads them into records, writes them back as JSON and replies through the bridge), against the
// same reply body fetched by the page itself from the fake over loopback and parsed with JSON.parse.
// Rounds alternate the order; the medians and the ratio bridge / reference are printed (target ≤ 2),
// with the parts that say where the time goes: the fake's own answer (fetched by this script, outside
// the window) and the page's JSON.parse of the body.
// Usage: node bench/bridge/run.mjs [rounds]   (after scripts/build.sh release)
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { App, makeHome, startDisplay, startFakes } from '../../tests/window/harness.mjs';

const rounds = Number(process.argv[2] ?? 15);
const GAMES = 5000;
const TARGET = 2;

const display = await startDisplay();
const fakes = await startFakes({ history: GAMES });
const home = makeHome();
mkdirSync(join(home.data, 'com.pelorin'), { recursive: true, mode: 0o700 });
writeFileSync(join(home.data, 'com.pelorin', 'settings.json'), JSON.stringify({ riot_api_key: fakes.riotKey }), { mode: 0o600 });
let app;

// One timed call of each kind, in the page; resolves with both durations in ms.
const ROUND = `
  const [puuid, backend, games, bridgeFirst] = args;
  const ipc = window.webkit.messageHandlers.ipc;
  const message = JSON.stringify({ cmd: 'get_match_history', args: { puuid, seasonCode: null, limit: games } });
  const url = backend + '/v1/players/' + encodeURIComponent(puuid) + '/match-history?limit=' + games;
  async function bridge() {
    const start = performance.now();
    const envelope = JSON.parse(await ipc.postMessage(message));
    const ms = performance.now() - start;
    if (!envelope.ok || envelope.value.length !== games) throw new Error('bridge: ' + JSON.stringify(envelope).slice(0, 200));
    return ms;
  }
  let parse = 0;
  async function reference() {
    const start = performance.now();
    const text = await (await fetch(url)).text();
    const parseStart = performance.now();
    const list = JSON.parse(text);
    const end = performance.now();
    parse = end - parseStart;
    if (list.length !== games) throw new Error('reference: ' + list.length + ' games');
    return end - start;
  }
  if (bridgeFirst) { const b = await bridge(); return { bridge: b, reference: await reference(), parse }; }
  const r = await reference();
  return { bridge: await bridge(), reference: r, parse };`;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

try {
  app = await App.launch(home, display.display, fakes.env);
  await app.navigate('pelorin://localhost/');
  await app.waitForPage('/');
  const profile = await app.executeAsync(
    "return JSON.parse(await window.webkit.messageHandlers.ipc.postMessage(JSON.stringify({ cmd: 'get_profile_by_riot_id', args: { riotId: 'Ab Cd#EUW', seasonCode: null } })));",
  );
  if (!profile.ok) throw new Error(`profile: ${JSON.stringify(profile)}`);
  const puuid = profile.value.puuid;
  // Warm-up: connections, caches and the JIT, not counted.
  const warm = await app.executeAsync(ROUND, [puuid, fakes.backendUrl, GAMES, true]);
  if (warm.thrown) throw new Error(warm.thrown);
  const url = `${fakes.backendUrl}/v1/players/${encodeURIComponent(puuid)}/match-history?limit=${GAMES}`;
  const bridge = [];
  const reference = [];
  const parse = [];
  const fake = [];
  for (let round = 0; round < rounds; round += 1) {
    const fakeStart = performance.now();
    await (await fetch(url)).text();
    fake.push(performance.now() - fakeStart);
    const r = await app.executeAsync(ROUND, [puuid, fakes.backendUrl, GAMES, round % 2 === 0]);
    if (r.thrown) throw new Error(r.thrown);
    bridge.push(r.bridge);
    reference.push(r.reference);
    parse.push(r.parse);
    console.log(
      `round ${round + 1}: bridge ${r.bridge.toFixed(1)} ms, reference ${r.reference.toFixed(1)} ms ` +
        `(JSON.parse ${r.parse.toFixed(1)} ms), the fake's answer ${fake.at(-1).toFixed(1)} ms`,
    );
  }
  const b = median(bridge);
  const ref = median(reference);
  console.log(`the fake's answer alone (fetched outside the window): ${median(fake).toFixed(1)} ms; the page's JSON.parse: ${median(parse).toFixed(1)} ms`);
  console.log(`get_match_history with ${GAMES} games: bridge ${b.toFixed(1)} ms, reference (loopback fetch + JSON.parse) ${ref.toFixed(1)} ms, ratio ${(b / ref).toFixed(2)} (target ≤ ${TARGET})`);
  process.exitCode = b / ref <= TARGET ? 0 : 1;
} finally {
  await app?.quit();
  display.stop();
  fakes.stop();
  home.remove();
}
