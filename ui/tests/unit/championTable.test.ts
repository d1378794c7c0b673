import { describe, expect, it } from 'vitest';
import { formatAverageKda, formatDamagePerGame } from '../../pages/champions/ChampionTable';

describe('champion table figures', () => {
  it.each([
    [{ games: 10, kills: 24, deaths: 31, assists: 77 }, '2.4/3.1/7.7'],
    [{ games: 3, kills: 10, deaths: 0, assists: 5 }, '3.3/0.0/1.7'],
    [{ games: 0, kills: 0, deaths: 0, assists: 0 }, '—'],
  ])('K/D/A per game of %j is %s', (stat, shown) => {
    expect(formatAverageKda(stat)).toBe(shown);
  });

  it.each([
    [18_499, '18k'],
    [18_500, '19k'],
    [499, '0k'],
    [0, '0k'],
    [null, '—'],
    [Number.NaN, '—'],
  ])('damage %s per game reads %s', (damage, shown) => {
    expect(formatDamagePerGame(damage)).toBe(shown);
  });
});
