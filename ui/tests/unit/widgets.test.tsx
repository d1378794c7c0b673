import { render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { ChampionPortrait } from '../../components/ChampionPortrait';
import { ItemRow } from '../../components/ItemRow';
import { RankBadge } from '../../components/RankBadge';
import { staticDataFetch } from '../fixtures/runes';

const CDN = 'https://ddragon.leagueoflegends.com';

beforeEach(() => {
  vi.stubGlobal('fetch', vi.fn(staticDataFetch()));
});

describe('RankBadge', () => {
  it('shows the tier code in its colour with the league points', () => {
    const { container } = render(<RankBadge tier="GOLD" division="II" leaguePoints={57} />);
    const badge = container.firstElementChild!;
    expect(badge).toHaveAttribute('title', 'Gold II · 57 LP');
    expect(badge).toHaveClass('text-[9px]');
    const code = screen.getByText('G2');
    expect(code).toHaveClass('eyebrow', 'text-amber', 'border-current');
    expect(screen.getByText('57 LP')).toHaveClass('mono', 'text-faint');
  });

  it('uses the fixed code of a tier without divisions, at the larger size', () => {
    const { container } = render(<RankBadge tier="MASTER" division="I" leaguePoints={312} size="md" />);
    expect(screen.getByText('MS')).toHaveClass('text-magenta');
    expect(container.firstElementChild).toHaveClass('text-[11px]');
    expect(container.firstElementChild).toHaveAttribute('title', 'Master I · 312 LP');
  });

  it('leaves out the points without league points', () => {
    const { container } = render(<RankBadge tier="DIAMOND" division="IV" leaguePoints={null} />);
    expect(container).toHaveTextContent(/^D4$/);
    expect(container.firstElementChild).toHaveAttribute('title', 'Diamond IV');
  });

  it.each([null, undefined, ''])('draws nothing for the tier %j', (tier) => {
    const { container } = render(<RankBadge tier={tier} division="II" leaguePoints={10} />);
    expect(container).toBeEmptyDOMElement();
  });
});

describe('ItemRow', () => {
  it('draws six items, the trinket and the quest item at the given size, without tooltips', async () => {
    const { container } = render(
      <ItemRow items={[3089, 3020, 0, 3135, 3157, 1058, 3340]} roleBoundItem={3158} size={36} />,
    );
    // Frames only until the static-data version is known.
    expect(container.querySelectorAll('[data-slot]')).toHaveLength(8);
    expect(container.querySelector('img')).toBeNull();

    await screen.findAllByRole('presentation');
    const plain = [...container.querySelectorAll<HTMLElement>('[data-slot="item"]')];
    expect(plain.map((slot) => slot.querySelector('img')?.getAttribute('src') ?? null)).toEqual([
      `${CDN}/cdn/15.12.1/img/item/3089.png`,
      `${CDN}/cdn/15.12.1/img/item/3020.png`,
      null,
      `${CDN}/cdn/15.12.1/img/item/3135.png`,
      `${CDN}/cdn/15.12.1/img/item/3157.png`,
      `${CDN}/cdn/15.12.1/img/item/1058.png`,
    ]);
    const trinket = container.querySelector<HTMLElement>('[data-slot="trinket"]')!;
    expect(trinket).toHaveClass('border-line-strong');
    expect(trinket.querySelector('img')).toHaveAttribute('src', `${CDN}/cdn/15.12.1/img/item/3340.png`);
    const quest = container.querySelector<HTMLElement>('[data-slot="quest"]')!;
    expect(quest).toHaveClass('border-line');
    expect(quest.querySelector('img')).toHaveAttribute('src', `${CDN}/cdn/15.12.1/img/item/3158.png`);
    expect(quest.style.width).toBe('36px');
    expect(container.querySelectorAll('[title]')).toHaveLength(0);
  });

  it('leaves the trinket and quest slots empty when they hold nothing', async () => {
    const { container } = render(<ItemRow items={[3089, 3020, 3135]} roleBoundItem={null} />);
    await screen.findAllByRole('presentation');
    expect(container.querySelectorAll('[data-slot="item"]')).toHaveLength(3);
    expect(container.querySelector('[data-slot="trinket"] img')).toBeNull();
    expect(container.querySelector('[data-slot="quest"] img')).toBeNull();
    expect(container.querySelector<HTMLElement>('[data-slot="quest"]')!.style.width).toBe('30px');
  });
});

describe('ChampionPortrait', () => {
  it('shows the champion by name once the version is known', async () => {
    const { container } = render(<ChampionPortrait championName="MonkeyKing" size={30} className="mr-2" />);
    const frame = container.firstElementChild as HTMLElement;
    expect(frame).toHaveClass('rounded', 'bg-surface-2', 'border-border', 'mr-2');
    expect(frame.style.width).toBe('30px');
    expect(frame).toBeEmptyDOMElement();
    const img = await screen.findByAltText('MonkeyKing');
    expect(img).toHaveAttribute('src', `${CDN}/cdn/15.12.1/img/champion/MonkeyKing.png`);
    expect(img).toHaveAttribute('loading', 'lazy');
  });
});
