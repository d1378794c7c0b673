import { memo, useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import type { ParticipantDetail, TeamDetail, TimelineEvent } from '../../../api/types';
import { formatGameClock } from '../../../lib/time';
import { ChampIcon, ChampImage } from './ChampIcon';
import {
  assistNames,
  BLUE_TEAM,
  buildingNameCaps,
  CYAN,
  filterEvents,
  KIND_FILTERS,
  laneName,
  listName,
  lookupPlayer,
  MAGENTA,
  matchPlayers,
  monsterNameCaps,
  playerMap,
  RED_TEAM,
  rowTeam,
  teamColour,
  toggled,
  keyedEvents,
  type KindFilter,
  type PlayerMap,
} from './events';
import { Minimap } from './Minimap';
import { ToggleButton } from './ToggleButton';

export interface TimelineEventsViewProps {
  teams: readonly TeamDetail[];
  events: readonly TimelineEvent[];
}

const LEGEND =
  'Cercles = kills · Losanges = objectifs · Carrés = tours/inhibs. Cyan = équipe bleue, Magenta = rouge. Survol synchronisé avec la liste.';

/** The kill and objective list beside the minimap, with kind and player filters. */
export function TimelineEventsView({ teams, events }: TimelineEventsViewProps) {
  const [filter, setFilter] = useState<KindFilter>('kills');
  const [hoveredKey, setHoveredKey] = useState<string | null>(null);
  const [selected, setSelected] = useState<ReadonlySet<string>>(() => new Set());
  const players = useMemo(() => matchPlayers(teams), [teams]);
  const shown = useMemo(() => filterEvents(events, filter, selected), [events, filter, selected]);

  const onToggle = useCallback((puuid: string) => setSelected((prev) => toggled(prev, puuid)), []);
  const onClear = useCallback(() => setSelected(new Set()), []);

  return (
    <div>
      <PlayerFilterBar participants={players} selected={selected} onToggle={onToggle} onClear={onClear} />
      <div className="grid items-start" style={{ gridTemplateColumns: '1fr 380px', gap: 20, marginTop: 14 }}>
        <EventList teams={teams} events={shown} hoveredKey={hoveredKey} onHover={setHoveredKey} />
        <div className="flex flex-col" style={{ gap: 10 }}>
          <div className="flex" style={{ gap: 6 }}>
            {KIND_FILTERS.map(({ key, label }) => (
              <ToggleButton key={key} chosen={filter === key} onClick={() => setFilter(key)}>
                {label}
              </ToggleButton>
            ))}
          </div>
          <Minimap teams={teams} events={shown} filter={filter} hoveredKey={hoveredKey} onHoverEvent={setHoveredKey} />
          <p className="mono text-faint" style={{ fontSize: 10, lineHeight: 1.4 }}>
            {LEGEND}
          </p>
        </div>
      </div>
    </div>
  );
}

export interface PlayerFilterBarProps {
  participants: readonly ParticipantDetail[];
  selected: ReadonlySet<string>;
  onToggle: (puuid: string) => void;
  onClear: () => void;
}

/** One champion toggle per player of each side; players of other sides get none. */
export function PlayerFilterBar({ participants, selected, onToggle, onClear }: PlayerFilterBarProps) {
  const groups = [BLUE_TEAM, RED_TEAM].map((team) => participants.filter((p) => p.teamId === team));
  return (
    <div className="flex flex-wrap items-center" style={{ gap: 10 }}>
      <span className="eyebrow text-faint" style={{ fontSize: 9 }}>
        FILTRE JOUEURS
      </span>
      {groups.map((group, g) => (
        <div key={g} className="flex" style={{ gap: 3 }}>
          {group.map((p, i) => {
            const isSelected = selected.has(p.puuid);
            return (
              <button
                key={`${i}:${p.puuid}`}
                type="button"
                aria-pressed={isSelected}
                title={p.gameName ?? p.championName}
                onClick={() => onToggle(p.puuid)}
                className="ic p-0 cursor-pointer"
                style={{
                  // The button is the icon's one frame: 32 px with its border.
                  width: 32,
                  height: 32,
                  border: `2px solid ${isSelected ? (p.teamId === BLUE_TEAM ? CYAN : MAGENTA) : 'transparent'}`,
                  opacity: selected.size === 0 || isSelected ? 1 : 0.4,
                  transition: 'opacity 150ms, border-color 150ms',
                }}
              >
                <ChampImage championName={p.championName} />
              </button>
            );
          })}
        </div>
      ))}
      {selected.size > 0 && (
        <button
          type="button"
          onClick={onClear}
          className="eyebrow text-faint hover:text-text cursor-pointer"
          style={{ fontSize: 10, border: '1px solid var(--color-line)', padding: '4px 8px' }}
        >
          × reset
        </button>
      )}
    </div>
  );
}

export interface EventListProps {
  teams: readonly TeamDetail[];
  events: readonly TimelineEvent[];
  hoveredKey: string | null;
  onHover: (key: string | null) => void;
}

/** The shown events as rows; a hover that starts elsewhere scrolls its row into view. */
export function EventList({ teams, events, hoveredKey, onHover }: EventListProps) {
  const byPuuid = useMemo(() => playerMap(matchPlayers(teams)), [teams]);
  const rows = useMemo(() => keyedEvents(events), [events]);
  const registry = useRef(new Map<string, HTMLElement>());
  const scrollBox = useRef<HTMLDivElement | null>(null);
  const tail = useRef<HTMLDivElement | null>(null);
  const setters = useRef(new Map<string, (el: HTMLElement | null) => void>());
  const lastSeen = useRef<string | null>(null);

  // One stable setter per row, so that a hover re-renders only the rows whose state changed.
  // Rows that share an event key share one registry entry: a row leaving removes only itself.
  const refSetter = (reactKey: string, eventKey: string) => {
    let setter = setters.current.get(reactKey);
    if (setter === undefined) {
      let mine: HTMLElement | null = null;
      setter = (el) => {
        if (el !== null) {
          mine = el;
          registry.current.set(eventKey, el);
        } else {
          if (registry.current.get(eventKey) === mine) registry.current.delete(eventKey);
          mine = null;
        }
      };
      setters.current.set(reactKey, setter);
    }
    return setter;
  };

  useEffect(() => {
    const row = hoveredKey === null ? undefined : registry.current.get(hoveredKey);
    if (row !== undefined && hoveredKey !== lastSeen.current && scrollBox.current !== null && tail.current !== null) {
      scrollRowIntoBox(scrollBox.current, tail.current, row);
    }
    lastSeen.current = hoveredKey;
  }, [hoveredKey]);

  // Other rows, another length: the room left past the last row would only be blank.
  useLayoutEffect(() => {
    if (tail.current !== null) tail.current.style.height = '0px';
  }, [rows]);

  const onLeave = useCallback(() => onHover(null), [onHover]);

  return (
    <div className="flex flex-col bg-bg-2 border border-line-strong">
      <div
        className="eyebrow text-faint"
        style={{ fontSize: 10, padding: '10px 12px', borderBottom: '1px solid var(--color-line)' }}
      >
        {events.length} événements
      </div>
      <div ref={scrollBox} className="overflow-y-auto" style={{ maxHeight: 540 }}>
        {events.length === 0 ? (
          <p className="mono text-faint" style={{ fontSize: 11, padding: '12px' }}>
            Aucun événement pour ces filtres.
          </p>
        ) : (
          rows.map(({ event, key: eventKey, reactKey }) => (
            <EventRow
              key={reactKey}
              event={event}
              eventKey={eventKey}
              byPuuid={byPuuid}
              active={eventKey === hoveredKey}
              onHover={onHover}
              onLeave={onLeave}
              refSetter={refSetter(reactKey, eventKey)}
            />
          ))
        )}
        <div ref={tail} aria-hidden="true" />
      </div>
    </div>
  );
}

/**
 * Scrolls the list's own box by the least movement that shows the row, smoothly, in the part of
 * the box that lies inside the window: the box may reach below the window's edge. The last rows
 * can rise above that edge only if the box may scroll past its last row, so `tail` (an empty block
 * after the rows) grows by what is missing. Not scrollIntoView: that scrolls every scrollable
 * ancestor, the window too, and the marker under the pointer would slide away.
 */
function scrollRowIntoBox(box: HTMLElement, tail: HTMLElement, row: HTMLElement) {
  const boxTop = box.getBoundingClientRect().top + box.clientTop;
  const boxBottom = boxTop + box.clientHeight;
  let top = Math.max(boxTop, 0);
  let bottom = Math.min(boxBottom, document.documentElement.clientHeight);
  const { top: rowTop, bottom: rowBottom } = row.getBoundingClientRect();
  // Too little of the box on screen to hold the row: only the window could show it.
  if (bottom - top < rowBottom - rowTop) {
    top = boxTop;
    bottom = boxBottom;
  }
  let by = 0;
  if (rowTop < top) by = rowTop - top;
  else if (rowBottom > bottom) by = Math.min(rowBottom - bottom, rowTop - top);
  const rowsHeight = box.scrollHeight - tail.offsetHeight;
  if (by === 0 || rowsHeight <= box.clientHeight) return;
  tail.style.height = `${Math.max(0, box.scrollTop + by - (rowsHeight - box.clientHeight))}px`;
  box.scrollBy({ top: by, behavior: 'smooth' });
}

export interface EventRowProps {
  event: TimelineEvent;
  eventKey: string;
  byPuuid: PlayerMap;
  active: boolean;
  onHover: (key: string) => void;
  onLeave: () => void;
  refSetter: (el: HTMLElement | null) => void;
}

/** One event: its time, then by kind the players, the monster or the building. */
export const EventRow = memo(function EventRow({
  event,
  eventKey,
  byPuuid,
  active,
  onHover,
  onLeave,
  refSetter,
}: EventRowProps) {
  const team = rowTeam(event, byPuuid);
  const colour = teamColour(team);
  return (
    <div
      ref={refSetter}
      data-event-key={eventKey}
      onMouseEnter={() => onHover(eventKey)}
      onMouseLeave={onLeave}
      className="grid items-center"
      style={{
        gridTemplateColumns: '44px 1fr',
        gap: 10,
        padding: '7px 12px 7px 9px',
        borderBottom: '1px solid var(--color-line)',
        borderLeft: `3px solid ${colour}`,
        background: active ? 'rgba(255, 211, 64, 0.10)' : 'transparent',
        transition: 'background 120ms',
      }}
    >
      <span className="mono text-faint" style={{ fontSize: 11 }}>
        {formatGameClock(event.timestampMs)}
      </span>
      <div className="flex items-center flex-wrap min-w-0" style={{ gap: 8, fontSize: 12 }}>
        <RowContent event={event} byPuuid={byPuuid} team={team} colour={colour} />
      </div>
    </div>
  );
});

function KillerIcon({ player }: { player: ParticipantDetail | undefined }) {
  if (player === undefined) return null;
  return <ChampIcon championName={player.championName} size={20} title={player.gameName ?? ''} />;
}

function RowContent({
  event,
  byPuuid,
  team,
  colour,
}: {
  event: TimelineEvent;
  byPuuid: PlayerMap;
  team: number | null;
  colour: string;
}) {
  const killer = lookupPlayer(byPuuid, event.killerPuuid);
  switch (event.kind) {
    case 'CHAMPION_KILL': {
      const victim = lookupPlayer(byPuuid, event.victimPuuid);
      const assists = event.assistPuuids.length;
      return (
        <>
          {killer !== undefined && <ChampIcon championName={killer.championName} size={22} />}
          <span className="mono text-text">{listName(killer)}</span>
          <span className="mono text-faint">→</span>
          {victim !== undefined && <ChampIcon championName={victim.championName} size={22} opacity={0.5} />}
          <span className="mono text-dim">{listName(victim)}</span>
          {assists > 0 && (
            <span className="mono text-faint" style={{ fontSize: 10 }} title={assistNames(event, byPuuid)}>
              +{assists} assist
            </span>
          )}
        </>
      );
    }
    case 'ELITE_MONSTER_KILL':
      return (
        <>
          <span className="display-cond" style={{ fontSize: 11, color: colour }}>
            {monsterNameCaps(event.monsterType, event.monsterSubType)}
          </span>
          <span className="mono text-faint">·</span>
          <span className="mono text-text">équipe {team === BLUE_TEAM ? 'bleue' : 'rouge'}</span>
          <KillerIcon player={killer} />
        </>
      );
    case 'BUILDING_KILL':
      return (
        <>
          <span className="display-cond" style={{ fontSize: 11, color: colour }}>
            {buildingNameCaps(event.buildingType, event.towerType)}
          </span>
          <span className="mono text-faint">·</span>
          <span className="mono text-text">{laneName(event.laneType)}</span>
          <KillerIcon player={killer} />
        </>
      );
    default:
      return null;
  }
}
