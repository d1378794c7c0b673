import { describe, expect, it, vi } from 'vitest';
import { uniqueKeys } from '../../lib/keys';
import { matchPath } from '../../lib/links';
import { formatFixed, formatFrench, formatPercent, formatRounded } from '../../lib/numbers';
import { divisionDigit, rankTooltip, tierAbbreviation, tierColourClass } from '../../lib/rank';
import { formatKda, formatPerMinute, isWinningRate, killParticipation, winRate } from '../../lib/stats';
import { formatAge, formatDuration, formatUpdatedAgo, liveElapsedSeconds } from '../../lib/time';

const NOW = Date.UTC(2026, 11, 16, 18, 0, 0);
const S = 1000;
const MIN = 60 * S;
const H = 60 * MIN;
const D = 24 * H;

describe('formatAge', () => {
  it.each([
    [0, "à l'instant"],
    [59 * S, "à l'instant"],
    [-5 * MIN, "à l'instant"],
    [60 * S, '1\u00a0min'],
    [59 * MIN + 59 * S, '59\u00a0min'],
    [60 * MIN, '1\u00a0h'],
    [23 * H + 59 * MIN, '23\u00a0h'],
    [24 * H, '1\u00a0j'],
    [29 * D, '29\u00a0j'],
    [30 * D, '1\u00a0mois'],
    [359 * D, '11\u00a0mois'],
    [360 * D, '1\u00a0an'],
    [719 * D, '1\u00a0an'],
    [720 * D, '2\u00a0ans'],
    [1080 * D, '3\u00a0ans'],
  ])('%d ms ago → %s', (ago, text) => {
    expect(formatAge(NOW - ago, NOW)).toBe(text);
  });
});

describe('formatUpdatedAgo', () => {
  it.each([
    [59 * S, "À L'INSTANT"],
    [-H, "À L'INSTANT"],
    [MIN, '1 MIN AGO'],
    [59 * MIN, '59 MIN AGO'],
    [60 * MIN, '1H AGO'],
    [23 * H + 59 * MIN, '23H AGO'],
    [24 * H, '1D AGO'],
    [400 * D, '400D AGO'],
  ])('%d ms ago → %s', (ago, text) => {
    expect(formatUpdatedAgo(NOW - ago, NOW)).toBe(text);
  });
});

describe('durations', () => {
  it.each([
    [0, '0:00'],
    [5, '0:05'],
    [754, '12:34'],
    [1800, '30:00'],
    [3725, '62:05'],
  ])('formatDuration(%d) → %s', (seconds, text) => {
    expect(formatDuration(seconds)).toBe(text);
  });

  it.each([
    ['a start not given uses the game length', 0, 754, 754],
    ['a start 5 s ago with no length', NOW - 5 * S, 0, 5],
    ['the reported length when it is ahead of the clock', NOW - 5 * S, 90, 90],
    ['whole seconds since the start', NOW - 65_900, 60, 65],
  ])('live elapsed: %s', (_label, start, length, seconds) => {
    expect(liveElapsedSeconds(start, length, NOW)).toBe(seconds);
  });
});

describe('fixed decimals and rounding', () => {
  it.each([
    [2, 2, '2.00'],
    [6.666, 1, '6.7'],
    [3.14159, 2, '3.14'],
    [1234.5, 1, '1234.5'],
    [null, 2, '—'],
    [undefined, 1, '—'],
    [Number.NaN, 2, '—'],
    [Number.POSITIVE_INFINITY, 1, '—'],
  ])('formatFixed(%s, %d) → %s', (value, decimals, text) => {
    expect(formatFixed(value, decimals)).toBe(text);
  });

  it.each([
    [12.5, '13', '13%'],
    [49.6, '50', '50%'],
    [33.333, '33', '33%'],
    [0, '0', '0%'],
    [-0.4, '0', '0%'],
    [null, '—', '—'],
    [Number.NaN, '—', '—'],
  ])('rounds %s halves upwards: %s, %s', (value, rounded, percent) => {
    expect(formatRounded(value)).toBe(rounded);
    expect(formatPercent(value)).toBe(percent);
  });
});

describe('locale regimes', () => {
  it('writes French with narrow no-break spaces and a decimal comma', () => {
    expect(formatFrench(1234567)).toBe('1\u202f234\u202f567');
    expect(formatFrench(999)).toBe('999');
    expect(formatFrench(2.5)).toBe('2,5');
    expect(formatFrench(null)).toBe('—');
  });

  // The formatter is made when the module loads: each case loads it again under another default
  // locale, as a user's system would give one.
  it.each([
    ['en-US', '1,234,567.5'],
    ['de-DE', '1.234.567,5'],
    ['fr-FR', '1\u202f234\u202f567,5'],
  ])("follows the runtime's locale for the user's numbers, not a fixed one (%s)", async (locale, expected) => {
    vi.stubGlobal(
      'Intl',
      Object.assign(Object.create(Intl), {
        NumberFormat: class extends Intl.NumberFormat {
          constructor(locales?: string | string[], options?: Intl.NumberFormatOptions) {
            super(locales ?? locale, options);
          }
        },
      }),
    );
    vi.resetModules();
    const numbers = await import('../../lib/numbers');
    expect(numbers.formatUserLocale(1234567.5)).toBe(expected);
    expect(numbers.formatUserLocale(Number.NaN)).toBe('—');
  });
});

describe('figures', () => {
  it.each([
    [3, 4, 5, '2.00'],
    [4, 0, 6, '10.00'],
    [0, 0, 0, '0.00'],
    [7, 3, 0, '2.33'],
  ])('KDA %d/%d/%d → %s', (k, d, a, text) => {
    expect(formatKda(k, d, a)).toBe(text);
  });

  it.each([
    [4, 6, 30, '33%'],
    [1, 0, 8, '13%'],
    // 57 / 200 × 100 is 28.4999… in floating point; the rate must still round up.
    [50, 7, 200, '29%'],
    [3, 2, 0, '—'],
  ])('kill participation %d + %d of %d → %s', (k, a, team, text) => {
    expect(formatPercent(killParticipation(k, a, team))).toBe(text);
  });

  it.each([
    [0, 0, 0],
    [5, 10, 50],
    [57, 200, 28.5],
  ])('win rate %d of %d → %d', (wins, games, rate) => {
    expect(winRate(wins, games)).toBe(rate);
  });

  it('compares the win tone unrounded', () => {
    expect(isWinningRate(50)).toBe(true);
    expect(isWinningRate(49.6)).toBe(false);
    expect(formatPercent(49.6)).toBe('50%');
  });

  it.each([
    [200, 1800, '6.7'],
    [30, 1200, '1.5'],
    [200, 0, '0'],
    [0, 1800, '0.0'],
  ])('per minute: %d over %d s → %s', (value, seconds, text) => {
    expect(formatPerMinute(value, seconds)).toBe(text);
  });
});

describe('rank codes', () => {
  it.each([
    ['IRON', 'IV', 'I4', 'text-faint'],
    ['BRONZE', 'III', 'B3', 'text-amber'],
    ['SILVER', 'I', 'S1', 'text-dim'],
    ['GOLD', 'II', 'G2', 'text-amber'],
    ['gold', 'ii', 'G2', 'text-amber'],
    ['PLATINUM', 'I', 'P1', 'text-cyan'],
    ['EMERALD', 'IV', 'E4', 'text-cyan'],
    ['DIAMOND', null, 'D', 'text-cyan'],
    ['MASTER', 'I', 'MS', 'text-magenta'],
    ['GRANDMASTER', null, 'GM', 'text-magenta'],
    ['CHALLENGER', 'I', 'CH', 'text-amber'],
    ['UNRANKED', 'II', '—', 'text-faint'],
    ['WOOD', 'V', 'W', 'text-faint'],
    ['constructor', 'toString', 'C', 'text-faint'],
  ])('%s %s → %s in %s', (tier, division, code, colour) => {
    expect(tierAbbreviation(tier, division)).toBe(code);
    expect(tierColourClass(tier)).toBe(colour);
  });

  it.each([
    ['I', '1'],
    ['iv', '4'],
    ['V', ''],
    ['', ''],
    [null, ''],
    ['__proto__', ''],
  ])('division %s → "%s"', (division, digit) => {
    expect(divisionDigit(division)).toBe(digit);
  });

  it.each([
    ['GOLD', 'II', 57, 'Gold II · 57 LP'],
    ['MASTER', null, 0, 'Master · 0 LP'],
    ['GOLD', 'II', null, 'Gold II'],
    ['gOLD', '', undefined, 'gold'],
  ])('tooltip of %s %s %s → %s', (tier, division, lp, text) => {
    expect(rankTooltip(tier, division, lp)).toBe(text);
  });
});

describe('matchPath', () => {
  it.each([
    ['EUW1_7001', undefined, '/m/EUW1_7001'],
    ['EUW1_7001', null, '/m/EUW1_7001'],
    ['EUW1_7001', 'puuid-A', '/m/EUW1_7001?root=puuid-A'],
    ['a/b?c#d', 'x&y=z', '/m/a%2Fb%3Fc%23d?root=x%26y%3Dz'],
  ])('%s from %s → %s', (id, root, path) => {
    expect(matchPath(id, root)).toBe(path);
  });
});

describe('uniqueKeys', () => {
  it('gives distinct keys when ids repeat, whatever the ids contain', () => {
    const keys = uniqueKeys(['EUW1_3', 'EUW1_1', 'EUW1_3', '1:EUW1_3', 'EUW1_3']);
    expect(new Set(keys).size).toBe(5);
    // A list without repeats keeps one key per id, so rows keep their identity across reloads.
    expect(uniqueKeys(['b', 'a'])).toEqual(uniqueKeys(['a', 'b']).reverse());
  });
});
