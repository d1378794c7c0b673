import { useEffect, useState } from 'react';
import { listen } from './bridge';
import type { CrawlProgress } from './types';

export const CRAWL_PROGRESS_EVENT = 'crawl:progress';
const CLEAR_AFTER_DONE_MS = 1500;

export const PHASE_LABELS: ReadonlyMap<string, string> = new Map([
  ['starting', 'Initialisation'],
  ['profile', 'Profil + rangs + masteries'],
  ['match_ids', 'Liste des matchs'],
  ['matches', 'Détails des matchs'],
  ['done', 'Terminé'],
]);

export function phaseLabel(phase: string): string {
  return PHASE_LABELS.get(phase) ?? phase;
}

// The last progress of each running crawl, by puuid (null: a crawl before its account lookup),
// kept for the life of the page: a page mounted while a crawl runs shows where it stands at once,
// not nothing until the crawl's next event (which a rate-limit wait can hold back for a minute).
// Entries leave with "done" or "failed" (a crawl's last event), or when the crawl command fails.
// The most recent is last.
const running = new Map<string | null, CrawlProgress>();
let tracking = false;

function track(progress: CrawlProgress): void {
  // A crawl's first event has no puuid; once one has, that start is known under its puuid.
  if (progress.puuid !== null) running.delete(null);
  running.delete(progress.puuid);
  if (!isLast(progress)) running.set(progress.puuid, progress);
}

/** Whether no event of this crawl follows: it ended, well or not. */
function isLast(progress: CrawlProgress): boolean {
  return progress.phase === 'done' || progress.phase === 'failed';
}

/** What a newly mounted indicator shows: this player's running crawl, else the latest one. */
function lastProgress(puuid?: string): CrawlProgress | null {
  if (puuid !== undefined) {
    const own = running.get(puuid);
    if (own) return own;
  }
  let latest: CrawlProgress | null = null;
  for (const progress of running.values()) latest = progress;
  return latest;
}

// Each indicator's way to let go of progress whose crawl was forgotten.
const forgetters = new Set<() => void>();

/**
 * Whoever awaited a failing crawl command forgets that crawl through this, so its box goes even if
 * its "failed" event never came: the crawl of `puuid` when the caller knows it, and a start not yet
 * known by any puuid, which may be it. The other crawls keep their boxes, and the meter its fast
 * polling while one runs.
 */
export function forgetCrawlProgress(puuid: string | null): void {
  running.delete(null);
  if (puuid !== null) running.delete(puuid);
  for (const forget of [...forgetters]) forget();
}

/** Forgets every crawl, as a new page knows none. */
export function clearCrawlProgress(): void {
  running.clear();
  for (const forget of [...forgetters]) forget();
}

/**
 * The last progress event, or null. Each caller has its own copy; at mount it starts from the last
 * progress of a running crawl (`puuid`'s own when it has one).
 */
export function useCrawlProgress(puuid?: string): CrawlProgress | null {
  if (!tracking) {
    tracking = true;
    listen<CrawlProgress>(CRAWL_PROGRESS_EVENT, track);
  }
  const [progress, setProgress] = useState<CrawlProgress | null>(() => lastProgress(puuid));
  useEffect(() => {
    let cancelled = false;
    const timers = new Set<ReturnType<typeof setTimeout>>();
    const unlisten = listen<CrawlProgress>(CRAWL_PROGRESS_EVENT, (payload) => {
      if (cancelled) return;
      // A failed crawl's box leaves at once (its error is told by whoever awaited it); another
      // crawl still running shows again.
      if (payload.phase === 'failed') {
        setProgress(lastProgress(puuid));
        return;
      }
      setProgress(payload);
      if (payload.phase === 'done') {
        // Not stopped by later events: another crawl's next event shows it again.
        const timer = setTimeout(() => {
          timers.delete(timer);
          if (!cancelled) setProgress(null);
        }, CLEAR_AFTER_DONE_MS);
        timers.add(timer);
      }
    });
    // An event between the first read and this subscription (a "done" above all) was missed.
    setProgress(lastProgress(puuid));
    // Progress of a crawl no longer running gives way to one still running, if any; a "done" stays
    // its moment.
    const forget = () =>
      setProgress((current) =>
        current === null || current.phase === 'done' || running.has(current.puuid) ? current : lastProgress(puuid),
      );
    forgetters.add(forget);
    return () => {
      cancelled = true;
      unlisten();
      forgetters.delete(forget);
      for (const timer of timers) clearTimeout(timer);
    };
  }, []);
  return progress;
}
