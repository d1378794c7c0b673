import { act, fireEvent, render, screen } from '@testing-library/react';
import { MemoryRouter, useLocation } from 'react-router';
import { describe, expect, it } from 'vitest';
import { App } from '../../app/App';
import { deferred, installBridge } from './fakeBridge';

function Where() {
  const { pathname, search } = useLocation();
  return <output data-testid="where">{pathname + search}</output>;
}

function start(path: string) {
  return render(
    <MemoryRouter initialEntries={[path]}>
      <App />
      <Where />
    </MemoryRouter>,
  );
}

const where = () => screen.getByTestId('where').textContent;

function bridge(hasKey: () => unknown) {
  return installBridge((cmd) => {
    if (cmd === 'has_api_key') return hasKey();
    if (cmd === 'get_seasons' || cmd === 'get_recent_targets') return [];
    return null;
  });
}

describe('start-up', () => {
  it('shows the wait text, then sends a user without a key to /setup', async () => {
    const answer = deferred<boolean>();
    const calls = bridge(() => answer.promise);
    start('/');
    expect(screen.getByText('chargement…')).toBeInTheDocument();
    expect(screen.queryByText('SOLVANE')).toBeNull();
    await act(async () => answer.resolve(false));
    expect(where()).toBe('/setup');
    // The settings page's code arrives on its first visit.
    expect(await screen.findByText('SETTINGS · API ACCESS')).toBeInTheDocument();
    // The home page was never drawn on the way: it would have asked the back-end for its lists.
    expect(calls.map((c) => c.cmd)).not.toContain('get_recent_targets');
  });

  it.each([
    ['no key at /setup', false, '/setup', '/setup'],
    ['a key at /', true, '/', '/'],
    ['a key at a player page', true, '/p/Abc/EUW?season=all', '/p/Abc/EUW?season=all'],
  ])('stays put with %s', async (_label, hasKey, path, expected) => {
    bridge(() => hasKey);
    start(path);
    await act(async () => {});
    expect(where()).toBe(expected);
    expect(screen.getByText('SOLVANE')).toBeInTheDocument();
  });

  it('shows the routes where it is when the key check fails', async () => {
    bridge(() => {
      throw 'native bridge unavailable';
    });
    start('/');
    await act(async () => {});
    expect(where()).toBe('/');
    expect(screen.getByText('● ON AIR · NEW CRAWL')).toBeInTheDocument();
  });

  it.each(['/foo', '/p/a/b/c'])('draws nothing at %s, not even the header', async (path) => {
    bridge(() => true);
    start(path);
    await act(async () => {});
    expect(screen.queryByText('SOLVANE')).toBeNull();
    expect(screen.queryByText('chargement…')).toBeNull();
  });
});

describe('quick search', () => {
  it('opens the player page with the trimmed name and the upper-cased tag', async () => {
    const calls = bridge(() => true);
    start('/');
    await act(async () => {});
    const header = screen.getByRole('search');
    const [name, tag] = header.querySelectorAll('input');
    const button = header.querySelector('button')!;
    fireEvent.change(name!, { target: { value: '  Some One  ' } });
    fireEvent.change(tag!, { target: { value: 'eu' } });
    expect(button).toBeDisabled();
    fireEvent.submit(header);
    expect(where()).toBe('/');

    fireEvent.change(tag!, { target: { value: 'euw' } });
    expect(tag).toHaveValue('EUW');
    expect(button).toBeEnabled();
    const before = calls.length;
    fireEvent.click(button);
    expect(where()).toBe('/p/Some%20One/EUW');
    // The texts stay; nothing went to the native side.
    expect(name).toHaveValue('  Some One  ');
    expect(calls.slice(before).filter((c) => c.cmd !== 'get_rate_limit_status')).toEqual([]);
  });
});
