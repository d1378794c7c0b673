import type { CoPlayer } from '../../api/types';

export const COPLAYER_PAGE_SIZE = 20;

export type CoplayerSortKey = 'totalGames' | 'gamesWith' | 'winrateWith' | 'gamesVs' | 'winrateVs';

/** The sortable columns in table order, with their heads. */
export const SORT_COLUMNS: readonly { key: CoplayerSortKey; label: string }[] = [
  { key: 'totalGames', label: 'Total' },
  { key: 'gamesWith', label: 'Avec (W-L)' },
  { key: 'winrateWith', label: 'WR avec' },
  { key: 'gamesVs', label: 'Contre (W-L)' },
  { key: 'winrateVs', label: 'WR contre' },
];

// A rate as a fraction; −1 without games, so those players come after everyone with a rate.
const rate = (wins: number, games: number) => (games > 0 ? wins / games : -1);

export function coplayerSortValue(coplayer: CoPlayer, key: CoplayerSortKey): number {
  switch (key) {
    case 'totalGames':
      return coplayer.totalGames;
    case 'gamesWith':
      return coplayer.gamesWith;
    case 'winrateWith':
      return rate(coplayer.winsWith, coplayer.gamesWith);
    case 'gamesVs':
      return coplayer.gamesVs;
    case 'winrateVs':
      return rate(coplayer.winsVs, coplayer.gamesVs);
  }
}

/** "gameName#tagLine" when both are known, else the start of the puuid. */
export function coplayerDisplayName(coplayer: Pick<CoPlayer, 'puuid' | 'gameName' | 'tagLine'>): string {
  return coplayer.gameName !== null && coplayer.tagLine !== null
    ? `${coplayer.gameName}#${coplayer.tagLine}`
    : coplayer.puuid.slice(0, 12);
}

export interface CoplayerView {
  /** The entries the search keeps, in sort order. */
  kept: CoPlayer[];
  pageCount: number;
  /** The kept entries of the asked page. */
  rows: CoPlayer[];
}

/**
 * The search (name#tag or a piece of the puuid, any case), the sort (largest first; the sort is
 * stable, so equal values keep the back-end's order) and the page.
 */
export function coplayerView(
  coplayers: readonly CoPlayer[],
  search: string,
  sortKey: CoplayerSortKey,
  page: number,
): CoplayerView {
  const q = search.trim().toLowerCase();
  const found =
    q === ''
      ? [...coplayers]
      : coplayers.filter(
          (c) =>
            `${c.gameName ?? ''}#${c.tagLine ?? ''}`.toLowerCase().includes(q) || c.puuid.toLowerCase().includes(q),
        );
  const kept = found.sort((a, b) => coplayerSortValue(b, sortKey) - coplayerSortValue(a, sortKey));
  const pageCount = Math.max(1, Math.ceil(kept.length / COPLAYER_PAGE_SIZE));
  const rows = kept.slice(page * COPLAYER_PAGE_SIZE, (page + 1) * COPLAYER_PAGE_SIZE);
  return { kept, pageCount, rows };
}
