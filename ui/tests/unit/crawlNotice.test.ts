import { describe, expect, it } from 'vitest';
import { crawlFailureParts, failedIdPagesNotice, failedMatchesNotice, seasonFailureParts } from '../../lib/crawlNotice';

describe('failed matches notice', () => {
  it.each([
    [0, null],
    [-1, null],
    [1, "Erreur : 1 match n'a pas pu être récupéré. Un refresh le récupère à nouveau."],
    [5, "Erreur : 5 matchs n'ont pas pu être récupérés. Un refresh les récupère à nouveau."],
  ])('%d failed → %s', (failedMatches, notice) => {
    expect(failedMatchesNotice({ failedMatches })).toBe(notice);
  });
});

describe('failed id pages notice', () => {
  it.each([
    [0, null],
    [-1, null],
    [1, "Erreur : 1 tranche de la liste des matchs n'a pas pu être lue jusqu'au bout, la liste est incomplète. Un refresh la complète."],
    [3, "Erreur : 3 tranches de la liste des matchs n'ont pas pu être lues jusqu'au bout, la liste est incomplète. Un refresh la complète."],
  ])('%d unread → %s', (failedIdPages, notice) => {
    expect(failedIdPagesNotice({ failedIdPages })).toBe(notice);
  });
});

describe('crawl failure parts', () => {
  const twoMatches = "Erreur : 2 matchs n'ont pas pu être récupérés. Un refresh les récupère à nouveau.";
  const onePage = "Erreur : 1 tranche de la liste des matchs n'a pas pu être lue jusqu'au bout, la liste est incomplète. Un refresh la complète.";
  it.each([
    [null, []],
    [{ failedMatches: 0, failedIdPages: 0 }, []],
    [{ failedMatches: 2, failedIdPages: 0 }, [twoMatches]],
    [{ failedMatches: 0, failedIdPages: 1 }, [onePage]],
    [{ failedMatches: 2, failedIdPages: 1 }, [twoMatches, onePage]],
  ])('%j → every failure, as an error', (summary, texts) => {
    expect(crawlFailureParts(summary)).toEqual(texts.map((text) => ({ text, error: true })));
  });
});

describe('season failure parts', () => {
  const matches = (n: number) => `Erreur : ${n} matchs n'ont pas pu être récupérés. Un refresh les récupère à nouveau.`;
  const failed = (failedMatches: number) => ({ failedMatches, failedIdPages: 0 });
  const lasts = new Map<string | null, { failedMatches: number; failedIdPages: number }>([
    ['S1', failed(5)],
    ['S2', failed(2)],
    ['S3', failed(0)],
  ]);
  const withoutCode = new Map([[null, failed(3)]]);
  const label = (code: string) => `Split ${code}`;
  // S2 is the current season unless the season list has not arrived.
  it.each([
    ['its own season', lasts, 'S1', 'S2', [matches(5)]],
    ['another season', lasts, 'S2', 'S2', [matches(2)]],
    ['a season whose crawl failed nothing', lasts, 'S3', 'S2', []],
    ['a season never crawled', lasts, 'S4', 'S2', []],
    ['all seasons, each named', lasts, null, 'S2', [`Split S1 · ${matches(5)}`, `Split S2 · ${matches(2)}`]],
    ['the current season, crawled without its code', withoutCode, 'S2', 'S2', [matches(3)]],
    ['another season than the one crawled without code', withoutCode, 'S1', 'S2', []],
    ['all seasons, the one crawled without code not known', withoutCode, null, null, [matches(3)]],
  ])('%s', (_, crawls, shown, current, texts) => {
    expect(seasonFailureParts(crawls, shown, current, label)).toEqual(texts.map((text) => ({ text, error: true })));
  });
});
