import { render, screen, within } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { describe, expect, it } from 'vitest';
import type { AggregateStats, ChampionStat, RankEntry, RoleStat } from '../../api/types';
import { orderByRole, roleLabel } from '../../lib/roles';
import { RoleBreakdown, StatTiles, TopChampions } from '../../pages/player/OverviewSections';
import { RankTile } from '../../pages/player/ProfileHeader';

const role = (position: string, games = 4, overrides: Partial<RoleStat> = {}): RoleStat => ({
  position,
  games,
  wins: 2,
  kills: 4,
  deaths: 0,
  assists: 6,
  avgCsPerMin: null,
  avgVisionScore: null,
  ...overrides,
});

const champion = (championName: string, overrides: Partial<ChampionStat> = {}): ChampionStat => ({
  championId: championName.length,
  championName,
  games: 10,
  wins: 5,
  kills: 30,
  deaths: 10,
  assists: 40,
  avgCsPerMin: 7.25,
  avgDamage: 21_600,
  avgVision: 20,
  ...overrides,
});

describe('roleLabel', () => {
  it.each([
    ['TOP', 'Top'],
    ['jungle', 'Jungle'],
    ['MIDDLE', 'Mid'],
    ['mid', 'Mid'],
    ['BOTTOM', 'Bot'],
    ['Bot', 'Bot'],
    ['UTILITY', 'Support'],
    ['support', 'Support'],
    ['Invalid', 'Invalid'],
    ['constructor', 'constructor'],
    ['', '—'],
    [null, '—'],
  ])('%s → %s', (position, label) => {
    expect(roleLabel(position)).toBe(label);
  });
});

describe('role order', () => {
  it.each([
    [['UTILITY', 'TOP', 'MIDDLE'], ['TOP', 'MIDDLE', 'UTILITY']],
    [['BOTTOM', 'jungle', 'utility', 'top', 'middle'], ['top', 'jungle', 'middle', 'BOTTOM', 'utility']],
    // Positions outside the list come first, in the order received.
    [['MIDDLE', 'ARENA', 'TOP', 'NONE'], ['ARENA', 'NONE', 'TOP', 'MIDDLE']],
    [['TOP', 'TOP', 'JUNGLE'], ['TOP', 'TOP', 'JUNGLE']],
  ])('%j is drawn as %j', (received, drawn) => {
    expect(orderByRole(received.map((p) => role(p))).map((r) => r.position)).toEqual(drawn);
  });

  it('draws the cells in that order with labels, rates, KDA and bars', () => {
    render(
      <RoleBreakdown
        stats={[
          role('UTILITY', 2, { wins: 1 }),
          role('TOP', 8, { wins: 4, kills: 3, deaths: 4, assists: 5 }),
          role('NONE', 0, { wins: 0 }),
          role('MIDDLE', 1000, { wins: 496 }),
        ]}
      />,
    );
    const cells = document.querySelectorAll('[data-role]');
    expect([...cells].map((c) => c.getAttribute('data-role'))).toEqual(['NONE', 'TOP', 'MIDDLE', 'UTILITY']);
    const [none, top, mid, support] = [...cells] as HTMLElement[];
    expect(within(none!).getByText('NONE')).toBeInTheDocument();
    expect(within(top!).getByText('TOP')).toBeInTheDocument();
    // 50 % exactly is a winning rate; 49.6 % reads 50 yet stays a losing one.
    expect(within(top!).getByText('50% WR')).toHaveClass('text-cyan');
    expect(within(top!).getByText(/2\.00 KDA/)).toBeInTheDocument();
    expect(within(mid!).getByText('50% WR')).toHaveClass('text-magenta');
    expect(within(support!).getByText('SUPPORT')).toBeInTheDocument();
    // No deaths: kills + assists.
    expect(within(support!).getByText(/10\.00 KDA/)).toBeInTheDocument();
    const width = (cell: HTMLElement) => (cell.querySelector('.bg-cyan') as HTMLElement).style.width;
    expect(width(mid!)).toBe('100%');
    expect(width(top!)).toBe('0.8%');
    expect(width(none!)).toBe('0%');
  });

  it('draws empty bars when every role has 0 games, and a tile for no roles', () => {
    const { unmount } = render(<RoleBreakdown stats={[role('TOP', 0), role('JUNGLE', 0)]} />);
    for (const bar of document.querySelectorAll<HTMLElement>('[data-role] .bg-cyan')) expect(bar.style.width).toBe('0%');
    unmount();
    render(<RoleBreakdown stats={[]} />);
    expect(screen.getByText('NO ROLE DATA.')).toBeInTheDocument();
    expect(screen.getByText('Aucune partie classée avec rôle assigné sur cette fenêtre.')).toBeInTheDocument();
  });
});

describe('top champions', () => {
  const link = '/p/Nova%20Pulse/EUW/champions?season=all';
  const renderTop = (stats: ChampionStat[]) =>
    render(
      <MemoryRouter>
        <TopChampions stats={stats} link={link} />
      </MemoryRouter>,
    );

  it.each([
    [0, []],
    [3, ['Ahri', 'Lux', 'Zed']],
    [5, ['Ahri', 'Lux', 'Zed', 'Jinx', 'Sona']],
    [7, ['Ahri', 'Lux', 'Zed', 'Jinx', 'Sona']],
  ])('of %i entries shows the first five in the order received', (count, shown) => {
    const names = ['Ahri', 'Lux', 'Zed', 'Jinx', 'Sona', 'Annie', 'Vi'].slice(0, count);
    renderTop(names.map((n) => champion(n)));
    const cards = [...document.querySelectorAll('[data-champion]')];
    expect(cards.map((c) => c.getAttribute('data-champion'))).toEqual(shown);
    expect(cards.map((c) => c.querySelector('.text-cyan')?.textContent)).toEqual(shown.map((_, i) => `#0${i + 1}`));
  });

  it('draws a card with its rate tone, KDA, farm and damage', () => {
    renderTop([champion('Ahri', { wins: 4, deaths: 0, kills: 3, assists: 4 }), champion('Lux', { avgDamage: null, avgCsPerMin: NaN })]);
    const [ahri, lux] = [...document.querySelectorAll<HTMLElement>('[data-champion]')];
    expect(within(ahri!).getByText('40%')).toHaveClass('loss-bg');
    expect(within(ahri!).getByText('10 games · 7.00 KDA')).toBeInTheDocument();
    expect(within(ahri!).getByText('7.3 cs/min · 22k dmg')).toBeInTheDocument();
    expect(within(lux!).getByText('50%')).toHaveClass('win-bg');
    expect(within(lux!).getByText('— cs/min · —')).toBeInTheDocument();
  });

  it('links the empty state to the champions page', () => {
    renderTop([]);
    const empty = screen.getByRole('link', { name: /NO CHAMPIONS YET\./ });
    expect(empty).toHaveAttribute('href', link);
    expect(within(empty).getByText('VIEW DETAIL →')).toBeInTheDocument();
  });
});

describe('stat tiles', () => {
  const aggregate = (overrides: Partial<AggregateStats> = {}): AggregateStats => ({
    gamesCount: 8,
    wins: 5,
    losses: 3,
    avgKda: 3.456,
    avgCsPerMin: 7.06,
    avgVisionScore: 21.5,
    topChampions: [],
    ...overrides,
  });
  const tile = (label: string) => document.querySelector(`[data-tile="${label}"]`)?.textContent;

  it.each([
    ['figures', aggregate(), { avgDamagePerMinute: 712.5 }, ['8', '5W 3L'], '63%', '3.46', '7.1', '22', '713'],
    ['no games', aggregate({ gamesCount: 0, wins: 0, losses: 0 }), null, ['0', '0W 0L'], '0%', '3.46', '7.1', '22', '—'],
    ['averages over nothing', aggregate({ avgKda: null, avgCsPerMin: NaN, avgVisionScore: null }), { avgDamagePerMinute: 0.4 }, ['8'], '63%', '—', '—', '—', '—'],
  ])('with %s', (_label, agg, performance, games, rate, kdaText, cs, vision, damage) => {
    render(<StatTiles aggregate={agg} performance={performance} />);
    for (const part of games) expect(tile('GAMES')).toContain(part);
    expect(tile('WINRATE')).toBe(`WINRATE${rate}`);
    expect(tile('KDA AVG')).toBe(`KDA AVG${kdaText}`);
    expect(tile('CS/MIN')).toBe(`CS/MIN${cs}`);
    expect(tile('VISION')).toBe(`VISION${vision}`);
    expect(tile('DMG/MIN')).toBe(`DMG/MIN${damage}`);
    expect(document.querySelector('[data-tile="WINRATE"]')).toHaveClass('win-bg');
  });
});

describe('rank tiles', () => {
  const flex: RankEntry = { queueType: 'RANKED_FLEX_SR', tier: 'GOLD', division: 'I', leaguePoints: 12, wins: 0, losses: 0, hotStreak: false };
  const label = () => document.querySelector('.eyebrow')?.textContent;

  it.each<[string, RankEntry | null, string, boolean, string, string]>([
    ['an empty SOLO/DUO tile', null, 'RANKED_SOLO_5x5', false, 'SOLO/DUO', 'UNRANKED— LP · — WR'],
    // An empty tile has no entry whose queue it could name.
    ['an empty muted FLEX tile', null, 'RANKED_FLEX_SR', true, 'FLEX', 'UNRANKED— LP · — WR'],
    ['a muted FLEX tile with its entry', flex, 'RANKED_FLEX_SR', true, 'FLEX · FLEX', 'GOLD I12 LP · 0% WR (0W 0L)'],
  ])('%s', (_label, rank, queueType, muted, expectedLabel, body) => {
    const { container } = render(<RankTile rank={rank} queueType={queueType} muted={muted} />);
    expect(label()).toBe(expectedLabel);
    expect(container.textContent).toBe(`${expectedLabel}${body}`);
  });
});
