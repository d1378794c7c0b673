import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { matchEntry } from '../fixtures/matches';
import { MATCH_WITH_TIMELINE, matchDetailFixture, matchTimelineFixture } from '../fixtures/match';
import { rateLimit, recentTargets, seasons } from './fixtures/data';
import { activity, champions, performance, profile, roles } from './fixtures/player';
import { SHOTS, browserSuite, fail, ok, type TestPage } from './harness';

// The real sample match with its own timeline: red won, Fizz (21/2/4, 28 486 damage) carried.
const detail = matchDetailFixture(MATCH_WITH_TIMELINE);
const timeline = matchTimelineFixture(MATCH_WITH_TIMELINE);
const red = detail.teams[1]!;
const FIZZ = red.participants[2]!.puuid;
const named = matchDetailFixture('EUN1_3968244806');

// The player page of Fizz's player, whose history row opens the match.
const fizzPlayer = profile({ puuid: FIZZ, gameName: 'Fizz Main', tagLine: 'EUW' });
const row = matchEntry({
  matchId: MATCH_WITH_TIMELINE,
  queueId: detail.queueId,
  gameCreation: detail.gameCreation,
  gameDuration: detail.gameDuration,
  championName: 'Fizz',
});

const suite = browserSuite({
  has_api_key: ok(true),
  get_rate_limit_status: ok(rateLimit),
  get_seasons: ok(seasons),
  get_recent_targets: ok(recentTargets),
  get_profile_by_riot_id: ok(fizzPlayer),
  get_match_history: ok([row]),
  get_role_stats: ok(roles),
  get_champion_stats: ok(champions),
  get_performance_stats: ok(performance),
  get_activity_timeline: ok(activity()),
  get_live_game: ok(null),
  get_match_detail: [
    { args: { matchId: MATCH_WITH_TIMELINE }, answer: ok(detail) },
    { args: { matchId: named.matchId }, answer: ok(named) },
    { args: {}, answer: fail('not found') },
  ],
  get_match_timeline: [{ args: { matchId: MATCH_WITH_TIMELINE }, answer: ok(timeline) }],
});

const PLAYER_PATH = '/p/Fizz%20Main/EUW';
const MATCH_PATH = `/m/${MATCH_WITH_TIMELINE}?root=${encodeURIComponent(FIZZ)}`;

const text = (page: Page, selector: string) => page.locator(selector).first().innerText();
const tab = (page: Page, label: string) => page.getByRole('tab', { name: label, exact: true });
const drakes = (page: Page, teamId: number) => text(page, `[data-objectives="${teamId}"] [data-objective="DRAKES"]`);
const where = (page: Page) => page.evaluate(() => location.pathname + location.search);

/** From the player page, through its history row, to the match. */
async function openFromPlayer(t: TestPage) {
  await t.page.locator(`a[href^="/m/"]`).first().click();
  await t.page.getByTestId('match-header').waitFor();
}

describe('match page', () => {
  it('opens from a history row, changes tabs in place and goes BACK to the player page', async () => {
    const t = await suite.start(PLAYER_PATH);
    const { page } = t;
    await openFromPlayer(t);
    expect(await where(page)).toBe(MATCH_PATH);
    const entries = await page.evaluate(() => history.length);

    // The screen-reader text is laid out too, and set in capitals like the rest of the line.
    expect(await text(page, '[data-testid="match-header"]')).toMatch(
      /^← BACK\nTO ROOT PROFILE\n·\nFLEX\n·\n\d\d\/\d\d\/\d{4} · \d\d:\d\d\n·\nPATCH 12\.3$/,
    );
    expect(await page.locator('[data-testid="match-header"] .sr-only').textContent()).toBe(' to root profile');
    // The root row: Fizz's result, kill participation over the sum of red's kills (25 / 35).
    const rootRow = page.locator('[data-testid="root-row"] a');
    expect(await rootRow.getAttribute('href')).toBe(MATCH_PATH);
    expect(await rootRow.innerText()).toMatch(/VICTORY[\s\S]*Flex[\s\S]*30:43[\s\S]*21\s*\/\s*2\s*\/\s*4[\s\S]*71%/);
    expect(await tab(page, 'OVERVIEW').getAttribute('aria-selected')).toBe('true');

    await tab(page, 'GRAPHIQUES').click();
    expect(await where(page)).toBe(`${MATCH_PATH}&tab=graphiques`);
    expect(await tab(page, 'GRAPHIQUES').getAttribute('aria-selected')).toBe('true');
    expect(await page.locator('[data-scoreboard]').count()).toBe(0);
    await tab(page, 'BUILD & RUNES').click();
    expect(await where(page)).toBe(`${MATCH_PATH}&tab=build`);
    await tab(page, 'TIMELINE').click();
    expect(await where(page)).toBe(`${MATCH_PATH}&tab=timeline`);
    await tab(page, 'OVERVIEW').click();
    expect(await where(page)).toBe(MATCH_PATH);
    await page.locator('[data-scoreboard="200"]').waitFor();
    expect(await page.evaluate(() => history.length)).toBe(entries);

    await page.getByRole('button', { name: /BACK/ }).click();
    await page.waitForURL((url) => url.pathname === PLAYER_PATH);
    expect(await t.commands('get_match_detail')).toEqual([{ matchId: MATCH_WITH_TIMELINE }]);
    expect(await t.commands('get_match_timeline')).toEqual([{ matchId: MATCH_WITH_TIMELINE }]);
  });

  it('asks for the timeline once across tab changes and adds the soul badge when it arrives', async () => {
    const t = await suite.start(`/m/${MATCH_WITH_TIMELINE}?tab=timeline`, { get_match_timeline: 'hold' });
    const { page } = t;
    await page.getByTestId('match-header').waitFor();
    for (const label of ['BUILD & RUNES', 'GRAPHIQUES', 'OVERVIEW', 'TIMELINE', 'OVERVIEW']) {
      await tab(page, label).click();
    }
    await page.locator('[data-objectives="200"]').waitFor();
    expect(await drakes(page, 200)).toBe('4\nDRAKES');

    await t.release('get_match_timeline', ok(timeline));
    await expect.poll(() => drakes(page, 200)).toBe('4\nDRAKES\nCLOUD SOUL');
    expect(await drakes(page, 100)).toBe('1\n★\nDRAKES');
    expect(await t.commands('get_match_timeline')).toEqual([{ matchId: MATCH_WITH_TIMELINE }]);
  });

  it('keeps a failed timeline failed: no second request, also after leaving and coming back', async () => {
    const t = await suite.start(PLAYER_PATH, { get_match_timeline: fail('Riot API error: 503 Service Unavailable') });
    const { page } = t;
    await openFromPlayer(t);
    await tab(page, 'TIMELINE').click();
    await tab(page, 'OVERVIEW').click();
    expect(await drakes(page, 200)).toBe('4\nDRAKES');

    await page.goBack();
    await page.waitForURL((url) => url.pathname === PLAYER_PATH);
    await t.answer('get_match_detail', 'hold');
    await page.goForward();
    await page.getByText('LOADING ····').waitFor();
    await t.release('get_match_detail', ok(detail));
    await page.locator('[data-objectives="200"]').waitFor();
    expect(await drakes(page, 200)).toBe('4\nDRAKES');
    expect(await t.commands('get_match_detail')).toHaveLength(2);
    expect(await t.commands('get_match_timeline')).toHaveLength(1);
  });

  it('shows the overview for an unknown tab, and no root row without a root', async () => {
    const t = await suite.start(`/m/${named.matchId}?tab=stats`);
    const { page } = t;
    await page.locator('[data-scoreboard="100"]').waitFor();
    expect(await tab(page, 'OVERVIEW').getAttribute('aria-selected')).toBe('true');
    expect(await page.getByTestId('root-row').count()).toBe(0);
    expect(await page.locator('[data-you]').count()).toBe(0);
    expect(await page.locator('[data-testid="match-header"] .sr-only').count()).toBe(0);
    expect(await text(page, '[data-testid="match-header"]')).toMatch(/^← BACK\n·\nDRAFT\n·\n[\s\S]*PATCH 16\.12$/);
  });

  it('says MATCH NOT FOUND with the error text for a match the back-end does not hold', async () => {
    const t = await suite.start('/m/EUW1_404', { get_match_timeline: fail('Riot API error: 404 Not Found') });
    const { page } = t;
    await page.getByText('MATCH NOT FOUND.').waitFor();
    expect(await text(page, 'main')).toContain('not found');
    expect(await page.getByRole('tab').count()).toBe(0);
  });

  it('draws the overview: highlight cards, objectives and bans, both scoreboards', async () => {
    const t = await suite.start(MATCH_PATH);
    const { page } = t;
    await expect.poll(() => drakes(page, 200)).toContain('CLOUD SOUL');

    // Red won; Fizz has the best score among the winners and the best damage of the match.
    expect(await text(page, '[data-card="MVP"]')).toMatch(/^MVP\nMVP\nFizz$/);
    expect(await text(page, '[data-card="Best DMG"]')).toMatch(/^BEST DMG\n28\.5k\nFizz$/);
    expect(await text(page, '[data-card="Highest KDA"]')).toMatch(/^HIGHEST KDA\n17\.0\nRakan$/);
    expect(await text(page, '[data-card="Plus gros multi"]')).toMatch(/^PLUS GROS MULTI\n(DOUBLE|TRIPLE|QUADRA|PENTA)\n\w+$/);
    expect(await page.locator('[data-card]').count()).toBe(10);

    for (const team of detail.teams) {
      const card = page.locator(`[data-objectives="${team.teamId}"]`);
      expect(await card.locator('[data-objective]').allInnerTexts()).toHaveLength(8);
      expect(await card.locator('[title^="Ban "]').count()).toBe(team.bans.length);
      expect(await card.innerText()).toContain(team.win ? 'WIN' : 'LOSS');
      const board = page.locator(`[data-scoreboard="${team.teamId}"]`);
      expect(await board.locator('[data-puuid]').count()).toBe(team.participants.length);
      expect(await board.innerText()).toContain(`${team.participants.length} PLAYERS`);
    }
    expect(await text(page, '[data-objectives="100"]')).toMatch(/^LOSS\nÉQUIPE BLEUE\nBANS/);

    // Nobody in this old game has a Riot ID: the rows show the start of the puuid.
    const fizz = page.locator(`[data-puuid="${FIZZ}"]`);
    expect(await fizz.getAttribute('data-you')).toBe('true');
    expect(await fizz.innerText()).toContain(`${FIZZ.slice(0, 12)}…`);
    expect(await fizz.innerText()).toMatch(/21\/2\/4\n12\.50 KDA· 71% KP/);
    expect(await fizz.evaluate((e) => getComputedStyle(e).backgroundColor)).toBe('rgba(0, 217, 255, 0.06)');
    await page.screenshot({ path: join(SHOTS, 'match-overview.png'), fullPage: true });
  });

  it('links every player with a Riot ID to their page', async () => {
    const t = await suite.start(`/m/${named.matchId}`);
    const { page } = t;
    await page.locator('[data-scoreboard="200"]').waitFor();
    const first = named.teams[0]!.participants[0]!;
    const link = page.locator(`[data-puuid="${first.puuid}"] a`);
    expect(await link.getAttribute('href')).toBe(
      `/p/${encodeURIComponent(first.gameName!)}/${encodeURIComponent(first.tagLine!)}`,
    );
    await link.click();
    await page.waitForURL((url) => url.pathname.startsWith('/p/'));
    // The link carries no season.
    await expect
      .poll(() => t.commands('get_profile_by_riot_id'))
      .toEqual([{ riotId: `${first.gameName}#${first.tagLine}`, seasonCode: null }]);
  });
});
