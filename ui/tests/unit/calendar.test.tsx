import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { DailyPlay } from '../../api/types';
import { buildCalendar, NO_GAME_COLOUR, toLocalIsoDate, winRateColour, type CalendarModel } from '../../lib/calendar';
import { ActivityCalendar } from '../../pages/history/ActivityCalendar';

const html2canvas = vi.hoisted(() => vi.fn());
vi.mock('html2canvas-pro', () => ({ default: html2canvas }));

// Local instants: the unit tests run in Europe/Paris.
const local = (y: number, m: number, d: number, h = 0, min = 0) => new Date(y, m - 1, d, h, min).getTime();
const FAR_FUTURE = local(2100, 1, 1);
const day = (date: string, games: number, wins: number, seconds = 1800 * games): DailyPlay => ({ date, games, wins, seconds });

/** Each week column as seven texts: the slot's day of the month, or "·" for an empty slot. */
const columns = (model: CalendarModel) =>
  model.months.flatMap((m) =>
    m.weeks.map((w) => ({ column: w.gridColumn, days: w.slots.map((c) => (c === null ? '·' : String(c.date.getDate()))).join(' ') })),
  );
const allDays = (model: CalendarModel) => model.months.flatMap((m) => m.weeks.flatMap((w) => w.slots.flatMap((c) => (c ? [c.isoDate] : []))));

describe('buildCalendar', () => {
  it('puts a month that starts on a Thursday in Monday-first columns, with one empty column before the next month', () => {
    // 1 January 2026 is a Thursday; 1 February a Sunday.
    const model = buildCalendar([], local(2026, 1, 1, 15), local(2026, 2, 3, 9), FAR_FUTURE);
    expect(model.months.map((m) => [m.monthLabel, m.year, m.monthIndex, m.firstColumn])).toEqual([
      ['Jan', 2026, 0, 2],
      ['Fév', 2026, 1, 8],
    ]);
    expect(columns(model)).toEqual([
      { column: 2, days: '· · · 1 2 3 4' },
      { column: 3, days: '5 6 7 8 9 10 11' },
      { column: 4, days: '12 13 14 15 16 17 18' },
      { column: 5, days: '19 20 21 22 23 24 25' },
      { column: 6, days: '26 27 28 29 30 31 ·' },
      // The week of 26 January runs into February: its Sunday opens February's first column.
      { column: 8, days: '· · · · · · 1' },
      { column: 9, days: '2 3 · · · · ·' },
    ]);
    expect(model.gridColumnCount).toBe(8);
  });

  it('steps one calendar day at a time across both daylight-saving changes', () => {
    // Paris: 29 March 2026 has 23 hours, 25 October 2026 has 25.
    const spring = buildCalendar([], local(2026, 3, 27, 12), local(2026, 3, 31, 12), FAR_FUTURE);
    expect(allDays(spring)).toEqual(['2026-03-27', '2026-03-28', '2026-03-29', '2026-03-30', '2026-03-31']);
    const autumn = buildCalendar([], local(2026, 10, 24, 23, 30), local(2026, 10, 27), FAR_FUTURE);
    expect(allDays(autumn)).toEqual(['2026-10-24', '2026-10-25', '2026-10-26', '2026-10-27']);
    // A whole year: every date once, in order, on its own weekday slot.
    const year = buildCalendar([], local(2026, 1, 1), local(2026, 12, 31, 23, 59), FAR_FUTURE);
    const days = allDays(year);
    expect(days).toHaveLength(365);
    expect(new Set(days).size).toBe(365);
    expect(days).toEqual([...days].sort());
    for (const month of year.months) {
      for (const week of month.weeks) {
        week.slots.forEach((cell, slot) => cell && expect((cell.date.getDay() + 6) % 7).toBe(slot));
      }
    }
  });

  it('draws a future end only up to now and counts only the drawn days, the later record of a date winning', () => {
    const now = local(2026, 12, 16, 18);
    const model = buildCalendar(
      [
        day('2026-12-14', 1, 0),
        day('2026-12-14', 3, 2, 7000),
        day('2026-12-16', 2, 1, 380),
        day('2026-12-17', 5, 5), // tomorrow: not drawn
        day('2026-12-01', 4, 4), // before the start
        day('16/12/2026', 9, 9), // not a YYYY-MM-DD text
      ],
      local(2026, 12, 10),
      local(2027, 3, 1),
      now,
    );
    expect(allDays(model).at(0)).toBe('2026-12-10');
    expect(allDays(model).at(-1)).toBe('2026-12-16');
    expect(model.months).toHaveLength(1);
    expect([model.totalGames, model.totalWins, model.totalSeconds]).toEqual([5, 3, 7380]);
  });

  it('draws no day when the start lies after the end', () => {
    const model = buildCalendar([day('2026-12-16', 2, 1)], local(2026, 12, 16), local(2026, 12, 15), FAR_FUTURE);
    expect(model).toEqual({ months: [], totalGames: 0, totalWins: 0, totalSeconds: 0, gridColumnCount: 0 });
  });
});

describe('winRateColour', () => {
  it.each([
    [0, 1, 'rgb(255, 61, 138)'],
    [1, 4, 'rgb(178, 81, 124)'],
    [1, 3, 'rgb(152, 87, 119)'],
    [1, 2, 'rgb(100, 100, 110)'],
    [3, 4, 'rgb(50, 159, 183)'],
    [1, 1, 'rgb(0, 217, 255)'],
    [5, 4, 'rgb(0, 217, 255)'], // more wins than games: limited to 100 %
    [0, 0, NO_GAME_COLOUR],
  ])('%i wins of %i games → %s', (wins, games, colour) => {
    expect(winRateColour(day('2026-01-01', games, wins))).toBe(colour);
  });

  it('gives a day without record the no-game colour', () => {
    expect(winRateColour(null)).toBe('rgba(255, 255, 255, 0.04)');
  });
});

describe('ActivityCalendar', () => {
  const NOW = local(2025, 1, 8, 15);
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['Date', 'setTimeout', 'clearTimeout'] });
    vi.setSystemTime(NOW);
  });
  afterEach(() => {
    html2canvas.mockReset();
  });

  const cell = (date: string) => document.querySelector<HTMLElement>(`[data-date="${date}"]`)!;

  it('draws the period to today, with tooltips, outlines, totals and the end given in the header', () => {
    render(
      <ActivityCalendar
        daily={[day('2025-01-06', 3, 1, 7000), day('2025-01-07', 1, 1, 380), day('2025-01-05', 0, 0, 0)]}
        startAt={local(2025, 1, 1)}
        endAt={local(2025, 3, 31)}
      />,
    );
    expect(screen.getByTestId('calendar-range')).toHaveTextContent('01 janv. 2025 → 31 mars 2025');
    expect(screen.getByTestId('calendar-grid').style.gridTemplateColumns).toBe('40px repeat(2, 22px)');
    const drawn = [...document.querySelectorAll('[data-date]')].map((e) => e.getAttribute('data-date'));
    expect(drawn.at(-1)).toBe('2025-01-08');
    expect(cell('2025-01-06')).toHaveAttribute('title', 'lun. 06 janv. · 3 games · 1W 2L · 33% WR');
    expect(cell('2025-01-06').style.background).toBe('rgb(152, 87, 119)');
    expect(cell('2025-01-07').style.background).toBe('rgb(0, 217, 255)');
    expect(cell('2025-01-05')).toHaveAttribute('title', 'dim. 05 janv. · pas de game');
    expect(cell('2025-01-08')).toHaveAttribute('title', "mer. 08 janv. · aujourd'hui · pas de game");
    expect(cell('2025-01-08').style.outline).toBe('2px solid rgba(244, 245, 248, 0.55)');
    expect(cell('2025-01-02').style.outline).toBe('1px solid rgba(255,255,255,0.03)');
    expect(cell('2025-01-02').style.cursor).toBe('');
    expect(cell('2025-01-06').style.cursor).toBe('pointer');
    expect(screen.getByText('GAMES JOUÉES').nextSibling).toHaveTextContent(/^4$/);
    expect(screen.getByText('TEMPS DE JEU').nextSibling).toHaveTextContent(/^2h 3min$/);
    expect(screen.getByText('WR GLOBAL').nextSibling).toHaveTextContent(/^50%$/);
    expect(screen.getByText('WR GLOBAL').nextSibling?.firstChild).toHaveClass('text-cyan');
  });

  it('shows empty totals for a period that draws no day', () => {
    render(<ActivityCalendar daily={[]} startAt={local(2025, 2, 1)} endAt={local(2025, 3, 1)} />);
    expect(document.querySelectorAll('[data-date]')).toHaveLength(0);
    // The label column alone: a repeat of zero columns would void the whole template.
    expect(screen.getByTestId('calendar-grid').style.gridTemplateColumns).toBe('40px');
    expect(screen.getByText('GAMES JOUÉES').nextSibling).toHaveTextContent(/^0$/);
    expect(screen.getByText('TEMPS DE JEU').nextSibling).toHaveTextContent(/^0h 0min$/);
    expect(screen.getByText('WR GLOBAL').nextSibling).toHaveTextContent(/^—$/);
  });

  it('selects and clears days and months, and selects nothing without a callback', () => {
    const daily = [day('2025-01-06', 3, 1), day('2024-12-30', 1, 0)];
    const onSelect = vi.fn();
    const props = { daily, startAt: local(2024, 12, 20), endAt: local(2025, 1, 31) };
    const { rerender } = render(<ActivityCalendar {...props} onSelectFilter={onSelect} />);
    fireEvent.click(cell('2025-01-06'));
    fireEvent.click(cell('2025-01-02')); // no games: no selection
    fireEvent.click(screen.getByTitle('Filtrer sur Déc 2024'));
    expect(onSelect.mock.calls).toEqual([[{ kind: 'day', date: '2025-01-06' }], [{ kind: 'month', year: 2024, month: 11 }]]);

    onSelect.mockClear();
    rerender(<ActivityCalendar {...props} onSelectFilter={onSelect} selectedFilter={{ kind: 'day', date: '2025-01-06' }} />);
    expect(cell('2025-01-06').style.outline).toBe('2px solid var(--color-cyan)');
    expect(screen.getByTestId('calendar-chip')).toHaveTextContent('✕ FILTRE LUN. 06 JANV.');
    fireEvent.mouseEnter(cell('2024-12-30'));
    expect(cell('2024-12-30').style.outline).toBe('2px solid var(--color-amber)');
    fireEvent.click(cell('2025-01-06'));
    fireEvent.click(screen.getByTitle('Filtrer sur Jan 2025'));
    fireEvent.click(screen.getByTestId('calendar-chip'));
    expect(onSelect.mock.calls).toEqual([[null], [{ kind: 'month', year: 2025, month: 0 }], [null]]);

    onSelect.mockClear();
    rerender(<ActivityCalendar {...props} onSelectFilter={onSelect} selectedFilter={{ kind: 'month', year: 2025, month: 0 }} />);
    expect(screen.getByTitle('Filtrer sur Jan 2025')).toHaveClass('text-amber', 'font-bold', 'underline');
    expect(screen.getByTestId('calendar-chip')).toHaveTextContent('✕ FILTRE JAN 2025');
    fireEvent.click(screen.getByTitle('Filtrer sur Jan 2025'));
    expect(onSelect.mock.calls).toEqual([[null]]);

    rerender(<ActivityCalendar {...props} />);
    fireEvent.click(cell('2025-01-06'));
    fireEvent.mouseEnter(cell('2025-01-06'));
    expect(cell('2025-01-06').style.outline).toBe('2px solid var(--color-amber)');
    expect(cell('2025-01-06').style.cursor).toBe('pointer');
    expect(onSelect).toHaveBeenCalledTimes(1);
  });

  it('copies the tile as a PNG and reports success and failure on its button for their times', async () => {
    // As a browser does, the write settles once the item's image has come.
    const written: Blob[] = [];
    const write = vi.fn(async (items: { items: Record<string, Promise<Blob>> }[]) => {
      written.push(await items[0]!.items['image/png']!);
    });
    vi.stubGlobal('navigator', { ...navigator, clipboard: { write } });
    vi.stubGlobal(
      'ClipboardItem',
      class {
        constructor(public items: Record<string, Promise<Blob>>) {}
      },
    );
    const png = new Blob(['png'], { type: 'image/png' });
    let drawn: (canvas: unknown) => void = () => {};
    html2canvas.mockReturnValue(new Promise((resolve) => (drawn = resolve)));
    render(<ActivityCalendar daily={[]} startAt={local(2025, 1, 1)} endAt={local(2025, 1, 8)} />);
    const button = screen.getByTitle('Copier la heatmap en PNG dans le presse-papier');
    expect(button).toHaveTextContent('📋 COPY PNG');

    // The clipboard is asked during the click, while the image is still being drawn: a write that
    // waited for the image would come after the click's permission has lapsed.
    act(() => void fireEvent.click(button));
    expect(write).toHaveBeenCalledTimes(1);
    expect(button).toHaveTextContent('COPYING…');
    await act(async () => drawn({ toBlob: (done: (b: Blob | null) => void) => done(png) }));
    const tile = screen.getByTestId('activity-calendar');
    expect(html2canvas).toHaveBeenCalledWith(tile, expect.objectContaining({ backgroundColor: '#08090c', scale: 2, logging: false }));
    // The copy is drawn without the tile's entrance animation, which would start over in it.
    const clone = tile.cloneNode(true) as HTMLElement;
    expect(clone).toHaveClass('fade-in');
    html2canvas.mock.calls[0]![1].onclone(document, clone);
    expect(clone).not.toHaveClass('fade-in');
    expect(clone).toHaveClass('tile');
    expect(written).toEqual([png]);
    expect(button).toHaveTextContent('✓ COPIED');
    act(() => vi.advanceTimersByTime(1799));
    expect(button).toHaveTextContent('✓ COPIED');
    act(() => vi.advanceTimersByTime(1));
    expect(button).toHaveTextContent('📋 COPY PNG');

    // An encoding that yields no image fails the copy.
    const consoleError = vi.spyOn(console, 'error').mockImplementation(() => {});
    html2canvas.mockResolvedValue({ toBlob: (done: (b: Blob | null) => void) => done(null) });
    await act(async () => fireEvent.click(button));
    expect(button).toHaveTextContent('✕ ERROR');
    expect(consoleError).toHaveBeenCalledWith('clipboard copy failed', new Error('blob null'));
    act(() => vi.advanceTimersByTime(2399));
    expect(button).toHaveTextContent('✕ ERROR');
    act(() => vi.advanceTimersByTime(1));
    expect(button).toHaveTextContent('📋 COPY PNG');
    expect(written).toEqual([png]);
    consoleError.mockRestore();
  });

  it('keeps today as the day it was first drawn', () => {
    const { rerender } = render(<ActivityCalendar daily={[]} startAt={local(2025, 1, 1)} endAt={local(2025, 1, 31)} />);
    vi.setSystemTime(local(2025, 1, 9, 10));
    rerender(<ActivityCalendar daily={[]} startAt={local(2025, 1, 1)} endAt={local(2025, 1, 31)} />);
    expect(toLocalIsoDate(new Date())).toBe('2025-01-09');
    expect(cell('2025-01-08').style.outline).toBe('2px solid rgba(244, 245, 248, 0.55)');
  });
});
