import { render, screen } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { describe, expect, it } from 'vitest';
import { ProfileNav } from '../../components/ProfileNav';

function tabs(path: string, gameName = 'A', tagLine = 'B') {
  render(
    <MemoryRouter initialEntries={[path]}>
      <ProfileNav gameName={gameName} tagLine={tagLine} />
    </MemoryRouter>,
  );
  return screen.getAllByRole('link').map((a) => [a.textContent, a.getAttribute('href'), a.getAttribute('aria-current')]);
}

describe('ProfileNav', () => {
  it.each([
    ['/p/A/B/champions?season=all', '?season=all', 'CHAMPIONS'],
    ['/p/A/B', '', 'OVERVIEW'],
    ['/p/A/B/?season=S%2014&puuid=x', '?season=S%2014', 'OVERVIEW'],
    ['/p/A/B/lp-gains?season=', '?season=', 'HISTORIQUE'],
    ['/p/A/B/coplayers', '', 'CO-JOUEURS'],
    ['/p/A/B/live', '', 'LIVE'],
    ['/m/EUW1_1', '', null],
  ])('at %s carries %j and marks %s', (path, query, marked) => {
    const links = tabs(path);
    expect(links.map(([label, href]) => [label, href])).toEqual([
      ['OVERVIEW', `/p/A/B${query}`],
      ['CHAMPIONS', `/p/A/B/champions${query}`],
      ['HISTORIQUE', `/p/A/B/lp-gains${query}`],
      ['CO-JOUEURS', `/p/A/B/coplayers${query}`],
      ['LIVE', `/p/A/B/live${query}`],
    ]);
    expect(links.filter(([, , current]) => current === 'page').map(([label]) => label)).toEqual(marked ? [marked] : []);
  });

  it('percent-encodes the Riot ID in every tab and shows it in capitals', () => {
    const links = tabs('/p/x/y', 'a/b?c #d', 'É1%');
    expect(links[2]?.[1]).toBe('/p/a%2Fb%3Fc%20%23d/%C3%891%25/lp-gains');
    expect(screen.getByText('A/B?C #D')).toBeInTheDocument();
  });
});
