import { act, fireEvent, render, screen } from '@testing-library/react';
import { createMemoryRouter, RouterProvider } from 'react-router';
import { describe, expect, it } from 'vitest';
import {
  activeTabKey,
  findRootParticipant,
  patchLabel,
  selectedPuuid,
  toMatchHistoryEntry,
} from '../../pages/match/matchFrame';
import { useMatchQuery } from '../../pages/match/useMatchQuery';
import { useMatchTimeline, type MatchTimelineState } from '../../pages/match/useMatchTimeline';
import { formatFrenchDateTime } from '../../lib/time';
import { matchDetail, participant, team } from '../fixtures/matchDetail';
import type { MatchTimeline } from '../../api/types';
import { deferred, installBridge } from './fakeBridge';

describe('match address', () => {
  it.each([
    [null, 'overview'],
    ['overview', 'overview'],
    ['graphiques', 'graphiques'],
    ['build', 'build'],
    ['timeline', 'timeline'],
    ['BUILD', 'overview'],
    ['toString', 'overview'],
    ['', 'overview'],
  ])('tab=%s shows %s', (tab, key) => {
    expect(activeTabKey(tab)).toBe(key);
  });

  const blue = team(100, true, [participant({ puuid: 'b1', kills: 2 }), participant({ puuid: 'b2', kills: 5, teamKills: 99 })]);
  const red = team(200, false, [participant({ puuid: 'r1', teamId: 200, kills: 9 }), participant({ puuid: 'b2', teamId: 200 })]);
  const match = matchDetail([blue, red]);

  it.each([
    // root, player → root participant's puuid and team, selected player
    [null, null, null, 'b1'],
    ['r1', null, 'r1@200', 'r1'],
    ['b2', null, 'b2@100', 'b2'], // the first in team order
    ['nobody', null, null, 'b1'],
    ['r1', 'b2', 'r1@200', 'b2'],
    ['r1', 'nobody', 'r1@200', 'nobody'],
  ])('root %s, player %s', (root, player, found, selected) => {
    const rootParticipant = findRootParticipant(match, root);
    expect(rootParticipant && `${rootParticipant.participant.puuid}@${rootParticipant.team.teamId}`).toBe(found);
    expect(selectedPuuid(match, player, rootParticipant)).toBe(selected);
  });

  it('has no selected player in a match without players', () => {
    expect(selectedPuuid(matchDetail([]), null, null)).toBeNull();
  });

  it("builds the root row with the sum of its team's kills", () => {
    const root = findRootParticipant(match, 'b2')!;
    const entry = toMatchHistoryEntry(match, root);
    expect(entry.teamKills).toBe(7);
    expect(entry.cs).toBe(200);
    expect(entry).toMatchObject({ matchId: 'EUW1_7001', queueId: 420, gameDuration: 1800, championName: 'Ahri', kills: 5 });
  });

  it.each([
    ['14.3.561.8', '14.3'],
    ['16.1', '16.1'],
    ['15', '15'],
    [null, '—'],
  ])('patch of %s → %s', (version, patch) => {
    expect(patchLabel(version)).toBe(patch);
  });

  it.each([
    [Date.UTC(2026, 11, 16, 17, 5), '16/12/2026 · 18:05'],
    [Date.UTC(2026, 6, 1, 22, 30), '02/07/2026 · 00:30'],
  ])('game start %d → %s (Paris time)', (t, text) => {
    expect(formatFrenchDateTime(t)).toBe(text);
  });
});

function QueryProbe() {
  const q = useMatchQuery();
  return (
    <>
      <output data-testid="query">{`${q.active} root=${q.root} player=${q.player}`}</output>
      <button onClick={() => q.selectTab('build')}>build</button>
      <button onClick={() => q.selectTab('overview')}>overview</button>
      <button onClick={() => q.onSelectPlayer('p/2')}>player</button>
    </>
  );
}

describe('useMatchQuery', () => {
  it('replaces the entry on each choice and keeps the other keys', () => {
    const routes = [
      { path: '/m/:matchId', element: <QueryProbe /> },
      { path: '/p/:gameName/:tagLine', element: null },
    ];
    const router = createMemoryRouter(routes, {
      initialEntries: ['/p/Nova/EUW', '/m/EUW1_1?root=r%231&x=1&tab=nope'],
    });
    render(<RouterProvider router={router} />);
    const search = () => router.state.location.search;
    expect(shown('query')).toBe('overview root=r#1 player=null');

    fireEvent.click(screen.getByText('build'));
    expect(search()).toBe('?root=r%231&x=1&tab=build');
    fireEvent.click(screen.getByText('player'));
    expect(search()).toBe('?root=r%231&x=1&tab=build&player=p%2F2');
    expect(shown('query')).toBe('build root=r#1 player=p/2');
    fireEvent.click(screen.getByText('overview'));
    expect(search()).toBe('?root=r%231&x=1&player=p%2F2');

    // Every choice replaced the match's entry: one step back leaves the match.
    act(() => void router.navigate(-1));
    expect(router.state.location.pathname).toBe('/p/Nova/EUW');
  });
});

const timeline = (gameDurationMs: number): MatchTimeline => ({
  frameIntervalMs: 60_000,
  gameDurationMs,
  participants: [],
  events: [],
  frames: [],
});

function Probe({ id, name }: { id: string | null; name: string }) {
  const state: MatchTimelineState = useMatchTimeline(id);
  return (
    <output data-testid={name}>
      {state.loading ? 'loading' : state.error !== null ? `error:${state.error}` : state.data ? `data:${state.data.gameDurationMs}` : 'none'}
    </output>
  );
}
const shown = (name: string) => screen.getByTestId(name).textContent;

// The cache lives for the page's life: each case uses match ids of its own.
describe('useMatchTimeline', () => {
  it('shares one request between users and serves later users from memory', async () => {
    const answer = deferred<MatchTimeline>();
    const calls = installBridge(() => answer.promise);
    const view = render(
      <>
        <Probe id="T1" name="a" />
        <Probe id="T1" name="b" />
      </>,
    );
    expect(shown('a')).toBe('loading');
    await act(async () => answer.resolve(timeline(42)));
    expect([shown('a'), shown('b')]).toEqual(['data:42', 'data:42']);
    view.unmount();

    render(<Probe id="T1" name="c" />);
    expect(shown('c')).toBe('data:42');
    expect(calls).toEqual([{ cmd: 'get_match_timeline', args: { matchId: 'T1' } }]);
  });

  it('keeps a failure: later users get the same text without a second request', async () => {
    const calls = installBridge(() => Promise.reject('Riot API error: 404 Not Found'));
    const first = render(<Probe id="T2" name="a" />);
    await act(async () => {});
    expect(shown('a')).toBe('error:Riot API error: 404 Not Found');
    first.unmount();

    render(<Probe id="T2" name="b" />);
    await act(async () => {});
    expect(shown('b')).toBe('error:Riot API error: 404 Not Found');
    expect(calls).toHaveLength(1);
  });

  it("ignores an answer for a match it no longer follows, yet caches it", async () => {
    const answers = new Map([
      ['T3', deferred<MatchTimeline>()],
      ['T4', deferred<MatchTimeline>()],
    ]);
    const calls = installBridge((_, args) => answers.get(args.matchId as string)!.promise);
    const view = render(<Probe id="T3" name="a" />);
    view.rerender(<Probe id="T4" name="a" />);
    await act(async () => answers.get('T3')!.resolve(timeline(3)));
    expect(shown('a')).toBe('loading');
    await act(async () => answers.get('T4')!.resolve(timeline(4)));
    expect(shown('a')).toBe('data:4');

    view.rerender(<Probe id="T3" name="a" />);
    expect(shown('a')).toBe('data:3');
    view.rerender(<Probe id={null} name="a" />);
    expect(shown('a')).toBe('none');
    expect(calls.map((c) => c.args.matchId)).toEqual(['T3', 'T4']);
  });
});
