import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import type { LiveGame } from '../../api/types';
import { matchEntry } from '../fixtures/matches';
import { coplayer, coplayers } from './fixtures/coplayers';
import { rateLimit, recentTargets, seasons } from './fixtures/data';
import { activity, champions, history, liveGame, participant, performance, profile, roles } from './fixtures/player';
import { SHOTS, browserSuite, fail, ok, recordTexts, type Answer, type Drawn, type Rule, type TestPage } from './harness';

// Zoé is drawn first; then the address moves to Kestrel, whose answers the test holds back.
const ZOE_ID = 'Zoé Éclair#FR1';
const ZOE_PATH = '/p/Zo%C3%A9%20%C3%89clair/FR1';
const KESTREL_PATH = '/p/Kestrel/7777';
const zoe = profile({ puuid: 'puuid-zoe', gameName: 'Zoé Éclair', tagLine: 'FR1' });
const kestrel = profile({ puuid: 'puuid-kestrel', gameName: 'Kestrel', tagLine: '7777', ranks: [] });
const zoeGame: LiveGame = {
  ...liveGame,
  participants: [participant('puuid-zoe', 100, 103, ['Zoé Éclair', 'FR1']), participant('puuid-tide', 200, 238, ['Quiet Tide', 'FR1'])],
};
const kestrelGame: LiveGame = {
  ...liveGame,
  participants: [participant('puuid-kestrel', 100, 64, ['Kestrel', '7777']), participant('puuid-ember', 200, 1, ['Ember', 'FR2'])],
};
/** Any text of Zoé's pages: her name, her co-players and live game, her champions and games. */
const ZOE_TEXT = /zoé|éclair|quiet tide|ahri|orianna/i;

const byPlayer = (forZoe: Answer, forKestrel: Answer): Rule[] => [
  { args: { riotId: ZOE_ID }, answer: forZoe },
  { args: { riotId: 'Kestrel#7777' }, answer: forKestrel },
];
const byPuuid = (forZoe: Answer, forKestrel: Answer): Rule[] => [
  { args: { puuid: 'puuid-zoe' }, answer: forZoe },
  { args: { puuid: 'puuid-kestrel' }, answer: forKestrel },
];

const suite = browserSuite({
  has_api_key: ok(true),
  get_rate_limit_status: ok(rateLimit),
  get_seasons: ok(seasons),
  get_recent_targets: ok(recentTargets),
  get_profile_by_riot_id: byPlayer(ok(zoe), 'hold'),
  get_match_history: ok(history),
  get_role_stats: ok(roles),
  get_champion_stats: byPuuid(ok(champions), ok(champions.slice(5))),
  get_performance_stats: ok(performance),
  get_activity_timeline: ok(activity()),
  get_live_game: byPuuid(ok(zoeGame), 'hold'),
  get_champ_select_lobby: ok(null),
  consolidate_riot_id: ok([2, 14]),
});

/**
 * Answers the held call of `cmd` (whose arguments hold `args`) and marks that moment in the recorded
 * texts, in the same turn of the page: what precedes the mark was drawn before the answer came.
 */
async function releaseMarked(page: Page, cmd: string, envelope: unknown, args?: Record<string, unknown>) {
  await page.waitForFunction(([c, a]) => window.__standin.pending(c, a) > 0, [cmd, args] as const);
  await page.evaluate(([c, e, a]) => {
    (window as unknown as { __drawn: Drawn[] }).__drawn.push({ path: '', text: `answered ${c}` });
    window.__standin.release(c, e, a);
  }, [cmd, envelope, args] as const);
}

/** The recorded texts drawn before the answer to `cmd` came (see `releaseMarked`). */
async function drawnBeforeAnswer(seen: () => Promise<Drawn[]>, cmd: string): Promise<Drawn[]> {
  const drawn = await seen();
  const end = drawn.findIndex((d) => d.path === '' && d.text === `answered ${cmd}`);
  expect(end, `the answer to ${cmd} was marked`).toBeGreaterThan(0);
  return drawn.slice(0, end);
}

/** What was drawn of Zoé at an address that is not hers. */
const zoeElsewhere = (drawn: Drawn[]) =>
  drawn.filter((d) => d.path !== '' && !d.path.startsWith('/p/Zoé Éclair/') && ZOE_TEXT.test(d.text));

/** Ghost's error view from his crawl's start until it answered: every state reads "NOT FOUND." with the busy button. */
function expectNotFoundThroughout(drawn: Drawn[]) {
  const ghost = drawn.filter((d) => d.path === '/p/Ghost/0000');
  const during = ghost.slice(ghost.findIndex((d) => d.text.includes('CRAWLING…')));
  expect(during.length).toBeGreaterThan(0);
  for (const { text } of during) {
    expect(text).toContain('NOT FOUND.');
    expect(text).toContain('CRAWLING…');
  }
}

/** Goes to another player through the header's quick search, inside the same page. */
async function search(page: Page, name: string, tag: string) {
  const form = page.getByRole('search');
  await form.getByPlaceholder('Nom').fill(name);
  await form.getByPlaceholder('TAG').fill(tag);
  await form.getByPlaceholder('TAG').press('Enter');
}

/** Moves the address as back and forward do: the page's route stays, its player changes. */
async function moveTo(page: Page, path: string) {
  await page.evaluate((to) => {
    window.history.pushState(null, '', to);
    window.dispatchEvent(new PopStateEvent('popstate'));
  }, path);
}

const matchRows = (page: Page) => page.locator('[data-section="04"] a[href^="/m/"]');

describe('the player page at another player\'s address', () => {
  it('shows the loading view, then the new player with placeholders, never the previous player or their live game', async () => {
    const t = await suite.start(ZOE_PATH, { get_match_history: byPuuid(ok(history), 'hold') });
    const { page } = t;
    await page.getByTestId('live-banner').waitFor();
    await matchRows(page).first().waitFor();

    const seen = await recordTexts(page);
    await search(page, 'Kestrel', '7777');
    await page.waitForURL(`${suite.origin()}${KESTREL_PATH}`);
    await page.getByText('LOADING ····').waitFor();
    // Nothing to merge or refresh while the address's player is not loaded.
    expect(await page.getByRole('button', { name: '↗ FUSIONNER' }).count()).toBe(0);

    await t.release('get_profile_by_riot_id', ok(kestrel), { riotId: 'Kestrel#7777' });
    await page.locator('h1', { hasText: 'KESTREL' }).waitFor();
    // Kestrel's sections and live game are still on their way.
    expect(await page.locator('[data-section="04"] .animate-pulse').count()).toBeGreaterThan(0);
    expect(await matchRows(page).count()).toBe(0);
    expect(await page.getByTestId('live-banner').count()).toBe(0);

    await t.release('get_live_game', ok(kestrelGame), { puuid: 'puuid-kestrel' });
    await t.release('get_match_history', ok(history.slice(1)), { puuid: 'puuid-kestrel' });
    await page.getByTestId('live-banner').getByText('Ember').waitFor();
    await matchRows(page).first().waitFor();
    expect(zoeElsewhere(await seen())).toEqual([]);
  });

  it('reads "NOT FOUND." with "CRAWLING…" throughout the crawl of an unknown Riot ID', async () => {
    const t = await suite.start(ZOE_PATH, {
      get_profile_by_riot_id: [...byPlayer(ok(zoe), ok(kestrel)), { args: { riotId: 'Ghost#0000' }, answer: fail('not found') }],
      consolidate_riot_id: ok([0, 0]),
      crawl_player: 'hold',
    });
    const { page } = t;
    await matchRows(page).first().waitFor();
    const seen = await recordTexts(page);
    await search(page, 'Ghost', '0000');
    await page.getByText('ERROR.').waitFor();
    // The command's own text, in the page's error colour.
    const errorText = page.getByText('not found', { exact: true });
    expect(await errorText.evaluate((el) => getComputedStyle(el).color)).toBe('rgb(255, 61, 138)');
    await page.screenshot({ path: join(SHOTS, 'player-not-found.png') });

    await page.getByRole('button', { name: '▶ START CRAWL' }).click();
    const crawling = page.getByRole('button', { name: 'CRAWLING…' });
    await crawling.waitFor();
    expect(await crawling.isDisabled()).toBe(true);
    await t.emit('crawl:progress', { puuid: null, phase: 'starting', done: 0, total: 0, message: 'Saison : S2025 Split 2' });
    await t.emit('crawl:progress', { puuid: 'puuid-ghost', phase: 'matches', done: 3, total: 9, message: null });
    await page.screenshot({ path: join(SHOTS, 'player-not-found-crawling.png') });
    expect(await t.commands('crawl_player')).toEqual([{ riotId: 'Ghost#0000', seasonCode: null }]);

    await t.answer('get_profile_by_riot_id', ok(profile({ puuid: 'puuid-ghost', gameName: 'Ghost', tagLine: '0000' })));
    await t.answer('get_champion_stats', ok([]));
    await releaseMarked(page, 'crawl_player', ok(null));
    await page.locator('h1', { hasText: 'GHOST' }).waitFor();
    // The page Ghost's crawl brings shows where it stood: the progress reached the page during the crawl.
    await expect.poll(() => page.getByTestId('crawl-progress').innerText()).toContain('3 / 9');
    const drawn = await drawnBeforeAnswer(seen, 'crawl_player');
    expectNotFoundThroughout(drawn);
    expect(zoeElsewhere(drawn)).toEqual([]);
  });

  it('leaves a refresh running for one player behind: the next player can be crawled from its own error view', async () => {
    const t = await suite.start(ZOE_PATH, {
      get_profile_by_riot_id: [...byPlayer(ok(zoe), ok(kestrel)), { args: { riotId: 'Ghost#0000' }, answer: fail('not found') }],
      // Zoé's refresh would end with a notice of its merges; Ghost's ends with none.
      consolidate_riot_id: [
        { args: { riotId: ZOE_ID }, answer: ok([2, 14]) },
        { args: { riotId: 'Ghost#0000' }, answer: ok([0, 0]) },
      ],
      crawl_player: 'hold',
    });
    const { page } = t;
    await matchRows(page).first().waitFor();
    await page.getByRole('button', { name: '↻ REFRESH' }).click();
    await page.getByRole('button', { name: 'CRAWL…' }).waitFor();

    const seen = await recordTexts(page);
    await search(page, 'Ghost', '0000');
    await page.getByText('ERROR.').waitFor();
    const start = page.getByRole('button', { name: '▶ START CRAWL' });
    expect(await start.isEnabled()).toBe(true);
    await start.click();
    await expect.poll(() => t.commands('crawl_player')).toEqual([
      { riotId: 'Zoé Éclair#FR1', seasonCode: null },
      { riotId: 'Ghost#0000', seasonCode: null },
    ]);

    // Zoé's refresh ends first, then Ghost's crawl, which brings his page: Zoé's reload and notice
    // stay hers, and Ghost's error view stayed as it was until his own crawl answered.
    await t.release('crawl_player', ok(null), { riotId: ZOE_ID });
    await t.answer('get_profile_by_riot_id', ok(profile({ puuid: 'puuid-ghost', gameName: 'Ghost', tagLine: '0000' })));
    await t.answer('get_champion_stats', ok([]));
    await releaseMarked(page, 'crawl_player', ok(null), { riotId: 'Ghost#0000' });
    await page.locator('h1', { hasText: 'GHOST' }).waitFor();
    expect((await t.commands('get_profile_by_riot_id')).filter((c) => c.riotId === ZOE_ID)).toHaveLength(1);
    const drawn = await drawnBeforeAnswer(seen, 'crawl_player');
    expectNotFoundThroughout(drawn);
    expect(zoeElsewhere(drawn)).toEqual([]);
    expect(await page.getByRole('status').count()).toBe(0);
  });
});

interface SubPageCase {
  name: string;
  suffix: string;
  /** The command of the page's list or lookup, and what it answers for each player. */
  command: string;
  forZoe: unknown;
  forKestrel: unknown;
  /** A text of Zoé's answer, drawn before the move. */
  zoeText: string;
  /** The page's text while the player's first answer is awaited. */
  loading: string;
  /** A text of Kestrel's answer, drawn once it arrives. */
  kestrelText: string;
  /** Whether the page lists one season (the live page shows the game being played). */
  seasonal: boolean;
}

const SUB_PAGES: SubPageCase[] = [
  {
    name: 'co-players',
    zoeText: 'Quiet Tide',
    suffix: '/coplayers',
    command: 'get_coplayers',
    forZoe: coplayers,
    forKestrel: [coplayer('puuid-ember', ['Ember', 'FR2'])],
    loading: 'chargement…',
    kestrelText: 'Ember',
    seasonal: true,
  },
  {
    name: 'champions',
    zoeText: 'Ahri',
    suffix: '/champions',
    command: 'get_champion_stats',
    forZoe: champions,
    forKestrel: champions.slice(5),
    loading: 'chargement…',
    kestrelText: 'Annie',
    seasonal: true,
  },
  {
    name: 'history',
    zoeText: 'Orianna',
    suffix: '/lp-gains',
    command: 'get_match_history',
    forZoe: [matchEntry({ matchId: 'EUW1_1', championName: 'Orianna', gameCreation: Date.now() - 3600_000 })],
    // Played in S2025 Split 1, so that it also shows as that season's game.
    forKestrel: [matchEntry({ matchId: 'EUW1_2', championName: 'Annie', gameCreation: Date.UTC(2025, 1, 20) })],
    loading: 'LOADING ····',
    kestrelText: 'Annie',
    seasonal: true,
  },
  {
    name: 'live',
    zoeText: 'Quiet Tide',
    suffix: '/live',
    command: 'get_live_game',
    forZoe: zoeGame,
    forKestrel: kestrelGame,
    loading: "Recherche d'un lobby en cours (LCU + Spectator-V5)…",
    kestrelText: 'Ember',
    seasonal: false,
  },
];

describe('a player sub-page at another player\'s address', () => {
  it.each(SUB_PAGES)('$name: the loading view, then only the new player\'s answers', async (c) => {
    const t: TestPage = await suite.start(`${ZOE_PATH}${c.suffix}`, {
      [c.command]: byPuuid(ok(c.forZoe), 'hold'),
    });
    const { page } = t;
    await page.getByText(c.zoeText).or(page.getByAltText(c.zoeText)).first().waitFor();

    const seen = await recordTexts(page);
    await moveTo(page, `${KESTREL_PATH}${c.suffix}`);
    await page.getByText(c.loading).waitFor();
    await t.release('get_profile_by_riot_id', ok(kestrel), { riotId: 'Kestrel#7777' });
    await t.release(c.command, ok(c.forKestrel), { puuid: 'puuid-kestrel' });
    await page.getByText(c.kestrelText).or(page.getByAltText(c.kestrelText)).first().waitFor();
    expect(zoeElsewhere(await seen())).toEqual([]);
  });
});

describe('a player sub-page at another season of the same player', () => {
  // Kestrel's answers stand for Zoé's other season.
  it.each(SUB_PAGES.filter((c) => c.seasonal))('$name: keeps its list drawn until the season\'s answer comes', async (c) => {
    const t = await suite.start(`${ZOE_PATH}${c.suffix}`, {
      [c.command]: [
        { args: { puuid: 'puuid-zoe', seasonCode: null }, answer: ok(c.forZoe) },
        { args: { puuid: 'puuid-zoe', seasonCode: 'S2025_1' }, answer: 'hold' },
      ],
    });
    const { page } = t;
    const zoeList = page.getByText(c.zoeText).or(page.getByAltText(c.zoeText)).first();
    await zoeList.waitFor();

    const seen = await recordTexts(page);
    await page.locator('main select:has(option[value=S2025_1])').selectOption('S2025_1');
    await releaseMarked(page, c.command, ok(c.forKestrel), { seasonCode: 'S2025_1' });
    await page.getByText(c.kestrelText).or(page.getByAltText(c.kestrelText)).first().waitFor();
    const drawn = (await drawnBeforeAnswer(seen, c.command)).filter((d) => d.path !== '');
    expect(drawn.length).toBeGreaterThan(0);
    for (const { text } of drawn) {
      expect(text).toContain(c.zoeText);
      expect(text).not.toContain(c.loading);
    }
    expect(page.url()).toContain('season=S2025_1');
  });
});

describe('the same player written another way', () => {
  // The player page, then its sub-pages: each opened at a lower-case address.
  const PAGES = [
    { name: 'overview', zoeText: 'Orianna', suffix: '', tab: 'OVERVIEW', command: 'get_match_history', forZoe: history, loading: 'LOADING ····' },
    ...SUB_PAGES.map((c) => ({ ...c, tab: c.suffix === '/coplayers' ? 'CO-JOUEURS' : c.suffix === '/lp-gains' ? 'HISTORIQUE' : c.name.toUpperCase() })),
  ];

  it.each(PAGES)('$name: another case or Unicode form keeps the page drawn and loads nothing again', async (c) => {
    const lowerCase = 'zoé éclair#FR1';
    const t = await suite.start(`/p/zo%C3%A9%20%C3%A9clair/FR1${c.suffix}`, {
      get_profile_by_riot_id: [{ args: { riotId: lowerCase }, answer: ok(zoe) }, ...byPlayer(ok(zoe), 'hold')],
      [c.command]: byPuuid(ok(c.forZoe), 'hold'),
    });
    const { page } = t;
    await page.getByText(c.zoeText).or(page.getByAltText(c.zoeText)).first().waitFor({ timeout: 5000 });
    const seen = await recordTexts(page);

    // Capitals in decomposed form, then the page's own link to itself.
    await moveTo(page, `/p/ZOE%CC%81%20E%CC%81CLAIR/FR1${c.suffix}`);
    await page.locator('nav').getByRole('link', { name: c.tab, exact: true }).click({ timeout: 5000 });
    // Another player's address starts a load: by then any load of the first would have started too.
    await moveTo(page, `${KESTREL_PATH}${c.suffix}`);
    await page.waitForFunction(() => window.__standin.pending('get_profile_by_riot_id', { riotId: 'Kestrel#7777' }) > 0, null, { timeout: 5000 });

    // Sent as the address first wrote it, once.
    expect((await t.commands('get_profile_by_riot_id')).map((a) => a.riotId)).toEqual([lowerCase, 'Kestrel#7777']);
    expect(await t.commands(c.command)).toHaveLength(1);
    const drawn = (await seen()).filter((d) => d.path.toLowerCase().normalize('NFC').startsWith('/p/zoé éclair/'));
    expect(drawn.length).toBeGreaterThan(0);
    expect(drawn.filter((d) => d.text.includes(c.loading) || !ZOE_TEXT.test(d.text))).toEqual([]);
  });
});
