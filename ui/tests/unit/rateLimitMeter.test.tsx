import { act, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { RateLimitStatus } from '../../api/types';
import { RateLimitMeter, meterFill, meterTone } from '../../components/RateLimitMeter';
import { emit, installBridge } from './fakeBridge';

const status = (shortUsed: number, longUsed: number, waiting = false): RateLimitStatus => ({
  shortUsed,
  shortMax: 20,
  shortWindowSecs: 1,
  longUsed,
  longMax: 100,
  longWindowSecs: 120,
  waiting,
});

describe('meter tone', () => {
  it.each([
    [status(17, 30), 0.85, 'warn'],
    [status(2, 5, true), 0.1, 'loss'],
    [status(0, 100), 1, 'loss'],
    [status(19, 10), 0.95, 'loss'],
    [status(0, 80), 0.8, 'warn'],
    [status(15, 79), 0.79, 'ok'],
    [status(0, 0), 0, 'ok'],
  ])('%o → fill %d, %s', (s, fill, tone) => {
    expect(meterFill(s)).toBeCloseTo(fill);
    expect(meterTone(s)).toBe(tone);
  });
});

async function flush() {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(0);
  });
}

describe('RateLimitMeter', () => {
  it('draws nothing until the first answer, then the count, bar and tooltip', async () => {
    vi.useFakeTimers();
    installBridge(() => status(17, 30));
    const { container } = render(<RateLimitMeter />);
    expect(container).toBeEmptyDOMElement();
    await flush();
    const row = screen.getByTitle('API Riot — 17/20 req sur 1s · 30/100 sur 120s');
    expect(row).toHaveTextContent('30/100');
    const fill = row.querySelector('.h-full') as HTMLElement;
    expect(fill).toHaveClass('bg-gold');
    expect(fill.style.width).toBe('85%');
    expect(screen.queryByText('attente')).toBeNull();
  });

  it('shows the loss tone and the waiting word', async () => {
    vi.useFakeTimers();
    installBridge(() => status(1, 1, true));
    render(<RateLimitMeter />);
    await flush();
    expect(screen.getByText('attente')).toHaveClass('text-loss');
    expect(document.querySelector('.bg-loss')).not.toBeNull();
  });

  it('polls every 5 s idle, every 800 ms while a crawl runs, and keeps the last answer on failure', async () => {
    vi.useFakeTimers();
    let fail = false;
    const calls = installBridge(() => {
      if (fail) throw 'boom';
      return status(0, calls.length);
    });
    const polls = () => calls.filter((c) => c.cmd === 'get_rate_limit_status').length;
    render(<RateLimitMeter />);
    await flush();
    expect(polls()).toBe(1);
    await act(() => vi.advanceTimersByTimeAsync(4999));
    expect(polls()).toBe(1);
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(polls()).toBe(2);

    // A crawl starts: one call at once, then the fast period.
    act(() => emit('crawl:progress', { puuid: null, phase: 'starting', done: 0, total: 0, message: null }));
    await flush();
    expect(polls()).toBe(3);
    await act(() => vi.advanceTimersByTimeAsync(1600));
    expect(polls()).toBe(5);

    fail = true;
    await act(() => vi.advanceTimersByTimeAsync(800));
    expect(polls()).toBe(6);
    expect(screen.getByText('5/100')).toBeInTheDocument();
    fail = false;

    // Done: back to the slow period.
    act(() => emit('crawl:progress', { puuid: 'p', phase: 'done', done: 0, total: 0, message: null }));
    await flush();
    expect(polls()).toBe(7);
    await act(() => vi.advanceTimersByTimeAsync(4000));
    expect(polls()).toBe(7);
    await act(() => vi.advanceTimersByTimeAsync(1000));
    expect(polls()).toBe(8);
  });

  it('drops an answer that arrives after the period changed', async () => {
    vi.useFakeTimers();
    let release: ((s: RateLimitStatus) => void) | null = null;
    let first = true;
    installBridge(() => {
      if (first) {
        first = false;
        return new Promise<RateLimitStatus>((resolve) => (release = resolve));
      }
      return status(0, 42);
    });
    render(<RateLimitMeter />);
    act(() => emit('crawl:progress', { puuid: null, phase: 'starting', done: 0, total: 0, message: null }));
    await flush();
    expect(screen.getByText('42/100')).toBeInTheDocument();
    await act(async () => {
      release!(status(0, 7));
      await vi.advanceTimersByTimeAsync(0);
    });
    expect(screen.getByText('42/100')).toBeInTheDocument();
  });
});
