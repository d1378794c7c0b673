import { render, screen, within } from '@testing-library/react';
import type { ReactNode } from 'react';
import { MemoryRouter } from 'react-router';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { MatchList } from '../../components/MatchList';
import { MatchRow } from '../../components/MatchRow';
import { matchEntry } from '../fixtures/matches';
import { staticDataFetch } from '../fixtures/runes';

const CDN = 'https://ddragon.leagueoflegends.com';
const NOW = Date.UTC(2026, 11, 16, 18, 0, 0);

const inRouter = (node: ReactNode) => render(<MemoryRouter>{node}</MemoryRouter>);

const images = (el: HTMLElement) => [...el.querySelectorAll('img')].map((img) => img.getAttribute('src'));

beforeEach(() => {
  vi.stubGlobal('fetch', vi.fn(staticDataFetch()));
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(NOW);
});

describe('MatchRow', () => {
  it('draws a won game from a player page', async () => {
    inRouter(<MatchRow match={matchEntry()} rootPuuid="puuid/A+B" />);
    const row = screen.getByRole('link');
    expect(row).toHaveAttribute('href', '/m/EUW1_7001?root=puuid%2FA%2BB');
    expect(row).toHaveClass('win-border');
    expect(screen.getByText('VICTORY')).toHaveClass('win-bg');
    expect(row).toHaveTextContent('Solo/Duo');
    expect(row).toHaveTextContent('30:00');
    expect(screen.getByText('2.00 KDA')).toBeInTheDocument();
    expect(row).toHaveTextContent('200CS· 6.7/min');
    expect(row).toHaveTextContent('30vis· 1.0/min');
    expect(row).toHaveTextContent('33%KP');
    // The age's unit sits behind a no-break space, which the text matchers would normalise away.
    expect(row.textContent).toMatch(/KP2\u00a0h$/);

    expect(await screen.findByAltText('Ahri')).toHaveAttribute('src', `${CDN}/cdn/15.12.1/img/champion/Ahri.png`);
    const [flash, ignite] = row.querySelectorAll<HTMLElement>('[data-box="spell"]');
    expect(images(flash!)).toEqual([`${CDN}/cdn/15.12.1/img/spell/SummonerFlash.png`]);
    expect(images(ignite!)).toEqual([`${CDN}/cdn/15.12.1/img/spell/SummonerDot.png`]);
    const runes = await within(row).findAllByTitle(/Électrocution|Inspiration/);
    expect(runes.map((box) => box.title)).toEqual(['Électrocution', 'Inspiration']);
    expect(images(runes[0]!)).toEqual([
      `${CDN}/cdn/img/perk-images/Styles/Domination/Electrocute/Electrocute.png`,
    ]);

    const plain = row.querySelectorAll<HTMLElement>('[data-slot="item"]');
    expect(plain).toHaveLength(6);
    expect(images(plain[0]!)).toEqual([`${CDN}/cdn/15.12.1/img/item/3089.png`]);
    const trinket = row.querySelector<HTMLElement>('[data-slot="trinket"]')!;
    expect(trinket).toHaveAttribute('title', 'Trinket (ward)');
    expect(images(trinket)).toEqual([`${CDN}/cdn/15.12.1/img/item/3340.png`]);
    const quest = row.querySelector<HTMLElement>('[data-slot="quest"]')!;
    expect(quest).toHaveAttribute('title', 'Bottes (slot quête)');
    expect(images(quest)).toEqual([`${CDN}/cdn/15.12.1/img/item/3158.png`]);
    expect([...plain].some((slot) => slot.hasAttribute('title'))).toBe(false);
  });

  it('draws a flawless loss with gaps in its data', async () => {
    const match = matchEntry({
      matchId: 'EUW1_7002',
      win: false,
      queueId: 1700,
      kills: 4,
      deaths: 0,
      assists: 6,
      gameDuration: 0,
      teamKills: 0,
      items: [3089, 0, 3020, 0, 0, 0, 0],
      roleBoundItem: null,
      summonerSpells: [4, 54],
      primaryKeystone: 0,
      subStyle: 9999,
    });
    inRouter(<MatchRow match={match} />);
    const row = screen.getByRole('link');
    expect(row).toHaveAttribute('href', '/m/EUW1_7002');
    expect(row).toHaveClass('loss-border');
    expect(screen.getByText('DEFEAT')).toHaveClass('loss-bg');
    expect(row).toHaveTextContent('Queue 1700');
    expect(screen.getByText('PERFECT')).toHaveClass('text-amber', 'font-bold');
    expect(row).not.toHaveTextContent('KDA');
    expect(row).toHaveTextContent('200CS· 0/min');
    expect(row).toHaveTextContent('30vis· 0/min');
    expect(row).toHaveTextContent('—KP');

    await screen.findByAltText('Ahri');
    const spells = row.querySelectorAll<HTMLElement>('[data-box="spell"]');
    expect(images(spells[0]!)).toHaveLength(1);
    expect(images(spells[1]!)).toEqual([]);
    const runes = row.querySelectorAll<HTMLElement>('[data-box="rune"]');
    expect(runes).toHaveLength(2);
    expect([...runes].flatMap(images)).toEqual([]);

    const plain = row.querySelectorAll<HTMLElement>('[data-slot="item"]');
    expect(plain).toHaveLength(6);
    expect([...plain].flatMap(images)).toEqual([
      `${CDN}/cdn/15.12.1/img/item/3089.png`,
      `${CDN}/cdn/15.12.1/img/item/3020.png`,
    ]);
    expect(images(row.querySelector('[data-slot="trinket"]')!)).toEqual([]);
    const quest = row.querySelector('[data-slot="quest"]')!;
    expect(images(quest as HTMLElement)).toEqual([]);
    expect(quest).not.toHaveAttribute('title');
  });

  it('draws fewer item slots for a short list and an empty trinket without entry 6', async () => {
    inRouter(<MatchRow match={matchEntry({ items: [3089, 3020] })} />);
    await screen.findByAltText('Ahri');
    const row = screen.getByRole('link');
    expect(row.querySelectorAll('[data-slot="item"]')).toHaveLength(2);
    expect(images(row.querySelector('[data-slot="trinket"]')!)).toEqual([]);
  });
});

describe('MatchList', () => {
  it('shows the empty state without matches', () => {
    inRouter(<MatchList matches={[]} rootPuuid="p" />);
    expect(screen.getByText('NO MATCHES YET.')).toBeInTheDocument();
    expect(screen.getByText('Lance un crawl pour indexer tes parties.')).toBeInTheDocument();
    expect(screen.queryByRole('link')).toBeNull();
  });

  it('keeps the order and every row when an id repeats', () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    const matches = [
      matchEntry({ matchId: 'EUW1_3', queueId: 420 }),
      matchEntry({ matchId: 'EUW1_1', queueId: 440 }),
      matchEntry({ matchId: 'EUW1_3', queueId: 450 }),
    ];
    inRouter(<MatchList matches={matches} rootPuuid="root" />);
    const rows = screen.getAllByRole('link');
    expect(rows.map((r) => r.getAttribute('href'))).toEqual([
      '/m/EUW1_3?root=root',
      '/m/EUW1_1?root=root',
      '/m/EUW1_3?root=root',
    ]);
    expect(rows.map((r) => r.textContent?.match(/^VICTORY(\D+)\d/)?.[1])).toEqual(['Solo/Duo', 'Flex', 'ARAM']);
    expect(errors.mock.calls.filter(([msg]) => String(msg).includes('same key'))).toEqual([]);
    errors.mockRestore();
  });
});

describe('rows without rune data', () => {
  it('keep their four loadout boxes, rune boxes empty, and ask once', async () => {
    const fetchMock = vi.fn(staticDataFetch(() => new Response('nope', { status: 503 })));
    vi.stubGlobal('fetch', fetchMock);
    vi.resetModules();
    const { MatchList: FreshList } = await import('../../components/MatchList');
    const { getRuneMap } = await import('../../data/runes');
    inRouter(<FreshList matches={[matchEntry(), matchEntry({ matchId: 'EUW1_7002' })]} rootPuuid="r" />);
    await getRuneMap();
    await screen.findAllByAltText('Ahri');
    for (const row of screen.getAllByRole('link')) {
      expect(row.querySelectorAll('[data-box="spell"] img')).toHaveLength(2);
      const runes = row.querySelectorAll('[data-box="rune"]');
      expect(runes).toHaveLength(2);
      expect(row.querySelectorAll('[data-box="rune"] img')).toHaveLength(0);
    }
    const runeCalls = fetchMock.mock.calls.filter(([url]) => String(url).endsWith('runesReforged.json'));
    expect(runeCalls).toHaveLength(1);
  });
});
