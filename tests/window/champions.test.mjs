// The champions page in the real window, opened at its address against the loopback fakes.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';
import { openForTests, resultsDir, waitFor } from './harness.mjs';
import { AB_CD } from './pages.mjs';

const w = openForTests();

test('draws the champion table the back-end holds, and filters it', async () => {
  await w.open(`${AB_CD.path}/champions`, 'tbody tr[data-champion]');
  const { app, text } = w;
  assert.equal(await text('h1'), 'ALL CHAMPIONS');
  assert.match(await text('[data-testid="summary"]'), /^2 champions joués/);
  assert.equal(await text('nav a[aria-current="page"]'), 'CHAMPIONS');
  const cells = await app.execute(
    'return [...document.querySelectorAll("tbody tr[data-champion] td")].map((td) => td.innerText.trim());',
  );
  assert.deepEqual(cells.slice(0, 8), ['Vayne', '3', '0%', '0.40', '2.0/5.0/0.0', '7.7', '13k', '20']);
  assert.ok(await app.execute(`return document.querySelector('tbody tr[data-champion="DrMundo"] td:nth-child(3)').classList.contains("win-text");`));
  await app.screenshot(join(resultsDir, 'window-champions.png'));

  await app.type(await app.find('input[placeholder="Rechercher un champion"]'), 'zed');
  await waitFor('the empty filter', async () => (await text('main .tile')) === 'Aucun champion ne correspond à « zed ».');
});
