import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it, onTestFinished } from 'vitest';
import type { ChampSelectLobby, LiveGame, LiveParticipant } from '../../api/types';
import { participant } from './fixtures/player';
import { subPageFrame } from './fixtures/coplayers';
import { SHOTS, browserSuite, fail, ok, type TestPage } from './harness';

const NOVA = 'puuid-nova';
const PATH = '/p/Nova%20Pulse/EUW/live';

const lobbyMember = (puuid: string, championId: number, names: [string, string] | null): LiveParticipant => ({
  ...participant(puuid, 100, championId, names),
  spell1Id: 0,
  spell2Id: 0,
});

// Two unrevealed members share the champion id 0 (nothing picked yet).
const lobby: ChampSelectLobby = {
  myTeam: [
    lobbyMember('', 0, null),
    lobbyMember(NOVA, 103, ['Nova Pulse', 'EUW']),
    lobbyMember('', 0, null),
    lobbyMember('puuid-unknown-0123456789', 64, null),
  ],
  theirTeam: [],
  localPuuid: NOVA,
};

const game: LiveGame = {
  gameId: 6900000001,
  gameMode: 'CLASSIC',
  queueId: null,
  gameStartTime: 0,
  gameLength: 3725,
  mapId: 11,
  participants: [
    participant(NOVA, 100, 103, ['Nova Pulse', 'EUW']),
    participant('puuid-red', 200, 238, ['Kestrel', '7/7']),
    participant('puuid-other-team', 300, 1, ['Nobody', 'X']),
  ],
  bans: [],
};

const suite = browserSuite({
  ...subPageFrame,
  get_champ_select_lobby: ok(null),
  get_live_game: ok(null),
});

// From here time moves only when the test says. The page's clock ran freely until now, so a timer
// may already have run for a few seconds: the checks below allow for that. The clock belongs to the
// browser context: the test resumes it for the pages of the tests after it.
async function pauseClock(page: Page) {
  await page.clock.pauseAt(await page.evaluate(() => Date.now() + 1000));
}

const lookups = async (t: TestPage) =>
  (await t.calls()).filter((c) => c.cmd === 'get_champ_select_lobby' || c.cmd === 'get_live_game').length;

const teamRows = (page: Page, label: string) =>
  page
    .locator(`[data-team="${label}"] [data-participant]`)
    .evaluateAll((rows) => rows.map((r) => (r as HTMLElement).innerText.trim().replace(/\s+/g, ' ')));

describe('live page', () => {
  it('shows the player\'s lobby every 15 s, then the live game at once and every 60 s', async () => {
    const t = await suite.start(PATH, { get_champ_select_lobby: ok(lobby) }, (page) => page.clock.install());
    const { page } = t;
    onTestFinished(() => page.clock.resume());
    await page.getByTestId('lobby').waitFor();
    expect(await t.commands('get_profile_by_riot_id')).toEqual([{ riotId: 'Nova Pulse#EUW', seasonCode: null }]);
    // The lobby's appearance starts a new cycle at once.
    await expect.poll(() => t.commands('get_champ_select_lobby')).toHaveLength(2);
    expect(await t.commands('get_live_game')).toEqual([]);

    expect(await page.locator('nav a[aria-current=page]').innerText()).toBe('LIVE');
    expect(await page.getByTestId('updated').innerText()).toBe('maj 0 s · refresh 15 s (champ select)');
    expect(await page.getByTestId('lobby').locator('.eyebrow-cyan').first().innerText()).toBe('EN CHAMP SELECT · TON ÉQUIPE');
    expect(await teamRows(page, 'ÉQUIPE BLEUE')).toEqual([
      '(non révélé) jamais indexé',
      'Nova Pulse#EUW · TOI jamais indexé PROFIL →',
      '(non révélé) jamais indexé',
      'puuid-unknow… (inconnu) jamais indexé jamais croisé',
    ]);
    expect(await page.getByText('ÉQUIPE ADVERSE', { exact: true }).count()).toBe(0);
    expect(await page.getByText('ÉQUIPE ROUGE', { exact: true }).count()).toBe(0);
    expect(await page.locator('[data-spell]').count()).toBe(0);
    const me = page.locator(`[data-participant="${NOVA}"]`);
    expect(await me.evaluate((r) => getComputedStyle(r).backgroundColor)).toBe('rgba(0, 217, 255, 0.08)');
    expect(await me.getByRole('link', { name: 'Nova Pulse#EUW' }).getAttribute('href')).toBe(
      '/p/Nova%20Pulse/EUW?puuid=puuid-nova',
    );
    await page.screenshot({ path: join(SHOTS, 'live-lobby.png'), fullPage: true });

    await pauseClock(page);
    await page.clock.runFor(10_000);
    expect(await t.commands('get_champ_select_lobby')).toHaveLength(2);
    await page.clock.runFor(5_000);
    await expect.poll(() => t.commands('get_champ_select_lobby')).toHaveLength(3);

    // The game starts: the lobby goes, and the live game is asked at once.
    await t.answer('get_champ_select_lobby', ok(null));
    await t.answer('get_live_game', ok(game));
    await page.clock.runFor(15_000);
    await page.getByTestId('live-game').waitFor();
    expect(await t.commands('get_live_game')).toEqual([{ puuid: NOVA }]);
    expect(await page.getByTestId('updated').innerText()).toBe('maj 0 s · refresh 60 s (game)');
    expect(await page.getByTestId('live-game').locator('> div').first().innerText()).toBe('EN PARTIE\nQueue 0\n62:05');
    expect(await teamRows(page, 'ÉQUIPE BLEUE')).toEqual(['Nova Pulse#EUW · TOI jamais indexé PROFIL →']);
    expect(await teamRows(page, 'ÉQUIPE ROUGE')).toEqual(['Kestrel#7/7 jamais indexé jamais croisé PROFIL →']);
    expect(await page.getByRole('link', { name: 'Kestrel#7/7' }).getAttribute('href')).toBe('/p/Kestrel/7%2F7?puuid=puuid-red');
    expect(await page.locator('[data-spell]').count()).toBe(4);
    await page.screenshot({ path: join(SHOTS, 'live-game.png'), fullPage: true });

    const calls = await lookups(t);
    await page.clock.runFor(45_000);
    expect(await lookups(t)).toBe(calls);
    await page.clock.runFor(15_000);
    await expect.poll(() => t.commands('get_live_game')).toHaveLength(2);
  });

  it('passes over another local player\'s lobby, shows a failure until a cycle succeeds, then the notice', async () => {
    const t = await suite.start(
      PATH,
      { get_champ_select_lobby: fail('LCU 500: Internal Server Error') },
      (page) => page.clock.install(),
    );
    const { page } = t;
    await page.getByText('Erreur : LCU 500: Internal Server Error').waitFor();
    expect(await page.getByText("Recherche d'un lobby en cours (LCU + Spectator-V5)…").count()).toBe(0);
    expect(await page.getByTestId('updated').count()).toBe(0);

    await t.answer('get_champ_select_lobby', ok({ ...lobby, localPuuid: 'puuid-someone-else' }));
    await page.clock.runFor(60_000);
    await page.getByTestId('no-lobby').waitFor();
    expect(await page.getByText(/^Erreur/).count()).toBe(0);
    expect(await t.commands('get_live_game')).toEqual([{ puuid: NOVA }]);
    expect(await page.getByTestId('no-lobby').innerText()).toBe(
      'PAS DE LOBBY\nLance LoL et entre en champ select ou en partie pour révéler les joueurs.\nLe champ select nécessite que le client League soit ouvert sur cet ordinateur.',
    );
    expect(await page.getByTestId('updated').innerText()).toBe('maj 0 s · refresh 60 s (game)');
  });

  it('says it is looking while the first cycle runs, and shows a player the back-end does not know as an error', async () => {
    const t = await suite.start(PATH, { get_profile_by_riot_id: 'hold' });
    await t.page.getByText("Recherche d'un lobby en cours (LCU + Spectator-V5)…").waitFor();
    await t.release('get_profile_by_riot_id', fail('not found'));
    await t.page.getByText('Erreur : not found').waitFor();
    expect(await t.commands('get_champ_select_lobby')).toEqual([]);
  });
});
