import { describe, expect, it } from 'vitest';
import { crawlNoticeOf, crawlNoticeState, failedMatchesNotice } from '../../lib/crawlNotice';

describe('failed matches notice', () => {
  it.each([
    [0, null],
    [-1, null],
    [1, "Erreur : 1 match n'a pas pu être récupéré. Un refresh le récupère à nouveau."],
    [5, "Erreur : 5 matchs n'ont pas pu être récupérés. Un refresh les récupère à nouveau."],
  ])('%d failed → %s', (failedMatches, notice) => {
    expect(failedMatchesNotice({ failedMatches })).toBe(notice);
  });

  it('travels in the navigation state only when a match failed', () => {
    expect(crawlNoticeState({ failedMatches: 0 })).toBeUndefined();
    expect(crawlNoticeOf(crawlNoticeState({ failedMatches: 2 }))).toBe(failedMatchesNotice({ failedMatches: 2 }));
    for (const state of [undefined, null, 'text', { crawlNotice: 3 }, { other: 'x' }]) {
      expect(crawlNoticeOf(state)).toBeNull();
    }
  });
});
