import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { ParticipantDetail, ParticipantTimeline } from '../../api/types';
import { championImageUrl } from '../../data/staticData';
import { participant as baseParticipant, team } from '../fixtures/matchDetail';
import { staticDataFetch } from '../fixtures/runes';

const CDN = 'https://ddragon.leagueoflegends.com';
const MIRROR = 'https://raw.communitydragon.org';

/** The shared player, with runes, a profile icon and cast counts that the card shows. */
const participant = (overrides: Partial<ParticipantDetail> = {}) =>
  baseParticipant({
    puuid: 'puuid-nova-0123456789',
    profileIcon: 29,
    runes: {
      primaryStyle: 8100, primaryPerks: [8112, 8126, 9999], subStyle: 8300, subPerks: [8345, 8347],
      statOffense: 5008, statFlex: 5011, statDefense: 5010,
    },
    spell1Casts: 101, spell2Casts: 52, spell3Casts: 33, spell4Casts: 9, summoner1Casts: 4, summoner2Casts: 2,
    ...overrides,
  });
const NO_PINGS = participant().pings;

const spellsOf = (name: string) => ['Q', 'W', 'E', 'R'].map((l) => ({ id: `${name}Spell${l}` }));

/**
 * The static data: the version, the rune catalogue, and champion documents for `champions`
 * (held until `release` when `hold` is set); every request is recorded.
 */
function staticData(champions: string[], hold = false) {
  const requests: string[] = [];
  const waiting: (() => void)[] = [];
  const base = staticDataFetch();
  const fetchMock = vi.fn(async (input: RequestInfo | URL) => {
    const url = String(input);
    requests.push(url);
    const champion = /\/data\/en_US\/champion\/(.+)\.json$/.exec(url);
    if (champion) {
      const name = decodeURIComponent(champion[1]!);
      if (hold) await new Promise<void>((ok) => waiting.push(ok));
      if (!champions.includes(name)) return new Response('', { status: 404 });
      return Response.json({ data: { [name]: { spells: spellsOf(name) } } });
    }
    return base(input);
  });
  vi.stubGlobal('fetch', fetchMock);
  return {
    requests,
    championRequests: () => requests.filter((u) => u.includes('/data/en_US/champion/')),
    release: async () => {
      await act(async () => {
        for (const ok of waiting.splice(0)) ok();
      });
    },
  };
}

// The page-level caches (version, runes, abilities) live as long as their module: each case starts afresh.
async function modules() {
  vi.resetModules();
  const card = await import('../../pages/match/build/PlayerBuildCard');
  const picker = await import('../../pages/match/build/PlayerPicker');
  const icon = await import('../../pages/match/build/AbilityIcon');
  return { ...card, ...picker, ...icon };
}

const timeline = (overrides: Partial<ParticipantTimeline> = {}): ParticipantTimeline => ({
  puuid: 'puuid-nova-0123456789',
  itemEvents: [
    { kind: 'PURCHASE', timestampMs: 0, itemId: 1056, beforeId: null },
    { kind: 'PURCHASE', timestampMs: 1000, itemId: 2003, beforeId: null },
    { kind: 'PURCHASE', timestampMs: 400_000, itemId: 3020, beforeId: null },
    { kind: 'PURCHASE', timestampMs: 420_000, itemId: 1058, beforeId: null },
  ],
  skillLevels: [
    { timestampMs: 1, skillSlot: 1, championLevel: 1 },
    { timestampMs: 2, skillSlot: 3, championLevel: 2 },
    { timestampMs: 3, skillSlot: 1, championLevel: 3 },
  ],
  ...overrides,
});

const section = (heading: string) => document.querySelector<HTMLElement>(`[data-card-section="${heading}"]`)!;

beforeEach(() => {
  vi.stubGlobal('fetch', vi.fn(staticDataFetch()));
});

describe('PlayerBuildCard', () => {
  it('shows the header, runes, build order, skill grid, items, casts and pings of the player', async () => {
    const data = staticData(['Ahri']);
    const { PlayerBuildCard } = await modules();
    render(
      <PlayerBuildCard participant={participant()} participantTimeline={timeline()} timelineLoading={false} timelineError={null} />,
    );
    await screen.findByText('Électrocution');

    const header = screen.getByTestId('card-header');
    expect(header).toHaveTextContent('Nova#EUW');
    expect(header).toHaveTextContent('Ahri · Lvl 16 · Mid');
    expect(header.querySelector(`img[src="${CDN}/cdn/15.12.1/img/profileicon/29.png"]`)).not.toBeNull();
    expect(within(header).getByText('G2')).toBeInTheDocument();

    const headings = [...document.querySelectorAll('[data-card-section]')].map((s) => s.getAttribute('data-card-section'));
    expect(headings).toEqual(['RUNES', 'BUILD ORDER', 'SKILL ORDER', 'ITEMS FINAUX', 'SPELLS', 'PINGS']);

    // Runes: names from the catalogue, "#id" for a perk it lacks, shards by table.
    const runes = section('RUNES');
    expect(within(runes).getByText('Domination')).toBeInTheDocument();
    expect(within(runes).getByText('Inspiration')).toBeInTheDocument();
    expect(within(runes).getByText('Électrocution')).toHaveClass('font-semibold', 'text-[12px]');
    expect(within(runes).getByText('#9999')).toHaveClass('text-dim', 'text-[11px]');
    expect(within(runes).getByText('#8345')).toBeInTheDocument();
    const shard = (id: number) => runes.querySelector(`[data-shard="${id}"]`)!;
    expect(shard(5008)).toHaveAttribute('title', 'Force adaptative');
    expect(shard(5011)).toHaveAttribute('title', 'Vie');
    expect(shard(5011).querySelector('img')).toHaveAttribute(
      'src',
      `${CDN}/cdn/img/perk-images/StatMods/StatModsHealthScalingIcon.png`,
    );
    expect(shard(5010)).toHaveAttribute('title', 'Shard #5010');
    expect(shard(5010).querySelector('img')).toBeNull();

    // The potion is left out, and the two late purchases 20 s apart make one group.
    const groups = [...section('BUILD ORDER').querySelectorAll('[data-build-group]')];
    expect(groups.map((g) => g.textContent)).toEqual(['0:00', '6:40']);
    expect(groups.map((g) => [...g.querySelectorAll('[data-item]')].map((i) => i.getAttribute('data-item')))).toEqual([
      ['1056'],
      ['3020', '1058'],
    ]);
    expect(section('BUILD ORDER').textContent).toBe('BUILD ORDER0:00→6:40');

    const qRow = section('SKILL ORDER').querySelector('[data-slot-row="Q"]')!;
    expect([...qRow.querySelectorAll('[data-level]')].map((c) => c.textContent).slice(0, 4)).toEqual(['1', '', '2', '']);

    expect(section('ITEMS FINAUX').querySelectorAll('[data-slot]')).toHaveLength(8);
    expect(section('SPELLS')).toHaveTextContent('Q101W52E33R9SUMMONERS (CASTS)42');
    expect(section('SPELLS').querySelector('[data-summoner="1"] img')).toHaveAttribute(
      'src',
      `${CDN}/cdn/15.12.1/img/spell/SummonerFlash.png`,
    );
    // Abilities from the champion's document, one request for the whole card.
    await screen.findAllByAltText('Q');
    expect(section('SPELLS').querySelector('[data-ability="Q"] img')).toHaveAttribute(
      'src',
      `${CDN}/cdn/15.12.1/img/spell/AhriSpellQ.png`,
    );
    expect(data.championRequests()).toEqual([`${CDN}/cdn/15.12.1/data/en_US/champion/Ahri.json`]);
  });

  it.each<[string, { loading: boolean; error: string | null; timeline: ParticipantTimeline | null }, string]>([
    ['while the timeline loads', { loading: true, error: null, timeline: null }, 'Chargement de la timeline…'],
    ['after it failed', { loading: false, error: 'not found', timeline: null }, 'Erreur timeline : not found'],
    ['when it lacks the player', { loading: false, error: null, timeline: null }, ''],
    ['when the player bought only ignored items', { loading: false, error: null, timeline: timeline({ itemEvents: [{ kind: 'PURCHASE', timestampMs: 0, itemId: 3340, beforeId: null }] }) }, 'Aucun achat enregistré.'],
  ])('fills the build order %s', async (_label, state, text) => {
    const { PlayerBuildCard } = await modules();
    render(
      <PlayerBuildCard
        participant={participant()}
        participantTimeline={state.timeline}
        timelineLoading={state.loading}
        timelineError={state.error}
      />,
    );
    expect(section('BUILD ORDER').textContent).toBe(`BUILD ORDER${text}`);
    if (state.timeline === null) expect(section('SKILL ORDER').textContent).toBe(`SKILL ORDER${text}`);
    if (state.error !== null) expect(within(section('BUILD ORDER')).getByText(/Erreur/)).toHaveClass('text-magenta');
    // The other sections do not wait for the timeline.
    expect(section('PINGS')).toBeInTheDocument();
  });

  it('replaces the runes section without runes, and names nothing before the catalogue answers', async () => {
    vi.stubGlobal('fetch', vi.fn(staticDataFetch(() => new Response('', { status: 500 }))));
    const { PlayerBuildCard } = await modules();
    const { rerender } = render(
      <PlayerBuildCard participant={participant({ runes: null })} participantTimeline={null} timelineLoading={false} timelineError={null} />,
    );
    expect(document.querySelector('[data-card-section="RUNES"]')).toBeNull();
    expect(screen.getByText('Runes indisponibles (perks vides dans Match-V5).')).toBeInTheDocument();

    rerender(<PlayerBuildCard participant={participant()} participantTimeline={null} timelineLoading={false} timelineError={null} />);
    const runes = section('RUNES');
    await act(async () => {});
    expect([...runes.querySelectorAll('.mono.text-\\[12px\\]')].map((e) => e.textContent)).toEqual(['—', '—']);
    expect(within(runes).getByText('#8112')).toHaveClass('font-semibold');
    expect(runes.querySelectorAll('[data-perk] img')).toHaveLength(0);
  });

  it('totals the pings, dims the empty ones and falls back to the glyph when an icon fails', async () => {
    const { PlayerBuildCard } = await modules();
    const { rerender } = render(
      <PlayerBuildCard participant={participant()} participantTimeline={null} timelineLoading={false} timelineError={null} />,
    );
    const pings = section('PINGS');
    expect(within(pings).getByText('0 au total')).toHaveAttribute('title', 'Total des pings envoyés par ce joueur');
    const cells = [...pings.querySelectorAll<HTMLElement>('[data-ping]')];
    expect(cells.map((c) => c.style.opacity)).toEqual(Array(14).fill('0.4'));
    expect(cells.map((c) => c.getAttribute('data-ping'))).toEqual([
      'allIn', 'push', 'retreat', 'onMyWay', 'assistMe', 'enemyMissing', 'danger',
      'getBack', 'hold', 'enemyVision', 'needVision', 'visionCleared', 'command', 'basic',
    ]);

    rerender(
      <PlayerBuildCard
        participant={participant({ pings: { ...NO_PINGS, danger: 7, onMyWay: 3 } })}
        participantTimeline={null}
        timelineLoading={false}
        timelineError={null}
      />,
    );
    expect(within(pings).getByText('10 au total')).toBeInTheDocument();
    const danger = pings.querySelector<HTMLElement>('[data-ping="danger"]')!;
    expect(danger).toHaveAttribute('title', 'Danger — 7');
    expect(danger.style.opacity).toBe('1');
    const image = danger.querySelector('img')!;
    expect(image).toHaveAttribute('src', `${MIRROR}/latest/game/assets/ux/minimap/pings/caution.png`);
    fireEvent.error(image);
    expect(danger.querySelector('img')).toBeNull();
    expect(within(danger).getByText('\u26a0')).toHaveClass('text-magenta');
  });

  it('leaves a summoner box empty for a spell outside the table, and names a player without Riot ID by puuid', async () => {
    const { PlayerBuildCard } = await modules();
    render(
      <PlayerBuildCard
        participant={participant({ summonerSpells: [54], gameName: null, tagLine: '', profileIcon: 0, win: false })}
        participantTimeline={null}
        timelineLoading={false}
        timelineError={null}
      />,
    );
    await screen.findAllByAltText('Q');
    expect(section('SPELLS').querySelector('[data-summoner="1"]')!.childElementCount).toBe(0);
    expect(section('SPELLS').querySelector('[data-summoner="2"]')!.childElementCount).toBe(0);
    const header = screen.getByTestId('card-header');
    expect(within(header).getByText('puuid-nova-0')).toHaveClass('font-bold');
    expect(header).not.toHaveTextContent('#');
    expect(header.querySelector('img[src*="profileicon"]')).toBeNull();
    expect(header.style.borderLeft).toContain('var(--color-magenta)');
  });
});

describe('ability icons', () => {
  it('shows letters until the record comes, shares one request per champion, and never shows an earlier champion', async () => {
    const data = staticData(['Ahri', 'Nunu & Willump'], true);
    const { AbilityIcon } = await modules();
    const { rerender } = render(
      <>
        <AbilityIcon championName="Ahri" slot={1} />
        <AbilityIcon championName="Ahri" slot={4} size={36} />
      </>,
    );
    const q = () => document.querySelector<HTMLElement>('[data-ability="Q"]')!;
    await vi.waitFor(() => expect(data.championRequests()).toHaveLength(1));
    expect(q()).toHaveTextContent('Q');
    expect(q()).toHaveAttribute('title', 'Ahri Q');
    expect(q().style.fontSize).toBe('14.4px');
    await data.release();
    expect(q().querySelector('img')).toHaveAttribute('src', `${CDN}/cdn/15.12.1/img/spell/AhriSpellQ.png`);

    // A name with a space and "&": encoded in the path, found by its own name in the document.
    rerender(<AbilityIcon championName="Nunu & Willump" slot={1} />);
    expect(q().querySelector('img')).toBeNull();
    await vi.waitFor(() => expect(data.championRequests()).toHaveLength(2));
    expect(data.championRequests()[1]).toBe(`${CDN}/cdn/15.12.1/data/en_US/champion/Nunu%20%26%20Willump.json`);
    await data.release();
    expect(q().querySelector('img')).toHaveAttribute('src', `${CDN}/cdn/15.12.1/img/spell/Nunu%20%26%20WillumpSpellQ.png`);

    // Back to a known champion: at once from the cache, no new request.
    rerender(<AbilityIcon championName="Ahri" slot={1} />);
    expect(q().querySelector('img')).toHaveAttribute('src', `${CDN}/cdn/15.12.1/img/spell/AhriSpellQ.png`);
    expect(data.championRequests()).toHaveLength(2);
  });

  it('keeps the letter once an image failed, until the champion changes; a failed document gives fallback ids', async () => {
    const data = staticData(['Ahri']);
    const { AbilityIcon } = await modules();
    const { rerender } = render(<AbilityIcon championName="Zed" slot={2} />);
    const w = () => document.querySelector<HTMLElement>('[data-ability="W"]')!;
    await vi.waitFor(() => expect(w().querySelector('img')).not.toBeNull());
    expect(w().querySelector('img')).toHaveAttribute('src', `${CDN}/cdn/15.12.1/img/spell/ZedW.png`);
    fireEvent.error(w().querySelector('img')!);
    expect(w().querySelector('img')).toBeNull();
    expect(w()).toHaveTextContent('W');

    rerender(<AbilityIcon championName="Ahri" slot={2} />);
    await vi.waitFor(() => expect(w().querySelector('img')).not.toBeNull());
    rerender(<AbilityIcon championName="Zed" slot={2} />);
    expect(w().querySelector('img')).toHaveAttribute('src', `${CDN}/cdn/15.12.1/img/spell/ZedW.png`);
    expect(data.championRequests()).toHaveLength(2);
  });
});

describe('PlayerPicker', () => {
  const teams = [
    team(100, true, [participant(), participant({ puuid: 'p2', gameName: null, championName: 'Lux' })]),
    team(200, false, [participant({ puuid: 'p3', gameName: 'Kestrel', championName: 'Zed' })]),
  ];

  it('draws a chip per player by team, marks the selected one and reports a click', async () => {
    const { PlayerPicker } = await modules();
    const onSelect = vi.fn();
    render(<PlayerPicker teams={teams} selectedPuuid="p2" onSelect={onSelect} />);
    const chips = screen.getAllByRole('button');
    expect(chips.map((c) => c.getAttribute('title'))).toEqual(['Nova — Ahri', 'Lux — Lux', 'Kestrel — Zed']);
    expect(chips.map((c) => c.getAttribute('aria-pressed'))).toEqual(['false', 'true', 'false']);
    expect(chips.map((c) => c.style.border)).toEqual([
      '2px solid var(--color-cyan-faint, rgba(0,217,255,0.25))',
      '2px solid var(--color-cyan)',
      '2px solid var(--color-magenta-faint, rgba(255,46,165,0.25))',
    ]);
    expect(within(chips[1]!).getByText('Lux')).toHaveClass('text-cyan');
    await vi.waitFor(() => expect(chips[2]!.querySelector('img')).toHaveAttribute('src', championImageUrl('15.12.1', 'Zed')));
    fireEvent.click(chips[2]!);
    expect(onSelect).toHaveBeenCalledWith('p3');
    expect(document.querySelectorAll('.bg-line-strong')).toHaveLength(1);
  });
});
