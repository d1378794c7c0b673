import { act, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { lookupRune } from '../../data/runes';
import { RUNES_DOCUMENT, staticDataFetch } from '../fixtures/runes';

const CDN = 'https://ddragon.leagueoflegends.com';
const RUNES_URL = `${CDN}/cdn/15.12.1/data/fr_FR/runesReforged.json`;

// Each case loads the module afresh: the catalogue is built once per page load.
async function freshRunes(runes?: () => Response) {
  const fetchMock = vi.fn(staticDataFetch(runes));
  vi.stubGlobal('fetch', fetchMock);
  vi.resetModules();
  const module = await import('../../data/runes');
  const runeRequests = () => fetchMock.mock.calls.filter(([url]) => String(url) === RUNES_URL).length;
  return { ...module, runeRequests };
}

describe('rune map', () => {
  it('holds every style and rune with its icon address', async () => {
    const { getRuneMap } = await freshRunes();
    const map = await getRuneMap();
    expect([...map.keys()].sort()).toEqual([8100, 8112, 8126, 8300]);
    expect(map.get(8112)).toEqual({
      id: 8112,
      name: 'Électrocution',
      iconUrl: `${CDN}/cdn/img/perk-images/Styles/Domination/Electrocute/Electrocute.png`,
    });
    expect(map.get(8300)?.iconUrl).toBe(`${CDN}/cdn/img/perk-images/Styles/7203_Whimsy.png`);
  });

  it('lets a later entry with the same id replace an earlier one', async () => {
    const doc = [...RUNES_DOCUMENT, { id: 8100, icon: 'again.png', name: 'Domination bis', slots: [] }];
    const { getRuneMap } = await freshRunes(() => Response.json(doc));
    expect((await getRuneMap()).get(8100)?.name).toBe('Domination bis');
  });

  it.each([
    ['an error reply', () => new Response('[]', { status: 500 })],
    ['a body that is not JSON', () => new Response('<html>')],
    ['an object instead of a list', () => Response.json({ data: RUNES_DOCUMENT })],
    ['a style without slots', () => Response.json([{ id: 1, name: 'x', icon: 'y' }])],
    ['a rune without a name', () => Response.json([{ id: 1, name: 'x', icon: 'y', slots: [{ runes: [{ id: 2, icon: 'z' }] }] }])],
    [
      'no connection',
      () => {
        throw new TypeError('Failed to fetch');
      },
    ],
  ])('is empty after %s and never asked again', async (_label, reply) => {
    const { getRuneMap, runeRequests } = await freshRunes(reply);
    const [first, second] = await Promise.all([getRuneMap(), getRuneMap()]);
    expect(first.size).toBe(0);
    expect(second).toBe(first);
    await getRuneMap();
    expect(runeRequests()).toBe(1);
  });

  it('gives null from the hook until built, then one shared map', async () => {
    const { useRuneMap, lookupRune, runeRequests } = await freshRunes();
    function Probe({ id }: { id: number }) {
      const map = useRuneMap();
      return <span data-testid={`rune-${id}`}>{map === null ? 'pending' : (lookupRune(map, id)?.name ?? 'none')}</span>;
    }
    render(
      <>
        <Probe id={8112} />
        <Probe id={8126} />
      </>,
    );
    expect(screen.getByTestId('rune-8112')).toHaveTextContent('pending');
    expect(await screen.findByText('Électrocution')).toBeInTheDocument();
    expect(screen.getByTestId('rune-8126')).toHaveTextContent('Coup bas');
    // A view drawn after the build has the map from its first draw.
    await act(async () => render(<Probe id={8100} />));
    expect(screen.getByTestId('rune-8100')).toHaveTextContent('Domination');
    expect(runeRequests()).toBe(1);
  });
});

describe('lookupRune', () => {
  const entry = { id: 8112, name: 'Électrocution', iconUrl: 'x' };
  const map = new Map([[8112, entry]]);
  it.each([
    ['a map not built', null, 8112, null],
    ['a null id', map, null, null],
    ['an absent id', map, undefined, null],
    ['id 0', map, 0, null],
    ['an unknown id', map, 9999, null],
    ['a known id', map, 8112, entry],
  ])('%s', (_label, m, id, expected) => {
    expect(lookupRune(m, id)).toBe(expected);
  });
});
