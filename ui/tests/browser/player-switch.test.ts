import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import type { LiveGame } from '../../api/types';
import { matchEntry } from '../fixtures/matches';
import { coplayer, coplayers } from './fixtures/coplayers';
import { rateLimit, recentTargets, seasons } from './fixtures/data';
import { activity, champions, history, liveGame, participant, performance, profile, roles } from './fixtures/player';
import { SHOTS, browserSuite, fail, ok, type Answer, type Rule, type TestPage } from './harness';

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

interface Drawn {
  path: string;
  text: string;
}

/**
 * Keeps the page's text (images' alternative texts included) and address at every change of its
 * document from now on, so that a state drawn for a moment between two answers is seen too.
 */
async function recordTexts(page: Page): Promise<() => Promise<Drawn[]>> {
  await page.evaluate(() => {
    const seen: Drawn[] = [];
    Object.assign(window, { __drawn: seen });
    new MutationObserver(() => {
      const alts = [...document.images].map((img) => img.alt).join(' ');
      seen.push({ path: decodeURIComponent(location.pathname), text: `${document.body.innerText} ${alts}` });
    }).observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
  });
  return () => page.evaluate(() => (window as unknown as { __drawn: Drawn[] }).__drawn);
}

/** What was drawn of Zoé at an address that is not hers. */
const zoeElsewhere = async (seen: () => Promise<Drawn[]>) =>
  (await seen()).filter((d) => !d.path.startsWith('/p/Zoé Éclair/') && ZOE_TEXT.test(d.text));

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
    expect(await zoeElsewhere(seen)).toEqual([]);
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
    await t.emit('crawl:progress', { puuid: null, phase: 'starting', done: 0, total: 0, message: 'Saison : S2025 Split 2' });
    await t.emit('crawl:progress', { puuid: 'puuid-ghost', phase: 'matches', done: 3, total: 9, message: null });
    await page.waitForTimeout(100);
    expect(await page.getByText('NOT FOUND.').isVisible()).toBe(true);
    expect(await crawling.isDisabled()).toBe(true);
    await page.screenshot({ path: join(SHOTS, 'player-not-found-crawling.png') });
    expect(await t.commands('crawl_player')).toEqual([{ riotId: 'Ghost#0000', seasonCode: null }]);
    expect(await zoeElsewhere(seen)).toEqual([]);

    await t.answer('get_profile_by_riot_id', ok(profile({ puuid: 'puuid-ghost', gameName: 'Ghost', tagLine: '0000' })));
    await t.answer('get_champion_stats', ok([]));
    await t.release('crawl_player', ok(null));
    await page.locator('h1', { hasText: 'GHOST' }).waitFor();
  });

  it('leaves a refresh running for one player behind: the next player can be crawled from its own error view', async () => {
    const t = await suite.start(ZOE_PATH, {
      get_profile_by_riot_id: [...byPlayer(ok(zoe), ok(kestrel)), { args: { riotId: 'Ghost#0000' }, answer: fail('not found') }],
      crawl_player: 'hold',
    });
    const { page } = t;
    await matchRows(page).first().waitFor();
    await page.getByRole('button', { name: '↻ REFRESH' }).click();
    await page.getByRole('button', { name: 'CRAWL…' }).waitFor();

    await search(page, 'Ghost', '0000');
    await page.getByText('ERROR.').waitFor();
    const start = page.getByRole('button', { name: '▶ START CRAWL' });
    expect(await start.isEnabled()).toBe(true);
    await start.click();
    await expect.poll(() => t.commands('crawl_player')).toEqual([
      { riotId: 'Zoé Éclair#FR1', seasonCode: null },
      { riotId: 'Ghost#0000', seasonCode: null },
    ]);

    // Zoé's refresh ends: its reload and its notice stay hers.
    await t.release('crawl_player', ok(null), { riotId: ZOE_ID });
    await page.waitForTimeout(200);
    expect(await page.getByText('NOT FOUND.').isVisible()).toBe(true);
    expect(await page.getByRole('button', { name: 'CRAWLING…' }).isDisabled()).toBe(true);
    expect(await page.getByRole('status').count()).toBe(0);
    expect((await t.commands('get_profile_by_riot_id')).filter((c) => c.riotId === ZOE_ID)).toHaveLength(1);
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
  },
  {
    name: 'history',
    zoeText: 'Orianna',
    suffix: '/lp-gains',
    command: 'get_match_history',
    forZoe: [matchEntry({ matchId: 'EUW1_1', championName: 'Orianna', gameCreation: Date.now() - 3600_000 })],
    forKestrel: [matchEntry({ matchId: 'EUW1_2', championName: 'Annie', gameCreation: Date.now() - 3600_000 })],
    loading: 'LOADING ····',
    kestrelText: 'Annie',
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
    expect(await zoeElsewhere(seen)).toEqual([]);
  });
});
