import type { CrawlSummary } from '../api/types';

/** One part of a notice line, drawn in the error colour or in the notice's own colour. */
export interface NoticePart {
  text: string;
  error: boolean;
}

/**
 * What the player page says of the matches a crawl could not fetch or upload, or null when none
 * failed.
 */
export function failedMatchesNotice(summary: Pick<CrawlSummary, 'failedMatches'> | null): string | null {
  const failed = summary?.failedMatches ?? 0;
  if (!(failed > 0)) return null;
  return failed === 1
    ? "Erreur : 1 match n'a pas pu être récupéré. Un refresh le récupère à nouveau."
    : `Erreur : ${failed} matchs n'ont pas pu être récupérés. Un refresh les récupère à nouveau.`;
}

/**
 * What it says of the match list the crawl could not read to its end, or null when it read it all.
 * Each failed page ends the listing of its slice (one queue over a span of dates): what follows it
 * in that slice goes unread, so the line counts slices, not single pages.
 */
export function failedIdPagesNotice(summary: Pick<CrawlSummary, 'failedIdPages'> | null): string | null {
  const failed = summary?.failedIdPages ?? 0;
  if (!(failed > 0)) return null;
  return failed === 1
    ? "Erreur : 1 tranche de la liste des matchs n'a pas pu être lue jusqu'au bout, la liste est incomplète. Un refresh la complète."
    : `Erreur : ${failed} tranches de la liste des matchs n'ont pas pu être lues jusqu'au bout, la liste est incomplète. Un refresh la complète.`;
}

/** Everything a finished crawl could not do, as error parts (none when it did it all). */
export function crawlFailureParts(summary: Pick<CrawlSummary, 'failedMatches' | 'failedIdPages'> | null): NoticePart[] {
  return [failedMatchesNotice(summary), failedIdPagesNotice(summary)]
    .filter((text) => text !== null)
    .map((text) => ({ text, error: true }));
}

/**
 * What a page that shows the season `shown` (null: all seasons) tells of the last crawl of each
 * season, given by the season it fetched (null: the current one, not known then). A season's page
 * tells its own season's; the all-seasons page tells every season's, each after its label.
 */
export function seasonFailureParts(
  lastCrawls: ReadonlyMap<string | null, Pick<CrawlSummary, 'failedMatches' | 'failedIdPages'>>,
  shown: string | null,
  current: string | null,
  label: (season: string) => string,
): NoticePart[] {
  return [...lastCrawls].flatMap(([crawled, summary]) => {
    const season = crawled ?? current;
    if (shown !== null) return season === shown ? crawlFailureParts(summary) : [];
    const named = season === null ? '' : `${label(season)} · `;
    return crawlFailureParts(summary).map((part) => ({ ...part, text: named + part.text }));
  });
}
