// Faults of the services, against the real program in the real window: the fake Riot, the fake
// back-end and the fake League client fail as ordered while the page calls each command and runs
// whole crawls. For each: the program's own error text reaches the page, a crawl's counts add up,
// no call goes unanswered, and the program answers the next command. Prints one line per fault and
// a summary; exits non-zero on any failure.
//   node tests/reliability/faults.mjs [lcu] [riot] [backend] [crawl]   (after scripts/build.sh release;
//   without arguments, all four)
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { launchWithKeys, makeHome, startDisplay, startFake, startFakes } from '../window/harness.mjs';

// Longer than any answer may take: a wait for a place in Riot's two-minute window, then the
// back-end's 30 s time-out, or Riot's 15 s one and the waits of three retries.
const HANG_MS = 200000;
const AB_CD = { riotId: 'Ab Cd#EUW', puuid: 'Fk1000000000-pelorin_fake-pelorin_fake-pelorin_fake-pelorin_fake-pelorin_fake-' };
const ELODIE = 'Fk1000000001-pelorin_fake-pelorin_fake-pelorin_fake-pelorin_fake-pelorin_fake-';
const IQUSHI = 'Fk1000000002-pelorin_fake-pelorin_fake-pelorin_fake-pelorin_fake-pelorin_fake-';
const MATCH = 'EUW1_7000000001';

const rows = [];
const failures = [];

/** Records one outcome; `problem` (a text) marks it failed. */
function record(group, command, fault, outcome, text, problem) {
  rows.push({ group, command, fault, outcome, text, ok: !problem });
  if (problem) failures.push(`${group} ${command} [${fault}]: ${problem}`);
  const shown = text.length > 110 ? `${text.slice(0, 107)}...` : text;
  console.log(`${problem ? 'FAIL' : 'ok  '} ${group.padEnd(7)} ${command.padEnd(24)} ${fault.padEnd(26)} ${outcome.padEnd(8)} ${shown}${problem ? `\n     ${problem}` : ''}`);
}

let app;
let sent = 0;

/** Sends a command as the page does, without waiting: its answer lands in window.__replies. */
async function send(cmd, args = {}) {
  sent += 1;
  const id = `r${sent}`;
  await app.execute(
    `window.__replies ??= {};
     const id = arguments[0];
     window.__replies[id] = { pending: true };
     window.webkit.messageHandlers.ipc.postMessage(arguments[1]).then(
       (text) => { window.__replies[id] = { text }; },
       (e) => { window.__replies[id] = { thrown: String(e) }; });`,
    [id, JSON.stringify({ cmd, args })],
  );
  return id;
}

/** The answer to a sent command: { ok, value | error }, or { hung: true } after HANG_MS. */
async function answer(id) {
  const end = Date.now() + HANG_MS;
  while (Date.now() < end) {
    const reply = await app.execute('return window.__replies[arguments[0]];', [id]);
    if (reply?.thrown) return { thrown: reply.thrown };
    if (reply && !reply.pending) return JSON.parse(reply.text);
    await sleep(200);
  }
  return { hung: true };
}

const call = async (cmd, args) => answer(await send(cmd, args));

/** Whether `reply` is the failure expected: `expected` a text or a pattern. */
function checkError(reply, expected) {
  if (reply.hung) return 'no answer';
  if (reply.thrown) return `the call threw: ${reply.thrown}`;
  if (reply.ok) return `answered ok where an error was expected: ${JSON.stringify(reply.value).slice(0, 80)}`;
  const matches = typeof expected === 'string' ? reply.error === expected : expected.test(reply.error);
  const shown = reply.error.length > 200 ? `${reply.error.slice(0, 200)}…` : reply.error;
  return matches ? null : `error "${shown}", expected ${expected}`;
}

const STILL_ANSWERS = 'has_api_key, get_rate_limit_status, get_seasons answered';

/** The program still answers: the commands that need no service, then one that reads the back-end. */
async function stillAnswers() {
  const key = await call('has_api_key');
  if (!key.ok || key.value !== true) return `has_api_key then: ${JSON.stringify(key)}`;
  const quota = await call('get_rate_limit_status');
  if (!quota.ok) return `get_rate_limit_status then: ${JSON.stringify(quota)}`;
  const seasons = await call('get_seasons');
  if (!seasons.ok || !Array.isArray(seasons.value)) return `get_seasons then: ${JSON.stringify(seasons).slice(0, 120)}`;
  return null;
}

/**
 * Gives each command its fault orders, sends them all at once, and checks each answer against what
 * it expects, then that the program still answers. `cases`: [command, args, orders, expected] where
 * `expected` is an error text or pattern, or { ok: true } for a fault the retries get past.
 * `settle` runs once every answer is in, before the next command.
 */
async function faultRound(group, fault, cases, order, settle = async () => {}) {
  for (const [, , orders] of cases) for (const line of orders) await order(line);
  const ids = [];
  for (const [command, args] of cases) ids.push(await send(command, args));
  for (const [i, [command, , , expected]] of cases.entries()) {
    const reply = await answer(ids[i]);
    const text = reply.hung ? '(no answer)' : reply.ok ? JSON.stringify(reply.value) : reply.error ?? reply.thrown;
    let problem;
    if (expected.ok) {
      problem = reply.ok ? expected.check?.(reply.value) ?? null : `expected success, got ${JSON.stringify(reply).slice(0, 200)}`;
    } else {
      problem = checkError(reply, expected);
    }
    record(group, command, fault, reply.hung ? 'hung' : reply.ok ? 'ok' : 'error', text, problem);
  }
  await settle();
  const next = await stillAnswers();
  record(group, '(next command)', fault, next ? 'error' : 'ok', next ?? STILL_ANSWERS, next);
}

// ---- Riot ----------------------------------------------------------------------------------------

// The commands that call Riot, each on a path of its own so that one round faults them all at once.
const RIOT_COMMANDS = [
  ['resolve_riot_id', { riotId: AB_CD.riotId }, '/riot/account/v1/accounts/by-riot-id/Ab'],
  ['consolidate_riot_id', { riotId: 'Iqushi#0511' }, '/riot/account/v1/accounts/by-riot-id/Iqushi'],
  ['refresh_player_identity', { puuid: ELODIE }, '/riot/account/v1/accounts/by-puuid/'],
  ['get_live_game', { puuid: AB_CD.puuid }, '/lol/spectator/'],
  ['get_match_timeline', { matchId: MATCH }, `/lol/match/v5/matches/${MATCH}/timeline`],
];

// Riot's replies that do not decode fail as the HTTP client's decoding error.
const DECODE_HTTP = 'HTTP error: error decoding response body';
const HTTP_ERROR = /^HTTP error: (error sending request for url \(http:\/\/127\.0\.0\.1:\d+\/|request or response body error$)/;
const RIOT_FAULTS = [
  ['429 storm, Retry-After 1', (p) => [`fault 4 ${p} 429:1`], 'rate limited \u2014 retry after 1s'],
  ['429 storm, no Retry-After', (p) => [`fault 4 ${p} 429`], 'rate limited \u2014 retry after 2s'],
  ['429 burst (3), then ok', (p) => [`fault 3 ${p} 429:0`], { ok: true }],
  ['5xx burst (503 x3)', (p) => [`fault 3 ${p} status:503`], 'Riot API server error: 503'],
  ['5xx burst (500 x2), then ok', (p) => [`fault 2 ${p} status:500`], { ok: true }],
  ['stalled 20 s', (p) => [`fault 1 ${p} stall:20000`], HTTP_ERROR],
  ['truncated body', (p) => [`fault 1 ${p} truncated`], HTTP_ERROR],
  ['malformed body', (p) => [`fault 1 ${p} malformed`], DECODE_HTTP],
  // A record refuses a repeated key; the timeline is any JSON document, so it reads.
  ['duplicate-key body', (p) => [`fault 1 ${p} duplicate-key`], (command) => (command === 'get_match_timeline' ? { ok: true } : DECODE_HTTP)],
];

async function riotFaults(fakes) {
  for (const [fault, orders, expected] of RIOT_FAULTS) {
    const cases = RIOT_COMMANDS.map(([command, args, prefix]) => [
      command, args, orders(prefix), typeof expected === 'function' ? expected(command) : expected]);
    await faultRound('riot', fault, cases, fakes.riot.order);
  }
}

// ---- Back-end ------------------------------------------------------------------------------------

const SEASON = { seasonCode: '2026' };
const BACKEND_READS = [
  ['get_seasons', {}, '/v1/seasons'],
  ['get_recent_targets', { limit: 6 }, '/v1/recent-targets'],
  ['get_profile_by_riot_id', { riotId: AB_CD.riotId, ...SEASON }, '/v1/profile/by-riot-id'],
  ['get_profile', { puuid: ELODIE, ...SEASON }, `/v1/profile/${ELODIE}`],
  ['get_coplayers', { puuid: AB_CD.puuid, ...SEASON }, `/v1/players/${AB_CD.puuid}/coplayers`],
  ['get_coplayer_matches', { rootPuuid: AB_CD.puuid, otherPuuid: ELODIE, ...SEASON }, `/v1/players/${AB_CD.puuid}/coplayer-matches`],
  ['get_match_detail', { matchId: MATCH }, '/v1/matches/'],
  ['get_match_history', { puuid: AB_CD.puuid, ...SEASON }, `/v1/players/${AB_CD.puuid}/match-history`],
  ['get_role_stats', { puuid: AB_CD.puuid, ...SEASON }, `/v1/players/${AB_CD.puuid}/role-stats`],
  ['get_champion_stats', { puuid: AB_CD.puuid, ...SEASON }, `/v1/players/${AB_CD.puuid}/champion-stats`],
  ['get_synergies', { puuid: AB_CD.puuid, ...SEASON }, `/v1/players/${AB_CD.puuid}/synergies`],
  ['get_activity_timeline', { puuid: AB_CD.puuid, ...SEASON }, `/v1/players/${AB_CD.puuid}/activity-timeline`],
  ['get_performance_stats', { puuid: AB_CD.puuid, ...SEASON }, `/v1/players/${AB_CD.puuid}/performance-stats`],
];
// The commands that write to the back-end after Riot answered.
const BACKEND_WRITES = [
  ['refresh_player_identity', { puuid: ELODIE }, '/v1/sync/player-identity'],
  ['consolidate_riot_id', { riotId: 'Iqushi#0511' }, '/v1/admin/consolidate-riot-id'],
  ['merge_player_into', { fromPuuid: IQUSHI, toPuuid: AB_CD.puuid }, '/v1/admin/merge'],
];

const SERVER_ERROR = `API returned 500 Internal Server Error: ${'E'.repeat(700)}`;
const SEND_ERROR = /^API request failed: error sending request for url \(http:\/\/127\.0\.0\.1:\d+\/v1\//;
const DECODE_ERROR = 'API response decode failed: error decoding response body';

// The fake's 500 carries 700 characters, of which the text quotes the first ones.
const SERVER = {
  test: (text) => /^API returned 500 Internal Server Error: E+$/.test(text) && text.length < SERVER_ERROR.length,
  toString: () => 'API returned 500 Internal Server Error: EEE…',
};

async function backendFaults(fakes) {
  const rounds = [
    ['not found (404)', 'not-found', 'not found', 'not found'],
    ['server error (500)', 'server-error', SERVER, SERVER],
    ['malformed body', 'malformed', DECODE_ERROR, null],
    ['duplicate-key body', 'duplicate-key', DECODE_ERROR, null],
  ];
  for (const [fault, kind, readExpected, writeExpected] of rounds) {
    const cases = BACKEND_READS.map(([command, args, prefix]) => [command, args, [`fault 1 GET ${prefix} ${kind}`], readExpected]);
    if (writeExpected) {
      for (const [command, args, prefix] of BACKEND_WRITES) cases.push([command, args, [`fault 1 POST ${prefix} ${kind}`], writeExpected]);
    }
    await faultRound('backend', fault, cases, fakes.backend.order);
  }
  // A stall outlasts the back-end's 30 s time-out; the stalled replies are let go afterwards.
  const stalled = BACKEND_READS.map(([command, args, prefix]) => [command, args, [`fault 1 GET ${prefix} stall`], SEND_ERROR]);
  for (const [command, args, prefix] of BACKEND_WRITES) stalled.push([command, args, [`fault 1 POST ${prefix} stall`], SEND_ERROR]);
  await faultRound('backend', 'stalled (> 30 s)', stalled, fakes.backend.order, () => fakes.backend.order('release'));
  // The live game only decorates its players with the back-end's profiles: failed lookups leave
  // their names out, the game is still answered. One failure for each of its ten players.
  await faultRound('backend', 'profiles: 500 x10', [['get_live_game', { puuid: AB_CD.puuid }, ['fault 10 GET /v1/profile/ server-error'], {
    ok: true,
    check: (game) => (game.participants.length === 10 && game.participants.every((p) => p.gameName === null)
      ? null : `expected ten players without names: ${JSON.stringify(game.participants.map((p) => p.gameName))}`),
  }]],
    fakes.backend.order);
}

// ---- Crawls --------------------------------------------------------------------------------------

/** The match requests the fake Riot has received so far (timelines left out), in the order answered: { id, status }. */
async function riotMatchRequests(fakes) {
  const seen = (await fakes.riot.ask('requests /lol/match/v5/matches/EUW1_')).split(' ');
  return seen.map((entry) => entry.match(/^\/lol\/match\/v5\/matches\/(EUW1_\d+):(\d+)$/))
    .filter(Boolean).map(([, id, status]) => ({ id, status: Number(status) }));
}

/**
 * How many times Riot was asked for each of the player's matches since `mark` (the number of
 * riotMatchRequests before): id -> the statuses it answered, one a request. The fake counts what
 * reached it, retries included.
 */
async function matchRequests(fakes, player, mark) {
  const asked = new Map();
  for (const { id, status } of (await riotMatchRequests(fakes)).slice(mark)) {
    if (player.matches.includes(id)) asked.set(id, [...(asked.get(id) ?? []), status]);
  }
  return asked;
}

/** The matches asked more than once, with the statuses Riot gave them. */
const repeatedRequests = (asked) => [...asked].filter(([, statuses]) => statuses.length > 1).map(([id, statuses]) => `${id} (${statuses.join(', ')})`);

const total = (asked) => [...asked.values()].reduce((sum, statuses) => sum + statuses.length, 0);

/** How many of the player's games the back-end holds. */
async function held(fakes, player) {
  let count = 0;
  for (const id of player.matches) {
    if ((await fetch(`${fakes.backendUrl}/v1/matches/${id}`)).ok) count += 1;
  }
  return count;
}

/**
 * Whether a crawl's summary adds up: new + failed + skipped equals the candidates the program logged,
 * the back-end holds the matches it says it uploaded, and the counts are those expected.
 */
async function checkSummary(fakes, player, summary, log, expect) {
  const { newMatches, failedMatches, skippedExisting } = summary;
  const candidates = Number(log.match(/candidate match IDs count=(\d+)/)?.[1] ?? NaN);
  const holds = await held(fakes, player);
  const text = `new ${newMatches} + failed ${failedMatches} + skipped ${skippedExisting} = ${newMatches + failedMatches + skippedExisting}, candidates ${candidates}, back-end holds ${holds}`;
  const problems = [];
  if (expect.error) problems.push(`expected the error ${expect.error}`);
  if (newMatches + failedMatches + skippedExisting !== candidates) problems.push('the counts do not add up');
  const expected = expect.candidates ?? player.matches.length;
  if (candidates !== expected) problems.push(`expected ${expected} candidates`);
  if (holds !== newMatches + skippedExisting) problems.push('the back-end does not hold new + skipped');
  for (const [key, value] of Object.entries(expect.counts ?? {})) {
    if (summary[key] !== value) problems.push(`${key} ${summary[key]}, expected ${value}`);
  }
  return { text, problems };
}

/**
 * One crawl of a player with faults ordered first: its answer (error text or counts) and, for a
 * crawl that ends, that its counts add up (checkSummary). A crawl ended by Riot refusing the key
 * (`expect.refused`) tells how many match requests it made: one for each match at most, as a
 * refusal is not retried.
 */
async function crawl(fakes, name, player, orders, expect, command = 'crawl_player') {
  for (const { fake, line } of orders) await fakes[fake].order(line);
  const logStart = app.logText().length;
  const mark = (await riotMatchRequests(fakes)).length;
  const reply = await call(command, command === 'crawl_player' ? { riotId: player.riotId, seasonCode: null } : { puuid: player.puuid, seasonCode: null });
  const log = app.logText().slice(logStart);
  const fault = name;
  const who = command === 'crawl_player' ? player.riotId : `${player.riotId} by puuid`;
  if (reply.hung || reply.thrown || !reply.ok) {
    let problem = expect.error ? checkError(reply, expect.error) : `the crawl failed: ${JSON.stringify(reply)}`;
    let text = reply.error ?? reply.thrown ?? '(no answer)';
    if (expect.refused && !problem) {
      const asked = await matchRequests(fakes, player, mark);
      text = `${text}; ${total(asked)} requests for ${asked.size} of ${player.matches.length} matches, ${await held(fakes, player)} held`;
      const repeated = repeatedRequests(asked);
      if (asked.size === 0) problem = 'no match was asked for';
      else if (repeated.length > 0) problem = `asked again after a refusal: ${repeated.join(', ')}`;
    }
    record('crawl', who, fault, reply.hung ? 'hung' : 'error', text, problem);
  } else {
    const { text, problems } = await checkSummary(fakes, player, reply.value, log, expect);
    record('crawl', who, fault, 'done', text, problems.join('; ') || null);
  }
  const next = await stillAnswers();
  record('crawl', '(next command)', fault, next ? 'error' : 'ok', next ?? STILL_ANSWERS, next);
}

/**
 * Two crawls of one player and season sent at once, by Riot ID and by puuid, while one of its
 * matches is slow: the second joins the first, so both get the same summary and Riot is asked for
 * each match once.
 */
async function joinedCrawls(fakes, name, player, orders, expect) {
  for (const { fake, line } of orders) await fakes[fake].order(line);
  const logStart = app.logText().length;
  const mark = (await riotMatchRequests(fakes)).length;
  const ids = [await send('crawl_player', { riotId: player.riotId, seasonCode: null }),
    await send('crawl_player_by_puuid', { puuid: player.puuid, seasonCode: null })];
  const [first, second] = [await answer(ids[0]), await answer(ids[1])];
  const log = app.logText().slice(logStart);
  if (!first.ok || !second.ok) {
    record('crawl', `${player.riotId} twice`, name, first.hung || second.hung ? 'hung' : 'error',
      JSON.stringify([first, second]).slice(0, 200), 'expected both crawls to end with a summary');
  } else {
    const { text, problems } = await checkSummary(fakes, player, first.value, log, expect);
    if (JSON.stringify(first.value) !== JSON.stringify(second.value)) problems.push(`the second crawl answered ${JSON.stringify(second.value)}`);
    const asked = await matchRequests(fakes, player, mark);
    const repeated = repeatedRequests(asked);
    if (repeated.length > 0) problems.push(`asked Riot more than once for ${repeated.join(', ')}`);
    // Only a crawl that runs lists the player's matches.
    const runs = log.match(/candidate match IDs/g)?.length ?? 0;
    if (runs !== 1) problems.push(`${runs} crawls listed the matches`);
    record('crawl', `${player.riotId} twice`, name, 'done', `${text}, ${runs} crawl ran, ${total(asked)} match requests`, problems.join('; ') || null);
  }
  const next = await stillAnswers();
  record('crawl', '(next command)', name, next ? 'error' : 'ok', next ?? STILL_ANSWERS, next);
}

// The fake players the crawls take: one player apart, as each plays the first two games of the one
// before it, and the back-end told of none of them (startFakes `crawled`).
const FIRST_CRAWLED = 10;
const CRAWLED_PLAYERS = 16;
const WORLD_PLAYERS = FIRST_CRAWLED + 2 * CRAWLED_PLAYERS;

async function crawlFaults(fakes) {
  // Each fake player owns six games, one day apart, and plays in the first two of the player before
  // it: eight games, all new to the back-end.
  const players = Array.from({ length: CRAWLED_PLAYERS }, (_, i) => {
    const p = FIRST_CRAWLED + 2 * i;
    const game = (owner, m) => `EUW1_${7000000000 + owner * 1000 + m}`;
    return {
      riotId: `Fake Player ${p}#FP${p}`,
      puuid: `Fk${1000000000 + p}-${'pelorin_fake-'.repeat(5)}`,
      own: Array.from({ length: 6 }, (__, m) => game(p, m)),
      matches: [...Array.from({ length: 6 }, (__, m) => game(p, m)), game(p - 1, 0), game(p - 1, 1)],
    };
  });
  const riot = (line) => ({ fake: 'riot', line });
  const backend = (line) => ({ fake: 'backend', line });
  // One of the player's own games.
  const match = (player, m) => `/lol/match/v5/matches/${player.own[m]}`;
  const account = (player) => {
    const [name, tag] = player.riotId.split('#');
    return `/riot/account/v1/accounts/by-riot-id/${encodeURIComponent(name)}/${tag}`;
  };
  const [a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, q] = players;
  await crawl(fakes, 'no fault', a, [], { counts: { newMatches: 8, failedMatches: 0, skippedExisting: 0 } });
  await crawl(fakes, 'no fault, crawled again', a, [], { counts: { newMatches: 0, failedMatches: 0, skippedExisting: 8 } });
  await crawl(fakes, '429 burst on 3 matches', b, [0, 1, 2].map((x) => riot(`fault 2 ${match(b, x)} 429:1`)), {
    counts: { newMatches: 8, failedMatches: 0 },
  });
  await crawl(fakes, '429 storm on 2 matches, no RA', c, [0, 1].map((x) => riot(`fault 4 ${match(c, x)} 429`)), {
    counts: { newMatches: 6, failedMatches: 2 },
  });
  await crawl(fakes, '5xx burst: 2 fail, 1 recovers', d,
    [riot(`fault 3 ${match(d, 0)} status:503`), riot(`fault 3 ${match(d, 1)} status:502`), riot(`fault 2 ${match(d, 2)} status:500`)],
    { counts: { newMatches: 6, failedMatches: 2 } });
  await crawl(fakes, 'stalled, truncated, malformed, duplicate-key matches', e,
    [riot(`fault 1 ${match(e, 0)} stall:20000`), riot(`fault 1 ${match(e, 1)} truncated`), riot(`fault 1 ${match(e, 2)} malformed`),
      riot(`fault 1 ${match(e, 3)} duplicate-key`)],
    { counts: { newMatches: 4, failedMatches: 4 } });
  // The listing of the first queue fails and ends only its own part: the other queue's four remain.
  await crawl(fakes, 'match ids: 5xx storm', f, [riot(`fault 3 /lol/match/v5/matches/by-puuid status:503`)], {
    candidates: 4, counts: { newMatches: 4, failedMatches: 0 },
  });
  await crawl(fakes, 'uploads fail: 500 on 3 matches', g, [backend('fault 3 POST /v1/sync/match server-error')], {
    counts: { newMatches: 5, failedMatches: 3 },
  });
  await crawl(fakes, 'exists-batch fails (500)', h, [backend('fault 1 POST /v1/matches/exists-batch server-error')], {
    counts: { newMatches: 8, failedMatches: 0, skippedExisting: 0 },
  });
  await crawl(fakes, 'player upload fails (500)', i, [backend('fault 1 POST /v1/sync/player server-error')], { error: SERVER });
  await crawl(fakes, 'seasons read malformed', i, [backend('fault 1 GET /v1/seasons malformed')], { error: DECODE_ERROR });
  await crawl(fakes, 'account: 429 storm', j, [riot(`fault 4 ${account(j)} 429:1`)], { error: 'rate limited \u2014 retry after 1s' });
  await crawl(fakes, 'account: duplicate-key', j, [riot(`fault 1 ${account(j)} duplicate-key`)], { error: DECODE_HTTP });
  await crawl(fakes, 'everything at once', k,
    [riot(`fault 2 ${match(k, 0)} 429:1`), riot(`fault 4 ${match(k, 1)} 429`), riot(`fault 3 ${match(k, 2)} status:503`),
      riot(`fault 1 ${match(k, 3)} truncated`), backend('fault 1 POST /v1/sync/match server-error'),
      backend('fault 1 POST /v1/matches/exists-batch duplicate-key')],
    { counts: { failedMatches: 4, newMatches: 4 } });
  // The crawl the player page starts from a puuid, under a 429 storm and a failed upload.
  await crawl(fakes, '429 storm, an upload fails', m,
    [riot(`fault 4 ${match(m, 0)} 429:1`), backend('fault 1 POST /v1/sync/match server-error')],
    { counts: { newMatches: 6, failedMatches: 2 } }, 'crawl_player_by_puuid');
  // Riot refusing the key ends the crawl with its error, whatever the other matches did.
  await crawl(fakes, 'key refused (401) on a match', n, [riot(`fault 1 ${match(n, 2)} status:401`)], {
    error: 'unauthorized \u2014 check your Riot API key (it may have expired)', refused: true,
  });
  await crawl(fakes, 'key refused (403) on every match', o, o.matches.map((id) => riot(`fault 1 /lol/match/v5/matches/${id} status:403`)), {
    error: 'forbidden', refused: true,
  });
  await joinedCrawls(fakes, 'a match slow, crawled twice at once', q, [riot(`fault 1 ${match(q, 0)} stall:4000`)], {
    counts: { newMatches: 8, failedMatches: 0, skippedExisting: 0 },
  });
  await crawl(fakes, 'after the faults', l, [], { counts: { newMatches: 8, failedMatches: 0 } });
}

// ---- League client -------------------------------------------------------------------------------

async function leagueClientVanishes(client) {
  const first = await call('get_champ_select_lobby');
  record('lcu', 'get_champ_select_lobby', 'before', first.ok ? 'ok' : 'error', first.ok ? 'a lobby' : first.error,
    first.ok && first.value?.myTeam?.length === 5 ? null : `no lobby: ${JSON.stringify(first).slice(0, 120)}`);
  await client.order('vanish');
  const gone = new Promise((r) => client.child.once('exit', r));
  const during = await call('get_champ_select_lobby');
  await gone;
  record('lcu', 'get_champ_select_lobby', 'vanishes mid-request', during.ok ? 'ok' : during.hung ? 'hung' : 'error',
    during.error ?? JSON.stringify(during.value), checkError(during, /^LCU request: error sending request for url \(https:\/\/127\.0\.0\.1:\d+\/lol-champ-select\/v1\/session\)$/));
  // The lockfile stays behind, naming a port nobody listens on any more.
  const after = await call('get_champ_select_lobby');
  record('lcu', 'get_champ_select_lobby', 'gone, lockfile left', after.ok ? 'ok' : after.hung ? 'hung' : 'error',
    after.error ?? JSON.stringify(after.value), checkError(after, /^LCU request: error sending request for url/));
  const next = await stillAnswers();
  record('lcu', '(next command)', 'vanishes mid-request', next ? 'error' : 'ok', next ?? STILL_ANSWERS, next);
}

// ---- The run -------------------------------------------------------------------------------------

const display = await startDisplay();
const fakes = await startFakes({ control: true, players: WORLD_PLAYERS, crawled: FIRST_CRAWLED });
// The League client's temporary folders (its lockfile's, its certificate's) lie in one of ours: a
// client that vanishes cannot remove them.
const clientTmp = mkdtempSync(join(tmpdir(), 'pelorin-lcu-'));
const client = await startFake('fake_league_client_server', ['--local-puuid', AB_CD.puuid], /listening (\d+) (\S+)\n/, {
  control: true,
  env: { ...process.env, TMPDIR: clientTmp },
});
const lobbyPassword = readFileSync(join(client.match[2], 'Riot Games', 'League of Legends', 'lockfile'), 'utf8').split(':')[3];
const home = makeHome();
const started = Date.now();
let crashed = null;
try {
  app = await launchWithKeys(home, display.display, fakes, { LOCALAPPDATA: client.match[2], PELORIN_LOG: 'debug' });
  const only = process.argv.slice(2);
  const chosen = (name) => only.length === 0 || only.includes(name);
  if (chosen('lcu')) await leagueClientVanishes(client);
  if (chosen('riot')) await riotFaults(fakes);
  if (chosen('backend')) await backendFaults(fakes);
  if (chosen('crawl')) await crawlFaults(fakes);
} catch (err) {
  crashed = err;
  failures.push(`the run stopped: ${err.stack ?? err}`);
} finally {
  try {
    await app?.quit();
  } catch (err) {
    failures.push(`the session did not end cleanly: ${err.message}`);
  }
  display.stop();
  fakes.stop();
  client.stop();
  home.remove();
  rmSync(clientTmp, { recursive: true, force: true });
}

const log = app?.logText() ?? '';
// The failures are logged too, at debug level: no secret may be in those lines either.
const logLines = log.split('\n');
const secrets = [fakes.riotKey, fakes.appKey, lobbyPassword];
const leaks = logLines.filter((line) => secrets.some((secret) => line.includes(secret)));
if (leaks.length > 0) failures.push(`${leaks.length} lines of the program's log hold a secret: ${leaks.slice(0, 3).join(' | ')}`);
const crashes = log.split('\n').filter((line) => /terminate called|Segmentation fault|Aborted|panicked|core dumped/.test(line));
if (crashes.length > 0) failures.push(`the program's output shows a crash: ${crashes.join(' | ')}`);
const byGroup = {};
for (const row of rows) {
  byGroup[row.group] ??= { tried: 0, failed: 0, errors: 0, ok: 0, hung: 0 };
  const g = byGroup[row.group];
  g.tried += 1;
  if (!row.ok) g.failed += 1;
  if (row.outcome === 'error') g.errors += 1;
  if (row.outcome === 'ok' || row.outcome === 'done') g.ok += 1;
  if (row.outcome === 'hung') g.hung += 1;
}
console.log(`\nfaults: ${rows.length} checks in ${Math.round((Date.now() - started) / 1000)} s`);
for (const [group, g] of Object.entries(byGroup)) {
  console.log(`  ${group.padEnd(8)} ${g.tried} checks: ${g.errors} answered an error, ${g.ok} answered ok, ${g.hung} hung; ${g.failed} not as expected`);
}
console.log(`  crashes in the program's output: ${crashes.length}`);
console.log(`  secrets in the program's debug log: ${leaks.length} of ${logLines.length} lines`);
if (crashed) console.log(`the run stopped early: ${crashed.stack ?? crashed}`);
if (failures.length > 0) {
  console.log(`\nFAILED (${failures.length}):\n  ${failures.join('\n  ')}`);
  process.exit(1);
}
console.log('faults: all as expected');
process.exit(0);
