import { useEffect, useState } from 'react';

export const STATIC_DATA_CDN_BASE = 'https://ddragon.leagueoflegends.com';
export const GAME_DATA_MIRROR_BASE = 'https://raw.communitydragon.org';
export const FALLBACK_DATA_VERSION = '15.10.1';

// One version per page load; it never expires, the fallback included.
let cachedVersion: string | null = null;
let pendingVersion: Promise<string> | null = null;

async function fetchVersion(): Promise<string> {
  try {
    const response = await fetch(`${STATIC_DATA_CDN_BASE}/api/versions.json`);
    if (!response.ok) return FALLBACK_DATA_VERSION;
    const list: unknown = await response.json();
    if (!Array.isArray(list)) return FALLBACK_DATA_VERSION;
    const first: unknown = list[0];
    return first === undefined || first === null ? FALLBACK_DATA_VERSION : String(first);
  } catch {
    return FALLBACK_DATA_VERSION;
  }
}

/** The static-data version; never fails. */
export function getStaticDataVersion(): Promise<string> {
  if (cachedVersion !== null) return Promise.resolve(cachedVersion);
  pendingVersion ??= fetchVersion().then((version) => {
    cachedVersion = version;
    return version;
  });
  return pendingVersion;
}

export function useStaticDataVersion(): string | null {
  const [version, setVersion] = useState<string | null>(null);
  useEffect(() => {
    let cancelled = false;
    void getStaticDataVersion().then((v) => {
      if (!cancelled) setVersion(v);
    });
    return () => {
      cancelled = true;
    };
  }, []);
  return version;
}

export const SUMMONER_SPELL_KEYS: ReadonlyMap<number, string> = new Map([
  [1, 'SummonerBoost'],
  [3, 'SummonerExhaust'],
  [4, 'SummonerFlash'],
  [6, 'SummonerHaste'],
  [7, 'SummonerHeal'],
  [11, 'SummonerSmite'],
  [12, 'SummonerTeleport'],
  [13, 'SummonerMana'],
  [14, 'SummonerDot'],
  [21, 'SummonerBarrier'],
  [32, 'SummonerSnowball'],
  [39, 'SummonerSnowURFSnowball_Mark'],
]);

export const profileIconUrl = (v: string, profileIconId: number) =>
  `${STATIC_DATA_CDN_BASE}/cdn/${v}/img/profileicon/${profileIconId}.png`;

// Champion names come from the match data: encoded, a "/", "?" or "#" stays inside the file name.
export const championImageUrl = (v: string, championName: string) =>
  `${STATIC_DATA_CDN_BASE}/cdn/${v}/img/champion/${encodeURIComponent(championName)}.png`;

export const championIconUrlById = (championId: number) =>
  `${GAME_DATA_MIRROR_BASE}/latest/plugins/rcp-be-lol-game-data/global/default/v1/champion-icons/${championId}.png`;

export const itemImageUrl = (v: string, itemId: number) =>
  `${STATIC_DATA_CDN_BASE}/cdn/${v}/img/item/${itemId}.png`;

export function summonerSpellImageUrl(v: string, spellId: number | null | undefined): string | null {
  if (spellId === null || spellId === undefined) return null;
  const key = SUMMONER_SPELL_KEYS.get(spellId);
  return key === undefined ? null : `${STATIC_DATA_CDN_BASE}/cdn/${v}/img/spell/${key}.png`;
}

const QUEUE_TYPE_LABELS: ReadonlyMap<string, string> = new Map([
  ['RANKED_SOLO_5x5', 'Solo/Duo'],
  ['RANKED_FLEX_SR', 'Flex'],
]);

export const queueTypeLabel = (queueType: string) => QUEUE_TYPE_LABELS.get(queueType) ?? queueType;

const QUEUE_LABELS: ReadonlyMap<number, string> = new Map([
  [420, 'Solo/Duo'],
  [440, 'Flex'],
  [450, 'ARAM'],
  [400, 'Draft'],
  [700, 'Clash'],
]);

export const queueLabel = (queueId: number) => QUEUE_LABELS.get(queueId) ?? `Queue ${queueId}`;
