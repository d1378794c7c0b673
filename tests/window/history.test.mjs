// The history page in the real window, against the loopback fake back-end: a player with two games,
// one on each side of the current season's start.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';
import { openForTests, resultsDir, waitFor } from './harness.mjs';
import { historyRowLinks } from './pages.mjs';

const w = openForTests();

const pageText = (selector) => w.text(selector);
const rowLinks = () => historyRowLinks(w.app);

test('the history page lists the season of the address under its activity calendar', async () => {
  await w.app.navigate('pelorin://localhost/p/Ab%20Cd/EUW/lp-gains?season=2026');
  await w.app.waitForPage('/p/Ab%20Cd/EUW/lp-gains');
  await waitFor('the history rows', async () => (await rowLinks()).length === 1);

  assert.equal(await pageText('h1'), 'HISTORIQUE · AB CD');
  assert.equal(await pageText('nav a[aria-current="page"]'), 'HISTORIQUE');
  // The queue buttons count every loaded game; the list keeps the one that starts the season.
  assert.deepEqual(
    await w.app.execute('return [...document.querySelectorAll("[data-testid=queue-filters] button")].map((b) => b.innerText.trim());'),
    ['TOUTES 2G', 'SOLO/DUO 2G', 'FLEX 0G'],
  );
  assert.match(await pageText('[data-section="02"] header'), /^02\nGAMES\n\/\/ TOUTES · 1 GAMES\n1 \/ 1 AFFICHÉS$/);
  assert.match((await rowLinks())[0], /^\/m\/EUW1_7000000000\?root=Fk1000000000-pelorin_fake/);
  // The calendar draws the season from its first day; 1 January holds the one game, won.
  const first = await w.app.execute(`
    const cell = document.querySelector('[data-date="2026-01-01"]');
    return { title: cell.title, background: getComputedStyle(cell).backgroundColor };`);
  assert.equal(first.title, 'jeu. 01 janv. · 1 games · 1W 0L · 100% WR');
  assert.equal(first.background, 'rgb(0, 217, 255)');
  assert.match(await pageText('[data-testid=activity-calendar]'), /GAMES JOUÉES\n1\n/);
  await w.app.screenshot(join(resultsDir, 'window-history.png'));

  // A day chosen in the calendar filters the list to it.
  await w.app.click(await w.app.find('[data-date="2026-01-01"]'));
  await waitFor('the day filter', async () => /FILTRÉ 2026-01-01/.test(await pageText('[data-section="02"] header')));
  assert.equal((await rowLinks()).length, 1);
});
