import { act, render, screen } from '@testing-library/react';
import { MemoryRouter, useLocation } from 'react-router';
import { describe, expect, it, vi } from 'vitest';
import {
  championIconUrlById,
  itemImageUrl,
  profileIconUrl,
  queueLabel,
  queueTypeLabel,
  summonerSpellImageUrl,
} from '../../data/staticData';
import { installBridge } from './fakeBridge';

const CDN = 'https://ddragon.leagueoflegends.com';

describe('labels', () => {
  it.each([
    [420, 'Solo/Duo'],
    [440, 'Flex'],
    [450, 'ARAM'],
    [400, 'Draft'],
    [700, 'Clash'],
    [900, 'Queue 900'],
    [0, 'Queue 0'],
  ])('queue %d → %s', (id, label) => {
    expect(queueLabel(id)).toBe(label);
  });

  it.each([
    ['RANKED_SOLO_5x5', 'Solo/Duo'],
    ['RANKED_FLEX_SR', 'Flex'],
    ['RANKED_TFT', 'RANKED_TFT'],
    ['constructor', 'constructor'],
  ])('queue type %s → %s', (type, label) => {
    expect(queueTypeLabel(type)).toBe(label);
  });
});

describe('image addresses', () => {
  it.each([
    [4, `${CDN}/cdn/15.12.1/img/spell/SummonerFlash.png`],
    [39, `${CDN}/cdn/15.12.1/img/spell/SummonerSnowURFSnowball_Mark.png`],
    [54, null],
    [null, null],
    [undefined, null],
  ])('summoner spell %s → %s', (id, url) => {
    expect(summonerSpellImageUrl('15.12.1', id)).toBe(url);
  });

  it('builds the CDN and mirror paths without encoding', () => {
    expect(profileIconUrl('15.12.1', 29)).toBe(`${CDN}/cdn/15.12.1/img/profileicon/29.png`);
    expect(itemImageUrl('15.12.1', 3031)).toBe(`${CDN}/cdn/15.12.1/img/item/3031.png`);
    expect(championIconUrlById(103)).toBe(
      'https://raw.communitydragon.org/latest/plugins/rcp-be-lol-game-data/global/default/v1/champion-icons/103.png',
    );
  });
});

// Each case loads the module afresh: the version cache lives for the page's life.
async function freshVersion() {
  vi.resetModules();
  return (await import('../../data/staticData')).getStaticDataVersion;
}

describe('static-data version', () => {
  it.each([
    ['the first entry', () => Response.json(['15.12.1', '15.11.1']), '15.12.1'],
    ['an empty list', () => Response.json([]), '15.10.1'],
    ['a null first entry', () => Response.json([null]), '15.10.1'],
    ['a body that is not a list', () => Response.json({ v: '1' }), '15.10.1'],
    ['a body that is not JSON', () => new Response('<html>'), '15.10.1'],
    ['an error reply', () => new Response('[]', { status: 503 }), '15.10.1'],
    [
      'no connection',
      () => {
        throw new TypeError('Failed to fetch');
      },
      '15.10.1',
    ],
  ])('takes %s', async (_label, reply, version) => {
    const fetchMock = vi.fn(async () => reply());
    vi.stubGlobal('fetch', fetchMock);
    const getStaticDataVersion = await freshVersion();
    await expect(getStaticDataVersion()).resolves.toBe(version);
    expect(fetchMock).toHaveBeenCalledWith(`${CDN}/api/versions.json`);
  });

  it('sends one request for callers at the same moment and none later', async () => {
    const fetchMock = vi.fn(async () => Response.json(['15.12.1']));
    vi.stubGlobal('fetch', fetchMock);
    const getStaticDataVersion = await freshVersion();
    const both = await Promise.all([getStaticDataVersion(), getStaticDataVersion()]);
    expect(both).toEqual(['15.12.1', '15.12.1']);
    await getStaticDataVersion();
    expect(fetchMock).toHaveBeenCalledTimes(1);
  });

  it('keeps the fallback taken after a failure', async () => {
    const fetchMock = vi
      .fn()
      .mockRejectedValueOnce(new TypeError('offline'))
      .mockResolvedValue(Response.json(['15.12.1']));
    vi.stubGlobal('fetch', fetchMock);
    const getStaticDataVersion = await freshVersion();
    await expect(getStaticDataVersion()).resolves.toBe('15.10.1');
    await expect(getStaticDataVersion()).resolves.toBe('15.10.1');
    expect(fetchMock).toHaveBeenCalledTimes(1);
  });
});

describe('seasons', () => {
  it('fetches the list once for every component and never retries a failure', async () => {
    vi.resetModules();
    const { useSeasons } = await import('../../data/seasons');
    const calls = installBridge(() => [{ code: 'S1', label: 'Saison 1', startAt: 0, endAt: null, isCurrent: true }]);
    const Labels = () => <span data-testid="seasons">{useSeasons().map((s) => s.label).join(',')}</span>;
    render(
      <>
        <Labels />
        <Labels />
      </>,
    );
    await act(async () => {});
    expect(screen.getAllByTestId('seasons').map((e) => e.textContent)).toEqual(['Saison 1', 'Saison 1']);
    render(<Labels />);
    expect(screen.getAllByTestId('seasons')[2]).toHaveTextContent('Saison 1');
    expect(calls.filter((c) => c.cmd === 'get_seasons')).toHaveLength(1);

    vi.resetModules();
    const fresh = await import('../../data/seasons');
    const failing = installBridge(() => {
      throw 'API request failed: offline';
    });
    const Count = () => <span data-testid="count">{fresh.useSeasons().length}</span>;
    render(<Count />);
    await act(async () => {});
    render(<Count />);
    await act(async () => {});
    expect(screen.getAllByTestId('count').map((e) => e.textContent)).toEqual(['0', '0']);
    expect(failing).toHaveLength(1);
  });

  it.each([
    ['?season=all', null, 'all'],
    ['?season=', null, 'all'],
    ['', null, 'all'],
    ['?season=S2&puuid=x', 'S2', 'S2'],
  ])('useSeasonParam at %j', async (search, code, selector) => {
    const { useSeasonParam } = await import('../../data/seasons');
    let param!: ReturnType<typeof useSeasonParam>;
    const Probe = () => {
      param = useSeasonParam();
      const { search: now } = useLocation();
      return <span data-testid="search">{now}</span>;
    };
    render(
      <MemoryRouter initialEntries={[`/p/a/b${search}`]}>
        <Probe />
      </MemoryRouter>,
    );
    expect(param.seasonCode).toBe(code);
    expect(param.selectorValue).toBe(selector);
    act(() => param.setSeasonCode('S9'));
    expect(new URLSearchParams(screen.getByTestId('search').textContent!).get('season')).toBe('S9');
    act(() => param.setSeasonCode(null));
    const after = new URLSearchParams(screen.getByTestId('search').textContent!);
    expect(after.has('season')).toBe(false);
    expect(after.get('puuid')).toBe(search.includes('puuid') ? 'x' : null);
  });
});
