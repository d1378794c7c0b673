import { memo, use, useMemo } from 'react';
import type { TeamDetail, TimelineEvent } from '../../../api/types';
import { STATIC_DATA_CDN_BASE } from '../../../data/staticData';
import { hideBroken, StaticVersion } from './ChampIcon';
import {
  keyedEvents,
  MAP_SIZE,
  mapPoint,
  markerTeam,
  markerTitle,
  matchPlayers,
  passesKind,
  playerMap,
  teamColour,
  timelineEventKey,
  type PlayerMap,
} from './events';

const MAP_ID = 11;

export interface MinimapProps {
  teams: readonly TeamDetail[];
  events: readonly TimelineEvent[];
  size?: number;
  filter: string;
  hoveredKey?: string | null;
  onHoverEvent?: (key: string | null) => void;
}

/** The map of the rift with one marker per event that passes the kind filter. */
export function Minimap({ teams, events, size = 360, filter, hoveredKey = null, onHoverEvent }: MinimapProps) {
  const version = use(StaticVersion);
  const byPuuid = useMemo(() => playerMap(matchPlayers(teams)), [teams]);
  const drawn = useMemo(() => keyedEvents(events.filter((e) => passesKind(e.kind, filter))), [events, filter]);
  const onLeave = useMemo(() => (onHoverEvent ? () => onHoverEvent(null) : undefined), [onHoverEvent]);

  return (
    <div className="bg-bg-3 border border-line-strong relative shrink-0" style={{ width: size, height: size }}>
      {version !== null && (
        <img
          src={`${STATIC_DATA_CDN_BASE}/cdn/${version}/img/map/map${MAP_ID}.png`}
          alt=""
          aria-hidden="true"
          onError={hideBroken}
          className="absolute inset-0 w-full h-full object-cover"
          style={{ opacity: 0.7 }}
        />
      )}
      <svg
        className="absolute inset-0 w-full h-full"
        viewBox={`0 0 ${MAP_SIZE} ${MAP_SIZE}`}
        preserveAspectRatio="xMidYMid meet"
        data-testid="minimap"
      >
        {drawn.map(({ event, key, reactKey }) => (
          <MinimapMarker
            key={reactKey}
            event={event}
            byPuuid={byPuuid}
            hovered={key === hoveredKey}
            onHover={onHoverEvent}
            onLeave={onLeave}
          />
        ))}
      </svg>
    </div>
  );
}

export interface MinimapMarkerProps {
  event: TimelineEvent;
  byPuuid: PlayerMap;
  hovered: boolean;
  onHover?: (key: string) => void;
  onLeave?: () => void;
}

/** Disc for a kill, diamond for an elite monster, square for a building; grows when hovered. */
export const MinimapMarker = memo(function MinimapMarker({ event, byPuuid, hovered, onHover, onLeave }: MinimapMarkerProps) {
  const point = mapPoint(event);
  if (point === null) return null;
  const { x, y } = point;
  const s = hovered ? 1.4 : 1;
  const outline = hovered ? 'var(--color-amber)' : '#fff';
  const outlineWidth = hovered ? 150 : 60;
  const colour = teamColour(markerTeam(event, byPuuid));
  const reacts = onHover !== undefined;
  const group = {
    'data-event-key': timelineEventKey(event),
    'data-hovered': hovered,
    onMouseEnter: reacts ? () => onHover(timelineEventKey(event)) : undefined,
    onMouseLeave: reacts ? onLeave : undefined,
    style: { cursor: reacts ? 'pointer' : 'default' },
  };
  const title = <title>{markerTitle(event, byPuuid)}</title>;

  switch (event.kind) {
    case 'CHAMPION_KILL': {
      const r = 320 * s;
      return (
        <g {...group}>
          {title}
          <circle cx={x} cy={y} r={r} fill="none" stroke={outline} strokeWidth={outlineWidth} opacity={hovered ? 0.9 : 0.6} />
          <circle cx={x} cy={y} r={r} fill={colour} fillOpacity={0.85} />
          <circle cx={x} cy={y} r={0.32 * r} fill="#fff" />
        </g>
      );
    }
    case 'ELITE_MONSTER_KILL': {
      const d = 420 * s;
      return (
        <g {...group}>
          {title}
          <polygon
            points={`${x},${y - d} ${x + d},${y} ${x},${y + d} ${x - d},${y}`}
            fill={colour}
            fillOpacity={0.9}
            stroke={outline}
            strokeWidth={outlineWidth}
          />
        </g>
      );
    }
    case 'BUILDING_KILL': {
      const h = 280 * s;
      return (
        <g {...group}>
          {title}
          <rect
            x={x - h}
            y={y - h}
            width={2 * h}
            height={2 * h}
            fill={colour}
            fillOpacity={0.8}
            stroke={outline}
            strokeWidth={outlineWidth}
          />
        </g>
      );
    }
    default:
      return null;
  }
});
