import { useEffect, useState } from 'react';
import { getStaticDataVersion, STATIC_DATA_CDN_BASE } from './staticData';

export interface RuneEntry {
  id: number;
  name: string;
  iconUrl: string;
}

/** Every rune style and rune of the French rune catalogue, by id. */
export type RuneMap = ReadonlyMap<number, RuneEntry>;

// One catalogue per page load, built on first use and never rebuilt, an empty one after a failure
// included.
let builtMap: RuneMap | null = null;
let pendingMap: Promise<RuneMap> | null = null;

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function runeEntry(value: unknown): RuneEntry {
  if (!isRecord(value)) throw new TypeError('rune is not an object');
  const { id, name, icon } = value;
  if (typeof id !== 'number' || typeof name !== 'string' || typeof icon !== 'string') {
    throw new TypeError('rune lacks id, name or icon');
  }
  return { id, name, iconUrl: `${STATIC_DATA_CDN_BASE}/cdn/img/${icon}` };
}

function listOf(value: unknown, what: string): unknown[] {
  if (!Array.isArray(value)) throw new TypeError(`${what} is not a list`);
  return value;
}

async function buildRuneMap(): Promise<RuneMap> {
  const version = await getStaticDataVersion();
  const response = await fetch(`${STATIC_DATA_CDN_BASE}/cdn/${version}/data/fr_FR/runesReforged.json`);
  if (!response.ok) throw new Error(`rune data: HTTP ${response.status}`);
  const map = new Map<number, RuneEntry>();
  for (const style of listOf(await response.json(), 'rune data')) {
    const entry = runeEntry(style);
    map.set(entry.id, entry);
    for (const slot of listOf(isRecord(style) ? style.slots : undefined, 'slots')) {
      for (const rune of listOf(isRecord(slot) ? slot.runes : undefined, 'runes')) {
        const runeInfo = runeEntry(rune);
        map.set(runeInfo.id, runeInfo);
      }
    }
  }
  return map;
}

/** The rune catalogue; an empty map when it cannot be read. Never fails. */
export function getRuneMap(): Promise<RuneMap> {
  if (builtMap !== null) return Promise.resolve(builtMap);
  pendingMap ??= buildRuneMap()
    .catch((): RuneMap => new Map())
    .then((map) => {
      builtMap = map;
      return map;
    });
  return pendingMap;
}

/** The rune catalogue, or null until it is built. */
export function useRuneMap(): RuneMap | null {
  const [map, setMap] = useState<RuneMap | null>(builtMap);
  useEffect(() => {
    if (map !== null) return;
    let cancelled = false;
    void getRuneMap().then((m) => {
      if (!cancelled) setMap(m);
    });
    return () => {
      cancelled = true;
    };
  }, [map]);
  return map;
}

export function lookupRune(map: RuneMap | null, id: number | null | undefined): RuneEntry | null {
  if (map === null || id === null || id === undefined || id === 0) return null;
  return map.get(id) ?? null;
}
