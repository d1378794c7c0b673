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

// A crawl that fails never sends "done": whoever awaited the failing command clears every
// indicator through this, so no stale box stays and the meter stops its fast polling.
const clearers = new Set<() => void>();

export function clearCrawlProgress(): void {
  for (const clear of [...clearers]) clear();
}

/** The last progress event received while mounted, or null. Each caller has its own copy. */
export function useCrawlProgress(): CrawlProgress | null {
  const [progress, setProgress] = useState<CrawlProgress | null>(null);
  useEffect(() => {
    let cancelled = false;
    const timers = new Set<ReturnType<typeof setTimeout>>();
    const unlisten = listen<CrawlProgress>(CRAWL_PROGRESS_EVENT, (payload) => {
      if (cancelled) return;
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
    const clear = () => setProgress(null);
    clearers.add(clear);
    return () => {
      cancelled = true;
      unlisten();
      clearers.delete(clear);
      for (const timer of timers) clearTimeout(timer);
    };
  }, []);
  return progress;
}
