import { useSyncExternalStore } from 'react';
import { samePlayer, type PlayerRef } from '../lib/heldData';
import { nativeApi } from './nativeApi';
import type { CrawlSummary } from './types';

// The crawls this page started and what the last one of each player could not do, kept for the
// life of the page rather than by the page that started them: a player page left and opened again
// while its crawl runs still knows it runs, and a crawl's failures are told wherever that player is
// shown until a newer crawl of the player ends. Never in a history entry's state, which Back,
// Forward and a reload would bring back after a refresh recovered them.

export type CrawlFinished = (owner: PlayerRef, summary: CrawlSummary | null) => void;

const running = new Set<PlayerRef>();
const lastSummaries = new Map<string, CrawlSummary>();
const finishedListeners = new Set<CrawlFinished>();
const changeListeners = new Set<() => void>();
let version = 0;

function changed(): void {
  version += 1;
  for (const listener of [...changeListeners]) listener();
}

/**
 * Crawls `riotId` (of the player `puuid`, when known). Once it succeeds, its summary is the player's
 * last and every page that listens hears that the player's data changed.
 */
export async function crawlPlayer(riotId: string, seasonCode: string | null, puuid: string | null = null): Promise<CrawlSummary> {
  const owner: PlayerRef = { riotId, puuid };
  running.add(owner);
  changed();
  let summary: CrawlSummary;
  try {
    summary = await nativeApi.crawlPlayer(riotId, seasonCode);
    if (summary?.puuid) lastSummaries.set(summary.puuid, summary);
  } finally {
    running.delete(owner);
    changed();
  }
  for (const listener of [...finishedListeners]) listener(owner, summary ?? null);
  return summary;
}

/** Calls `listener` after each crawl this page started succeeds; the returned function stops it. */
export function onCrawlFinished(listener: CrawlFinished): () => void {
  finishedListeners.add(listener);
  return () => {
    finishedListeners.delete(listener);
  };
}

export function isCrawling(player: PlayerRef): boolean {
  for (const owner of running) if (samePlayer(owner, player)) return true;
  return false;
}

export function lastCrawlSummary(puuid: string | null): CrawlSummary | null {
  return puuid === null ? null : (lastSummaries.get(puuid) ?? null);
}

function subscribe(listener: () => void): () => void {
  changeListeners.add(listener);
  return () => {
    changeListeners.delete(listener);
  };
}

/** Draws the caller again whenever a crawl starts or ends; read `isCrawling`/`lastCrawlSummary` in it. */
export function useCrawlRuns(): number {
  return useSyncExternalStore(subscribe, () => version);
}
