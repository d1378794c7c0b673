import { fireEvent, render, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { ParticipantDetail } from '../../api/types';
import { StatsComparisonTab } from '../../pages/match/stats/StatsComparisonTab';
import { participant, team as fullTeam } from '../fixtures/matchDetail';
import { staticDataFetch } from '../fixtures/runes';

const team = (teamId: number, participants: ParticipantDetail[]) => fullTeam(teamId, teamId === 100, participants);

const p = (gameName: string | null, championName: string, goldEarned: number) =>
  participant({ puuid: `p-${championName}`, gameName, championName, goldEarned, totalDamageDealtToChampions: 0 });

const rows = () =>
  [...document.querySelectorAll('[data-stat-row]')].map((row) => [
    row.getAttribute('data-stat-row'),
    (row.querySelector('[data-bar]') as HTMLElement).style.width,
    row.lastElementChild!.textContent,
  ]);

beforeEach(() => {
  vi.stubGlobal('fetch', vi.fn(staticDataFetch()));
});

describe('StatsComparisonTab', () => {
  it('lists team 100 then team 200 wherever they stand, scaled on the largest value', () => {
    const teams = [team(200, [p('Kestrel', 'Zed', 12_000)]), team(100, [p(null, 'Ahri', 6000), p('Nova', 'Lux', 0)])];
    render(<StatsComparisonTab teams={teams} gameDuration={1500} />);
    expect(screen.getByRole('heading', { level: 2 })).toHaveTextContent('DÉGÂTS TOTAUX');
    expect(screen.getByText('échelle 0 → 1')).toBeInTheDocument();
    expect(rows()).toEqual([
      ['Ahri', '0%', '0'],
      ['Nova', '0%', '0'],
      ['Kestrel', '0%', '0'],
    ]);

    fireEvent.click(screen.getByRole('button', { name: 'Gold gagné' }));
    expect(screen.getByRole('heading', { level: 2 })).toHaveTextContent('GOLD GAGNÉ');
    expect(screen.getByText('échelle 0 → 12.0k')).toBeInTheDocument();
    expect(rows()).toEqual([
      ['Ahri', '50%', '6.00k'],
      ['Nova', '0%', '0'],
      ['Kestrel', '100%', '12.0k'],
    ]);
    const active = screen.getByRole('button', { name: 'Gold gagné' });
    expect(active).toHaveClass('text-cyan');
    expect(active.style.borderLeft).toBe('2px solid var(--color-cyan)');
    expect(screen.getByRole('button', { name: 'Dégâts totaux' })).toHaveClass('text-dim');
    expect(within(document.querySelector('[data-stat-row="Kestrel"]')!).getByText('Kestrel')).toHaveAttribute('title', 'Kestrel');
  });

  it('keeps the menu and leaves the chart empty without a team 200, and puts no NaN in a game of no length', () => {
    const { rerender } = render(<StatsComparisonTab teams={[team(100, [p('Nova', 'Lux', 900)])]} gameDuration={0} />);
    expect(screen.getByTestId('stat-chart')).toBeEmptyDOMElement();
    fireEvent.click(screen.getByRole('button', { name: 'Gold / min' }));
    expect(screen.getByRole('button', { name: 'Gold / min' })).toHaveAttribute('aria-pressed', 'true');

    rerender(<StatsComparisonTab teams={[team(100, [p('Nova', 'Lux', 900)]), team(200, [])]} gameDuration={0} />);
    expect(screen.getByText('échelle 0 → 1')).toBeInTheDocument();
    expect(rows()).toEqual([['Nova', '0%', '0']]);
    expect(document.body.textContent).not.toContain('NaN');
  });
});
