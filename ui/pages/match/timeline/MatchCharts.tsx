import { useCallback, useMemo, useRef, useState, type PointerEvent, type ReactNode, type RefObject } from 'react';
import type { ParticipantDetail, ParticipantFrame, TeamDetail, TimelineEvent, TimelineFrame } from '../../../api/types';
import { formatGameClock } from '../../../lib/time';
import { ChampIcon } from './ChampIcon';
import {
  areaPath,
  buildAnnotations,
  formatChartValue,
  formatSignedChartValue,
  frameMax,
  gridLines,
  hoverAt,
  interpolateAt,
  lastFrameTime,
  linePath,
  METRICS,
  minuteTicks,
  playerColour,
  playerSeries,
  PLOT_BOTTOM,
  PLOT_LEFT,
  PLOT_RIGHT,
  PLOT_TOP,
  seriesMax,
  sideSeries,
  VIEW_HEIGHT,
  VIEW_WIDTH,
  xAt,
  yAt,
  type Annotation,
  type ChartHover,
  type MetricKey,
} from './charts';
import { CYAN, MAGENTA, matchPlayers, toggled } from './events';
import { ToggleButton } from './ToggleButton';

type View = 'team' | 'players';
type GetValue = (frame: ParticipantFrame) => number;

const VIEWS: readonly { key: View; label: string }[] = [
  { key: 'team', label: 'Par équipe' },
  { key: 'players', label: 'Par joueur' },
];

const AXIS_FONT = 'ui-monospace, monospace';
const AXIS_FILL = 'var(--color-text-faint, #888)';

export interface MatchChartsProps {
  teams: readonly TeamDetail[];
  frames: readonly TimelineFrame[];
  events: readonly TimelineEvent[];
}

/** Cumulative gold, damage, damage taken, experience or farm over the game, per side or per player. */
export function MatchCharts({ teams, frames, events }: MatchChartsProps) {
  const players = useMemo(() => matchPlayers(teams), [teams]);
  const [metricKey, setMetricKey] = useState<MetricKey>('gold');
  const [view, setView] = useState<View>('team');
  const [visible, setVisible] = useState<ReadonlySet<string>>(() => new Set(players.map((p) => p.puuid)));
  const metric = METRICS.find((m) => m.key === metricKey) ?? METRICS[0];

  const onToggle = useCallback((puuid: string) => setVisible((prev) => toggled(prev, puuid)), []);

  return (
    <div>
      <div className="flex flex-wrap items-center justify-between" style={{ gap: 12, marginBottom: 16 }}>
        <div className="flex flex-wrap" style={{ gap: 6 }}>
          {METRICS.map((m) => (
            <ToggleButton key={m.key} chosen={m.key === metricKey} onClick={() => setMetricKey(m.key)}>
              {m.label}
            </ToggleButton>
          ))}
        </div>
        <div className="flex items-center" style={{ gap: 6 }}>
          <span className="eyebrow text-faint" style={{ fontSize: 9 }}>
            VUE
          </span>
          {VIEWS.map((v) => (
            <ToggleButton key={v.key} chosen={v.key === view} onClick={() => setView(v.key)}>
              {v.label}
            </ToggleButton>
          ))}
        </div>
      </div>
      {view === 'team' ? (
        <TeamChart frames={frames} events={events} participants={players} getValue={metric.getValue} label={metric.label} />
      ) : (
        <>
          <PlayerChart
            frames={frames}
            events={events}
            getValue={metric.getValue}
            participants={players}
            label={metric.label}
            visiblePuuids={visible}
          />
          <PlayerToggleList
            participants={players}
            visiblePuuids={visible}
            onToggle={onToggle}
            onShowAll={() => setVisible(new Set(players.map((p) => p.puuid)))}
            onShowNone={() => setVisible(new Set())}
          />
        </>
      )}
      <AnnotationLegend />
    </div>
  );
}

/** A chart's hover: the pointer's place in drawing units and the game time under it. */
export function useChartHover(): {
  ref: RefObject<SVGSVGElement | null>;
  hover: ChartHover | null;
  onMove: (T: number) => (e: PointerEvent<SVGSVGElement>) => void;
  onLeave: () => void;
} {
  const ref = useRef<SVGSVGElement | null>(null);
  const [hover, setHover] = useState<ChartHover | null>(null);
  const onMove = useCallback(
    (T: number) => (e: PointerEvent<SVGSVGElement>) => {
      const element = ref.current;
      if (element === null) return;
      setHover(hoverAt(e.clientX, element.getBoundingClientRect(), T));
    },
    [],
  );
  const onLeave = useCallback(() => setHover(null), []);
  return { ref, hover, onMove, onLeave };
}

const NO_FRAMES = (
  <p className="mono text-faint" style={{ fontSize: 11 }}>
    Pas de frames disponibles.
  </p>
);

/** The drawing frame both charts share: grid, value and minute labels, annotations. */
function ChartAxes({ M, T, annotations, opacity }: { M: number; T: number; annotations: readonly Annotation[]; opacity: number }) {
  return (
    <>
      {gridLines(M).map((line) => (
        <g key={line.y}>
          <line
            x1={PLOT_LEFT}
            x2={PLOT_RIGHT}
            y1={line.y}
            y2={line.y}
            stroke="var(--color-line)"
            strokeWidth={0.5}
            strokeDasharray="4 4"
          />
          <text x={54} y={line.y + 3} textAnchor="end" fontSize={10} fontFamily={AXIS_FONT} fill={AXIS_FILL}>
            {line.label}
          </text>
        </g>
      ))}
      {minuteTicks(T).map((tick) => (
        <text key={tick.minute} x={tick.x} y={344} textAnchor="middle" fontSize={10} fontFamily={AXIS_FONT} fill={AXIS_FILL}>
          {tick.minute}'
        </text>
      ))}
      {annotations.map((a, i) => (
        <AnnotationMarker
          key={i}
          annotation={a}
          x={xAt(a.ts, T)}
          chartHeight={VIEW_HEIGHT}
          padTop={PLOT_TOP}
          padBottom={VIEW_HEIGHT - PLOT_BOTTOM}
          opacity={opacity}
        />
      ))}
    </>
  );
}

/** The drawing element and the box over it, sized alike so the box follows the pointer. */
function Drawing({
  label,
  chart,
  T,
  overlay,
  children,
}: {
  label: string;
  chart: ReturnType<typeof useChartHover>;
  T: number;
  overlay: ReactNode;
  children: ReactNode;
}) {
  return (
    // Never wider than the view box at its height, so the drawing fills its element's width.
    <div className="relative mx-auto" style={{ maxWidth: VIEW_WIDTH }}>
      <svg
        ref={chart.ref}
        role="img"
        aria-label={label}
        viewBox={`0 0 ${VIEW_WIDTH} ${VIEW_HEIGHT}`}
        className="block w-full"
        style={{ height: VIEW_HEIGHT }}
        onPointerMove={chart.onMove(T)}
        onPointerLeave={chart.onLeave}
      >
        {children}
      </svg>
      {overlay}
    </div>
  );
}

function HoverLine({ hover }: { hover: ChartHover | null }) {
  if (hover === null) return null;
  return (
    <line
      x1={hover.svgX}
      x2={hover.svgX}
      y1={PLOT_TOP}
      y2={PLOT_BOTTOM}
      stroke="var(--color-text)"
      strokeWidth={1}
      strokeDasharray="3 3"
      opacity={0.6}
    />
  );
}

const tooltipPlace = (svgX: number) => ({
  left: `${(svgX / VIEW_WIDTH) * 100}%`,
  top: 0,
  transform: 'translate(-50%, calc(-100% - 6px))',
});

export interface TeamChartProps {
  frames: readonly TimelineFrame[];
  events: readonly TimelineEvent[];
  participants: readonly ParticipantDetail[];
  getValue: GetValue;
  label: string;
}

/** Blue side against red side, with the final gap and a read-out of both sums under the pointer. */
export function TeamChart({ frames, events, participants, getValue, label }: TeamChartProps) {
  const chart = useChartHover();
  const annotations = useMemo(() => buildAnnotations(events), [events]);
  const { blue, red } = useMemo(() => sideSeries(frames, participants, getValue), [frames, participants, getValue]);
  if (frames.length === 0) return NO_FRAMES;

  const T = lastFrameTime(frames);
  const M = seriesMax(blue, red);
  const blueLine = linePath(blue, T, M);
  const redLine = linePath(red, T, M);
  const V = blue.at(-1)?.value ?? 0;
  const J = red.at(-1)?.value ?? 0;
  const d = V - J;
  const lead = d >= 0 ? CYAN : MAGENTA;
  const hover = chart.hover;

  return (
    <div className="bg-bg-2 border border-line-strong relative" style={{ padding: 12 }}>
      <div className="flex items-baseline" style={{ gap: 10, marginBottom: 6 }}>
        <span className="eyebrow text-faint" style={{ fontSize: 10 }}>
          ÉCART FINAL
        </span>
        <span className="mono" style={{ fontSize: 13, fontWeight: 600, color: lead }} data-testid="final-gap">
          {d >= 0 ? '+' : ''}
          {formatChartValue(Math.abs(d))} <span className="text-faint">pour</span> {d >= 0 ? 'Blue Side' : 'Red Side'}
        </span>
      </div>
      <Drawing
        label={label}
        chart={chart}
        T={T}
        overlay={
          hover !== null && (
            <TeamChartTooltip svgX={hover.svgX} ts={hover.ts} blue={interpolateAt(blue, hover.ts)} red={interpolateAt(red, hover.ts)} />
          )
        }
      >
        <ChartAxes M={M} T={T} annotations={annotations} opacity={0.6} />
        <path d={areaPath(blueLine)} fill={CYAN} fillOpacity={0.08} stroke="none" />
        <path d={blueLine} fill="none" stroke={CYAN} strokeWidth={2.4} strokeLinejoin="round" strokeLinecap="round" />
        <path d={areaPath(redLine)} fill={MAGENTA} fillOpacity={0.08} stroke="none" />
        <path d={redLine} fill="none" stroke={MAGENTA} strokeWidth={2.4} strokeLinejoin="round" strokeLinecap="round" />
        <HoverLine hover={hover} />
        {hover !== null &&
          [
            { series: blue, colour: CYAN },
            { series: red, colour: MAGENTA },
          ].map(({ series, colour }) => (
            <circle
              key={colour}
              cx={hover.svgX}
              cy={yAt(interpolateAt(series, hover.ts), M)}
              r={5}
              fill={colour}
              stroke="var(--color-bg-2)"
              strokeWidth={2}
            />
          ))}
      </Drawing>
      <div className="flex items-center flex-wrap mono text-dim" style={{ gap: 16, marginTop: 8, fontSize: 11 }}>
        <span className="flex items-center text-cyan" style={{ gap: 6 }}>
          <span style={{ width: 16, height: 3, background: CYAN }} />
          Blue Side · {formatChartValue(V)}
        </span>
        <span className="flex items-center text-magenta" style={{ gap: 6 }}>
          <span style={{ width: 16, height: 3, background: MAGENTA }} />
          Red Side · {formatChartValue(J)}
        </span>
        <span className="flex items-center ml-auto mono text-faint" style={{ gap: 6, fontSize: 10 }}>
          <span className="rounded-full" style={{ width: 6, height: 6, background: 'var(--color-amber)' }} />
          objectif annoté
        </span>
      </div>
    </div>
  );
}

export interface TeamChartTooltipProps {
  svgX: number;
  ts: number;
  blue: number;
  red: number;
}

/** Both sides' sums and their difference at the time under the pointer. */
export function TeamChartTooltip({ svgX, ts, blue, red }: TeamChartTooltipProps) {
  const diff = blue - red;
  return (
    <div
      role="tooltip"
      className="absolute z-10 pointer-events-none whitespace-nowrap flex items-baseline bg-bg border border-line-strong"
      style={{ ...tooltipPlace(svgX), padding: '6px 10px', fontSize: 11, gap: 10, boxShadow: '0 2px 8px rgba(0,0,0,0.4)' }}
    >
      <span className="mono text-faint" style={{ fontSize: 10 }}>
        {formatGameClock(ts)}
      </span>
      <span className="text-cyan">Blue {formatChartValue(blue)}</span>
      <span className="text-magenta">Red {formatChartValue(red)}</span>
      <span style={{ color: diff >= 0 ? CYAN : MAGENTA, fontWeight: 600 }}>diff {formatSignedChartValue(diff)}</span>
    </div>
  );
}

export interface PlayerChartProps {
  frames: readonly TimelineFrame[];
  events: readonly TimelineEvent[];
  getValue: GetValue;
  participants: readonly ParticipantDetail[];
  label: string;
  visiblePuuids: ReadonlySet<string>;
}

/** One line per shown player, on a scale that hiding players never changes. */
export function PlayerChart({ frames, events, getValue, participants, label, visiblePuuids }: PlayerChartProps) {
  const chart = useChartHover();
  const annotations = useMemo(() => buildAnnotations(events), [events]);
  const lines = useMemo(
    () =>
      participants.map((p) => ({
        puuid: p.puuid,
        colour: playerColour(p.teamId, p.puuid),
        points: playerSeries(frames, p.puuid, getValue),
      })),
    [frames, participants, getValue],
  );
  const M = useMemo(() => frameMax(frames, getValue), [frames, getValue]);
  if (frames.length === 0) return NO_FRAMES;

  const T = lastFrameTime(frames);
  const hover = chart.hover;
  return (
    <div className="bg-bg-2 border border-line-strong relative" style={{ padding: 12 }}>
      <Drawing
        label={label}
        chart={chart}
        T={T}
        overlay={
          hover !== null && (
            <div
              role="tooltip"
              className="absolute z-10 pointer-events-none whitespace-nowrap bg-bg border border-line-strong mono text-faint"
              style={{ ...tooltipPlace(hover.svgX), padding: '4px 8px', fontSize: 10 }}
            >
              {formatGameClock(hover.ts)}
            </div>
          )
        }
      >
        <ChartAxes M={M} T={T} annotations={annotations} opacity={0.45} />
        {lines.map(
          (line, i) =>
            visiblePuuids.has(line.puuid) &&
            line.points.length >= 2 && (
              <path
                key={`${i}:${line.puuid}`}
                data-puuid={line.puuid}
                d={linePath(line.points, T, M)}
                fill="none"
                stroke={line.colour}
                strokeWidth={1.8}
                strokeLinejoin="round"
                strokeLinecap="round"
                opacity={0.9}
              />
            ),
        )}
        <HoverLine hover={hover} />
      </Drawing>
    </div>
  );
}

export interface PlayerToggleListProps {
  participants: readonly ParticipantDetail[];
  visiblePuuids: ReadonlySet<string>;
  onToggle: (puuid: string) => void;
  onShowAll: () => void;
  onShowNone: () => void;
}

/** Which players the player chart draws, one chip each in the player's colour. */
export function PlayerToggleList({ participants, visiblePuuids, onToggle, onShowAll, onShowNone }: PlayerToggleListProps) {
  const shown = participants.filter((p) => visiblePuuids.has(p.puuid)).length;
  const total = participants.length;
  const small = (text: string, disabled: boolean, onClick: () => void) => (
    <button
      type="button"
      disabled={disabled}
      onClick={onClick}
      className="eyebrow text-faint hover:text-text"
      style={{
        fontSize: 9,
        border: '1px solid var(--color-line)',
        padding: '3px 8px',
        opacity: disabled ? 0.4 : 1,
        cursor: disabled ? 'default' : 'pointer',
      }}
    >
      {text}
    </button>
  );
  return (
    <div style={{ marginTop: 12 }}>
      <div className="flex items-center" style={{ gap: 6, marginBottom: 8 }}>
        <span className="eyebrow text-faint mr-auto" style={{ fontSize: 9 }}>
          AFFICHAGE — {shown}/{total} JOUEURS
        </span>
        {small('tout', shown === total, onShowAll)}
        {small('aucun', shown === 0, onShowNone)}
      </div>
      <div className="flex flex-wrap" style={{ gap: 6 }}>
        {participants.map((p, i) => {
          const on = visiblePuuids.has(p.puuid);
          const colour = playerColour(p.teamId, p.puuid);
          const name = p.gameName ?? p.championName;
          return (
            <button
              key={`${i}:${p.puuid}`}
              type="button"
              aria-pressed={on}
              title={`${on ? 'Masquer' : 'Afficher'} ${name}`}
              onClick={() => onToggle(p.puuid)}
              className="flex items-center cursor-pointer"
              style={{
                gap: 6,
                padding: '3px 8px 3px 6px',
                border: `1px solid ${on ? colour : 'var(--color-line)'}`,
                background: on ? 'var(--color-bg-2)' : 'none',
                opacity: on ? 1 : 0.35,
                transition: 'opacity 150ms, border-color 150ms',
              }}
            >
              <span style={{ width: 12, height: 12, border: `2px solid ${colour}`, background: on ? colour : 'transparent' }} />
              <ChampIcon championName={p.championName} size={16} />
              <span className="mono text-dim" style={{ fontSize: 11 }}>
                {name}
              </span>
            </button>
          );
        })}
      </div>
    </div>
  );
}

export interface AnnotationMarkerProps {
  annotation: Annotation;
  x: number;
  chartHeight: number;
  padTop: number;
  padBottom: number;
  opacity: number;
}

/** A dashed line across the plot with the annotation's glyph in a square above it. */
export function AnnotationMarker({ annotation, x, chartHeight, padTop, padBottom, opacity }: AnnotationMarkerProps) {
  const squareBottom = padTop - 4;
  return (
    <g data-annotation={annotation.glyph}>
      <title>{`${annotation.label} · ${formatGameClock(annotation.ts)}`}</title>
      <line
        x1={x}
        x2={x}
        y1={padTop}
        y2={chartHeight - padBottom}
        stroke={annotation.color}
        strokeWidth={1}
        strokeDasharray="2 3"
        opacity={opacity}
      />
      <rect x={x - 8} y={squareBottom - 16} width={16} height={16} fill={annotation.color} stroke="var(--color-bg-2)" strokeWidth={1.5} />
      <text
        x={x}
        y={squareBottom - 8}
        dy="0.35em"
        textAnchor="middle"
        fontSize={11}
        fontWeight={700}
        fontFamily={AXIS_FONT}
        fill="var(--color-bg)"
      >
        {annotation.glyph}
      </text>
    </g>
  );
}

const LEGEND_ENTRIES: readonly [string, string][] = [
  ['D', 'Drake'],
  ['E', 'Elder Dragon'],
  ['B', 'Baron'],
  ['H', 'Hérault'],
  ['A', 'Atakhan'],
  ['I', 'Inhib'],
  ['F', 'First Blood'],
  ['★', 'Ace'],
];

/** The key of the annotation glyphs. */
export function AnnotationLegend() {
  return (
    <div className="flex flex-wrap items-center" style={{ gap: 12, marginTop: 12, fontSize: 11 }}>
      <span className="eyebrow text-faint" style={{ fontSize: 9 }}>
        ANNOTATIONS
      </span>
      {LEGEND_ENTRIES.map(([glyph, label]) => (
        <span key={glyph} className="flex items-center" style={{ gap: 5 }}>
          <span
            className="mono bg-bg-3 border border-line-strong inline-flex items-center justify-center"
            style={{ width: 16, height: 16, fontSize: 10, fontWeight: 700, color: 'var(--color-text)' }}
          >
            {glyph}
          </span>
          <span className="text-dim">{label}</span>
        </span>
      ))}
      <span className="mono text-faint" style={{ fontSize: 9 }}>
        couleur = équipe qui a pris l'objectif
      </span>
    </div>
  );
}
