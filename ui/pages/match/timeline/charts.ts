// Rules of the match charts: metrics, scales, series, paths, value formats, colours and
// annotations. Everything is in drawing units of a 1100 × 360 view box.
import type { ParticipantDetail, ParticipantFrame, TimelineEvent, TimelineFrame } from '../../../api/types';
import { NO_VALUE } from '../../../lib/numbers';
import { AMBER, BLUE_TEAM, RED_TEAM, teamColour } from './events';

export const VIEW_WIDTH = 1100;
export const VIEW_HEIGHT = 360;
export const PLOT_LEFT = 60;
export const PLOT_RIGHT = 1084;
export const PLOT_TOP = 28;
export const PLOT_BOTTOM = 330;
export const PLOT_WIDTH = PLOT_RIGHT - PLOT_LEFT;
export const PLOT_HEIGHT = PLOT_BOTTOM - PLOT_TOP;

export type MetricKey = 'gold' | 'damage' | 'tank' | 'xp' | 'cs';

export interface Metric {
  key: MetricKey;
  label: string;
  getValue: (frame: ParticipantFrame) => number;
}

export const METRICS: readonly [Metric, ...Metric[]] = [
  { key: 'gold', label: 'Gold cumulé', getValue: (f) => f.totalGold },
  { key: 'damage', label: 'Damage cumulé aux champions', getValue: (f) => f.totalDamageDoneToChampions },
  { key: 'tank', label: 'Damage subi cumulé', getValue: (f) => f.totalDamageTaken },
  { key: 'xp', label: 'XP cumulée', getValue: (f) => f.xp },
  { key: 'cs', label: 'CS cumulé', getValue: (f) => f.minionsKilled + f.jungleMinionsKilled },
];

export interface Point {
  ts: number;
  value: number;
}

/** T, the time of the last frame: the time axis runs from 0 to it. */
export function lastFrameTime(frames: readonly TimelineFrame[]): number {
  return frames.at(-1)?.timestampMs ?? 0;
}

/** How far along the game `ts` lies; a game of no length puts everything at its start. */
function timeFraction(ts: number, T: number): number {
  const f = ts / T;
  return T > 0 && Number.isFinite(f) ? f : 0;
}

export const xAt = (ts: number, T: number) => PLOT_LEFT + timeFraction(ts, T) * PLOT_WIDTH;

export function yAt(value: number, M: number): number {
  const f = value / M;
  return PLOT_TOP + (1 - (M > 0 && Number.isFinite(f) ? f : 0)) * PLOT_HEIGHT;
}

/** The five horizontal grid lines with their value labels, bottom first. */
export function gridLines(M: number): { y: number; label: string }[] {
  return [0, 0.25, 0.5, 0.75, 1].map((f) => ({ y: PLOT_TOP + (1 - f) * PLOT_HEIGHT, label: formatChartValue(M * f) }));
}

/** Minute labels every 5 minutes, or every 10 past 30 minutes of game. */
export function minuteTicks(T: number): { minute: number; x: number }[] {
  const n = T > 0 ? Math.ceil(T / 60_000) : 0;
  const step = n > 30 ? 10 : 5;
  const ticks: { minute: number; x: number }[] = [];
  for (let m = 0; m <= n; m += step) ticks.push({ minute: m, x: xAt(m * 60_000, T) });
  return ticks;
}

/** "M" then "L" per point, "x,y" with one decimal each. */
export function linePath(points: readonly Point[], T: number, M: number): string {
  return points
    .map((p, i) => `${i === 0 ? 'M' : 'L'}${xAt(p.ts, T).toFixed(1)},${yAt(p.value, M).toFixed(1)}`)
    .join(' ');
}

/** The area under a line, closed along the plot's bottom. */
export const areaPath = (line: string) => `${line} L${PLOT_RIGHT},${PLOT_BOTTOM} L${PLOT_LEFT},${PLOT_BOTTOM} Z`;

/** Per frame, the metric summed over each side's players; other puuids count for neither. */
export function sideSeries(
  frames: readonly TimelineFrame[],
  players: readonly ParticipantDetail[],
  getValue: (frame: ParticipantFrame) => number,
): { blue: Point[]; red: Point[] } {
  const sideOf = new Map<string, number>();
  for (const p of players) if (!sideOf.has(p.puuid)) sideOf.set(p.puuid, p.teamId);
  const blue: Point[] = [];
  const red: Point[] = [];
  for (const frame of frames) {
    let b = 0;
    let r = 0;
    for (const pf of frame.participants) {
      const side = sideOf.get(pf.puuid);
      if (side === BLUE_TEAM) b += getValue(pf);
      else if (side === RED_TEAM) r += getValue(pf);
    }
    blue.push({ ts: frame.timestampMs, value: b });
    red.push({ ts: frame.timestampMs, value: r });
  }
  return { blue, red };
}

/** The largest of 1 and every value of the series. */
export function seriesMax(...series: readonly (readonly Point[])[]): number {
  let m = 1;
  for (const s of series) for (const p of s) if (p.value > m) m = p.value;
  return m;
}

/** One point per frame that holds the player. */
export function playerSeries(
  frames: readonly TimelineFrame[],
  puuid: string,
  getValue: (frame: ParticipantFrame) => number,
): Point[] {
  const points: Point[] = [];
  for (const frame of frames) {
    const pf = frame.participants.find((p) => p.puuid === puuid);
    if (pf !== undefined) points.push({ ts: frame.timestampMs, value: getValue(pf) });
  }
  return points;
}

/** The largest of 1 and every frame entry's value, shown or not, player or not. */
export function frameMax(frames: readonly TimelineFrame[], getValue: (frame: ParticipantFrame) => number): number {
  let m = 1;
  for (const frame of frames) for (const pf of frame.participants) m = Math.max(m, getValue(pf));
  return m;
}

/** The series' value at `ts`, on the straight line between its neighbouring points. */
export function interpolateAt(series: readonly Point[], ts: number): number {
  const first = series[0];
  const last = series.at(-1);
  if (first === undefined || last === undefined) return 0;
  if (ts <= first.ts) return first.value;
  if (ts >= last.ts) return last.value;
  let p = first;
  for (const q of series) {
    if (p.ts <= ts && ts <= q.ts) {
      return q.ts === p.ts ? p.value : p.value + ((q.value - p.value) * (ts - p.ts)) / (q.ts - p.ts);
    }
    p = q;
  }
  return last.value;
}

/** Thousands as "12.3k" (one decimal, halves up, no larger unit); below, the rounded integer. */
export function formatChartValue(v: number): string {
  if (!Number.isFinite(v)) return NO_VALUE;
  // Tenths of a thousand counted as integers, so that 1,150 gives 1.2k and not 1.1k.
  if (v >= 1000) return `${(Math.round(v / 100) / 10).toFixed(1)}k`;
  return String(Math.round(v));
}

/** A signed difference: "+" for zero or more, the minus sign U+2212 below. */
export function formatSignedChartValue(d: number): string {
  return `${d >= 0 ? '+' : '\u2212'}${formatChartValue(Math.abs(d))}`;
}

export const BLUE_PALETTE = ['#7df3ff', '#3edbff', '#00d9ff', '#0098b8', '#00738c'] as const;
export const RED_PALETTE = ['#ffb1d8', '#ff80c0', '#ff2ea5', '#c41878', '#8e0f57'] as const;

/** h × 31 + code unit over the UTF-16 units, on signed 32 bits; the absolute value without wrap. */
export function puuidHash(puuid: string): number {
  let h = 0;
  for (let i = 0; i < puuid.length; i++) h = (Math.imul(h, 31) + puuid.charCodeAt(i)) | 0;
  return Math.abs(h);
}

/** A player's line colour: a shade of the side's colour chosen by the puuid. */
export function playerColour(teamId: number, puuid: string): string {
  const palette = teamId === BLUE_TEAM ? BLUE_PALETTE : RED_PALETTE;
  return palette[puuidHash(puuid) % palette.length] ?? palette[0];
}

export interface Annotation {
  ts: number;
  team: number | null;
  label: string;
  glyph: string;
  color: string;
}

const DRAKE_NAMES: ReadonlyMap<string, string> = new Map([
  ['FIRE_DRAGON', 'Drake Infernal'],
  ['AIR_DRAGON', 'Drake Cloud'],
  ['EARTH_DRAGON', 'Drake Mountain'],
  ['WATER_DRAGON', 'Drake Ocean'],
  ['CHEMTECH_DRAGON', 'Drake Chemtech'],
  ['HEXTECH_DRAGON', 'Drake Hextech'],
]);

export function drakeAnnotationName(monsterSubType: string | null): string | null {
  return (monsterSubType === null ? undefined : DRAKE_NAMES.get(monsterSubType)) ?? null;
}

function monsterAnnotation(event: TimelineEvent): { label: string; glyph: string } | null {
  switch (event.monsterType) {
    case 'DRAGON':
      return event.monsterSubType === 'ELDER_DRAGON'
        ? { label: 'Elder Dragon', glyph: 'E' }
        : { label: drakeAnnotationName(event.monsterSubType) ?? 'Drake', glyph: 'D' };
    case 'BARON_NASHOR':
      return { label: 'Baron Nashor', glyph: 'B' };
    case 'RIFTHERALD':
      return { label: 'Hérault', glyph: 'H' };
    case 'ATAKHAN':
      return { label: 'Atakhan', glyph: 'A' };
    default:
      return null;
  }
}

/** The marks drawn over both charts: first blood, aces, elite monsters and inhibitors. */
export function buildAnnotations(events: readonly TimelineEvent[]): Annotation[] {
  const out: Annotation[] = [];
  let firstBlood = false;
  for (const e of events) {
    if (e.kind === 'CHAMPION_SPECIAL_KILL') {
      if (e.killType === 'KILL_FIRST_BLOOD' && !firstBlood) {
        firstBlood = true;
        out.push({ ts: e.timestampMs, team: null, label: 'First Blood', glyph: 'F', color: AMBER });
      } else if (e.killType === 'KILL_ACE') {
        out.push({ ts: e.timestampMs, team: null, label: 'Ace', glyph: '★', color: AMBER });
      }
    } else if (e.kind === 'ELITE_MONSTER_KILL') {
      const mark = monsterAnnotation(e);
      if (mark !== null) out.push({ ts: e.timestampMs, team: e.killerTeamId, ...mark, color: teamColour(e.killerTeamId) });
    } else if (e.kind === 'BUILDING_KILL' && e.buildingType === 'INHIBITOR_BUILDING') {
      // The event names the side that lost the inhibitor; the mark goes to the side that took it.
      const team = e.teamId === BLUE_TEAM ? RED_TEAM : BLUE_TEAM;
      out.push({ ts: e.timestampMs, team, label: 'Inhibiteur', glyph: 'I', color: teamColour(team) });
    }
  }
  return out;
}

export interface ChartHover {
  svgX: number;
  ts: number;
}

export interface Box {
  left: number;
  width: number;
  height: number;
}

/**
 * Where the drawing's content starts and how much it is scaled: the view box is fitted whole
 * and centred in the element, so a panel wider than the drawing's proportions leaves margins.
 */
export function drawingFit(box: Box): { offset: number; scale: number } | null {
  if (!(box.width > 0 && box.height > 0)) return null;
  const scale = Math.min(box.width / VIEW_WIDTH, box.height / VIEW_HEIGHT);
  return { offset: (box.width - VIEW_WIDTH * scale) / 2, scale };
}

/** The hover under a pointer at `clientX`: none outside the plot or over a box of no size. */
export function hoverAt(clientX: number, box: Box, T: number): ChartHover | null {
  const fit = drawingFit(box);
  if (fit === null) return null;
  const svgX = (clientX - box.left - fit.offset) / fit.scale;
  if (!(svgX >= PLOT_LEFT && svgX <= PLOT_RIGHT)) return null;
  return { svgX, ts: ((svgX - PLOT_LEFT) / PLOT_WIDTH) * Math.max(0, T) };
}
