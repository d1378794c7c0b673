import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { rateLimit, recentTargets, seasons } from './fixtures/data';
import { activity, history, liveGame, playerSections, profile, roles } from './fixtures/player';
import { SHOTS, browserSuite, fail, ok, recordTexts, type Fixtures, type TestPage } from './harness';

const NOVA = 'puuid-nova';
const kestrel = profile({ puuid: 'puuid-kestrel', gameName: 'Kestrel', tagLine: '7777', ranks: [] });

// Every section command answers for any puuid and season unless a test says otherwise.
const player: Fixtures = {
  get_profile_by_riot_id: ok(profile()),
  ...playerSections,
};

const suite = browserSuite({
  has_api_key: ok(true),
  get_rate_limit_status: ok(rateLimit),
  get_seasons: ok(seasons),
  get_recent_targets: ok(recentTargets),
  ...player,
});

const SECTION_COMMANDS = [
  'get_match_history',
  'get_role_stats',
  'get_champion_stats',
  'get_performance_stats',
  'get_activity_timeline',
];

/**
 * Waits until the page has drawn every change already under way, and run its effects: two crawl
 * progress events in turn (a crawl's first, which every player page shows) are drawn after them.
 */
async function settled(t: TestPage) {
  for (const message of ['settled 1', 'settled 2']) {
    await t.emit('crawl:progress', { puuid: null, phase: 'starting', done: 0, total: 0, message });
    // A page that stopped showing it fails here rather than waiting for the test's end.
    await expect
      .poll(() => t.page.getByTestId('crawl-progress').getByText(message).count(), { timeout: 10_000 })
      .toBe(1);
  }
}

async function sectionCalls(t: TestPage) {
  const calls = await t.calls();
  return calls.filter((c) => SECTION_COMMANDS.includes(c.cmd));
}

const text = (page: Page, selector: string) => page.locator(selector).first().innerText();
const rows = (page: Page) => page.locator('[data-section="04"] a[href^="/m/"]');

/** The notice line's parts: each text with whether it wears the error colour. */
const noticeParts = (page: Page) =>
  page
    .getByRole('status')
    .locator('span')
    .evaluateAll((spans) => spans.map((s) => [s.textContent?.trim(), s.classList.contains('text-magenta')]));

/** Answers the page's text prompt with `answer`; records each prompt's message. */
function answerPrompts(page: Page, answer: string | null) {
  const messages: string[] = [];
  page.on('dialog', (dialog) => {
    messages.push(dialog.message());
    void (answer === null ? dialog.dismiss() : dialog.accept(answer));
  });
  return messages;
}

/** Goes to another player through the header's quick search, inside the same page. */
async function search(page: Page, name: string, tag: string) {
  const form = page.getByRole('search');
  await form.getByPlaceholder('Nom').fill(name);
  await form.getByPlaceholder('TAG').fill(tag);
  await form.getByPlaceholder('TAG').press('Enter');
}

describe('player page', () => {
  it('loads the profile and its sections for the season, and again after a season change', async () => {
    const t = await suite.start('/p/Nova%20Pulse/EUW?season=S2025_2');
    const { page } = t;
    await rows(page).first().waitFor();

    expect(await t.commands('get_profile_by_riot_id')).toEqual([{ riotId: 'Nova Pulse#EUW', seasonCode: 'S2025_2' }]);
    const season = { puuid: NOVA, seasonCode: 'S2025_2' };
    expect(await sectionCalls(t)).toEqual([
      { cmd: 'get_match_history', args: { ...season, limit: 20 } },
      { cmd: 'get_role_stats', args: season },
      { cmd: 'get_champion_stats', args: { ...season, limit: 15 } },
      { cmd: 'get_performance_stats', args: season },
      { cmd: 'get_activity_timeline', args: season },
    ]);
    expect(await t.commands('get_live_game')).toEqual([{ puuid: NOVA }]);

    // Header: season, region, name, facts with the streak, then SOLO/DUO and the muted FLEX.
    expect(await text(page, '.eyebrow-cyan:has-text("INDEXED LIVE")')).toBe('S2025 SPLIT 2 · EUW1 · INDEXED LIVE');
    expect(await text(page, 'h1')).toBe('NOVA PULSE#EUW');
    expect(await text(page, '[data-testid=facts]')).toMatch(/^1,234,567 MASTERY\s+· 38 CHAMPIONS\s+· 3W STREAK 🔥$/);
    expect(await text(page, '[data-rank=RANKED_SOLO_5x5]')).toBe('SOLO/DUO\nEMERALD II\n57 LP · 55% WR (61W 49L)');
    expect(await text(page, '[data-rank=RANKED_FLEX_SR]')).toBe('FLEX · FLEX\nGOLD I\n12 LP · 45% WR (9W 11L)');

    // Sections: tiles, roles in the role order, the first five champions, the history rows.
    expect(await text(page, '[data-section="01"] header')).toBe('01\nSEASON STATS\n// 214 GAMES INDEXED · UPDATED 3H AGO');
    expect(await text(page, '[data-tile=WINRATE]')).toBe('WINRATE\n55%');
    expect(await text(page, '[data-tile="DMG/MIN"]')).toBe('DMG/MIN\n812');
    expect(await page.locator('[data-role]').evaluateAll((cells) => cells.map((c) => c.getAttribute('data-role')))).toEqual([
      'TOP',
      'MIDDLE',
      'UTILITY',
    ]);
    expect(await page.locator('[data-champion]').count()).toBe(5);
    expect(await rows(page).evaluateAll((links) => links.map((a) => a.getAttribute('href')))).toEqual([
      '/m/EUW1_7001?root=puuid-nova',
      '/m/EUW1_7000?root=puuid-nova',
    ]);
    expect(await page.getByRole('link', { name: 'VIEW ALL 38 →' }).getAttribute('href')).toBe(
      '/p/Nova%20Pulse/EUW/champions?season=S2025_2',
    );
    expect(await page.getByRole('link', { name: /Voir tout l'historique/ }).getAttribute('href')).toBe(
      '/p/Nova%20Pulse/EUW/lp-gains?season=S2025_2',
    );
    expect(await page.getByRole('link', { name: 'CO-JOUEURS →' }).getAttribute('href')).toBe(
      '/p/Nova%20Pulse/EUW/coplayers?season=S2025_2',
    );
    const nav = page.locator('nav');
    expect(await nav.locator('a').evaluateAll((links) => links.map((a) => a.getAttribute('href')))).toEqual([
      '/p/Nova%20Pulse/EUW?season=S2025_2',
      '/p/Nova%20Pulse/EUW/champions?season=S2025_2',
      '/p/Nova%20Pulse/EUW/lp-gains?season=S2025_2',
      '/p/Nova%20Pulse/EUW/coplayers?season=S2025_2',
      '/p/Nova%20Pulse/EUW/live?season=S2025_2',
    ]);
    expect(await nav.locator('a[aria-current=page]').innerText()).toBe('OVERVIEW');
    const select = page.locator('main select');
    expect(await select.locator('option').allInnerTexts()).toEqual(['Toutes saisons', 'S2025 Split 1', 'S2025 Split 2 · LIVE']);
    expect(await select.inputValue()).toBe('S2025_2');
    await page.screenshot({ path: join(SHOTS, 'player.png'), fullPage: true });

    // "Toutes saisons": the key leaves the address; the old sections stay while the new ones load.
    await t.answer('get_match_history', 'hold');
    await select.selectOption('all');
    await page.waitForURL(`${suite.origin()}/p/Nova%20Pulse/EUW`);
    await page.getByText('ACTUALISATION…').waitFor();
    expect(await rows(page).count()).toBe(2);
    expect((await t.commands('get_profile_by_riot_id')).at(-1)).toEqual({ riotId: 'Nova Pulse#EUW', seasonCode: null });
    await t.release('get_match_history', ok(history.slice(0, 1)));
    await expect.poll(() => rows(page).count()).toBe(1);
    expect(await page.getByText('ACTUALISATION…').count()).toBe(0);
    expect((await sectionCalls(t)).slice(5).map((c) => c.args.seasonCode)).toEqual([null, null, null, null, null]);
    expect(await text(page, '.eyebrow-cyan:has-text("INDEXED LIVE")')).toMatch(/^TOUTES SAISONS · /);
    expect(await nav.locator('a').first().getAttribute('href')).toBe('/p/Nova%20Pulse/EUW');
    expect(await page.evaluate(() => window.history.length)).toBe(2);
  });

  it('shows a partial profile without live banner, and a player the back-end lacks as not found', async () => {
    const t = await suite.start('/p/Nova%20Pulse/EUW', {
      get_profile_by_riot_id: ok(profile({ lastCrawledAt: null, masteryScore: 0, championsPlayed: 0 })),
      get_activity_timeline: ok(activity(0)),
      get_role_stats: ok([]),
    });
    const { page } = t;
    await page.getByText('PROFIL PARTIEL').waitFor();
    await page.getByText('NO ROLE DATA.').waitFor();
    expect(await page.getByTestId('live-banner').count()).toBe(0);
    expect(await t.commands('get_live_game')).toEqual([]);
    expect(await page.getByRole('button', { name: '▶ CRAWL FULL' }).isVisible()).toBe(true);
    expect(await text(page, '[data-section="01"] header')).toBe('01\nSEASON STATS\n// 214 GAMES INDEXED');
    expect(await text(page, '[data-testid=facts]')).toBe('');

    const missing = await suite.start('/p/Nobody/EUW', { get_profile_by_riot_id: fail('not found') });
    await missing.page.getByText('ERROR.').waitFor();
    expect(await missing.page.getByText('not found', { exact: true }).isVisible()).toBe(true);
    expect(await missing.page.getByRole('button', { name: '▶ START CRAWL' }).isEnabled()).toBe(true);
  });
});

describe('a renamed player', () => {
  it('is found again through the puuid key: season kept, puuid dropped, history entry replaced', async () => {
    const t = await suite.start('/p/Old%20Name/EUW?season=S2025_2&puuid=puuid-nova', {
      get_profile_by_riot_id: [
        { args: { riotId: 'Old Name#EUW' }, answer: fail('not found') },
        { args: { riotId: 'Nova Pulse#EUW' }, answer: ok(profile()) },
      ],
      refresh_player_identity: ok(['Nova Pulse', 'EUW']),
    });
    const { page } = t;
    await page.waitForURL(`${suite.origin()}/p/Nova%20Pulse/EUW?season=S2025_2`);
    await rows(page).first().waitFor();
    expect(await t.commands('refresh_player_identity')).toEqual([{ puuid: NOVA }]);
    expect(await t.commands('get_profile_by_riot_id')).toEqual([
      { riotId: 'Old Name#EUW', seasonCode: 'S2025_2' },
      { riotId: 'Nova Pulse#EUW', seasonCode: 'S2025_2' },
    ]);
    // about:blank and the one entry the moves replaced.
    expect(await page.evaluate(() => window.history.length)).toBe(2);
  });

  it.each([
    ['an unchanged identity', ok(['Old Name', 'EUW']), []],
    ['a failed recovery', fail('forbidden'), ['refresh identity failed forbidden']],
  ])('with %s shows the first failure', async (_label, identity, logged) => {
    const t = await suite.start('/p/Old%20Name/EUW?puuid=puuid-nova', {
      get_profile_by_riot_id: fail('not found'),
      refresh_player_identity: identity,
    });
    await t.page.getByText('ERROR.').waitFor();
    expect(await t.page.getByText('not found', { exact: true }).isVisible()).toBe(true);
    expect(t.page.url()).toBe(`${suite.origin()}/p/Old%20Name/EUW?puuid=puuid-nova`);
    expect(t.errors.splice(0)).toEqual(logged);
  });
});

describe('refresh', () => {
  it('consolidates, crawls with this player\'s progress, reloads and says what was merged', async () => {
    const t = await suite.start('/p/Nova%20Pulse/EUW?season=S2025_2', {
      consolidate_riot_id: ok([2, 14]),
      crawl_player: 'hold',
    });
    const { page } = t;
    await rows(page).first().waitFor();
    await page.getByRole('button', { name: '↻ REFRESH' }).click();
    await page.getByRole('button', { name: 'CRAWL…' }).waitFor();
    expect(await page.getByRole('button', { name: 'CRAWL…' }).isDisabled()).toBe(true);

    // Progress of this player and the puuid-less first event show; another player's does not.
    await t.emit('crawl:progress', { puuid: null, phase: 'starting', done: 0, total: 0, message: 'Saison : S2025 Split 2' });
    await page.getByText('Initialisation').waitFor();
    const seen = await recordTexts(page);
    await t.emit('crawl:progress', { puuid: 'puuid-other', phase: 'matches', done: 3, total: 9, message: null });
    await t.emit('crawl:progress', { puuid: NOVA, phase: 'matches', done: 2, total: 8, message: null });
    await page.getByText('2 / 8').waitFor();
    expect((await seen()).filter((d) => d.text.includes('3 / 9'))).toEqual([]);

    await t.release('crawl_player', ok({ puuid: NOVA, gameName: 'Nova Pulse', tagLine: 'EUW', newMatches: 8, skippedExisting: 0, failedMatches: 0, failedIdPages: 0, durationMs: 900 }));
    const notice = page.getByRole('status');
    await notice.waitFor();
    expect(await notice.innerText()).toBe('2 puuid(s) périmé(s) fusionné(s), 14 matches reroutés. Refresh terminé.');
    expect(await noticeParts(page)).toEqual([['2 puuid(s) périmé(s) fusionné(s), 14 matches reroutés. Refresh terminé.', false]]);
    expect(await t.commands('consolidate_riot_id')).toEqual([{ riotId: 'Nova Pulse#EUW' }]);
    expect(await t.commands('crawl_player')).toEqual([{ riotId: 'Nova Pulse#EUW', seasonCode: 'S2025_2' }]);
    expect(await t.commands('get_profile_by_riot_id')).toHaveLength(2);
    expect(await page.getByRole('button', { name: '↻ REFRESH' }).isEnabled()).toBe(true);
  });

  it('ends without a notice when nothing was merged or the consolidation failed', async () => {
    for (const consolidation of [ok([0, 0]), fail('missing or invalid Riot API key')]) {
      const t = await suite.start('/p/Nova%20Pulse/EUW', { consolidate_riot_id: consolidation, crawl_player: ok(null) });
      await rows(t.page).first().waitFor();
      await t.page.getByRole('button', { name: '↻ REFRESH' }).click();
      await expect.poll(() => t.commands('get_profile_by_riot_id')).toHaveLength(2);
      await t.page.getByRole('button', { name: '↻ REFRESH' }).waitFor();
      expect(await t.page.getByRole('status').count()).toBe(0);
      expect(await t.commands('crawl_player')).toHaveLength(1);
    }
  });

  it('shows a failed crawl in the error view and clears its progress, and no other crawl\'s', async () => {
    // An address in another case names the same player: the failure is no rename to crawl again.
    for (const path of ['/p/Nova%20Pulse/EUW', '/p/nova%20pulse/euw']) {
      const t = await suite.start(path, {
        consolidate_riot_id: ok([0, 0]),
        crawl_player: 'hold',
        refresh_player_identity: ok(['Nova Pulse', 'EUW']),
      });
      const { page } = t;
      await rows(page).first().waitFor();
      await page.getByRole('button', { name: '↻ REFRESH' }).click();
      await t.emit('crawl:progress', { puuid: 'puuid-other', phase: 'matches', done: 3, total: 9, message: null });
      await t.emit('crawl:progress', { puuid: NOVA, phase: 'profile', done: 0, total: 0, message: null });
      await page.getByText('Profil + rangs + masteries').waitFor();
      // The crawl's "failed" event never comes.
      await t.release('crawl_player', fail('rate limited — retry after 5s'));
      await page.getByText('ERROR.').waitFor();
      expect(await page.getByText('rate limited — retry after 5s').isVisible()).toBe(true);
      expect(await t.commands('refresh_player_identity')).toEqual([{ puuid: NOVA }]);
      expect(await t.commands('crawl_player')).toHaveLength(1);
      // The other crawl still runs: the meter asks every 800 ms, not every 5 s.
      const polls = async () => (await t.commands('get_rate_limit_status')).length;
      const before = await polls();
      await expect.poll(polls, { timeout: 4000 }).toBeGreaterThanOrEqual(before + 3);

      // The error view's button runs the refresh again: NOT FOUND. reads while it crawls.
      await t.answer('crawl_player', ok(null));
      await page.getByRole('button', { name: '▶ START CRAWL' }).click();
      await rows(page).first().waitFor();
      expect(await t.commands('crawl_player')).toHaveLength(2);
      expect(await page.getByText('Profil + rangs + masteries').count()).toBe(0);

      // Home shows the crawl still running.
      await page.getByRole('link', { name: 'SOLVANE' }).click();
      await page.waitForURL(`${suite.origin()}/`);
      await page.getByTestId('crawl-progress').getByText('3 / 9').waitFor();
    }
  });

  const summary = (failedMatches: number, failedIdPages = 0) =>
    ok({ puuid: NOVA, gameName: 'Nova Pulse', tagLine: 'EUW', newMatches: 20, skippedExisting: 0, failedMatches, failedIdPages, durationMs: 900 });

  it('tells what the crawl could not do in the error colour and the rest in its own, after a refresh and from home', async () => {
    const t = await suite.start('/p/Nova%20Pulse/EUW', { consolidate_riot_id: ok([2, 14]), crawl_player: summary(5, 2) });
    await rows(t.page).first().waitFor();
    await t.page.getByRole('button', { name: '↻ REFRESH' }).click();
    const notice = t.page.getByRole('status');
    await notice.waitFor();
    // All seasons show: the failures are named by the season crawled, the current one.
    expect(await notice.innerText()).toBe(
      "S2025 Split 2 · Erreur : 5 matchs n'ont pas pu être récupérés. Un refresh les récupère à nouveau. " +
        "S2025 Split 2 · Erreur : 2 tranches de la liste des matchs n'ont pas pu être lues jusqu'au bout, la liste est incomplète. Un refresh la complète. " +
        '2 puuid(s) périmé(s) fusionné(s), 14 matches reroutés. Refresh terminé.',
    );
    expect(await noticeParts(t.page)).toEqual([
      ["S2025 Split 2 · Erreur : 5 matchs n'ont pas pu être récupérés. Un refresh les récupère à nouveau.", true],
      ["S2025 Split 2 · Erreur : 2 tranches de la liste des matchs n'ont pas pu être lues jusqu'au bout, la liste est incomplète. Un refresh la complète.", true],
      ['2 puuid(s) périmé(s) fusionné(s), 14 matches reroutés. Refresh terminé.', false],
    ]);
    await t.page.setViewportSize({ width: 1024, height: 720 });
    await t.page.screenshot({ path: join(SHOTS, 'player-failed-matches.png') });

    const home = await suite.start('/', {
      get_profile_by_riot_id: ok(profile({ gameName: 'Zoé Éclair', tagLine: 'FR1' })),
      crawl_player: summary(1),
    });
    await home.page.locator('main').getByPlaceholder('Nom').fill('Zoé Éclair');
    await home.page.locator('main').getByPlaceholder('TAG').fill('FR1');
    await home.page.getByRole('button', { name: '▶ CRAWL' }).click();
    await home.page.waitForURL(/\/p\/Zo%C3%A9%20%C3%89clair\/FR1/);
    await home.page.getByRole('status').waitFor();
    expect(await noticeParts(home.page)).toEqual([
      ["Erreur : 1 match n'a pas pu être récupéré. Un refresh le récupère à nouveau.", true],
    ]);
    await home.page.screenshot({ path: join(SHOTS, 'home-crawl-failed-matches.png') });
  });

  it('keeps what a crawl could not do with its season, through a season changed between the crawl and the refresh', async () => {
    const t = await suite.start('/', { consolidate_riot_id: ok([0, 0]), crawl_player: summary(5) });
    const { page } = t;
    await page.locator('main').getByPlaceholder('Nom').fill('Nova Pulse');
    await page.locator('main').getByPlaceholder('TAG').fill('EUW');
    await page.getByRole('button', { name: '▶ CRAWL' }).click();
    await page.waitForURL(/season=S2025_2$/);
    const fiveMissing = "Erreur : 5 matchs n'ont pas pu être récupérés. Un refresh les récupère à nouveau.";
    await page.getByRole('status').waitFor();
    expect(await noticeParts(page)).toEqual([[fiveMissing, true]]);

    // Another season: its matches were all fetched, and its refresh fetches none of the others.
    const select = page.locator('main select');
    await select.selectOption('S2025_1');
    await page.waitForURL(/season=S2025_1$/);
    await settled(t);
    expect(await page.getByRole('status').count()).toBe(0);
    await t.answer('crawl_player', summary(0));
    await page.getByRole('button', { name: '↻ REFRESH' }).click();
    await expect.poll(() => t.commands('crawl_player')).toHaveLength(2);
    await page.getByRole('button', { name: '↻ REFRESH' }).waitFor();
    expect((await t.commands('crawl_player')).at(-1)).toEqual({ riotId: 'Nova Pulse#EUW', seasonCode: 'S2025_1' });
    await settled(t);
    expect(await page.getByRole('status').count()).toBe(0);

    await select.selectOption('S2025_2');
    await page.getByRole('status').waitFor();
    expect(await noticeParts(page)).toEqual([[fiveMissing, true]]);
    await select.selectOption('all');
    await page.waitForURL(`${suite.origin()}/p/Nova%20Pulse/EUW`);
    expect(await noticeParts(page)).toEqual([[`S2025 Split 2 · ${fiveMissing}`, true]]);
  });

  it('after a refresh, draws every section from the back-end again and tells no recovered failure again', async () => {
    const t = await suite.start('/', { crawl_player: summary(2, 1) });
    const { page } = t;
    await page.locator('main').getByPlaceholder('Nom').fill('Nova Pulse');
    await page.locator('main').getByPlaceholder('TAG').fill('EUW');
    await page.getByRole('button', { name: '▶ CRAWL' }).click();
    await rows(page).first().waitFor();
    await page.getByRole('status').waitFor();
    expect(await rows(page).count()).toBe(2);
    expect(await page.locator('[data-role="TOP"]').count()).toBe(1);

    // The refresh recovers them all; the back-end now holds other games.
    await t.answer('consolidate_riot_id', ok([0, 0]));
    await t.answer('crawl_player', 'hold');
    await t.answer('get_match_history', ok(history.slice(0, 1)));
    await t.answer('get_role_stats', ok(roles.slice(0, 1)));
    const before = (await sectionCalls(t)).length;
    await page.getByRole('button', { name: '↻ REFRESH' }).click();
    await t.release('crawl_player', summary(0));
    await expect.poll(async () => (await sectionCalls(t)).length).toBe(before + SECTION_COMMANDS.length);
    await expect.poll(() => rows(page).count()).toBe(1);
    await expect.poll(() => page.locator('[data-role="TOP"]').count()).toBe(0);
    expect(await page.getByRole('status').count()).toBe(0);

    // Not after going home and Back, nor after a reload.
    await page.getByRole('link', { name: 'SOLVANE' }).click();
    await page.waitForURL(`${suite.origin()}/`);
    await page.goBack();
    await rows(page).first().waitFor();
    expect(await page.getByRole('status').count()).toBe(0);
    await page.reload();
    await rows(page).first().waitFor();
    expect(await page.getByRole('status').count()).toBe(0);
  });

  it('left and opened again during a refresh, waits for its crawl and then draws what it brought', async () => {
    const t = await suite.start('/p/Nova%20Pulse/EUW', { consolidate_riot_id: ok([0, 0]), crawl_player: 'hold' });
    const { page } = t;
    await rows(page).first().waitFor();
    await page.getByRole('button', { name: '↻ REFRESH' }).click();
    await expect.poll(() => t.commands('crawl_player')).toHaveLength(1);
    await page.getByRole('link', { name: 'SOLVANE' }).click();
    await page.waitForURL(`${suite.origin()}/`);
    await page.goBack();
    await rows(page).first().waitFor();
    const refresh = page.locator('main button', { hasText: /REFRESH|CRAWL/ });
    expect(await refresh.innerText()).toBe('CRAWL…');
    expect(await refresh.isDisabled()).toBe(true);

    await t.answer('get_match_history', ok(history.slice(0, 1)));
    await t.release('crawl_player', summary(3));
    await page.getByRole('button', { name: '↻ REFRESH' }).waitFor();
    await expect.poll(() => rows(page).count()).toBe(1);
    expect(await noticeParts(page)).toEqual([
      ["S2025 Split 2 · Erreur : 3 matchs n'ont pas pu être récupérés. Un refresh les récupère à nouveau.", true],
    ]);
  });

  it('draws the player again when a crawl it did not start ends', async () => {
    const t = await suite.start('/p/Nova%20Pulse/EUW');
    const { page } = t;
    await rows(page).first().waitFor();
    const before = (await sectionCalls(t)).length;
    await t.answer('get_match_history', ok(history.slice(0, 1)));
    await t.emit('crawl:progress', { puuid: 'puuid-other', phase: 'done', done: 3, total: 3, message: null });
    await t.emit('crawl:progress', { puuid: NOVA, phase: 'matches', done: 1, total: 2, message: null });
    await page.getByText('1 / 2').waitFor();
    expect((await sectionCalls(t)).length).toBe(before);
    await t.emit('crawl:progress', { puuid: NOVA, phase: 'done', done: 2, total: 2, message: null });
    await expect.poll(() => rows(page).count()).toBe(1);
    expect((await sectionCalls(t)).length).toBe(before + SECTION_COMMANDS.length);
    expect(await t.commands('get_profile_by_riot_id')).toHaveLength(2);
  });

  it('crawls a renamed account under its new name and moves there', async () => {
    const t = await suite.start('/p/Old%20Name/EUW?season=S2025_2&puuid=puuid-nova', {
      get_profile_by_riot_id: ok(profile({ gameName: 'Old Name' })),
      consolidate_riot_id: ok([0, 0]),
      crawl_player: [
        { args: { riotId: 'Old Name#EUW' }, answer: fail('not found') },
        { args: { riotId: 'Nova Pulse#EUW' }, answer: ok(null) },
      ],
      refresh_player_identity: ok(['Nova Pulse', 'EUW']),
    });
    const { page } = t;
    await rows(page).first().waitFor();
    await page.getByRole('button', { name: '↻ REFRESH' }).click();
    await page.waitForURL(`${suite.origin()}/p/Nova%20Pulse/EUW?season=S2025_2`);
    expect(await t.commands('crawl_player')).toEqual([
      { riotId: 'Old Name#EUW', seasonCode: 'S2025_2' },
      { riotId: 'Nova Pulse#EUW', seasonCode: 'S2025_2' },
    ]);
    await expect.poll(() => t.commands('get_profile_by_riot_id')).toContainEqual({ riotId: 'Nova Pulse#EUW', seasonCode: 'S2025_2' });
    await settled(t);
    expect(await page.getByText('ERROR.').count()).toBe(0);
  });
});

describe('merge', () => {
  async function mergeWith(answer: string | null, fixtures: Fixtures = {}) {
    const t = await suite.start('/p/Nova%20Pulse/EUW?season=S2025_2', {
      get_profile_by_riot_id: [
        { args: { riotId: 'Nova Pulse#EUW' }, answer: ok(profile()) },
        { args: { riotId: 'NovaAlt#EUW' }, answer: ok(profile({ gameName: 'NovaAlt' })) },
        { args: { riotId: 'Kestrel#7777' }, answer: ok(kestrel) },
      ],
      ...fixtures,
    });
    await rows(t.page).first().waitFor();
    const prompts = answerPrompts(t.page, answer);
    await t.page.getByRole('button', { name: '↗ FUSIONNER' }).click();
    return { t, prompts };
  }

  it.each([null, '', 'Kestrel 7777'])('does nothing when the answer is %j', async (answer) => {
    const { t, prompts } = await mergeWith(answer);
    await expect.poll(() => prompts).toEqual([
      'Fusionner ce profil DANS un autre compte (saisir pseudo#tag du compte CIBLE / courant)',
    ]);
    await settled(t);
    expect(await t.commands('get_profile_by_riot_id')).toHaveLength(1);
    expect(await t.page.getByRole('status').count()).toBe(0);
  });

  it('refuses a target with the same puuid', async () => {
    const { t } = await mergeWith('  NovaAlt#EUW  ');
    await t.page.getByText('Les deux profils ont déjà le même puuid — rien à fusionner.').waitFor();
    expect((await t.commands('get_profile_by_riot_id')).at(-1)).toEqual({ riotId: 'NovaAlt#EUW', seasonCode: null });
    expect(await t.commands('merge_player_into')).toEqual([]);
  });

  it('merges into the target and opens it with the notice kept', async () => {
    const { t } = await mergeWith('Kestrel#7777', { merge_player_into: ok(14) });
    const { page } = t;
    await page.waitForURL(`${suite.origin()}/p/Kestrel/7777`);
    expect(await t.commands('merge_player_into')).toEqual([{ fromPuuid: NOVA, toPuuid: 'puuid-kestrel' }]);
    await page.locator('h1', { hasText: 'KESTREL' }).waitFor();
    expect(await page.getByRole('status').innerText()).toBe('14 matches reroutés vers Kestrel#7777.');
    expect(await noticeParts(page)).toEqual([['14 matches reroutés vers Kestrel#7777.', false]]);
    // about:blank and the one entry the moves replaced.
    expect(await page.evaluate(() => window.history.length)).toBe(2);
  });

  it.each([
    ['merge', { merge_player_into: fail('API returned 500 Internal Server Error: boom') }, 'Kestrel#7777', 'API returned 500 Internal Server Error: boom'],
    ['target lookup', {}, 'Ghost#0000', 'no fixture for get_profile_by_riot_id'],
  ])('shows a failed %s in magenta', async (_label, fixtures, answer, error) => {
    const { t } = await mergeWith(answer, fixtures);
    const notice = t.page.getByRole('status');
    await notice.waitFor();
    expect(await notice.innerText()).toBe(`Erreur fusion : ${error}`);
    expect(await noticeParts(t.page)).toEqual([[`Erreur fusion : ${error}`, true]]);
    expect(t.page.url()).toBe(`${suite.origin()}/p/Nova%20Pulse/EUW?season=S2025_2`);
  });
});

describe('live banner', () => {
  it('shows both teams while the player is in a game, keeps them on a failed poll, hides them after', async () => {
    const t = await suite.start('/p/Nova%20Pulse/EUW', { get_live_game: ok(liveGame) }, (page) => page.clock.install());
    const { page } = t;
    const banner = page.getByTestId('live-banner');
    await banner.waitFor();
    expect(await banner.locator('.mono').first().innerText()).toBe('Solo/Duo · #103');
    expect(await banner.locator('.text-\\[32px\\]').innerText()).toBe('12:34');
    const blue = banner.locator('div:has(> .eyebrow:text-is("Équipe bleue"))');
    const red = banner.locator('div:has(> .eyebrow:text-is("Équipe rouge"))');
    expect(await blue.locator('a').evaluateAll((links) => links.map((a) => [a.textContent, a.getAttribute('href')]))).toEqual([
      ['Nova Pulse#EUW', '/p/Nova%20Pulse/EUW'],
      ['Quiet Tide#FR1', '/p/Quiet%20Tide/FR1'],
    ]);
    expect(await blue.locator('[title="Non crawlé"]').count()).toBe(1);
    expect(await blue.locator('.bg-gold\\/10').innerText()).toBe('Nova Pulse#EUW');
    expect(await red.innerText()).toContain('puuid-hidd…');
    expect(await red.locator('a').count()).toBe(1);
    await page.screenshot({ path: join(SHOTS, 'player-live.png'), fullPage: true });

    await t.answer('get_live_game', fail('HTTP error: timeout'));
    await page.clock.runFor(60_000);
    await expect.poll(() => t.commands('get_live_game')).toHaveLength(2);
    expect(await banner.isVisible()).toBe(true);

    await t.answer('get_live_game', ok(null));
    await page.clock.runFor(60_000);
    await expect.poll(() => t.commands('get_live_game')).toHaveLength(3);
    await banner.waitFor({ state: 'detached' });
  });
});

describe('answers that arrive late', () => {
  it('drops the previous player\'s sections that arrive after the next player\'s', async () => {
    const t = await suite.start('/p/Nova%20Pulse/EUW', {
      get_profile_by_riot_id: [
        { args: { riotId: 'Nova Pulse#EUW' }, answer: ok(profile()) },
        { args: { riotId: 'Kestrel#7777' }, answer: 'hold' },
      ],
      get_match_history: [
        { args: { puuid: NOVA }, answer: 'hold' },
        { args: { puuid: 'puuid-kestrel' }, answer: ok(history.slice(1)) },
      ],
    });
    const { page } = t;
    await page.locator('h1', { hasText: 'NOVA PULSE' }).waitFor();
    await search(page, 'Kestrel', '7777');
    await page.waitForURL(`${suite.origin()}/p/Kestrel/7777`);
    await t.release('get_profile_by_riot_id', ok(kestrel), { riotId: 'Kestrel#7777' });
    await page.locator('h1', { hasText: 'KESTREL' }).waitFor();
    await rows(page).first().waitFor();
    // Nova's sections, asked before the move, arrive last and are dropped.
    await t.release('get_match_history', ok(history), { puuid: NOVA });
    await settled(t);
    expect(await rows(page).evaluateAll((links) => links.map((a) => a.getAttribute('href')))).toEqual([
      '/m/EUW1_7000?root=puuid-kestrel',
    ]);
  });

  it('drops a profile answer that arrives after the address moved on', async () => {
    const t = await suite.start('/p/Nova%20Pulse/EUW', {
      get_profile_by_riot_id: [
        { args: { riotId: 'Nova Pulse#EUW' }, answer: 'hold' },
        { args: { riotId: 'Kestrel#7777' }, answer: ok(kestrel) },
      ],
    });
    const { page } = t;
    await expect.poll(() => t.commands('get_profile_by_riot_id')).toHaveLength(1);
    await search(page, 'Kestrel', '7777');
    await page.locator('h1', { hasText: 'KESTREL' }).waitFor();
    await t.release('get_profile_by_riot_id', ok(profile()), { riotId: 'Nova Pulse#EUW' });
    await settled(t);
    expect(await text(page, 'h1')).toBe('KESTREL#7777');
    expect(await t.commands('get_match_history')).toEqual([{ puuid: 'puuid-kestrel', seasonCode: null, limit: 20 }]);
  });
});
