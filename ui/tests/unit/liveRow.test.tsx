import { render, screen } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { describe, expect, it } from 'vitest';
import type { LiveParticipant } from '../../api/types';
import { LiveParticipantRow } from '../../pages/live/LiveViews';
import { participant } from '../browser/fixtures/player';

const ROOT = 'puuid-zoé/1';

function renderRow(p: LiveParticipant) {
  const { container } = render(
    <MemoryRouter>
      <LiveParticipantRow participant={p} rootPuuid={ROOT} accent="var(--color-cyan)" />
    </MemoryRouter>,
  );
  const row = container.querySelector('[data-participant]') as HTMLElement;
  return { row, lines: row.querySelector('.mono.text-\\[10px\\]') as HTMLElement };
}

describe('live participant row', () => {
  it('shows the rank, the indexed games, the record with and against, and the last shared game when carried', () => {
    const { row, lines } = renderRow({
      ...participant('puuid-kestrel', 200, 64, ['Kestrel', '7777']),
      tier: 'GOLD',
      division: 'II',
      leaguePoints: 57,
      gamesIndexed: 42,
      gamesWithRoot: 4,
      winsWithRoot: 2,
      gamesVsRoot: 3,
      winsVsRoot: 1,
      lastSharedMatchId: 'EUW1_7001',
    });
    expect(row.querySelector('[title="Gold II · 57 LP"]')).toHaveTextContent('G257 LP');
    expect(lines).toHaveTextContent(/^42 games indexées↗ 4 avec · 50% WR↘ 3 contre · 33% WR$/);
    expect(screen.getByText('↗ 4 avec')).toHaveClass('text-cyan', 'font-semibold');
    expect(screen.getByText('↘ 3 contre')).toHaveClass('text-magenta', 'font-semibold');
    // 2 of 4 is a winning record, 1 of 3 a losing one.
    expect(screen.getByText('· 50% WR')).toHaveClass('text-cyan');
    expect(screen.getByText('· 33% WR')).toHaveClass('text-magenta');
    const last = screen.getByRole('link', { name: 'DERNIÈRE GAME →' });
    expect(last).toHaveAttribute('href', '/m/EUW1_7001?root=puuid-zo%C3%A9%2F1');
    expect(last).toHaveAttribute('title', "Voir le dernier match qu'on a partagé");
    expect(screen.getAllByRole('link').map((a) => a.textContent)).toEqual(['Kestrel#7777', 'DERNIÈRE GAME →', 'PROFIL →']);
  });

  it.each([
    ['a player the back-end does not know', participant('puuid-kestrel', 200, 64, ['Kestrel', '7777']), 'jamais indexéjamais croisé'],
    ['the viewed player', participant(ROOT, 100, 103, ['Zoé Éclair', 'FR1']), 'jamais indexé'],
  ])('shows only what %s carries', (_label, p, text) => {
    const { row, lines } = renderRow(p);
    expect(lines).toHaveTextContent(new RegExp(`^${text}$`));
    // Neither a rank badge nor a last shared game, the row's only titled parts.
    expect(row.querySelectorAll('[title]')).toHaveLength(0);
  });

  it.each([
    [2, 3, '· 67% WR', 'text-cyan'],
    // 49.75 % reads 50: the tone follows the figure shown.
    [100, 201, '· 50% WR', 'text-cyan'],
    [99, 200, '· 50% WR', 'text-cyan'],
    [98, 199, '· 49% WR', 'text-magenta'],
  ])('rounds %i wins of %i to "%s", toned by the rounded figure', (wins, games, text, tone) => {
    renderRow({ ...participant('puuid-kestrel', 200, 64, null), gamesIndexed: 1, gamesWithRoot: games, winsWithRoot: wins });
    expect(screen.getByText(text)).toHaveClass(tone);
  });
});
