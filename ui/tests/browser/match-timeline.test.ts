import { join } from 'node:path';
import type { Locator, Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import type { TimelineEvent } from '../../api/types';
import { MATCH_WITH_TIMELINE, matchDetailFixture, matchTimelineFixture } from '../fixtures/match';
import { rateLimit, recentTargets, seasons } from './fixtures/data';
import { SHOTS, browserSuite, fail, ok } from './harness';

const detail = matchDetailFixture(MATCH_WITH_TIMELINE);
const timeline = matchTimelineFixture(MATCH_WITH_TIMELINE);
const players = detail.teams.flatMap((t) => t.participants);
const PATH = `/m/${MATCH_WITH_TIMELINE}?tab=timeline`;

const suite = browserSuite({
  has_api_key: ok(true),
  get_rate_limit_status: ok(rateLimit),
  get_seasons: ok(seasons),
  get_recent_targets: ok(recentTargets),
  get_match_detail: ok(detail),
  get_match_timeline: ok(timeline),
});

const ofKind = (...kinds: string[]) => timeline.events.filter((e) => kinds.includes(e.kind));
const involves = (e: TimelineEvent, puuid: string) =>
  e.killerPuuid === puuid || e.victimPuuid === puuid || e.assistPuuids.includes(puuid);

const header = (page: Page) => page.getByText(/^\d+ événements$/);
const rows = (page: Page) => page.locator('[data-event-key]:not(g)');
const markers = (page: Page) => page.locator('[data-testid="minimap"] g[data-event-key]');

/** Whether a list row shows whole inside the list's scroll box and inside the window. */
const inListView = (row: Locator) =>
  row.evaluate((el) => {
    const r = el.getBoundingClientRect();
    const b = (el.parentElement as HTMLElement).getBoundingClientRect();
    const inBox = r.top >= b.top - 1 && r.bottom <= b.bottom + 1;
    return inBox && r.top >= 0 && r.bottom <= document.documentElement.clientHeight + 1;
  });

async function openTimeline(page: Page) {
  await page.getByText('Chargement de la timeline…').waitFor({ state: 'detached' });
  await header(page).waitFor();
  // The map image comes with the static-data version; after it the layout no longer moves.
  await page.locator('[data-testid="timeline-tab"] img[src*="/img/map/map11.png"]').waitFor();
}

describe('timeline tab', () => {
  it('lists and maps the kills first, then objectives or everything, and filters by player', async () => {
    const t = await suite.start(PATH);
    const { page } = t;
    await openTimeline(page);

    const kills = ofKind('CHAMPION_KILL');
    expect(await header(page).textContent()).toBe(`${kills.length} événements`);
    expect(await rows(page).count()).toBe(kills.length);
    expect(await markers(page).count()).toBe(kills.length);
    // Detail records of uploaded matches carry no Riot names: rows fall back to "?", titles to champions.
    const first = kills[0] as TimelineEvent;
    const killer = players.find((p) => p.puuid === first.killerPuuid);
    expect(await markers(page).first().locator('title').textContent()).toContain(`— ${killer?.championName} kill `);

    await page.getByRole('button', { name: 'Objectifs' }).click();
    const objectives = ofKind('ELITE_MONSTER_KILL', 'BUILDING_KILL');
    expect(await header(page).textContent()).toBe(`${objectives.length} événements`);
    expect(await markers(page).count()).toBe(objectives.length);
    expect(await page.locator('[data-testid="minimap"] polygon').count()).toBe(ofKind('ELITE_MONSTER_KILL').length);
    expect(await page.locator('[data-testid="minimap"] rect').count()).toBe(ofKind('BUILDING_KILL').length);

    await page.getByRole('button', { name: 'Tous' }).click();
    expect(await rows(page).count()).toBe(timeline.events.length);
    // Special kills are listed but not drawn.
    expect(await markers(page).count()).toBe(timeline.events.length - ofKind('CHAMPION_SPECIAL_KILL').length);

    // One player of the red side: every event where they kill, die or assist, in every kind.
    const red = players.find((p) => p.teamId === 200);
    if (red === undefined) throw new Error('fixture without a red player');
    expect(await page.getByRole('button', { name: '× reset' }).count()).toBe(0);
    await page.getByTitle(red.championName, { exact: true }).click();
    const theirs = timeline.events.filter((e) => involves(e, red.puuid));
    expect(theirs.length).toBeGreaterThan(0);
    expect(await header(page).textContent()).toBe(`${theirs.length} événements`);

    await page.getByRole('button', { name: 'Kills' }).click();
    expect(await rows(page).count()).toBe(theirs.filter((e) => e.kind === 'CHAMPION_KILL').length);
    await page.screenshot({ path: join(SHOTS, 'match-timeline-events.png'), fullPage: true });

    await page.getByRole('button', { name: '× reset' }).click();
    expect(await header(page).textContent()).toBe(`${kills.length} événements`);
    expect(await page.getByRole('button', { name: '× reset' }).count()).toBe(0);
  });

  it('keeps hover in step between the list and the map', async () => {
    const { page } = await suite.start(PATH);
    // Tall enough for the whole list box: the row scrolls inside it and the page stays put under
    // the pointer.
    await page.setViewportSize({ width: 1280, height: 1200 });
    await openTimeline(page);
    const kills = ofKind('CHAMPION_KILL');
    const last = kills.at(-1) as TimelineEvent;
    const key = [last.kind, last.timestampMs, last.killerPuuid ?? '', last.victimPuuid ?? '', last.positionX ?? 0, last.positionY ?? 0].join('|');
    const row = page.locator(`div[data-event-key="${key}"]`);
    const marker = page.locator(`g[data-event-key="${key}"]`);

    // The last kill's row starts below the scroll box; hovering its marker brings it into view.
    const box = page.locator('div[data-event-key]').first().locator('..');
    expect(await box.evaluate((el) => el.scrollTop)).toBe(0);
    await marker.hover({ force: true });
    await expect.poll(() => row.evaluate((el) => getComputedStyle(el).backgroundColor)).toBe('rgba(255, 211, 64, 0.1)');
    await expect.poll(() => box.evaluate((el) => el.scrollTop)).toBeGreaterThan(0);
    await expect.poll(() => inListView(row)).toBe(true);

    // Hovering a row grows its marker by 1.4 with an amber outline of 150 units.
    const firstKill = kills[0] as TimelineEvent;
    const firstKey = [firstKill.kind, firstKill.timestampMs, firstKill.killerPuuid ?? '', firstKill.victimPuuid ?? '', firstKill.positionX ?? 0, firstKill.positionY ?? 0].join('|');
    await page.locator(`div[data-event-key="${firstKey}"]`).hover();
    const ring = page.locator(`g[data-event-key="${firstKey}"] circle`).first();
    expect(await ring.getAttribute('r')).toBe(String(320 * 1.4));
    expect(await ring.getAttribute('stroke')).toBe('var(--color-amber)');
    expect(await ring.getAttribute('stroke-width')).toBe('150');
    expect(await marker.getAttribute('data-hovered')).toBe('false');

    await page.mouse.move(5, 5);
    await expect.poll(() => ring.getAttribute('r')).toBe('320');
  });

  it.each([
    { width: 1280, height: 800 },
    { width: 1024, height: 720 },
  ])('scrolls only the list when a marker is hovered, the window staying put ($width × $height)', async (size) => {
    const { page } = await suite.start(PATH, {}, (p) => p.setViewportSize(size));
    await openTimeline(page);
    const last = ofKind('CHAMPION_KILL').at(-1) as TimelineEvent;
    const key = [last.kind, last.timestampMs, last.killerPuuid ?? '', last.victimPuuid ?? '', last.positionX ?? 0, last.positionY ?? 0].join('|');
    const row = page.locator(`div[data-event-key="${key}"]`);
    const box = row.locator('..');
    // The list runs below the window's fold: its last rows lie under the window's edge.
    expect(await box.evaluate((el) => el.getBoundingClientRect().bottom)).toBeGreaterThan(size.height);
    const marker = await page.locator(`g[data-event-key="${key}"]`).boundingBox();
    if (marker === null) throw new Error('marker not drawn');
    expect(marker.y + marker.height).toBeLessThan(size.height);

    await page.mouse.move(marker.x + marker.width / 2, marker.y + marker.height / 2);
    await expect.poll(() => row.evaluate((el) => getComputedStyle(el).backgroundColor)).toBe('rgba(255, 211, 64, 0.1)');
    // The row comes into the list's view; the list's box moved, the window did not.
    await expect.poll(() => inListView(row)).toBe(true);
    expect(await box.evaluate((el) => el.scrollTop)).toBeGreaterThan(0);
    expect(await page.evaluate(() => window.scrollY)).toBe(0);
    // Still under the pointer, the marker keeps its hover.
    expect(await page.locator(`g[data-event-key="${key}"]`).getAttribute('data-hovered')).toBe('true');
  });

  it('draws each player filter as one 32 px framed square, selected or not', async () => {
    const { page } = await suite.start(PATH);
    await openTimeline(page);
    const first = players[0]!;
    const button = page.locator(`button[aria-pressed][title="${first.championName}"]`);
    const frames = () =>
      button.evaluate((el) => {
        const r = el.getBoundingClientRect();
        const framed = [el, ...el.querySelectorAll('*')].filter((e) => parseFloat(getComputedStyle(e).borderTopWidth) > 0);
        return { width: r.width, height: r.height, frames: framed.length, border: getComputedStyle(el).borderTopWidth };
      });
    expect(await frames()).toEqual({ width: 32, height: 32, frames: 1, border: '2px' });
    await button.click();
    expect(await button.getAttribute('aria-pressed')).toBe('true');
    expect(await frames()).toEqual({ width: 32, height: 32, frames: 1, border: '2px' });
    await expect.poll(() => button.evaluate((el) => getComputedStyle(el).borderTopColor)).toBe('rgb(0, 217, 255)');
  });

  it('charts both sides with the final gap, then one line per player', async () => {
    const { page } = await suite.start(PATH);
    await openTimeline(page);
    await page.getByRole('button', { name: 'Graphiques' }).click();

    const chart = page.getByRole('img', { name: 'Gold cumulé' });
    await chart.waitFor();
    // The last frame's gold: blue 52,220, red 60,165, so red leads by 7,945.
    expect(await page.getByTestId('final-gap').innerText()).toBe('7.9k pour Red Side');
    expect(await chart.locator('path[stroke-width="2.4"]').count()).toBe(2);
    for (const d of await chart.locator('path').evaluateAll((ps) => ps.map((p) => p.getAttribute('d') ?? ''))) {
      expect(d).not.toContain('NaN');
    }

    // The pointer in the middle of the plot: the read-out shows both sides and their difference.
    const area = await chart.boundingBox();
    if (area === null) throw new Error('chart not laid out');
    await page.mouse.move(area.x + area.width / 2, area.y + area.height / 2);
    const tip = page.getByRole('tooltip');
    await expect.poll(() => tip.innerText()).toMatch(/^\d+:\d\d\s+Blue [\d.]+k\s+Red [\d.]+k\s+diff [+\u2212][\d.]+k?$/);
    expect(await chart.locator('circle[r="5"]').count()).toBe(2);
    await page.screenshot({ path: join(SHOTS, 'match-timeline-team-chart.png'), fullPage: true });
    // Outside the plot's left inset there is no hover.
    await page.mouse.move(area.x + 2, area.y + area.height / 2);
    await expect.poll(() => tip.count()).toBe(0);

    await page.getByRole('button', { name: 'CS cumulé' }).click();
    await page.getByRole('button', { name: 'Par joueur' }).click();
    const perPlayer = page.getByRole('img', { name: 'CS cumulé' });
    await perPlayer.waitFor();
    expect(await perPlayer.locator('path[data-puuid]').count()).toBe(players.length);
    expect(await page.getByText(`AFFICHAGE — ${players.length}/${players.length} JOUEURS`).count()).toBe(1);
    expect(await page.getByRole('button', { name: 'tout' }).isDisabled()).toBe(true);
    await page.screenshot({ path: join(SHOTS, 'match-timeline-player-chart.png'), fullPage: true });

    const one = players[0];
    await page.getByTitle(`Masquer ${one?.gameName ?? one?.championName}`).click();
    expect(await perPlayer.locator('path[data-puuid]').count()).toBe(players.length - 1);
    await page.getByRole('button', { name: 'aucun' }).click();
    expect(await perPlayer.locator('path[data-puuid]').count()).toBe(0);
    expect(await page.getByText(`AFFICHAGE — 0/${players.length} JOUEURS`).count()).toBe(1);
    // Grid labels and annotations stay.
    expect(await perPlayer.locator('text').count()).toBeGreaterThan(5);
    expect(await perPlayer.locator('g[data-annotation]').count()).toBeGreaterThan(0);

    // Back to the side view: metric and choices kept.
    await page.getByRole('button', { name: 'Par équipe' }).click();
    await page.getByRole('img', { name: 'CS cumulé' }).locator('path[stroke-width="2.4"]').first().waitFor();
  });

  it('leaves out a map image that does not load', async () => {
    const t = await suite.start(PATH, {}, async (page) => {
      await page.route('https://ddragon.leagueoflegends.com/cdn/*/img/map/**', (route) => route.abort('failed'));
    });
    await header(t.page).waitFor();
    const map = t.page.locator('[data-testid="timeline-tab"] img[src*="/img/map/"]');
    await expect.poll(() => map.evaluate((el) => getComputedStyle(el).visibility)).toBe('hidden');
    // The failed load is the web view's own console line; nothing else went wrong.
    expect(t.errors.every((e) => e.startsWith('Failed to load resource'))).toBe(true);
    t.errors.length = 0;
  });

  it('shows the loader and then the failure text, without a view', async () => {
    const t = await suite.start(PATH, { get_match_timeline: 'hold' });
    await t.page.getByText('Chargement de la timeline…').waitFor();
    await t.release('get_match_timeline', fail('Riot API error: 404 Not Found'));
    await t.page.getByText('Erreur timeline : Riot API error: 404 Not Found').waitFor();
    expect(await t.page.getByText(/événements$/).count()).toBe(0);
    await t.page.getByRole('button', { name: 'Graphiques' }).click();
    expect(await t.page.getByText('Erreur timeline : Riot API error: 404 Not Found').count()).toBe(1);
    expect(await t.commands('get_match_timeline')).toHaveLength(1);
  });
});
