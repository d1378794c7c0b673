// The history page in the real window, against the loopback fake back-end: a player with five games
// of the last days, one a day, in the current season.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';
import { openForTests, resultsDir, waitFor } from './harness.mjs';
import { AB_CD, historyRowLinks } from './pages.mjs';

const w = openForTests();

const pageText = (selector) => w.text(selector);
const rowLinks = () => historyRowLinks(w.app);

test('the history page lists the season of the address under its activity calendar', async () => {
  await w.app.navigate('pelorin://localhost/p/Ab%20Cd/EUW/lp-gains?season=2026');
  await w.app.waitForPage('/p/Ab%20Cd/EUW/lp-gains');
  await waitFor('the history rows', async () => (await rowLinks()).length === 5);

  assert.equal(await pageText('h1'), 'HISTORIQUE · AB CD');
  assert.equal(await pageText('nav a[aria-current="page"]'), 'HISTORIQUE');
  assert.deepEqual(
    await w.app.execute('return [...document.querySelectorAll("[data-testid=queue-filters] button")].map((b) => b.innerText.trim());'),
    ['TOUTES 5G', 'SOLO/DUO 2G', 'FLEX 3G'],
  );
  assert.match(await pageText('[data-section="02"] header'), /^02\nGAMES\n\/\/ TOUTES · 5 GAMES\n5 \/ 5 AFFICHÉS$/);
  assert.match((await rowLinks())[0], /^\/m\/EUW1_7000000001\?root=Fk1000000000-pelorin_fake/);
  // The calendar's day of the second game, a solo-queue win, holds that one game.
  const [, won] = await (await fetch(`${w.fakes.backendUrl}/v1/players/${AB_CD.puuid}/match-history?limit=2`)).json();
  const day = await w.app.execute('return new Date(arguments[0]).toLocaleDateString("sv");', [won.gameCreation]);
  const cell = await w.app.execute(`
    const cell = document.querySelector('[data-date="' + arguments[0] + '"]');
    return { title: cell.title, background: getComputedStyle(cell).backgroundColor };`, [day]);
  assert.match(cell.title, / · 1 games · 1W 0L · 100% WR$/);
  assert.equal(cell.background, 'rgb(0, 217, 255)');
  assert.match(await pageText('[data-testid=activity-calendar]'), /GAMES JOUÉES\n5\n/);
  await w.app.screenshot(join(resultsDir, 'window-history.png'));

  // A day chosen in the calendar filters the list to it.
  await w.app.click(await w.app.find(`[data-date="${day}"]`));
  await waitFor('the day filter', async () => new RegExp(`FILTRÉ ${day}`).test(await pageText('[data-section="02"] header')));
  assert.deepEqual(await rowLinks(), [`/m/${won.matchId}?root=${AB_CD.puuid}`]);
});
