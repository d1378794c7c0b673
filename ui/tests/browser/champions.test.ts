import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import type { ChampionStat } from '../../api/types';
import { profile } from './fixtures/player';
import { subPageFrame } from './fixtures/coplayers';
import { SHOTS, browserSuite, fail, ok } from './harness';

const PATH = '/p/Nova%20Pulse/EUW/champions';

function stat(championId: number, championName: string, counts: Partial<ChampionStat>): ChampionStat {
  return {
    championId,
    championName,
    games: 10,
    wins: 5,
    kills: 24,
    deaths: 31,
    assists: 77,
    avgCsPerMin: 7.25,
    avgDamage: 18_499,
    avgVision: 21.5,
    ...counts,
  };
}

// In the back-end's order, which the table keeps.
const stats: ChampionStat[] = [
  stat(103, 'Ahri', {}),
  stat(99, 'Lux', { games: 4, wins: 1, kills: 7, deaths: 0, assists: 9, avgDamage: 18_500, avgCsPerMin: null }),
  stat(61, 'Orianna', { games: 0, wins: 0, kills: 0, deaths: 0, assists: 0, avgDamage: null, avgVision: null }),
];

const suite = browserSuite({
  ...subPageFrame,
  get_champion_stats: ok(stats),
});

const table = (page: Page) =>
  page.locator('tbody tr').evaluateAll((trs) =>
    trs.map((tr) => [...tr.querySelectorAll('td')].map((td) => (td as HTMLElement).innerText.trim())),
  );

describe('champions page', () => {
  it('draws every champion of the season in the order received, filters by name and keeps the filter across seasons', async () => {
    const t = await suite.start(`${PATH}?season=S2025_2`);
    const { page } = t;
    await page.locator('tbody tr').first().waitFor();
    expect(await t.commands('get_profile_by_riot_id')).toEqual([{ riotId: 'Nova Pulse#EUW', seasonCode: 'S2025_2' }]);
    expect(await t.commands('get_champion_stats')).toEqual([{ puuid: 'puuid-nova', seasonCode: 'S2025_2', limit: 200 }]);

    expect(await page.locator('h1').innerText()).toBe('ALL CHAMPIONS');
    expect(await page.getByTestId('summary').innerText()).toBe(
      '3 champions joués · 38 au global (toutes saisons) · score mastery 1,234,567',
    );
    expect(await page.locator('thead th').allInnerTexts()).toEqual([
      'CHAMPION',
      'GAMES',
      'WR',
      'KDA',
      'K/D/A MOY.',
      'CS/MIN',
      'DMG/GAME',
      'VISION',
    ]);
    expect(await table(page)).toEqual([
      ['Ahri', '10', '50%', '3.26', '2.4/3.1/7.7', '7.3', '18k', '22'],
      ['Lux', '4', '25%', '16.00', '1.8/0.0/2.3', '—', '19k', '22'],
      ['Orianna', '0', '0%', '0.00', '—', '7.3', '—', '—'],
    ]);
    const rate = page.locator('tbody tr td:nth-child(3)');
    expect(await rate.nth(0).getAttribute('class')).toContain('win-text');
    expect(await rate.nth(1).getAttribute('class')).toContain('loss-text');
    expect(await page.locator('tbody img').first().getAttribute('alt')).toBe('Ahri');
    await page.screenshot({ path: join(SHOTS, 'champions.png'), fullPage: true });

    const filter = page.getByPlaceholder('Rechercher un champion');
    await filter.fill(' RI ');
    expect((await table(page)).map((r) => r[0])).toEqual(['Ahri', 'Orianna']);
    await filter.fill('   ');
    expect(await page.locator('tbody tr').count()).toBe(3);
    await filter.fill('zed ');
    expect(await page.locator('.tile').textContent()).toBe('Aucun champion ne correspond à « zed  ».');

    await t.answer('get_champion_stats', 'hold');
    await page.locator('main select').selectOption('all');
    await page.waitForURL(`${suite.origin()}${PATH}`);
    await t.release('get_champion_stats', ok([stat(7, 'Zed', { games: 2, wins: 2 })]));
    await page.locator('tbody tr').first().waitFor();
    expect(await filter.inputValue()).toBe('zed ');
    expect((await table(page)).map((r) => r[0])).toEqual(['Zed']);
    expect((await t.commands('get_champion_stats')).at(-1)).toEqual({ puuid: 'puuid-nova', seasonCode: null, limit: 200 });
  });

  it('shows a season without champions, and a failed load in place of the page', async () => {
    const t = await suite.start(PATH, {
      get_profile_by_riot_id: ok(profile({ championsPlayed: 0, masteryScore: 0 })),
      get_champion_stats: ok([]),
    });
    await t.page.getByText('Aucun champion joué dans la saison sélectionnée.').waitFor();
    expect(await t.page.getByTestId('summary').innerText()).toBe('0 champions joués');

    const failed = await suite.start(PATH, { get_champion_stats: fail('API request failed: connection refused') });
    await failed.page.getByText('API request failed: connection refused').waitFor();
    expect(await failed.page.locator('nav').count()).toBe(0);
  });
});
