// Rules of the history page: its time window, its filters, counts and day groups. No React here.

import type { DailyPlay, MatchHistoryEntry, Season } from '../api/types';
import { toLocalIsoDate, type CalendarSelection } from './calendar';
import { winRate } from './stats';

export const HISTORY_PAGE_SIZE = 20;
export const HISTORY_FETCH_LIMIT = 5000;
export const DAY_MS = 86_400_000;
/** Without a season to go by: the last 2,880 hours. */
export const FALLBACK_WINDOW_MS = 2880 * 3600_000;

export type QueueFilter = 'ALL' | 'RANKED_SOLO_5x5' | 'RANKED_FLEX_SR';
export const QUEUE_FILTERS: readonly QueueFilter[] = ['ALL', 'RANKED_SOLO_5x5', 'RANKED_FLEX_SR'];
export const QUEUE_FILTER_LABELS: Readonly<Record<QueueFilter, string>> = {
  ALL: 'TOUTES',
  RANKED_SOLO_5x5: 'SOLO/DUO',
  RANKED_FLEX_SR: 'FLEX',
};
const QUEUE_IDS: Readonly<Record<QueueFilter, number | null>> = { ALL: null, RANKED_SOLO_5x5: 420, RANKED_FLEX_SR: 440 };

export type RoleFilter = 'ALL' | 'TOP' | 'JUNGLE' | 'MIDDLE' | 'BOTTOM' | 'UTILITY';
export const ROLE_FILTERS: readonly RoleFilter[] = ['ALL', 'TOP', 'JUNGLE', 'MIDDLE', 'BOTTOM', 'UTILITY'];
export const ROLE_FILTER_LABELS: Readonly<Record<RoleFilter, string>> = {
  ALL: 'All',
  TOP: 'Top',
  JUNGLE: 'Jungle',
  MIDDLE: 'Mid',
  BOTTOM: 'Bot',
  UTILITY: 'Support',
};

export const ALL_CHAMPIONS = 'ALL';

export interface TimeWindow {
  startAt: number;
  endAt: number;
}

/**
 * The season of the address when the list holds it (a running season ends now); otherwise from the
 * earliest season's start, or the last 2,880 hours without a list, up to now.
 */
export function historyWindow(seasons: readonly Season[], season: Season | undefined, now: number): TimeWindow {
  if (season !== undefined) return { startAt: season.startAt, endAt: season.endAt ?? now };
  if (seasons.length === 0) return { startAt: now - FALLBACK_WINDOW_MS, endAt: now };
  return { startAt: Math.min(...seasons.map((s) => s.startAt)), endAt: now };
}

/** "{n} JOURS", at least 1. */
export function formatWindowDays({ startAt, endAt }: TimeWindow): string {
  return `${Math.max(1, Math.ceil((endAt - startAt) / DAY_MS))} JOURS`;
}

/** A game with its local calendar day, worked out once per load rather than once per filter change. */
export interface DatedMatch {
  match: MatchHistoryEntry;
  day: string;
  year: number;
  month: number;
}

/** The games newest first (ties keep the order received), each with its local day. */
export function dateMatches(matches: readonly MatchHistoryEntry[]): DatedMatch[] {
  const dated = matches.map((match) => {
    const d = new Date(match.gameCreation);
    return { match, day: toLocalIsoDate(d), year: d.getFullYear(), month: d.getMonth() };
  });
  return dated.sort((a, b) => b.match.gameCreation - a.match.gameCreation);
}

export const inWindow = (m: MatchHistoryEntry, w: TimeWindow) => w.startAt <= m.gameCreation && m.gameCreation <= w.endAt;

export interface HistoryFilters {
  queue: QueueFilter;
  role: RoleFilter;
  champion: string;
  selection: CalendarSelection | null;
}

/** The games of the window that pass every filter, newest first. */
export function filterHistory(dated: readonly DatedMatch[], w: TimeWindow, f: HistoryFilters): MatchHistoryEntry[] {
  const queueId = QUEUE_IDS[f.queue];
  const { selection } = f;
  const kept: MatchHistoryEntry[] = [];
  for (const d of dated) {
    const m = d.match;
    if (!inWindow(m, w)) continue;
    if (queueId !== null && m.queueId !== queueId) continue;
    if (f.role !== 'ALL' && m.position !== f.role) continue;
    if (f.champion !== ALL_CHAMPIONS && m.championName !== f.champion) continue;
    if (selection?.kind === 'day' && d.day !== selection.date) continue;
    if (selection?.kind === 'month' && (d.year !== selection.year || d.month !== selection.month)) continue;
    kept.push(m);
  }
  return kept;
}

/** Counts over every loaded game, whatever the window. */
export function queueCounts(matches: readonly MatchHistoryEntry[]): Record<QueueFilter, number> {
  let solo = 0;
  let flex = 0;
  for (const m of matches) {
    if (m.queueId === 420) solo += 1;
    else if (m.queueId === 440) flex += 1;
  }
  return { ALL: matches.length, RANKED_SOLO_5x5: solo, RANKED_FLEX_SR: flex };
}

export interface ChampionRecord {
  games: number;
  wins: number;
}

export interface ChampionChoices {
  /** Most games first, ties by name in locale order. */
  names: string[];
  stats: Map<string, ChampionRecord>;
}

/** The champions of the games in the window, before any other filter. */
export function championChoices(matches: readonly MatchHistoryEntry[], w: TimeWindow): ChampionChoices {
  const stats = new Map<string, ChampionRecord>();
  for (const m of matches) {
    if (!inWindow(m, w)) continue;
    const record = stats.get(m.championName) ?? { games: 0, wins: 0 };
    record.games += 1;
    if (m.win) record.wins += 1;
    stats.set(m.championName, record);
  }
  const names = [...stats.keys()].sort(
    (a, b) => (stats.get(b)?.games ?? 0) - (stats.get(a)?.games ?? 0) || a.localeCompare(b),
  );
  return { names, stats };
}

export function activeFilterCount(f: HistoryFilters): number {
  return (
    Number(f.queue !== 'ALL') + Number(f.role !== 'ALL') + Number(f.champion !== ALL_CHAMPIONS) + Number(f.selection !== null)
  );
}

export interface DayGroup {
  day: string;
  matches: MatchHistoryEntry[];
  seconds: number;
  wins: number;
}

/** The games of each local day in one group; groups in the order of their first game. */
export function groupByDay(matches: readonly MatchHistoryEntry[]): DayGroup[] {
  const groups = new Map<string, DayGroup>();
  for (const m of matches) {
    const day = toLocalIsoDate(new Date(m.gameCreation));
    let group = groups.get(day);
    if (group === undefined) {
      group = { day, matches: [], seconds: 0, wins: 0 };
      groups.set(day, group);
    }
    group.matches.push(m);
    group.seconds += m.gameDuration;
    if (m.win) group.wins += 1;
  }
  return [...groups.values()];
}

/**
 * The calendar's days made from the games themselves. The back-end's daily records count its own
 * (UTC) days, the list local ones: a day chosen in the calendar must hold the games it shows.
 */
export function dailyPlay(matches: readonly MatchHistoryEntry[]): DailyPlay[] {
  return groupByDay(matches).map(({ day, matches: games, seconds, wins }) => ({ date: day, seconds, games: games.length, wins }));
}

/** "{h}h {m}min", the hours only when there is at least one. */
export function formatPlayTime(seconds: number): string {
  const h = Math.floor(seconds / 3600);
  const m = Math.floor((seconds % 3600) / 60);
  return h > 0 ? `${h}h ${m}min` : `${m}min`;
}

/** The day header's tone: cyan from 50 %, magenta above 0, none at 0. */
export function dayRateTone(wins: number, games: number): 'cyan' | 'magenta' | null {
  const p = winRate(wins, games);
  if (p >= 50) return 'cyan';
  return p > 0 ? 'magenta' : null;
}
