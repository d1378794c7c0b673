import { useSearchParams } from 'react-router';
import { activeTabKey, type MatchTabKey } from './matchFrame';

export interface MatchQuery {
  /** The player whose pages led here. */
  root: string | null;
  /** The BUILD & RUNES tab's chosen player. */
  player: string | null;
  active: MatchTabKey;
  selectTab(key: MatchTabKey): void;
  onSelectPlayer(puuid: string): void;
}

/**
 * The match page's address state. Choices replace the current history entry, keeping every other
 * key, so BACK leaves the match in one step.
 */
export function useMatchQuery(): MatchQuery {
  const [query, setQuery] = useSearchParams();
  const replace = (key: string, value: string | null) => {
    const next = new URLSearchParams(query);
    if (value === null) next.delete(key);
    else next.set(key, value);
    setQuery(next, { replace: true });
  };
  return {
    root: query.get('root'),
    player: query.get('player'),
    active: activeTabKey(query.get('tab')),
    selectTab: (key) => replace('tab', key === 'overview' ? null : key),
    onSelectPlayer: (puuid) => replace('player', puuid),
  };
}
