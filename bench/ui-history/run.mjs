// History page benchmark: the built front end in Debian's Chromium with a stand-in command bridge,
// drawing a player's history of 5,000 games against the same fixture cut to its newest 50. Two
// moments per page: from navigation to the first rows painted, and from a click on a role filter to
// the next painted frame. Each round opens both cases in a fresh page, in alternating order; the
// medians and the ratios 5,000 / 50 are printed (target: at most 2 each).
// Usage: node bench/ui-history/run.mjs [rounds]   (after `npm run build` in ui/)
import { createReadStream, existsSync, mkdtempSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve } from 'node:path';

const root = resolve(import.meta.dirname, '../..');
const dist = join(root, 'ui/dist');
const { chromium } = createRequire(join(root, 'ui/package.json'))('playwright-core');
const rounds = Number(process.argv[2] ?? 9);
const TARGET = 2;
const HOUR = 3_600_000;

if (!existsSync(join(dist, 'index.html'))) {
  console.error('no build in ui/dist: run npm run build in ui/');
  process.exit(1);
}

const seasons = [
  { code: 'S2025_1', label: 'S2025 Split 1', startAt: 1736290800000, endAt: 1746050400000, isCurrent: false },
  { code: 'S2025_2', label: 'S2025 Split 2', startAt: 1746050400000, endAt: null, isCurrent: true },
];
const profile = {
  puuid: 'puuid-bench', gameName: 'Bench', tagLine: 'EUW', region: 'euw1', summonerLevel: 100, profileIconId: 1,
  lastCrawledAt: Date.now(), ranks: [], topMasteries: [],
  aggregate: { gamesCount: 5000, wins: 3333, losses: 1667, avgKda: 3, avgCsPerMin: 7, avgVisionScore: 20, topChampions: [] },
  masteryScore: 0, championsPlayed: 8,
};
const CHAMPIONS = ['Ahri', 'Lux', 'Orianna', 'Syndra', 'Viktor', 'Annie', 'Zed', 'Yasuo'];
const POSITIONS = ['MIDDLE', 'TOP', 'JUNGLE', 'BOTTOM', 'UTILITY'];
// 5,000 games two hours apart, newest first; the small case is the same list cut.
const newest = Date.now() - HOUR;
const games = Array.from({ length: 5000 }, (_, i) => ({
  matchId: `EUW1_${9_000_000 - i}`, queueId: i % 4 === 3 ? 440 : 420, gameCreation: newest - i * 2 * HOUR,
  gameDuration: 1500 + (i % 7) * 120, championId: 100 + (i % 8), championName: CHAMPIONS[i % 8],
  position: POSITIONS[i % 5], win: i % 3 !== 2, kills: i % 11, deaths: i % 5, assists: i % 13, cs: 200,
  goldEarned: 11000, totalDamageDealtToChampions: 21000, visionScore: 30, items: [3089, 3020, 4645, 3135, 3157, 1058, 3340],
  summonerSpells: [4, 14], primaryStyle: 8100, subStyle: 8300, primaryKeystone: 8112, roleBoundItem: null, teamKills: 24,
}));

function activityOf(list) {
  const days = new Map();
  for (const g of list) {
    const d = new Date(g.gameCreation);
    const date = `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
    const day = days.get(date) ?? { date, seconds: 0, games: 0, wins: 0 };
    day.seconds += g.gameDuration;
    day.games += 1;
    day.wins += g.win ? 1 : 0;
    days.set(date, day);
  }
  return { heatmap: [], currentStreak: { isWinStreak: true, length: 1 }, lpHistory: [], totalPlaySeconds: 0, dailyPlaySeconds: [...days.values()] };
}

/** The reply texts the stand-in bridge gives, as the native side would write them. */
function replies(count) {
  const list = games.slice(0, count);
  const value = {
    has_api_key: true, get_seasons: seasons, get_recent_targets: [], get_profile_by_riot_id: profile,
    get_rate_limit_status: { shortUsed: 0, shortMax: 20, shortWindowSecs: 1, longUsed: 0, longMax: 100, longWindowSecs: 120, waiting: false },
    get_activity_timeline: activityOf(list), get_match_history: list,
  };
  return Object.fromEntries(Object.entries(value).map(([cmd, v]) => [cmd, JSON.stringify({ ok: true, value: v })]));
}

// In the page before the bundle: the bridge, and the moment the first rows are painted.
function install(texts) {
  window.webkit = {
    messageHandlers: {
      ipc: {
        postMessage(text) {
          const { cmd } = JSON.parse(text);
          return Promise.resolve(texts[cmd] ?? JSON.stringify({ ok: false, error: `no reply for ${cmd}` }));
        },
      },
    },
  };
  const observer = new MutationObserver(() => {
    if (!document.querySelector('[data-testid=history-list] a')) return;
    observer.disconnect();
    requestAnimationFrame(() => setTimeout(() => (window.__firstRows = performance.now())));
  });
  observer.observe(document, { childList: true, subtree: true });
}

const MIME = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml' };
const server = createServer((req, res) => {
  let file = normalize(join(dist, decodeURIComponent(new URL(req.url ?? '/', 'http://x').pathname)));
  if (!file.startsWith(dist) || !existsSync(file) || !statSync(file).isFile()) file = join(dist, 'index.html');
  res.writeHead(200, { 'Content-Type': MIME[extname(file)] ?? 'application/octet-stream' });
  createReadStream(file).pipe(res);
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const origin = `http://127.0.0.1:${server.address().port}`;

const profileDir = mkdtempSync(join(tmpdir(), 'pelorin-bench-history-'));
const context = await chromium.launchPersistentContext(profileDir, {
  executablePath: '/usr/bin/chromium',
  viewport: { width: 1280, height: 800 },
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
// Every outside host (fonts, static data) is refused at once, the same for both cases.
await context.route((url) => url.origin !== origin, (route) => route.abort('blockedbyclient'));

const cases = { 5000: replies(5000), 50: replies(50) };

async function measure(count) {
  const page = await context.newPage();
  await page.addInitScript(install, cases[count]);
  await page.goto(`${origin}/p/Bench/EUW/lp-gains`);
  await page.waitForFunction(() => window.__firstRows !== undefined, null, { timeout: 60_000 });
  const firstRows = await page.evaluate(() => window.__firstRows);
  const filter = await page.evaluate(async () => {
    const mid = [...document.querySelectorAll('[data-testid=role-filters] button')].find((b) => b.textContent === 'Mid');
    const start = performance.now();
    mid.click();
    await new Promise((done) => requestAnimationFrame(() => setTimeout(done)));
    return performance.now() - start;
  });
  const shown = await page.locator('[data-testid=history-list] a').count();
  await page.close();
  if (shown !== Math.min(20, count / 5)) throw new Error(`${count} games: ${shown} rows after the filter`);
  return { firstRows, filter };
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

try {
  // A first round warms the browser's cache of the bundle; it is not counted.
  await measure(50);
  await measure(5000);
  const results = { 5000: [], 50: [] };
  for (let round = 0; round < rounds; round += 1) {
    for (const count of round % 2 ? [50, 5000] : [5000, 50]) {
      const r = await measure(count);
      results[count].push(r);
      console.log(`round ${round + 1} ${String(count).padStart(4)} games: first rows ${r.firstRows.toFixed(1)} ms, filter ${r.filter.toFixed(1)} ms`);
    }
  }
  let ok = true;
  for (const key of ['firstRows', 'filter']) {
    const big = median(results[5000].map((r) => r[key]));
    const small = median(results[50].map((r) => r[key]));
    const ratio = big / small;
    ok &&= ratio <= TARGET;
    const what = key === 'firstRows' ? 'navigation to first rows' : 'filter change to next frame';
    console.log(`${what}: 5,000 games ${big.toFixed(1)} ms, 50 games ${small.toFixed(1)} ms, ratio ${ratio.toFixed(2)} (target ≤ ${TARGET})`);
  }
  process.exitCode = ok ? 0 : 1;
} finally {
  await context.close();
  rmSync(profileDir, { recursive: true, force: true });
  server.close();
}
