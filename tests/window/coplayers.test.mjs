// The co-players page in the real window, opened at its address against the loopback fakes.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';
import { openForTests, resultsDir, waitFor } from './harness.mjs';
import { AB_CD, ELODIE } from './pages.mjs';

const w = openForTests();

test('lists the co-players the back-end holds and opens a row on the shared matches', async () => {
  await w.open(`${AB_CD.path}/coplayers`, 'tbody tr[data-puuid]');
  const { app, text } = w;
  assert.equal(await text('h1'), 'JOUEURS CROISÉS');
  assert.equal(
    await text('[data-testid="summary"]'),
    '19 joueurs uniques dans les parties crawlées · regroupé par identifiant Riot (renames inclus)',
  );
  assert.equal(await text('[data-testid="count"]'), '19 joueurs');
  assert.equal(await text('nav a[aria-current="page"]'), 'CO-JOUEURS');
  // Élodie played one game against Ab Cd, which Ab Cd lost.
  const row = `tbody tr[data-puuid="${ELODIE}"]`;
  const cells = await app.execute('return [...document.querySelectorAll(arguments[0] + " td")].map((td) => td.innerText.trim());', [row]);
  assert.deepEqual(cells, ['Élodie#FR1', '1', '—', '—', '0-1', '0%', '▸']);

  await app.click(await app.find(`${row} td:nth-child(2)`));
  await waitFor('the shared matches', () => app.execute('return !!document.querySelector("tbody a[href^=\'/m/\']");'), 30000);
  const panel = await text('tbody tr:not([data-puuid])');
  assert.match(panel, /^1 MATCHES AVEC ÉLODIE#FR1 · 0 AVEC · 1 CONTRE\nCONTRE\nDEFEAT/);
  assert.equal(
    await app.execute('return document.querySelector("tbody a[href^=\'/m/\']").getAttribute("href");'),
    `/m/EUW1_7000000001?root=${AB_CD.puuid}`,
  );
  await app.screenshot(join(resultsDir, 'window-coplayers.png'));

  // The name is a link to the co-player's page; following it does not toggle the row first.
  await app.click(await app.find(`${row} td a`));
  await waitFor('the co-player page', async () => (await app.url()).endsWith('/p/%C3%89lodie/FR1?season=all&puuid=Fk1000000001-pelorin_fake-pelorin_fake-pelorin_fake-pelorin_fake-pelorin_fake-'));
});
