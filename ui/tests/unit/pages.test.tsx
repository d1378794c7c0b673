import { act, fireEvent, render, screen } from '@testing-library/react';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router';
import { describe, expect, it, vi } from 'vitest';
import type { RecentTarget, Season } from '../../api/types';
import { deferred, emit, installBridge, type Answer } from './fakeBridge';

function Where() {
  const { pathname, search } = useLocation();
  return <output data-testid="where">{pathname + search}</output>;
}
const where = () => screen.getByTestId('where').textContent;

// Fresh modules per test: the season list is cached for the page's life.
async function renderPage(page: 'home' | 'settings', answer: Answer, entries = ['/']) {
  vi.resetModules();
  const { HomePage } = await import('../../pages/home/HomePage');
  const { SettingsPage } = await import('../../pages/setup/SettingsPage');
  const calls = installBridge(answer);
  const view = render(
    <MemoryRouter initialEntries={entries}>
      <Routes>
        <Route path="/" element={page === 'home' ? <HomePage /> : <p>accueil</p>} />
        <Route path="/setup" element={<SettingsPage />} />
        <Route path="*" element={null} />
      </Routes>
      <Where />
    </MemoryRouter>,
  );
  await act(async () => {});
  return { calls, view };
}

const season = (code: string, isCurrent: boolean): Season => ({
  code,
  label: `Saison ${code}`,
  startAt: 0,
  endAt: null,
  isCurrent,
});

const target = (gameName: string, gamesIndexed: number): RecentTarget => ({
  puuid: `puuid-${gameName}`,
  gameName,
  tagLine: 'EUW',
  lastCrawledAt: 0,
  tierLabel: 'GOLD II',
  gamesIndexed,
});

function typeRiotId(name: string, tag: string) {
  fireEvent.change(screen.getAllByPlaceholderText('Nom')[0]!, { target: { value: name } });
  fireEvent.change(screen.getAllByPlaceholderText('TAG')[0]!, { target: { value: tag } });
}

const crawlButton = () => screen.getByRole('button', { name: /CRAWL/ });

describe('home page', () => {
  it('crawls the current season by default and opens the player page for it', async () => {
    const crawl = deferred<unknown>();
    const { calls } = await renderPage('home', (cmd) => {
      if (cmd === 'get_seasons') return [season('S1', false), season('S2', true)];
      if (cmd === 'get_recent_targets') return [];
      if (cmd === 'crawl_player') return crawl.promise;
      return null;
    });
    const select = screen.getByRole('combobox') as HTMLSelectElement;
    expect(select.value).toBe('S2');
    expect(select.selectedOptions[0]!.textContent).toBe('Saison S2 · LIVE');
    expect(crawlButton()).toBeDisabled();

    typeRiotId('  Some One ', 'euw');
    fireEvent.click(crawlButton());
    await act(async () => {});
    expect(crawlButton()).toHaveTextContent('▶ CRAWLING…');
    expect(crawlButton()).toBeDisabled();
    expect(select).toBeDisabled();
    expect(calls.find((c) => c.cmd === 'crawl_player')?.args).toEqual({
      riotId: 'Some One#EUW',
      seasonCode: 'S2',
    });
    await act(async () => crawl.resolve({ gameName: 'SomeOne', tagLine: 'euw' }));
    expect(where()).toBe('/p/Some%20One/EUW?season=S2');
  });

  it('sends the season the user picked when none is current', async () => {
    const { calls } = await renderPage('home', (cmd) => {
      if (cmd === 'get_seasons') return [season('S1', false)];
      if (cmd === 'get_recent_targets') return [];
      return {};
    });
    fireEvent.change(screen.getByRole('combobox'), { target: { value: 'S1' } });
    typeRiotId('Abc', 'EUW');
    await act(async () => {
      fireEvent.click(crawlButton());
    });
    expect(calls.find((c) => c.cmd === 'crawl_player')?.args).toEqual({ riotId: 'Abc#EUW', seasonCode: 'S1' });
  });

  it('without a current season sends no season code and opens ?season=all', async () => {
    const { calls } = await renderPage('home', (cmd) => (cmd === 'crawl_player' ? {} : []));
    typeRiotId('Abc', 'EUW');
    await act(async () => {
      fireEvent.click(crawlButton());
    });
    expect(calls.find((c) => c.cmd === 'crawl_player')?.args).toEqual({ riotId: 'Abc#EUW', seasonCode: null });
    expect(where()).toBe('/p/Abc/EUW?season=all');
  });

  it('shows a failed crawl verbatim, clears its progress and stays ready for another try', async () => {
    await renderPage('home', (cmd) => {
      if (cmd === 'crawl_player') throw 'missing or invalid Riot API key';
      return [];
    });
    typeRiotId('Abc', 'EUW');
    act(() => emit('crawl:progress', { puuid: null, phase: 'starting', done: 0, total: 0, message: 'Saison : X' }));
    expect(screen.getByText('Initialisation')).toBeInTheDocument();
    await act(async () => {
      fireEvent.click(crawlButton());
    });
    expect(screen.getByText('missing or invalid Riot API key')).toHaveClass('text-magenta');
    expect(screen.queryByText('Initialisation')).toBeNull();
    expect(crawlButton()).toBeEnabled();
    expect(where()).toBe('/');
  });

  it('lists recent targets as links to their player pages', async () => {
    const { calls } = await renderPage('home', (cmd) =>
      cmd === 'get_recent_targets' ? [target('Zed Main', 42), target('Fresh', 0)] : [],
    );
    expect(calls.find((c) => c.cmd === 'get_recent_targets')?.args).toEqual({ limit: 6 });
    expect(screen.getByText('RECENT TARGETS')).toBeInTheDocument();
    const links = screen.getAllByRole('link');
    expect(links.map((a) => a.getAttribute('href'))).toEqual(['/p/Zed%20Main/EUW', '/p/Fresh/EUW']);
    expect(links[0]).toHaveTextContent('ZED MAIN#EUW');
    expect(links[0]).toHaveTextContent('GOLD II · 42G');
    expect(links[1]).toHaveTextContent('GOLD II · no games yet');
  });

  it('hides the targets section when the list fails', async () => {
    await renderPage('home', (cmd) => {
      if (cmd === 'get_recent_targets') throw 'API request failed: offline';
      return [];
    });
    expect(screen.queryByText('RECENT TARGETS')).toBeNull();
  });
});

describe('settings page', () => {
  const passwordField = () => document.querySelector('input[type=password]') as HTMLInputElement;

  it.each([
    ['an empty field', ''],
    ['a lower-case prefix', 'rgapi-0000'],
    ['another key format', 'KEY-RGAPI-0000'],
  ])('refuses %s without calling the native side', async (_label, key) => {
    const { calls } = await renderPage('settings', () => false, ['/setup']);
    fireEvent.change(passwordField(), { target: { value: key } });
    fireEvent.click(screen.getByRole('button', { name: 'Enregistrer' }));
    expect(screen.getByText('Une clé Riot commence par RGAPI-')).toHaveClass('text-loss');
    expect(calls.map((c) => c.cmd)).toEqual(['has_api_key']);
  });

  it('saves the trimmed key and returns home', async () => {
    const { calls } = await renderPage('settings', () => null, ['/', '/setup']);
    expect(passwordField().placeholder).toBe('RGAPI-xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx');
    fireEvent.change(passwordField(), { target: { value: '  RGAPI-abc  ' } });
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: 'Enregistrer' }));
    });
    expect(calls.find((c) => c.cmd === 'set_api_key')?.args).toEqual({ key: 'RGAPI-abc' });
    expect(where()).toBe('/');
  });

  it('notes a stored key and shows a store failure', async () => {
    const save = deferred<unknown>();
    await renderPage('settings', (cmd) => (cmd === 'has_api_key' ? true : save.promise), ['/setup']);
    expect(
      screen.getByText("Une clé est déjà enregistrée. La nouvelle remplacera l'ancienne."),
    ).toBeInTheDocument();
    fireEvent.change(passwordField(), { target: { value: 'RGAPI-x' } });
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: 'Enregistrer' }));
    });
    expect(screen.getByRole('button', { name: 'Enregistrement…' })).toBeDisabled();
    expect(passwordField()).toBeDisabled();
    await act(async () => save.reject('Store error: disk full'));
    expect(screen.getByText('Store error: disk full')).toBeInTheDocument();
    expect(where()).toBe('/setup');
  });

  it('links to the developer portal in a new context without a referrer', async () => {
    await renderPage('settings', () => false, ['/setup']);
    const link = screen.getByRole('link', { name: 'developer.riotgames.com' });
    expect(link).toHaveAttribute('href', 'https://developer.riotgames.com');
    expect(link).toHaveAttribute('target', '_blank');
    expect(link.getAttribute('rel')).toContain('noreferrer');
  });
});
