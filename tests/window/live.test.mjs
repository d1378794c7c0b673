// The live page in the real window: the lobby of the fake League client (found through LOCALAPPDATA)
// for its local player, and Riot's live game of a player who is not that local player.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { openAgainstFakes, resultsDir, startFake } from './harness.mjs';
import { AB_CD, liveTeamRows } from './pages.mjs';

let client;
let w;

before(async () => {
  client = await startFake('fake_league_client_server', ['--local-puuid', AB_CD.puuid], /listening (\d+) (\S+)\n/);
  w = await openAgainstFakes({ env: { LOCALAPPDATA: client.match[2] } });
});

after(async () => {
  await w?.close();
  client?.stop();
});

const rows = (team) => liveTeamRows(w.app, team);

test('shows the local player\'s champion-select lobby, refreshed every 15 s', async () => {
  await w.open(`${AB_CD.path}/live`, '[data-testid="lobby"]');
  const { text } = w;
  assert.equal(await text('nav a[aria-current="page"]'), 'LIVE');
  assert.match(await text('[data-testid="updated"]'), /^maj \d+ s · refresh 15 s \(champ select\)$/);
  assert.match(await text('[data-testid="lobby"]'), /^EN CHAMP SELECT · TON ÉQUIPE\nÉQUIPE BLEUE\n/);
  const mine = await rows('ÉQUIPE BLEUE');
  assert.deepEqual(mine, [
    '(non révélé) jamais indexé',
    'Ab Cd#EUW · TOI G2 41 LP 5 games indexées PROFIL →',  // the back-end's profile of this player
    '(non révélé) jamais indexé',
    '(non révélé) jamais indexé',
    '(non révélé) jamais indexé',
  ]);
  assert.deepEqual(await rows('ÉQUIPE ROUGE'), Array(5).fill('(non révélé) jamais indexé'));
  await w.app.screenshot(join(resultsDir, 'window-live-lobby.png'));
});

test('shows the live game of a player whose lobby this computer does not hold', async () => {
  await w.open('/p/Iqushi/0511/live', '[data-testid="live-game"]');
  const { text } = w;
  assert.match(await text('[data-testid="updated"]'), /^maj \d+ s · refresh 60 s \(game\)$/);
  assert.match(await text('[data-testid="live-game"]'), /^EN PARTIE\s+\S.*\s+\d+:\d\d\n/);
  const minutes = Number((await text('[data-testid="clock"]')).split(':')[0]);
  assert.ok(minutes >= 10 && minutes < 20, String(minutes));
  const blue = await rows('ÉQUIPE BLEUE');
  const red = await rows('ÉQUIPE ROUGE');
  assert.equal(blue.length + red.length, 10);
  assert.equal([...blue, ...red].filter((r) => r.startsWith('Iqushi#0511 · TOI')).length, 1);
  await w.app.screenshot(join(resultsDir, 'window-live-game.png'));
});

test('shows the notice for a player in no lobby and no game', async () => {
  await w.open('/p/%C3%89lodie/FR1/live', '[data-testid="no-lobby"]');
  assert.match(await w.text('[data-testid="no-lobby"]'), /^PAS DE LOBBY\n/);
});
