import { act, render, screen } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { describe, expect, it } from 'vitest';
import type { LiveGame } from '../../api/types';
import { heldFor, hold, samePlayer, type PlayerRef } from '../../lib/heldData';
import { LiveBanner } from '../../pages/player/LiveBanner';
import { liveGame, participant } from '../browser/fixtures/player';
import { deferred, installBridge } from './fakeBridge';

describe('samePlayer', () => {
  const zoe = { riotId: 'Zoé Éclair#FR1', puuid: 'puuid-zoe' };
  it.each<[string, PlayerRef, PlayerRef, boolean]>([
    ['the same Riot ID', zoe, { riotId: 'Zoé Éclair#FR1' }, true],
    ['the same Riot ID, the address without puuid key', zoe, { riotId: 'Zoé Éclair#FR1', puuid: null }, true],
    ['a stale Riot ID whose puuid key names the player', zoe, { riotId: 'Old Name#FR1', puuid: 'puuid-zoe' }, true],
    ['the same puuid alone', { puuid: 'puuid-zoe' }, { puuid: 'puuid-zoe' }, true],
    ['another Riot ID', zoe, { riotId: 'Kestrel#7777', puuid: null }, false],
    ['a Riot ID differing only in case', zoe, { riotId: 'zoé éclair#fr1' }, true],
    ['a Riot ID in decomposed form, in capitals', zoe, { riotId: 'ZOE\u0301 E\u0301CLAIR#FR1' }, true],
    ['a Riot ID without its accents', zoe, { riotId: 'Zoe Eclair#FR1' }, false],
    ['another puuid', { puuid: 'puuid-zoe' }, { puuid: 'puuid-kestrel' }, false],
    ['no puuid on either side', { riotId: 'A#1', puuid: null }, { riotId: 'B#2', puuid: null }, false],
    ['empty references', {}, {}, false],
    ['empty Riot IDs', { riotId: '' }, { riotId: '' }, false],
  ])('%s', (_label, owner, address, expected) => {
    expect(samePlayer(owner, address)).toBe(expected);
    expect(heldFor(hold('data', owner), address)).toBe(expected ? 'data' : null);
  });

  it('finds nothing when nothing is held', () => {
    expect(heldFor(null, zoe)).toBeNull();
  });
});

describe('LiveBanner', () => {
  const gameOf = (puuid: string, name: string): LiveGame => ({
    ...liveGame,
    participants: [participant(puuid, 100, 103, [name, 'FR1'])],
  });

  it('draws a stored game only for the puuid it was asked for', async () => {
    const kestrel = deferred<LiveGame | null>();
    installBridge((_cmd, args) => (args.puuid === 'puuid-zoe' ? gameOf('puuid-zoe', 'Zoé Éclair') : kestrel.promise));
    const banner = (puuid: string) => (
      <MemoryRouter>
        <LiveBanner puuid={puuid} />
      </MemoryRouter>
    );
    const view = render(banner('puuid-zoe'));
    await screen.findByText('Zoé Éclair');

    view.rerender(banner('puuid-kestrel'));
    await act(async () => {});
    expect(screen.queryByTestId('live-banner')).toBeNull();

    await act(async () => kestrel.resolve(gameOf('puuid-kestrel', 'Kestrel')));
    expect(screen.getByTestId('live-banner')).toHaveTextContent('Kestrel#FR1');
    expect(screen.queryByText('Zoé Éclair')).toBeNull();
  });
});
