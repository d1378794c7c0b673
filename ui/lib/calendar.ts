// The activity calendar's model: local days between two instants, grouped into months and
// Monday-first week columns, and the colour of a day from its win rate. No React here.

import type { DailyPlay } from '../api/types';
import { twoDigits } from './time';

/** A filter chosen in the calendar: one local day, or one month (0 = January). */
export type CalendarSelection = { kind: 'day'; date: string } | { kind: 'month'; year: number; month: number };

export const CELL_SIZE = 22;
export const CELL_GAP = 3;
export const MONTH_GAP_COLUMNS = 1;
export const LABEL_COLUMN_WIDTH = 40;
export const LABEL_ROW_HEIGHT = 20;
export const WEEKDAY_LABELS = ['Lun', 'Mar', 'Mer', 'Jeu', 'Ven', 'Sam', 'Dim'] as const;
export const MONTH_LABELS = ['Jan', 'Fév', 'Mar', 'Avr', 'Mai', 'Juin', 'Juil', 'Août', 'Sep', 'Oct', 'Nov', 'Déc'] as const;

type Rgb = readonly [number, number, number];
export const LOSS_RGB: Rgb = [255, 61, 138];
export const NEUTRAL_RGB: Rgb = [100, 100, 110];
export const WIN_RGB: Rgb = [0, 217, 255];
export const NO_GAME_COLOUR = 'rgba(255, 255, 255, 0.04)';

/** The local calendar day of a date as YYYY-MM-DD. */
export function toLocalIsoDate(date: Date): string {
  return `${String(date.getFullYear()).padStart(4, '0')}-${twoDigits(date.getMonth() + 1)}-${twoDigits(date.getDate())}`;
}

/** Monday 0 … Sunday 6. */
export function weekdayIndex(date: Date): number {
  return (date.getDay() + 6) % 7;
}

const localMidnight = (t: number) => {
  const d = new Date(t);
  return new Date(d.getFullYear(), d.getMonth(), d.getDate());
};

export interface DayCell {
  /** Local midnight of the day. */
  date: Date;
  isoDate: string;
  daily: DailyPlay | null;
}

export interface WeekColumn {
  /** Monday first; null where the day lies outside the month or the period. */
  slots: (DayCell | null)[];
  gridColumn: number;
}

export interface MonthGroup {
  year: number;
  monthIndex: number;
  monthLabel: string;
  weeks: WeekColumn[];
  firstColumn: number;
}

export interface CalendarModel {
  months: MonthGroup[];
  totalGames: number;
  totalWins: number;
  totalSeconds: number;
  /** Grid columns after the label column: week columns plus month gaps. */
  gridColumnCount: number;
}

/**
 * The days from the local day of `startAt` to the local day of min(`endAt`, `now`), inclusive.
 * Days are stepped as calendar dates, never as 24-hour spans, so a daylight-saving change neither
 * skips nor repeats a day.
 */
export function buildCalendar(daily: readonly DailyPlay[], startAt: number, endAt: number, now: number): CalendarModel {
  // The later record of a date wins.
  const byDate = new Map<string, DailyPlay>();
  for (const record of daily) byDate.set(record.date, record);

  const months: MonthGroup[] = [];
  let totalGames = 0;
  let totalWins = 0;
  let totalSeconds = 0;
  let nextColumn = 2;
  let lastColumn = 1;

  const last = localMidnight(Math.min(endAt, now));
  let month: MonthGroup | null = null;
  let week: WeekColumn | null = null;
  let weekMonday = '';
  for (let day = localMidnight(startAt); day <= last; day = new Date(day.getFullYear(), day.getMonth(), day.getDate() + 1)) {
    const isoDate = toLocalIsoDate(day);
    const record = byDate.get(isoDate) ?? null;
    if (record !== null) {
      totalGames += record.games;
      totalWins += record.wins;
      totalSeconds += record.seconds;
    }
    if (month === null || month.year !== day.getFullYear() || month.monthIndex !== day.getMonth()) {
      if (month !== null) nextColumn = lastColumn + 1 + MONTH_GAP_COLUMNS;
      month = {
        year: day.getFullYear(),
        monthIndex: day.getMonth(),
        monthLabel: MONTH_LABELS[day.getMonth()] ?? '',
        weeks: [],
        firstColumn: nextColumn,
      };
      months.push(month);
      week = null;
    }
    const index = weekdayIndex(day);
    const monday = toLocalIsoDate(new Date(day.getFullYear(), day.getMonth(), day.getDate() - index));
    if (week === null || monday !== weekMonday) {
      week = { slots: [null, null, null, null, null, null, null], gridColumn: nextColumn };
      weekMonday = monday;
      lastColumn = nextColumn;
      nextColumn += 1;
      month.weeks.push(week);
    }
    week.slots[index] = { date: day, isoDate, daily: record };
  }
  return { months, totalGames, totalWins, totalSeconds, gridColumnCount: lastColumn - 1 };
}

/**
 * The grid's column template: the label column, then one column per week or month gap. Without
 * any such column the template is the label column alone: CSS rejects a repeat of zero, and the
 * whole declaration with it.
 */
export function calendarColumns(gridColumnCount: number): string {
  const labels = `${LABEL_COLUMN_WIDTH}px`;
  return gridColumnCount > 0 ? `${labels} repeat(${gridColumnCount}, ${CELL_SIZE}px)` : labels;
}

/** a + (b − a) × t per channel, rounded to the nearest integer, halves up. */
export function mixColour(a: Rgb, b: Rgb, t: number): string {
  const channel = (i: 0 | 1 | 2) => Math.floor(a[i] + (b[i] - a[i]) * t + 0.5);
  return `rgb(${channel(0)}, ${channel(1)}, ${channel(2)})`;
}

/** Magenta at 0 % through grey at 50 % to cyan at 100 %; the no-game colour without games. */
export function winRateColour(record: DailyPlay | null | undefined): string {
  if (!record || record.games <= 0) return NO_GAME_COLOUR;
  return rateColour(record.wins / record.games);
}

/** The colour of a win rate between 0 and 1 (limited to that range). */
export function rateColour(rate: number): string {
  const r = Math.min(1, Math.max(0, rate));
  return r < 0.5 ? mixColour(LOSS_RGB, NEUTRAL_RGB, 2 * r) : mixColour(NEUTRAL_RGB, WIN_RGB, 2 * (r - 0.5));
}

/** The win rates the legend's swatches show. */
export const LEGEND_RATES = [0, 0.25, 0.5, 0.75, 1] as const;

const shortDay = new Intl.DateTimeFormat('fr-FR', { weekday: 'short', day: '2-digit', month: 'short' });
const rangeDate = new Intl.DateTimeFormat('fr-FR', { day: '2-digit', month: 'short', year: 'numeric' });

/** "lun. 06 janv." */
export const formatShortDay = (date: Date | number) => shortDay.format(date);
/** "06 janv. 2025" */
export const formatRangeDate = (date: Date | number) => rangeDate.format(date);

/** The local midnight of a YYYY-MM-DD text; null for any other form. */
export function parseIsoDate(text: string): Date | null {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text);
  if (!m) return null;
  return new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3]));
}

export function sameSelection(a: CalendarSelection | null, b: CalendarSelection | null): boolean {
  if (a === null || b === null) return a === b;
  if (a.kind === 'day') return b.kind === 'day' && a.date === b.date;
  return b.kind === 'month' && a.year === b.year && a.month === b.month;
}

/** The text of the selection chip, before upper-casing: the short day, or the month and year. */
export function selectionLabel(selection: CalendarSelection): string {
  if (selection.kind === 'month') return `${MONTH_LABELS[selection.month] ?? ''} ${selection.year}`;
  const day = parseIsoDate(selection.date);
  return day === null ? selection.date : formatShortDay(day);
}
