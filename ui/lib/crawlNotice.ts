import type { CrawlSummary } from '../api/types';

/**
 * What the player page says of the matches a crawl could not fetch or upload, or null when none
 * failed. It starts with "Erreur" so the notice line draws it in the error colour.
 */
export function failedMatchesNotice(summary: Pick<CrawlSummary, 'failedMatches'> | null): string | null {
  const failed = summary?.failedMatches ?? 0;
  if (!(failed > 0)) return null;
  return failed === 1
    ? "Erreur : 1 match n'a pas pu être récupéré. Un refresh le récupère à nouveau."
    : `Erreur : ${failed} matchs n'ont pas pu être récupérés. Un refresh les récupère à nouveau.`;
}

/** The navigation state that hands a crawl's notice to the player page it opens. */
export interface CrawlNoticeState {
  crawlNotice: string;
}

export function crawlNoticeState(summary: Pick<CrawlSummary, 'failedMatches'> | null): CrawlNoticeState | undefined {
  const notice = failedMatchesNotice(summary);
  return notice === null ? undefined : { crawlNotice: notice };
}

/** The notice carried by a location's state, if any. */
export function crawlNoticeOf(state: unknown): string | null {
  if (typeof state !== 'object' || state === null || !Object.hasOwn(state, 'crawlNotice')) return null;
  const notice = (state as CrawlNoticeState).crawlNotice;
  return typeof notice === 'string' ? notice : null;
}
