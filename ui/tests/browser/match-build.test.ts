import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import type { ParticipantDetail } from '../../api/types';
import { MATCH_WITH_TIMELINE, matchDetailFixture, matchTimelineFixture } from '../fixtures/match';
import { rateLimit, recentTargets, seasons } from './fixtures/data';
import { SHOTS, browserSuite, fail, ok } from './harness';

const MATCH_DETAIL = matchDetailFixture(MATCH_WITH_TIMELINE);
const MATCH_TIMELINE = matchTimelineFixture(MATCH_WITH_TIMELINE);
const MATCH_ID = MATCH_DETAIL.matchId;
const participants: ParticipantDetail[] = MATCH_DETAIL.teams.flatMap((t) => t.participants);
const first = participants[0]!;

const suite = browserSuite({
  has_api_key: ok(true),
  get_rate_limit_status: ok(rateLimit),
  get_seasons: ok(seasons),
  get_recent_targets: ok(recentTargets),
  get_match_detail: ok(MATCH_DETAIL),
  get_match_timeline: ok(MATCH_TIMELINE),
});

/** The static data's champion documents, so that ability images show (the harness serves images only). */
async function championDocuments(page: Page) {
  await page.route(/ddragon\.leagueoflegends\.com\/cdn\/[^/]+\/data\/en_US\/champion\//, (route) => {
    const name = decodeURIComponent(/champion\/(.+)\.json$/.exec(new URL(route.request().url()).pathname)![1]!);
    const spells = ['Q', 'W', 'E', 'R'].map((letter) => ({ id: `${name}${letter}` }));
    return route.fulfill({ json: { data: { [name]: { spells } } } });
  });
}

const section = (page: Page, heading: string) => page.locator(`[data-card-section="${heading}"]`);
const chips = (page: Page) => page.getByTestId('player-picker').getByRole('button');

describe('build and runes tab', () => {
  it('shows the first player of the match with the timeline requested once, and follows a chip', async () => {
    const t = await suite.start(`/m/${encodeURIComponent(MATCH_ID)}?tab=build`, {}, championDocuments);
    const { page } = t;
    await section(page, 'BUILD ORDER').locator('[data-build-group]').first().waitFor();

    expect(await chips(page).count()).toBe(participants.length);
    expect(await chips(page).evaluateAll((els) => els.map((e) => e.getAttribute('aria-pressed')))).toEqual(
      participants.map((_, i) => String(i === 0)),
    );
    const header = page.getByTestId('card-header');
    expect(await header.innerText()).toContain(first.championName);
    expect(await page.locator('[data-card-section]').evaluateAll((els) => els.map((e) => e.getAttribute('data-card-section')))).toEqual(
      first.runes === null
        ? ['BUILD ORDER', 'SKILL ORDER', 'ITEMS FINAUX', 'SPELLS', 'PINGS']
        : ['RUNES', 'BUILD ORDER', 'SKILL ORDER', 'ITEMS FINAUX', 'SPELLS', 'PINGS'],
    );
    // Group labels are game-clock times in ascending order.
    const labels = await section(page, 'BUILD ORDER').locator('[data-build-group] > span').allInnerTexts();
    expect(labels.length).toBeGreaterThan(1);
    for (const label of labels) expect(label).toMatch(/^\d+:\d\d$/);
    const seconds = labels.map((l) => Number(l.split(':')[0]) * 60 + Number(l.split(':')[1]));
    expect([...seconds].sort((a, b) => a - b)).toEqual(seconds);
    // Ability images from the champion's document.
    await page.locator(`[data-card-section="SPELLS"] img[src$="/img/spell/${encodeURIComponent(first.championName)}Q.png"]`).waitFor();
    await page.screenshot({ path: join(SHOTS, 'match-build.png'), fullPage: true });

    const entries = await page.evaluate(() => window.history.length);
    const other = participants[participants.length - 1]!;
    await chips(page).last().click();
    await page.waitForURL((url) => url.searchParams.get('player') === other.puuid);
    expect(new URL(page.url()).searchParams.get('tab')).toBe('build');
    expect(await page.evaluate(() => window.history.length)).toBe(entries);
    expect(await chips(page).last().getAttribute('aria-pressed')).toBe('true');
    expect(await header.innerText()).toContain(other.championName);

    // Away to another tab and back: the timeline comes from the page's cache.
    await page.getByRole('tab', { name: 'OVERVIEW' }).click();
    await page.getByRole('tab', { name: 'BUILD & RUNES' }).click();
    await section(page, 'BUILD ORDER').locator('[data-build-group], p').first().waitFor();
    expect(await t.commands('get_match_timeline')).toEqual([{ matchId: MATCH_ID }]);
  });

  it('sets each skill row\'s letter on the middle of its row', async () => {
    const { page } = await suite.start(`/m/${encodeURIComponent(MATCH_ID)}?tab=build`, {}, championDocuments);
    await page.locator('[data-slot-row] [data-ability] img').first().waitFor();
    const offsets = await page.locator('[data-slot-row]').evaluateAll((rows) =>
      rows.map((row) => {
        const letter = row.querySelector('[data-ability] span')!.getBoundingClientRect();
        const cell = row.querySelector('[data-level]')!.getBoundingClientRect();
        return [letter.right <= cell.left, Math.round((letter.top + letter.bottom) / 2 - (cell.top + cell.bottom) / 2)];
      }),
    );
    expect(offsets).toEqual([[true, 0], [true, 0], [true, 0], [true, 0]]);
  });

  it('parts the teams by a rule 6 px from the chips on either side', async () => {
    const { page } = await suite.start(`/m/${encodeURIComponent(MATCH_ID)}?tab=build`);
    await chips(page).first().waitFor();
    const blueCount = MATCH_DETAIL.teams[0]!.participants.length;
    const [lastBlue, rule, firstRed] = await Promise.all(
      [chips(page).nth(blueCount - 1), page.getByTestId('team-rule'), chips(page).nth(blueCount)].map((l) =>
        l.evaluate((el) => el.getBoundingClientRect().toJSON()),
      ),
    );
    expect([rule.left - lastBlue.right, rule.width, firstRed.left - rule.right]).toEqual([6, 1, 6]);
  });

  it('shows the timeline failure in the timeline sections only, and the first player for an unknown one', async () => {
    const t = await suite.start(`/m/${encodeURIComponent(MATCH_ID)}?tab=build&player=nobody`, {
      get_match_timeline: fail('timeline: missing info'),
    });
    const { page } = t;
    await section(page, 'SKILL ORDER').getByText('Erreur timeline : timeline: missing info').waitFor();
    expect((await section(page, 'BUILD ORDER').innerText()).split('\n').filter(Boolean)).toEqual([
      'BUILD ORDER',
      'Erreur timeline : timeline: missing info',
    ]);
    expect(await chips(page).first().getAttribute('aria-pressed')).toBe('true');
    expect(await section(page, 'PINGS').locator('[data-ping]').count()).toBe(14);
    await page.screenshot({ path: join(SHOTS, 'match-build-failed.png'), fullPage: true });
  });
});

describe('statistics comparison tab', () => {
  it('draws a bar per player against the largest value, and another statistic on choice', async () => {
    const t = await suite.start(`/m/${encodeURIComponent(MATCH_ID)}?tab=graphiques`);
    const { page } = t;
    const chart = page.getByTestId('stat-chart');
    await chart.locator('[data-stat-row]').first().waitFor();

    expect(await page.getByRole('navigation', { name: 'Statistiques' }).getByRole('button').count()).toBe(26);
    expect(await chart.locator('h2').innerText()).toBe('DÉGÂTS TOTAUX');
    const blue = MATCH_DETAIL.teams.find((team) => team.teamId === 100)!.participants;
    const red = MATCH_DETAIL.teams.find((team) => team.teamId === 200)!.participants;
    const names = [...blue, ...red].map((p) => p.gameName || p.championName);
    expect(await chart.locator('[data-stat-row]').evaluateAll((els) => els.map((e) => e.getAttribute('data-stat-row')))).toEqual(names);

    // The largest damage fills its track and names the scale.
    const damage = [...blue, ...red].map((p) => p.totalDamageDealtToChampions);
    const top = damage.indexOf(Math.max(...damage));
    const widths = await chart.locator('[data-bar]').evaluateAll((els) => els.map((e) => (e as HTMLElement).style.width));
    expect(widths[top]).toBe('100%');
    for (const w of widths) expect(w).toMatch(/^\d+(\.\d+)?%$/);
    const values = await chart.locator('[data-stat-row] > span:last-child').allInnerTexts();
    expect(await chart.locator('p').innerText()).toBe(`ÉCHELLE 0 → ${values[top]!.toUpperCase()}`);
    await page.screenshot({ path: join(SHOTS, 'match-stats.png'), fullPage: true });

    await page.getByRole('button', { name: 'CS / min' }).click();
    expect(await chart.locator('h2').innerText()).toBe('CS / MIN');
    // Minions and monsters over the 30:43 game, blue then red: Vayne 236, Viego 167, Yone 234,
    // Veigar 249, MissFortune 30; Chogath 176, Diana 215 (6.9995 a minute), Fizz 159, Samira 206,
    // Rakan 42.
    expect(await chart.locator('[data-stat-row] > span:last-child').allInnerTexts()).toEqual([
      '7.7', '5.4', '7.6', '8.1', '1.0', '5.7', '7.0', '5.2', '6.7', '1.4',
    ]);
    expect(await page.getByRole('button', { name: 'CS / min' }).getAttribute('aria-pressed')).toBe('true');
    expect(new URL(page.url()).searchParams.get('tab')).toBe('graphiques');
  });
});
