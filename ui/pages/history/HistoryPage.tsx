import { useEffect, useMemo, useState, type ReactNode } from 'react';
import { useLocation, useParams } from 'react-router';
import { nativeApi } from '../../api/nativeApi';
import type { DailyPlay } from '../../api/types';
import { useAddressRiotId } from '../../hooks/useAddressRiotId';
import { usePlayerList } from '../../hooks/usePlayerList';
import { useSequenceGuard } from '../../hooks/useSequenceGuard';
import { ProfileNav } from '../../components/ProfileNav';
import { ProfileSection } from '../../components/ProfileSection';
import { SeasonSelect } from '../../components/SeasonSelect';
import { ALL_SEASONS, useSeasonParam, useSeasons } from '../../data/seasons';
import type { CalendarSelection } from '../../lib/calendar';
import {
  ALL_CHAMPIONS,
  HISTORY_FETCH_LIMIT,
  HISTORY_PAGE_SIZE,
  QUEUE_FILTERS,
  QUEUE_FILTER_LABELS,
  ROLE_FILTERS,
  ROLE_FILTER_LABELS,
  activeFilterCount,
  championChoices,
  dailyPlay,
  dateMatches,
  filterHistory,
  formatWindowDays,
  historyWindow,
  queueCounts,
  type QueueFilter,
  type RoleFilter,
} from '../../lib/history';
import { useEntryState } from '../../hooks/entryState';
import { ActivityCalendar } from './ActivityCalendar';
import { ChampionFilter } from './ChampionFilter';
import { DayGroupedMatchList } from './DayGroupedMatchList';
import { SeasonComparePanel } from './SeasonComparePanel';

const fetchHistory = (puuid: string, seasonCode: string | null) =>
  nativeApi.getMatchHistory(puuid, seasonCode, HISTORY_FETCH_LIMIT);

interface FilterButtonsProps<K extends string> {
  keys: readonly K[];
  value: K;
  onChange: (key: K) => void;
  label: (key: K) => ReactNode;
}

/** A row of buttons of which one, the active filter, is lit. */
function FilterButtons<K extends string>({ keys, value, onChange, label }: FilterButtonsProps<K>) {
  return keys.map((key) => (
    <button
      key={key}
      type="button"
      aria-pressed={value === key}
      onClick={() => onChange(key)}
      className={`px-3 py-1.5 text-xs font-bold tracking-[0.1em] cursor-pointer ${
        value === key ? 'win-bg' : 'bg-bg-2 text-dim hover:text-text'
      }`}
    >
      {label(key)}
    </button>
  ));
}

/**
 * The played days of one comparison panel's season, made from its games like the page's own
 * calendar, so that a game sits on the same local day in every calendar; only the latest
 * request's answer shows.
 */
function useCompareDays(side: 'left' | 'right', puuid: string | null, code: string | null): DailyPlay[] | null {
  const [held, setHeld] = useState<{ puuid: string; code: string; days: DailyPlay[] } | null>(null);
  const guard = useSequenceGuard(puuid, code);
  useEffect(() => {
    if (puuid === null || code === null) return;
    const ticket = guard.begin('days');
    nativeApi.getMatchHistory(puuid, code, HISTORY_FETCH_LIMIT).then(
      (games) => {
        if (ticket.current()) setHeld({ puuid, code, days: dailyPlay(games) });
      },
      (err: unknown) => {
        if (ticket.current()) console.error(`${side} compare fetch failed`, err);
      },
    );
  }, [puuid, code, guard, side]);
  return held !== null && held.puuid === puuid && held.code === code ? held.days : null;
}

function selectionText(selection: CalendarSelection): string {
  return selection.kind === 'day' ? `FILTRÉ ${selection.date}` : `FILTRÉ MOIS ${selection.month + 1}/${selection.year}`;
}

export function HistoryPage() {
  const params = useParams();
  const gameName = params.gameName ?? '';
  const tagLine = params.tagLine ?? '';
  const { seasonCode, setSeasonCode, selectorValue } = useSeasonParam();
  const seasons = useSeasons();

  const {
    profile,
    list: matches,
    listSeasonCode,
    loading,
    error,
  } = usePlayerList(gameName, tagLine, seasonCode, fetchHistory);
  const puuid = profile?.puuid ?? null;
  // Back to this page finds it as it was left: its filters, calendar selection, comparison and
  // games shown.
  const [queue, setQueue] = useEntryState<QueueFilter>('history.queue', 'ALL');
  const [role, setRole] = useEntryState<RoleFilter>('history.role', 'ALL');
  const [champion, setChampion] = useEntryState('history.champion', ALL_CHAMPIONS);
  const [selection, setSelection] = useEntryState<CalendarSelection | null>('history.selection', null);
  const [visible, setVisible] = useEntryState('history.visible', HISTORY_PAGE_SIZE);
  const [compare, setCompare] = useEntryState<{ left: string | null; right: string | null }>('history.compare', {
    left: null,
    right: null,
  });

  // A calendar day belongs to one player's season: another player or season starts without one.
  const riotId = useAddressRiotId(gameName, tagLine);
  const addressKey = JSON.stringify([riotId, seasonCode]);
  const [selectionFor, setSelectionFor] = useState(addressKey);
  if (selectionFor !== addressKey) {
    setSelectionFor(addressKey);
    setSelection(null);
  }

  // The games drawn are seen in the window of the season they were loaded for, so that they stay
  // drawn while another season of the same player loads.
  const season = seasons.find((s) => s.code === listSeasonCode);
  // "Now" is read when the window is worked out, and stays put while the page is open.
  const timeWindow = useMemo(() => historyWindow(seasons, season, Date.now()), [seasons, season]);
  const dated = useMemo(() => dateMatches(matches), [matches]);
  const days = useMemo(() => dailyPlay(matches), [matches]);
  const counts = useMemo(() => queueCounts(matches), [matches]);
  const choices = useMemo(() => championChoices(matches, timeWindow), [matches, timeWindow]);
  const filters = useMemo(() => ({ queue, role, champion, selection }), [queue, role, champion, selection]);
  const filtered = useMemo(() => filterHistory(dated, timeWindow, filters), [dated, timeWindow, filters]);

  // A changed filter or another address (player or season) shows the first page again (set while
  // drawing, so the longer list is never drawn first).
  const { key: entry } = useLocation();
  const filterKey = JSON.stringify([queue, role, champion, selection]);
  const pageKey = `${entry}:${filterKey}`;
  const [pageFor, setPageFor] = useState(pageKey);
  if (pageFor !== pageKey) {
    setPageFor(pageKey);
    setVisible(HISTORY_PAGE_SIZE);
  }
  const shown = useMemo(() => filtered.slice(0, visible), [filtered, visible]);
  const remaining = filtered.length - shown.length;

  const leftDays = useCompareDays('left', puuid, compare.left);
  const rightDays = useCompareDays('right', puuid, compare.right);

  // Until the player's games are there the page says it loads them: no count drawn as zero.
  if (error !== null || profile === null || (loading && matches.length === 0)) {
    return (
      <>
        <ProfileNav gameName={gameName} tagLine={tagLine} />
        <div className="max-w-[1280px] mx-auto px-8 py-16">
          {error !== null ? (
            <div className="mono text-sm text-magenta wrap-anywhere" role="alert">
              {error}
            </div>
          ) : (
            <div className="display text-[36px] text-dim animate-pulse">LOADING ····</div>
          )}
        </div>
      </>
    );
  }

  const activeCount = activeFilterCount(filters);
  const resetFilters = () => {
    setQueue('ALL');
    setRole('ALL');
    setChampion(ALL_CHAMPIONS);
    setSelection(null);
  };
  const comparing = compare.left !== null && compare.right !== null;
  const openComparison = () => {
    const first = seasons[0];
    if (first === undefined) return;
    setCompare({
      left: seasonCode ?? first.code,
      right: seasons.find((s) => s.code !== seasonCode)?.code ?? null,
    });
  };
  const otherQueue: QueueFilter | null =
    queue === 'RANKED_SOLO_5x5' ? 'RANKED_FLEX_SR' : queue === 'RANKED_FLEX_SR' ? 'RANKED_SOLO_5x5' : null;
  const emptyHint =
    otherQueue !== null && counts[otherQueue] > 0 ? (
      <button type="button" onClick={() => setQueue(otherQueue)} className="mt-3 eyebrow-cyan hover:underline cursor-pointer">
        ↳ {counts[otherQueue]} GAMES EN {QUEUE_FILTER_LABELS[otherQueue]} →
      </button>
    ) : null;

  return (
    <>
      <ProfileNav gameName={profile.gameName} tagLine={profile.tagLine} />
      <div className="max-w-[1280px] mx-auto px-8 pt-8">
        <div className="eyebrow">SECTION · MATCH HISTORY</div>
        <h1 className="display text-[56px] leading-[0.95] m-0 mt-2">
          HISTORIQUE<span className="text-faint"> · {profile.gameName.toUpperCase()}</span>
        </h1>

        <div className="flex flex-wrap items-center gap-2 mt-6" data-testid="queue-filters">
          <FilterButtons
            keys={QUEUE_FILTERS}
            value={queue}
            onChange={setQueue}
            label={(key) => (
              <>
                {QUEUE_FILTER_LABELS[key]} <span className="mono opacity-60">{counts[key]}G</span>
              </>
            )}
          />
          <span className="w-4" />
          <span className="eyebrow">SAISON</span>
          <SeasonSelect
            value={selectorValue}
            onChange={(value) => setSeasonCode(value === ALL_SEASONS ? null : value)}
            currentMark=" · LIVE"
          />
        </div>

        <div className="flex flex-wrap items-center gap-2 mt-3" data-testid="role-filters">
          <FilterButtons keys={ROLE_FILTERS} value={role} onChange={setRole} label={(key) => ROLE_FILTER_LABELS[key]} />
          <span className="w-4" />
          <ChampionFilter value={champion} onChange={setChampion} champions={choices.names} stats={choices.stats} />
          <button
            type="button"
            onClick={resetFilters}
            disabled={activeCount === 0}
            className="px-3 py-1.5 text-xs font-bold tracking-[0.1em] text-dim hover:text-magenta cursor-pointer disabled:opacity-30 disabled:cursor-not-allowed"
          >
            ✕ RESET {activeCount > 0 ? `(${activeCount})` : ''}
          </button>
        </div>

        <ProfileSection
          id="01"
          title="ACTIVITÉ"
          kicker={formatWindowDays(timeWindow)}
          aside={
            comparing ? (
              <button
                type="button"
                onClick={() => setCompare({ left: null, right: null })}
                className="eyebrow text-magenta cursor-pointer hover:underline"
              >
                ✕ FERMER COMPARAISON
              </button>
            ) : (
              <button
                type="button"
                onClick={openComparison}
                disabled={seasons.length < 2}
                className="eyebrow-cyan cursor-pointer hover:underline disabled:opacity-30 disabled:cursor-not-allowed"
              >
                ⇄ COMPARER 2 SAISONS
              </button>
            )
          }
        >
          {comparing ? (
            <div className="flex gap-4">
              <SeasonComparePanel
                accent="cyan"
                selectedCode={compare.left ?? ''}
                onSelect={(code) => setCompare((c) => ({ ...c, left: code }))}
                seasons={seasons}
                daily={leftDays}
                season={seasons.find((s) => s.code === compare.left)}
              />
              <SeasonComparePanel
                accent="amber"
                selectedCode={compare.right ?? ''}
                onSelect={(code) => setCompare((c) => ({ ...c, right: code }))}
                seasons={seasons}
                daily={rightDays}
                season={seasons.find((s) => s.code === compare.right)}
              />
            </div>
          ) : (
            <ActivityCalendar
              daily={days}
              startAt={timeWindow.startAt}
              endAt={timeWindow.endAt}
              selectedFilter={selection}
              onSelectFilter={setSelection}
            />
          )}
        </ProfileSection>

        <ProfileSection
          id="02"
          title="GAMES"
          kicker={
            <>
              {QUEUE_FILTER_LABELS[queue]} · {filtered.length} GAMES
              {selection !== null && <span className="text-cyan"> · {selectionText(selection)}</span>}
            </>
          }
          aside={
            <>
              {selection !== null && (
                <button type="button" onClick={() => setSelection(null)} className="eyebrow-cyan cursor-pointer hover:underline">
                  ✕ CLEAR FILTRE
                </button>
              )}
              <span className="eyebrow" data-testid="shown-count">
                {shown.length} / {filtered.length} AFFICHÉS
              </span>
            </>
          }
        >
          <div key={filterKey} className="fade-in" data-testid="history-list">
            <DayGroupedMatchList matches={shown} rootPuuid={profile.puuid} emptyHint={emptyHint} />
          </div>
          {remaining > 0 && (
            <button
              type="button"
              onClick={() => setVisible(visible + HISTORY_PAGE_SIZE)}
              className="mt-4 w-full py-3 tile display text-[18px] text-cyan hover:bg-bg-3 cursor-pointer"
            >
              ▼ LOAD MORE {Math.min(HISTORY_PAGE_SIZE, remaining)}
            </button>
          )}
        </ProfileSection>
        <div className="h-12" />
      </div>
    </>
  );
}
