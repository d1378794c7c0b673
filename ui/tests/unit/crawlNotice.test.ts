import { describe, expect, it } from 'vitest';
import { crawlFailureParts, failedIdPagesNotice, failedMatchesNotice } from '../../lib/crawlNotice';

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
