import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { MATCH_WITH_TIMELINE, matchDetailFixture, matchTimelineFixture } from '../fixtures/match';
import { coplayers, manyCoplayers, sharedMatches, subPageFrame } from './fixtures/coplayers';
import { playerSections } from './fixtures/player';
import { SHOTS, browserSuite, fail, ok } from './harness';

const NOVA = 'puuid-nova';
const PATH = '/p/Nova%20Pulse/EUW/coplayers';

const suite = browserSuite({
  ...subPageFrame,
  get_coplayers: ok(coplayers),
  get_coplayer_matches: ok(sharedMatches),
});

const rows = (page: Page) => page.locator('tbody tr[data-puuid]');
const order = (page: Page) => rows(page).evaluateAll((trs) => trs.map((tr) => tr.getAttribute('data-puuid')));
const cells = (page: Page, n: number) =>
  rows(page).nth(n).locator('td').evaluateAll((tds) => tds.map((td) => (td as HTMLElement).innerText.trim()));
const openRows = (page: Page) => page.locator('tbody tr[aria-expanded="true"]');

describe('co-players page', () => {
  it('loads the list for the season, sorts, searches and opens one row at a time on its shared matches', async () => {
    // The name link at the end leads to a player page: its sections are answered too.
    const t = await suite.start(`${PATH}?season=S2025_2`, playerSections);
    const { page } = t;
    await rows(page).first().waitFor();
    expect(await t.commands('get_profile_by_riot_id')).toEqual([{ riotId: 'Nova Pulse#EUW', seasonCode: 'S2025_2' }]);
    expect(await t.commands('get_coplayers')).toEqual([{ puuid: NOVA, seasonCode: 'S2025_2' }]);

    expect(await page.locator('h1').innerText()).toBe('JOUEURS CROISÉS');
    expect(await page.getByTestId('summary').innerText()).toBe(
      '4 joueurs uniques dans les parties de la saison sélectionnée · regroupé par identifiant Riot (renames inclus)',
    );
    expect(await page.getByRole('link', { name: '← Nova Pulse#EUW' }).getAttribute('href')).toBe(
      '/p/Nova%20Pulse/EUW?season=S2025_2',
    );
    expect(await page.getByTestId('count').innerText()).toBe('4 joueurs');
    expect(await page.locator('thead th').allInnerTexts()).toEqual([
      'JOUEUR',
      'TOTAL ↓',
      'AVEC (W-L)',
      'WR AVEC',
      'CONTRE (W-L)',
      'WR CONTRE',
      '',
    ]);
    expect(await order(page)).toEqual(['puuid-tide', 'puuid-kestrel', 'abcdefghijklmnopqrstuvwxyz', 'puuid-ember']);
    expect(await cells(page, 0)).toEqual(['Quiet Tide#FR1', '14', '—', '—', '5-9', '36%', '▸']);
    expect(await cells(page, 1)).toEqual(['Kestrel#7777', '12', '9-1', '90%', '0-2', '0%', '▸']);
    expect(await cells(page, 2)).toEqual(['abcdefghijkl…', '4', '1-1', '50%', '1-1', '50%', '▸']);
    expect(await rows(page).nth(2).locator('a').count()).toBe(0);
    expect(await rows(page).nth(1).locator('td').nth(3).getAttribute('class')).toContain('win-text');
    expect(await rows(page).nth(1).locator('td').nth(5).getAttribute('class')).toContain('loss-text');
    expect(await rows(page).nth(0).locator('a').getAttribute('href')).toBe(
      '/p/Quiet%20Tide/FR1?season=S2025_2&puuid=puuid-tide',
    );

    // WR avec: 3/3 before 9/10, the never-with player last.
    await page.getByRole('button', { name: /^WR avec/ }).click();
    expect(await order(page)).toEqual(['puuid-ember', 'puuid-kestrel', 'abcdefghijklmnopqrstuvwxyz', 'puuid-tide']);
    expect(await page.getByRole('button', { name: 'WR avec ↓' }).getAttribute('class')).toContain('text-gold');

    await page.getByPlaceholder('Rechercher pseudo#tag…').fill('  #FR');
    expect(await order(page)).toEqual(['puuid-ember', 'puuid-tide']);
    expect(await page.getByTestId('count').innerText()).toBe('2 / 4');
    await page.getByPlaceholder('Rechercher pseudo#tag…').fill('nopq');
    expect(await order(page)).toEqual(['abcdefghijklmnopqrstuvwxyz']);
    await page.getByPlaceholder('Rechercher pseudo#tag…').fill('#');
    expect(await page.getByTestId('count').innerText()).toBe('4 joueurs');

    // A row opens on its shared matches; opening another closes it.
    await rows(page).nth(1).locator('td').nth(1).click();
    const panel = page.locator('tbody tr:not([data-puuid])');
    await panel.locator('a[href^="/m/"]').first().waitFor();
    expect(await t.commands('get_coplayer_matches')).toEqual([
      { rootPuuid: NOVA, otherPuuid: 'puuid-kestrel', seasonCode: 'S2025_2' },
    ]);
    expect(await panel.locator('.eyebrow').first().innerText()).toBe('3 MATCHES AVEC KESTREL#7777 · 2 AVEC · 1 CONTRE');
    expect(
      await panel.locator('[title]').evaluateAll((tags) => tags.filter((e) => e.tagName === 'SPAN').map((e) => [e.textContent, e.getAttribute('title')])),
    ).toEqual([
      ['AVEC', 'Même équipe'],
      ['CONTRE', 'Équipe adverse'],
      ['AVEC', 'Même équipe'],
    ]);
    expect(await panel.locator('a[href^="/m/"]').evaluateAll((links) => links.map((a) => a.getAttribute('href')))).toEqual([
      '/m/EUW1_7001?root=puuid-nova',
      '/m/EUW1_7000?root=puuid-nova',
      '/m/EUW1_6999?root=puuid-nova',
    ]);
    expect(await cells(page, 1).then((c) => c.at(-1))).toBe('▾');
    await page.screenshot({ path: join(SHOTS, 'coplayers.png'), fullPage: true });

    await rows(page).nth(2).locator('td').nth(1).click();
    await expect.poll(() => openRows(page).getAttribute('data-puuid')).toBe('abcdefghijklmnopqrstuvwxyz');
    expect(await openRows(page).count()).toBe(1);
    await panel.getByText('3 matches avec abcdefghijkl ·', { exact: false }).waitFor();
    await rows(page).nth(2).locator('td').nth(1).click();
    expect(await openRows(page).count()).toBe(0);

    // The name link navigates; the row does not open on the way.
    await rows(page).nth(0).locator('a').click();
    await page.waitForURL(`${suite.origin()}/p/Ember/FR2?season=S2025_2&puuid=puuid-ember`);
    await page.locator('[data-section="04"] a[href^="/m/"]').first().waitFor();
    expect(await t.commands('get_coplayer_matches')).toHaveLength(2);
  });

  it('reaches every row with Tab, with or without a name link, and opens and closes it with Enter and Space', async () => {
    const { page } = await suite.start(PATH);
    await rows(page).first().waitFor();
    await page.getByPlaceholder('Rechercher pseudo#tag…').focus();
    // Where each Tab lands: a row itself, or the name link inside it.
    const stops: string[] = [];
    for (let i = 0; i < 12; i++) {
      await page.keyboard.press('Tab');
      stops.push(
        await page.evaluate(() => {
          const el = document.activeElement!;
          const row = el.closest('tr[data-puuid]');
          return row === null ? el.tagName : `${el === row ? 'row' : el.tagName} ${row.getAttribute('data-puuid')}`;
        }),
      );
    }
    const rowStops = stops.filter((s) => s.startsWith('row '));
    expect(rowStops).toEqual(['row puuid-tide', 'row puuid-kestrel', 'row abcdefghijklmnopqrstuvwxyz', 'row puuid-ember']);

    // The focus is seen: the focused row is marked on its edge (a cell's mark, which WebKit draws too).
    const nameless = rows(page).nth(2);
    const mark = () => nameless.locator('td').first().evaluate((el) => getComputedStyle(el).boxShadow);
    const unfocused = await mark();
    await nameless.focus();
    expect(await mark()).not.toBe(unfocused);

    await page.keyboard.press('Enter');
    await expect.poll(() => nameless.getAttribute('aria-expanded')).toBe('true');
    await page.locator('tbody tr:not([data-puuid]) a[href^="/m/"]').first().waitFor();
    await page.keyboard.press(' ');
    await expect.poll(() => nameless.getAttribute('aria-expanded')).toBe('false');
    // Space toggled the row without scrolling the page.
    expect(await page.evaluate(() => window.scrollY)).toBe(0);

    // Enter on a name link follows the link; the row stays closed.
    await rows(page).nth(0).locator('a').focus();
    await page.keyboard.press('Enter');
    await page.waitForURL(/\/p\/Quiet%20Tide\/FR1\?/);
  });

  it('pages 41 players by 20 and goes back to the first page with no row open when the sort changes', async () => {
    const t = await suite.start(PATH, { get_coplayers: ok(manyCoplayers) });
    const { page } = t;
    await rows(page).first().waitFor();
    expect(await page.getByTestId('summary').innerText()).toMatch(/^41 joueurs uniques dans les parties crawlées/);
    const previous = page.getByRole('button', { name: '← page précédente' });
    const next = page.getByRole('button', { name: 'page suivante →' });
    expect(await rows(page).count()).toBe(20);
    expect(await page.getByText(/^page \d+ \/ \d+$/).innerText()).toBe('page 1 / 3');
    expect(await previous.isDisabled()).toBe(true);

    await next.click();
    await next.click();
    expect(await page.getByText(/^page \d+ \/ \d+$/).innerText()).toBe('page 3 / 3');
    expect(await order(page)).toEqual(['puuid-40']);
    expect(await next.isDisabled()).toBe(true);
    expect(await previous.isEnabled()).toBe(true);
    expect(await previous.evaluate((b) => getComputedStyle(b).opacity)).toBe('1');
    expect(await next.evaluate((b) => [getComputedStyle(b).opacity, getComputedStyle(b).cursor])).toEqual(['0.4', 'default']);

    await previous.click();
    await rows(page).first().locator('td').nth(1).click();
    expect(await openRows(page).count()).toBe(1);
    // The active head again changes nothing; another head goes back to page 1, closed.
    await page.getByRole('button', { name: 'Total ↓' }).click();
    expect(await page.getByText(/^page \d+ \/ \d+$/).innerText()).toBe('page 2 / 3');
    expect(await openRows(page).count()).toBe(1);
    await page.getByRole('button', { name: /^Avec \(W-L\)/ }).click();
    expect(await page.getByText(/^page \d+ \/ \d+$/).innerText()).toBe('page 1 / 3');
    expect(await openRows(page).count()).toBe(0);
    expect((await order(page)).slice(0, 3)).toEqual(['puuid-01', 'puuid-03', 'puuid-05']);
  });

  it('returns from a shared match to the list as it was left: order, search, page and open row', async () => {
    const t = await suite.start(PATH, {
      get_coplayers: ok(manyCoplayers),
      get_match_detail: ok(matchDetailFixture(MATCH_WITH_TIMELINE)),
      get_match_timeline: ok(matchTimelineFixture(MATCH_WITH_TIMELINE)),
    });
    const { page } = t;
    await rows(page).first().waitFor();
    await page.getByRole('button', { name: /^Avec \(W-L\)/ }).click();
    await page.getByPlaceholder('Rechercher pseudo#tag…').fill('player');
    await page.getByRole('button', { name: 'page suivante →' }).click();
    const left = { order: await order(page), page: await page.getByText(/^page \d+ \/ \d+$/).innerText() };
    expect(left.page).toBe('page 2 / 3');
    const opened = rows(page).nth(3);
    await opened.locator('td').nth(1).click();
    await page.locator('tbody tr:not([data-puuid]) a[href^="/m/"]').first().click();
    await page.waitForURL(/\/m\//);

    await page.goBack();
    await page.waitForURL(/\/coplayers$/);
    await rows(page).first().waitFor();
    expect(await page.getByPlaceholder('Rechercher pseudo#tag…').inputValue()).toBe('player');
    expect(await page.getByRole('button', { name: /^Avec \(W-L\) ↓/ }).count()).toBe(1);
    expect({ order: await order(page), page: await page.getByText(/^page \d+ \/ \d+$/).innerText() }).toEqual(left);
    expect(await openRows(page).evaluateAll((trs) => trs.map((tr) => tr.getAttribute('data-puuid')))).toEqual([left.order[3]]);
  });

  it('shows the load, the empty list, a failed list and a failed or empty shared-match list', async () => {
    const t = await suite.start(PATH, { get_coplayers: 'hold' });
    const { page } = t;
    await page.getByText('chargement…').waitFor();
    await t.release('get_coplayers', ok([]));
    await page.getByText('Aucun résultat pour cette recherche.').waitFor();
    expect(await page.getByTestId('count').innerText()).toBe('0 joueurs');

    const missing = await suite.start('/p/Nobody/EUW/coplayers', { get_profile_by_riot_id: fail('not found') });
    await missing.page.getByText('not found', { exact: true }).waitFor();
    expect(await missing.page.locator('nav').count()).toBe(0);
    expect(await missing.page.getByText('not found', { exact: true }).getAttribute('class')).toContain('loss-text');

    const shared = await suite.start(PATH, {
      get_coplayer_matches: [
        { args: { otherPuuid: 'puuid-tide' }, answer: fail('API returned 500 Internal Server Error: boom') },
        { args: { otherPuuid: 'puuid-kestrel' }, answer: ok([]) },
      ],
    });
    await rows(shared.page).first().waitFor();
    await rows(shared.page).nth(0).locator('td').nth(1).click();
    await shared.page.getByText('API returned 500 Internal Server Error: boom').waitFor();
    await rows(shared.page).nth(1).locator('td').nth(1).click();
    await shared.page.getByText('Aucun match partagé.').waitFor();
  });
});
