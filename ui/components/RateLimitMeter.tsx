import { useEffect, useState, type ReactNode } from 'react';
import { useCrawlProgress } from '../api/runningCrawlProgress';
import { nativeApi } from '../api/nativeApi';
import type { RateLimitStatus } from '../api/types';

export const POLL_CRAWLING_MS = 800;
export const POLL_IDLE_MS = 5000;

export type MeterTone = 'ok' | 'warn' | 'loss';

export function meterFill(status: RateLimitStatus): number {
  return Math.max(status.longUsed / status.longMax, status.shortUsed / status.shortMax);
}

export function meterTone(status: RateLimitStatus): MeterTone {
  const fill = meterFill(status);
  if (status.waiting || fill >= 0.95) return 'loss';
  if (fill >= 0.8) return 'warn';
  return 'ok';
}

const TONE_CLASS: Record<MeterTone, string> = {
  loss: 'bg-loss',
  warn: 'bg-gold',
  ok: 'bg-gold-dim',
};

/**
 * Holds the room of its widest text whatever it shows, so that the header's search beside the
 * meter stays put as the figures and the waiting word come and go.
 */
function Steady({ widest, className = '', children }: { widest: string; className?: string; children: ReactNode }) {
  return (
    <span className="inline-grid">
      <span className={`col-start-1 row-start-1 ${className}`}>{children}</span>
      <span
        aria-hidden="true"
        data-widest={widest}
        className={`col-start-1 row-start-1 invisible after:content-[attr(data-widest)] ${className}`}
      />
    </span>
  );
}

export function RateLimitMeter() {
  const progress = useCrawlProgress();
  const crawling = progress !== null && progress.phase !== 'done';
  const [status, setStatus] = useState<RateLimitStatus | null>(null);

  useEffect(() => {
    let stale = false;
    const poll = () => {
      nativeApi.getRateLimitStatus().then(
        (next) => {
          if (!stale) setStatus(next);
        },
        () => {},
      );
    };
    poll();
    const timer = setInterval(poll, crawling ? POLL_CRAWLING_MS : POLL_IDLE_MS);
    return () => {
      stale = true;
      clearInterval(timer);
    };
  }, [crawling]);

  if (!status) return null;
  const fill = meterFill(status);
  const tone = meterTone(status);
  const title =
    `API Riot — ${status.shortUsed}/${status.shortMax} req sur ${status.shortWindowSecs}s` +
    ` · ${status.longUsed}/${status.longMax} sur ${status.longWindowSecs}s`;
  return (
    <div className="flex items-center gap-2 text-xs text-text-dim" title={title}>
      <Steady widest={`${status.longMax}/${status.longMax}`} className="num text-right">
        {status.longUsed}/{status.longMax}
      </Steady>
      <div className="w-24 h-1.5 rounded bg-bg border border-border overflow-hidden">
        <div
          className={`h-full ${TONE_CLASS[tone]} transition-all`}
          style={{ width: `${Math.min(100, fill * 100)}%` }}
        />
      </div>
      <Steady widest="attente" className="font-semibold">
        {status.waiting && <span className="text-loss">attente</span>}
      </Steady>
    </div>
  );
}
