import { act, cleanup, render, screen } from '@testing-library/react';
import { useLayoutEffect } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { forgetCrawlProgress } from '../../api/runningCrawlProgress';
import { crawlPlayer } from '../../api/startedCrawls';
import { CrawlProgressBox } from '../../components/CrawlProgressBox';
import { deferred, emit, installBridge } from './fakeBridge';

const progress = (phase: string, done = 0, total = 0, puuid: string | null = 'p1', message: string | null = null) =>
  act(() => emit('crawl:progress', { puuid, phase, done, total, message }));

const box = () => screen.queryByTestId('crawl-progress');

/** A box as home shows it beside one as the page of player `puuid` shows it, and their texts. */
function homeAndPlayer(puuid: string) {
  render(
    <>
      <div data-testid="home">
        <CrawlProgressBox />
      </div>
      <div data-testid="player">
        <CrawlProgressBox puuid={puuid} />
      </div>
    </>,
  );
  return {
    inHome: () => screen.getByTestId('home').textContent,
    inPlayer: () => screen.getByTestId('player').textContent,
  };
}

describe('CrawlProgressBox', () => {
  it('follows a crawl with nothing to fetch and clears 1.5 s after done', () => {
    vi.useFakeTimers();
    render(<CrawlProgressBox />);
    expect(box()).toBeNull();

    progress('starting', 0, 0, null, 'Saison : S2025 Split 1');
    expect(box()).toHaveTextContent('Initialisation');
    expect(screen.getByText('Saison : S2025 Split 1')).toHaveClass('animate-pulse');

    progress('profile');
    expect(box()).toHaveTextContent('Profil + rangs + masteries');
    expect(screen.getByText('…')).toHaveClass('animate-pulse');

    progress('match_ids');
    expect(box()).toHaveTextContent('Liste des matchs');
    progress('matches');
    expect(box()).toHaveTextContent('Détails des matchs…');
    progress('done');
    expect(box()).toHaveTextContent('Terminé…');

    act(() => vi.advanceTimersByTime(1499));
    expect(box()).not.toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(box()).toBeNull();
  });

  it('shows the count and a bar while matches are fetched', () => {
    render(<CrawlProgressBox />);
    progress('matches', 10, 40);
    expect(box()).toHaveTextContent('Détails des matchs10 / 40');
    const fill = box()!.querySelector('.bg-gold') as HTMLElement;
    expect(fill.style.width).toBe('25%');
    expect(screen.queryByText('…')).toBeNull();
  });

  it('shows an unknown phase as it comes', () => {
    render(<CrawlProgressBox />);
    progress('retrying');
    expect(box()).toHaveTextContent('retrying');
  });

  it('on a player page shows only that player and the puuid-less start', () => {
    const { inHome, inPlayer } = homeAndPlayer('me');
    progress('starting', 0, 0, null, 'Saison : X');
    expect(inPlayer()).toContain('Initialisation');
    progress('profile', 0, 0, 'someone-else');
    expect(inPlayer()).toBe('');
    expect(inHome()).toContain('Profil + rangs + masteries');
    progress('matches', 1, 2, 'me');
    expect(inPlayer()).toContain('1 / 2');
  });

  it('a later done timer clears whatever arrived in between', () => {
    vi.useFakeTimers();
    render(<CrawlProgressBox />);
    progress('done', 3, 3, 'a');
    act(() => vi.advanceTimersByTime(1000));
    progress('matches', 1, 5, 'b');
    act(() => vi.advanceTimersByTime(500));
    expect(box()).toBeNull();
    progress('matches', 2, 5, 'b');
    expect(box()).toHaveTextContent('2 / 5');
  });

  it('mounted while crawls run, shows their last progress at once', () => {
    // The header's meter listens from the page's start; the boxes come and go with their pages.
    render(<CrawlProgressBox />);
    progress('starting', 0, 0, null, 'Saison : X');
    progress('matches', 10, 40, 'a');
    progress('matches', 1, 5, 'b');
    cleanup();

    render(<CrawlProgressBox puuid="a" />);
    expect(box()).toHaveTextContent('10 / 40');
    cleanup();
    render(<CrawlProgressBox />);
    expect(box()).toHaveTextContent('1 / 5');

    // A crawl that is done is no longer running: its player's page starts empty.
    progress('done', 40, 40, 'a');
    cleanup();
    render(<CrawlProgressBox puuid="a" />);
    expect(box()).toBeNull();
    cleanup();
    render(<CrawlProgressBox puuid="b" />);
    expect(box()).toHaveTextContent('1 / 5');

    // A failed crawl command forgets its crawl.
    act(() => forgetCrawlProgress('b'));
    cleanup();
    render(<CrawlProgressBox />);
    expect(box()).toBeNull();
  });

  it('leaves at once with a failed crawl\'s last event, which the running crawls forget', () => {
    const { inHome, inPlayer } = homeAndPlayer('a');
    progress('matches', 3, 9, 'b');
    progress('matches', 15, 30, 'a');
    progress('failed', 15, 30, 'a', 'forbidden');
    expect(inPlayer()).toBe('');
    // The crawl still running shows again where it may.
    expect(inHome()).toContain('3 / 9');
    cleanup();

    // Pages opened later (or after the window was reloaded mid-crawl) find no box for it.
    render(<CrawlProgressBox puuid="a" />);
    expect(box()).toBeNull();
    progress('failed', 3, 9, 'b', 'forbidden');
    cleanup();
    render(<CrawlProgressBox />);
    expect(box()).toBeNull();
  });

  it('mounted while a crawl runs, does not miss its end between the first draw and the subscription', () => {
    // Runs after the box has read its first state and before its subscription.
    const EndCrawl = ({ phase }: { phase: string }) => {
      useLayoutEffect(() => emit('crawl:progress', { puuid: 'a', phase, done: 40, total: 40, message: null }), []);
      return null;
    };
    for (const phase of ['done', 'failed']) {
      progress('matches', 10, 40, 'a');
      render(
        <>
          <CrawlProgressBox puuid="a" />
          <EndCrawl phase={phase} />
        </>,
      );
      expect(box()).toBeNull();
      cleanup();
    }
  });

  it('when a crawl command fails, loses that crawl at once and keeps the others', async () => {
    const failure = deferred<never>();
    installBridge((cmd) => (cmd === 'crawl_player' ? failure.promise : null));
    const { inHome, inPlayer } = homeAndPlayer('a');
    const crawl = crawlPlayer('Nova#EUW', null, 'a');
    progress('matches', 3, 9, 'b');
    // Its "failed" event never comes.
    progress('matches', 15, 30, 'a');
    expect(inPlayer()).toContain('15 / 30');
    failure.reject('forbidden');
    await act(() => crawl.catch(() => {}));
    expect(inPlayer()).toBe('');
    expect(inHome()).toContain('3 / 9');
    cleanup();
    render(<CrawlProgressBox />);
    expect(box()).toHaveTextContent('3 / 9');
  });
});
