import { memo, useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import type { DailyPlay } from '../../api/types';
import {
  CELL_GAP,
  CELL_SIZE,
  LABEL_COLUMN_WIDTH,
  LABEL_ROW_HEIGHT,
  LEGEND_RATES,
  NO_GAME_COLOUR,
  WEEKDAY_LABELS,
  buildCalendar,
  calendarColumns,
  formatRangeDate,
  formatShortDay,
  rateColour,
  sameSelection,
  selectionLabel,
  toLocalIsoDate,
  winRateColour,
  type CalendarSelection,
  type DayCell,
} from '../../lib/calendar';
import { formatUserLocale } from '../../lib/numbers';
import { isWinningRate, winRate } from '../../lib/stats';

const CAPTURE_BACKGROUND = '#08090c';
const CAPTURE_SCALE = 2;
const COPIED_MS = 1800;
const ENTRANCE = 'fade-in';
const FAILED_MS = 2400;
const SCROLL_BOX = 'calendar-scroll';

type CopyState = 'idle' | 'copying' | 'copied' | 'error';

const COPY_LABELS: Record<CopyState, string> = {
  idle: '📋 COPY PNG',
  copying: 'COPYING…',
  copied: '✓ COPIED',
  error: '✕ ERROR',
};

export interface ActivityCalendarProps {
  daily: readonly DailyPlay[];
  startAt: number;
  endAt: number;
  selectedFilter?: CalendarSelection | null;
  onSelectFilter?: ((selection: CalendarSelection | null) => void) | undefined;
}

interface CalendarCellProps {
  cell: DayCell;
  column: number;
  row: number;
  selected: boolean;
  today: boolean;
  onSelect: ((cell: DayCell) => void) | undefined;
}

function cellTitle(cell: DayCell, today: boolean): string {
  const head = `${formatShortDay(cell.date)}${today ? " · aujourd'hui" : ''}`;
  const record = cell.daily;
  if (record === null || record.games <= 0) return `${head} · pas de game`;
  const { games, wins } = record;
  return `${head} · ${games} games · ${wins}W ${games - wins}L · ${Math.round(winRate(wins, games))}% WR`;
}

// Memoised: hovering one cell redraws that cell, not the few hundred others.
const CalendarCell = memo(function CalendarCell({ cell, column, row, selected, today, onSelect }: CalendarCellProps) {
  const [hovered, setHovered] = useState(false);
  const [focused, setFocused] = useState(false);
  const playable = cell.daily !== null && cell.daily.games > 0;
  let outline = '1px solid rgba(255,255,255,0.03)';
  if (selected) outline = '2px solid var(--color-cyan)';
  else if ((hovered || focused) && playable) outline = '2px solid var(--color-amber)';
  else if (today) outline = '2px solid rgba(244, 245, 248, 0.55)';
  return (
    <div
      data-date={cell.isoDate}
      title={cellTitle(cell, today)}
      onMouseEnter={playable ? () => setHovered(true) : undefined}
      onMouseLeave={playable ? () => setHovered(false) : undefined}
      onClick={playable && onSelect ? () => onSelect(cell) : undefined}
      // A cell that filters on a click takes the focus and filters with Enter or Space, outlined as on hover.
      tabIndex={playable && onSelect ? 0 : undefined}
      role={playable && onSelect ? 'button' : undefined}
      onFocus={playable ? () => setFocused(true) : undefined}
      onBlur={playable ? () => setFocused(false) : undefined}
      onKeyDown={
        playable && onSelect
          ? (event) => {
              if (event.key !== 'Enter' && event.key !== ' ') return;
              event.preventDefault();
              onSelect(cell);
            }
          : undefined
      }
      style={{
        gridColumn: column,
        gridRow: row,
        width: CELL_SIZE,
        height: CELL_SIZE,
        background: winRateColour(cell.daily),
        outline,
        outlineOffset: outline.startsWith('2px') ? -2 : -1,
        transition: 'outline 0.08s',
        cursor: playable ? 'pointer' : undefined,
      }}
    />
  );
});

function CalendarStat({ label, testId, children }: { label: string; testId?: string; children: ReactNode }) {
  return (
    <div>
      <div className="eyebrow text-[10px]">{label}</div>
      <div className="display text-[30px] mt-1" data-testid={testId}>
        {children}
      </div>
    </div>
  );
}

/** The style sheet of a link to one of the page's own, whose rules can be read; else null. */
function readableSheet(node: Element): CSSStyleSheet | null {
  if (!(node instanceof HTMLLinkElement) || node.sheet === null) return null;
  try {
    return node.sheet.cssRules ? node.sheet : null;
  } catch {
    // Another host's sheet, read only by the page that links it.
    return null;
  }
}

/** The tile drawn as a PNG image, its calendar scrolled as `scroller` is on the page. */
async function drawPng(element: HTMLElement, scroller: HTMLElement): Promise<Blob> {
  // Fetched on the first copy only: most visits never copy.
  const { default: html2canvas } = await import('html2canvas-pro');
  const canvas = await html2canvas(element, {
    backgroundColor: CAPTURE_BACKGROUND,
    scale: CAPTURE_SCALE,
    // Its progress notes would fill the page's console at every copy.
    logging: false,
    // The image is drawn from a copy of the page, which loads anew what the page links to. Images
    // outside the tile are not drawn, yet the copy waited for them: one whose host did not answer
    // held it for seconds. The page's own style sheets are copied as text: as links they were
    // loaded again, and the copy was at times drawn before they applied, the tile unstyled.
    ignoreElements: (node) => (node instanceof HTMLImageElement && !element.contains(node)) || readableSheet(node) !== null,
    onclone: (copy, clone) => {
      for (const link of element.ownerDocument.querySelectorAll('link')) {
        const sheet = readableSheet(link);
        if (sheet === null) continue;
        const style = copy.createElement('style');
        style.textContent = Array.from(sheet.cssRules, (rule) => rule.cssText).join('\n');
        copy.head.append(style);
      }
      // The tile's entrance animation would start over: drawn at its first frames, the image came
      // out faded or blank.
      clone.classList.remove(ENTRANCE);
      // The copied calendar opens at its first days: show the days the user sees.
      const days = clone.querySelector(`[data-testid="${SCROLL_BOX}"]`);
      if (days !== null) days.scrollLeft = scroller.scrollLeft;
    },
  });
  const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/png'));
  if (blob === null) throw new Error('blob null');
  return blob;
}

/**
 * A player's days between two instants, coloured by win rate; days and months can be chosen.
 * Memoised: a change of the page's list filters leaves the calendar as it is.
 */
export const ActivityCalendar = memo(function ActivityCalendar({
  daily,
  startAt,
  endAt,
  selectedFilter = null,
  onSelectFilter,
}: ActivityCalendarProps) {
  const [today] = useState(() => toLocalIsoDate(new Date()));
  const [copy, setCopy] = useState<CopyState>('idle');
  const tile = useRef<HTMLDivElement | null>(null);
  const scroller = useRef<HTMLDivElement | null>(null);
  const copying = useRef(false);
  const mounted = useRef(true);
  const resetTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  const model = useMemo(() => buildCalendar(daily, startAt, endAt, Date.now()), [daily, startAt, endAt]);

  // A long period opens on its latest days, where the games are; older ones are a scroll away.
  useLayoutEffect(() => {
    const box = scroller.current;
    if (box !== null) box.scrollLeft = box.scrollWidth;
  }, [startAt, endAt]);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      clearTimeout(resetTimer.current);
    };
  }, []);

  // Kept in a ref so the memoised cells need not redraw when the selection callback is rebuilt.
  const selectionRef = useRef({ selectedFilter, onSelectFilter });
  selectionRef.current = { selectedFilter, onSelectFilter };
  const [selectDay] = useState(() => (cell: DayCell) => {
    const { selectedFilter: current, onSelectFilter: select } = selectionRef.current;
    if (!select) return;
    const next: CalendarSelection = { kind: 'day', date: cell.isoDate };
    select(sameSelection(current, next) ? null : next);
  });
  const selectMonth = (year: number, month: number) => {
    if (!onSelectFilter) return;
    const next: CalendarSelection = { kind: 'month', year, month };
    onSelectFilter(sameSelection(selectedFilter, next) ? null : next);
  };

  function settle(state: 'copied' | 'error') {
    if (!mounted.current) return;
    setCopy(state);
    resetTimer.current = setTimeout(() => {
      if (mounted.current) setCopy('idle');
    }, state === 'copied' ? COPIED_MS : FAILED_MS);
  }

  async function copyPng() {
    const element = tile.current;
    const days = scroller.current;
    if (copying.current || element === null || days === null) return;
    copying.current = true;
    clearTimeout(resetTimer.current);
    setCopy('copying');
    // The clipboard is asked within the click itself, the image following as a promise: WebKit
    // refuses a write that comes after awaited work, the click's permission having lapsed by then.
    const png = drawPng(element, days);
    // Its failure is reported through the write; this only keeps it from counting as unhandled
    // when the write is never made.
    png.catch(() => {});
    try {
      await navigator.clipboard.write([new ClipboardItem({ 'image/png': png })]);
      settle('copied');
    } catch (err) {
      console.error('clipboard copy failed', err);
      settle('error');
    } finally {
      copying.current = false;
    }
  }

  const { months, totalGames, totalWins, totalSeconds, gridColumnCount } = model;
  const rate = totalGames > 0 ? winRate(totalWins, totalGames) : null;
  const copyTone =
    copy === 'copied'
      ? 'border-cyan text-cyan'
      : copy === 'error'
        ? 'border-magenta text-magenta'
        : 'border-line-strong text-dim hover:text-cyan';
  const selectedDay = selectedFilter?.kind === 'day' ? selectedFilter.date : null;

  return (
    <div ref={tile} className={`tile p-6 ${ENTRANCE}`} data-testid="activity-calendar">
      <div className="flex items-start gap-3">
        <div>
          <div className="eyebrow-cyan">RECENT ACTIVITY</div>
          <div className="mono text-[11px] text-faint mt-1" data-testid="calendar-range">
            {formatRangeDate(startAt)} → {formatRangeDate(endAt)}
          </div>
        </div>
        <span className="flex-1" />
        {selectedFilter !== null && (
          <button
            type="button"
            onClick={() => onSelectFilter?.(null)}
            className="px-3 py-1.5 border border-cyan text-cyan mono text-[11px] cursor-pointer"
            data-testid="calendar-chip"
          >
            {`✕ FILTRE ${selectionLabel(selectedFilter)}`.toUpperCase()}
          </button>
        )}
        <button
          type="button"
          onClick={() => void copyPng()}
          disabled={copy === 'copying'}
          title="Copier la heatmap en PNG dans le presse-papier"
          className={`px-3 py-1.5 border mono text-[11px] cursor-pointer disabled:opacity-50 disabled:cursor-not-allowed ${copyTone}`}
        >
          {COPY_LABELS[copy]}
        </button>
      </div>

      <div ref={scroller} className="overflow-x-auto mt-4" data-testid={SCROLL_BOX}>
        <div
          className="grid"
          data-testid="calendar-grid"
          style={{
            gridTemplateColumns: calendarColumns(gridColumnCount),
            gridTemplateRows: `${LABEL_ROW_HEIGHT}px repeat(7, ${CELL_SIZE}px)`,
            gap: CELL_GAP,
          }}
        >
          {/* The weekday labels stay in view while the weeks scroll under them. A sticky box
              sticks only within its parent, so their column sits in an item as wide as the grid;
              the shadow covers the gap beside the labels. The column starts on the month row, whose
              corner it covers too: the month names pass under it as the days do. */}
          <div style={{ gridColumn: '1 / -1', gridRow: '1 / -1' }}>
            <div
              className="grid sticky left-0 z-[1] bg-bg-2"
              style={{
                width: LABEL_COLUMN_WIDTH,
                gridTemplateRows: `${LABEL_ROW_HEIGHT}px repeat(${WEEKDAY_LABELS.length}, ${CELL_SIZE}px)`,
                rowGap: CELL_GAP,
                boxShadow: `${CELL_GAP}px 0 0 var(--color-bg-2)`,
              }}
            >
              <div />
              {WEEKDAY_LABELS.map((label) => (
                <div key={label} className="mono text-[10px] text-faint flex items-center">
                  {label}
                </div>
              ))}
            </div>
          </div>
          {months.map((month) => {
            const selected =
              selectedFilter?.kind === 'month' &&
              selectedFilter.year === month.year &&
              selectedFilter.month === month.monthIndex;
            return [
              <button
                key={`${month.year}-${month.monthIndex}`}
                type="button"
                onClick={() => selectMonth(month.year, month.monthIndex)}
                title={`Filtrer sur ${month.monthLabel} ${month.year}`}
                data-month={`${month.year}-${month.monthIndex}`}
                className={`mono text-[11px] text-left whitespace-nowrap cursor-pointer hover:text-amber hover:underline ${
                  selected ? 'text-amber font-bold underline' : 'text-dim'
                }`}
                style={{ gridColumn: month.firstColumn, gridRow: 1 }}
              >
                {month.monthLabel}
              </button>,
              ...month.weeks.flatMap((week) =>
                week.slots.map((cell, slot) =>
                  cell === null ? null : (
                    <CalendarCell
                      key={cell.isoDate}
                      cell={cell}
                      column={week.gridColumn}
                      row={slot + 2}
                      selected={cell.isoDate === selectedDay}
                      today={cell.isoDate === today}
                      onSelect={onSelectFilter ? selectDay : undefined}
                    />
                  ),
                ),
              ),
            ];
          })}
        </div>
      </div>

      {/* Each figure keeps its line: in a comparison panel a third of the tile is too narrow for
          tens of hours. */}
      <div className="grid grid-cols-[repeat(3,minmax(max-content,1fr))] gap-6 mt-5 pt-4 border-t border-line">
        <CalendarStat label="GAMES JOUÉES">{formatUserLocale(totalGames)}</CalendarStat>
        <CalendarStat label="TEMPS DE JEU" testId="calendar-playtime">
          {Math.floor(totalSeconds / 3600)}
          <span className="text-faint">h</span> {Math.floor((totalSeconds % 3600) / 60)}
          <span className="text-faint">min</span>
        </CalendarStat>
        <CalendarStat label="WR GLOBAL">
          {rate === null ? (
            <span className="text-faint">—</span>
          ) : (
            <span className={isWinningRate(rate) ? 'text-cyan' : 'text-magenta'}>
              {Math.round(rate)}
              <span className="text-faint">%</span>
            </span>
          )}
        </CalendarStat>
      </div>

      {/* The key keeps to one line; in a narrow tile the hint goes under it. */}
      <div className="flex flex-wrap items-center gap-x-2 gap-y-1 mt-4 mono text-[10px] text-faint">
        <span className="flex items-center gap-2 whitespace-nowrap">
          <span>0% WR</span>
          <span className="flex gap-[2px]">
            {LEGEND_RATES.map((r) => (
              <span
                key={r}
                data-rate={r}
                style={{ width: 14, height: 14, background: rateColour(r) }}
              />
            ))}
          </span>
          <span>100% WR</span>
          <span className="ml-4" style={{ width: 12, height: 12, background: NO_GAME_COLOUR }} />
          <span>pas de game</span>
        </span>
        <span className="ml-auto text-[10px]">Clique une cellule pour filtrer la liste de games par jour</span>
      </div>
    </div>
  );
});
