import { phaseLabel, useCrawlProgress } from '../api/runningCrawlProgress';

export function CrawlProgressBox({ puuid }: { puuid?: string }) {
  const progress = useCrawlProgress(puuid);
  if (!progress) return null;
  // The "starting" event carries no puuid yet and shows on every player page.
  if (puuid !== undefined && progress.puuid && progress.puuid !== puuid) return null;

  const counted = progress.total > 0;
  const percent = counted ? (progress.done / progress.total) * 100 : 0;
  return (
    <div className="p-3 rounded bg-surface border border-gold-dim/40" data-testid="crawl-progress">
      <div className="flex items-center justify-between text-xs">
        <span className="text-gold uppercase tracking-wide">{phaseLabel(progress.phase)}</span>
        {counted && (
          <span className="num text-text-dim">
            {progress.done} / {progress.total}
          </span>
        )}
      </div>
      {counted ? (
        <div className="mt-2 h-2 rounded bg-bg border border-border overflow-hidden">
          <div className="h-full bg-gold transition-all" style={{ width: `${percent}%` }} />
        </div>
      ) : (
        <div className="mt-1 text-xs text-text-dim animate-pulse">{progress.message ?? '…'}</div>
      )}
    </div>
  );
}
