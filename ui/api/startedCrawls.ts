import { useSyncExternalStore } from 'react';
import { currentSeasonCode } from '../data/seasons';
import { samePlayer, type PlayerRef } from '../lib/heldData';
import { nativeApi } from './nativeApi';
import { forgetCrawlProgress } from './runningCrawlProgress';
import type { CrawlSummary } from './types';

// The crawls this page started and the summary of the last one of each player and season, kept for
// the life of the page rather than by the page that started them: a player page left and opened
// again while its crawl runs still knows it runs, and what a crawl could not do is told wherever
// its season is shown until a newer crawl of that player and season ends. Never in a history
// entry's state, which Back, Forward and a reload would bring back after a refresh recovered them.

export type CrawlFinished = (owner: PlayerRef, summary: CrawlSummary | null) => void;

const running = new Set<PlayerRef>();
/** By puuid, then by the season crawled (null: the current one, not known when the crawl began). */
const lastSummaries = new Map<string, Map<string | null, CrawlSummary>>();
const NO_SUMMARIES: ReadonlyMap<string | null, CrawlSummary> = new Map();
const finishedListeners = new Set<CrawlFinished>();
const changeListeners = new Set<() => void>();
let version = 0;

function changed(): void {
  version += 1;
  for (const listener of [...changeListeners]) listener();
}

/**
 * Crawls `riotId` (of the player `puuid`, when known) for a season, the current one without
 * `seasonCode`. Once it succeeds, its summary is the last of that player and season, and every page
 * that listens hears that the player's data changed. Once it fails, its progress box goes.
 */
export async function crawlPlayer(riotId: string, seasonCode: string | null, puuid: string | null = null): Promise<CrawlSummary> {
  const owner: PlayerRef = { riotId, puuid };
  const season = seasonCode ?? currentSeasonCode();
  running.add(owner);
  changed();
  let summary: CrawlSummary;
  try {
    summary = await nativeApi.crawlPlayer(riotId, seasonCode);
    if (summary?.puuid) {
      const seasons = lastSummaries.get(summary.puuid) ?? new Map<string | null, CrawlSummary>();
      // The current season's crawl begun before the season list arrived is this season's too.
      if (season !== null && seasons.has(null) && season === currentSeasonCode()) seasons.delete(null);
      seasons.set(season, summary);
      lastSummaries.set(summary.puuid, seasons);
    }
  } catch (err) {
    forgetCrawlProgress(puuid);
    throw err;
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

/** The summary of the last crawl of each season of the player `puuid`, by the season crawled. */
export function lastCrawlSummaries(puuid: string | null): ReadonlyMap<string | null, CrawlSummary> {
  return (puuid === null ? undefined : lastSummaries.get(puuid)) ?? NO_SUMMARIES;
}

function subscribe(listener: () => void): () => void {
  changeListeners.add(listener);
  return () => {
    changeListeners.delete(listener);
  };
}

/** Draws the caller again whenever a crawl starts or ends; read `isCrawling`/`lastCrawlSummaries` in it. */
export function useCrawlRuns(): number {
  return useSyncExternalStore(subscribe, () => version);
}
