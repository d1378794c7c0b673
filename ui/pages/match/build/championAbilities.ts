import { STATIC_DATA_CDN_BASE } from '../../../data/staticData';
import { SKILL_LETTERS, SKILL_SLOTS } from './skillOrder';

export interface ChampionAbilities {
  /** The champion name that was asked for. */
  championKey: string;
  /** The four ability ids in slot order (Q, W, E, R). */
  spellIds: string[];
}

export const championDataUrl = (version: string, championName: string) =>
  `${STATIC_DATA_CDN_BASE}/cdn/${version}/data/en_US/champion/${encodeURIComponent(championName)}.json`;

export const abilityImageUrl = (version: string, spellId: string) =>
  `${STATIC_DATA_CDN_BASE}/cdn/${version}/img/spell/${encodeURIComponent(spellId)}.png`;

/** The ids the static data would give most champions, for when it gives none. */
export function fallbackAbilities(championName: string): ChampionAbilities {
  return { championKey: championName, spellIds: SKILL_SLOTS.map((slot) => championName + SKILL_LETTERS[slot]) };
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/**
 * The abilities in a champion document of the static data. The champion is the member of `data`
 * named by the name asked for; the name is outside text, so only an own member counts.
 */
export function parseChampionAbilities(document: unknown, championName: string): ChampionAbilities {
  const data = isRecord(document) ? document.data : undefined;
  const entry = isRecord(data) && Object.hasOwn(data, championName) ? data[championName] : undefined;
  const spells = isRecord(entry) ? entry.spells : undefined;
  if (!Array.isArray(spells)) return fallbackAbilities(championName);
  return {
    championKey: championName,
    spellIds: spells.map((spell) => (isRecord(spell) && typeof spell.id === 'string' ? spell.id : '')),
  };
}

// Per champion name for the life of the page, a fallback after a failure included: never fetched twice.
const known = new Map<string, ChampionAbilities>();
const pending = new Map<string, Promise<ChampionAbilities>>();

export function knownChampionAbilities(championName: string): ChampionAbilities | undefined {
  return known.get(championName);
}

async function fetchChampionAbilities(version: string, championName: string): Promise<ChampionAbilities> {
  try {
    const response = await fetch(championDataUrl(version, championName));
    if (!response.ok) return fallbackAbilities(championName);
    return parseChampionAbilities(await response.json(), championName);
  } catch {
    return fallbackAbilities(championName);
  }
}

/** The champion's abilities; callers asking while a request runs share it. Never fails. */
export function getChampionAbilities(version: string, championName: string): Promise<ChampionAbilities> {
  const done = known.get(championName);
  if (done !== undefined) return Promise.resolve(done);
  let request = pending.get(championName);
  if (request === undefined) {
    request = fetchChampionAbilities(version, championName).then((abilities) => {
      known.set(championName, abilities);
      pending.delete(championName);
      return abilities;
    });
    pending.set(championName, request);
  }
  return request;
}
