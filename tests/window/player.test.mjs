// The player page in the real window: a crawl from the home page against the loopback fakes opens
// the page, which draws what the fake back-end holds for that player.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { test } from 'node:test';
import { openForTests, resultsDir, waitFor } from './harness.mjs';
import { crawlAbCdFromHome } from './pages.mjs';

const w = openForTests();

const pageText = (selector) => w.text(selector);

test('the drop-downs wear the theme, not the toolkit', async () => {
  const look = await w.app.execute(`
    const style = getComputedStyle(document.querySelector('main select'));
    return { appearance: style.appearance || style.webkitAppearance, image: style.backgroundImage,
             radius: style.borderTopLeftRadius, background: style.backgroundColor };`);
  assert.equal(look.appearance, 'none');
  assert.match(look.image, /^url\("data:image\/svg\+xml/);
  assert.equal(look.radius, '0px');
  assert.equal(look.background, 'rgb(24, 27, 36)');
  await w.app.screenshot(join(resultsDir, 'window-home-season.png'));
});

test('a crawl from the home page opens the player page with what the back-end holds', async () => {
  await crawlAbCdFromHome(w.app);
  await waitFor('the history rows', () => w.app.execute('return document.querySelectorAll(\'[data-section="04"] a[href^="/m/"]\').length === 6;'));

  assert.equal(await pageText('h1'), 'AB CD#EUW');
  assert.equal(await pageText('nav a[aria-current="page"]'), 'OVERVIEW');
  assert.match(await pageText('.eyebrow-cyan'), /^SEASON 2026 · EUW1 · INDEXED LIVE$/);
  assert.equal(await pageText('[data-rank="RANKED_SOLO_5x5"]'), 'SOLO/DUO\nGOLD II\n41 LP · 53% WR (20W 18L)');
  assert.match(await pageText('[data-rank="RANKED_FLEX_SR"]'), /UNRANKED/);
  assert.match(await pageText('[data-section="01"]'), /6 GAMES INDEXED/);
  assert.equal(await pageText('[data-tile="KDA AVG"]'), 'KDA AVG\n1.67');
  assert.equal(await pageText('[data-role="TOP"] .eyebrow-cyan'), 'TOP');
  assert.match(await pageText('[data-champion="Vayne"]'), /VAYNE/);
  const rows = await w.app.execute(
    'return [...document.querySelectorAll(\'[data-section="04"] a[href^="/m/"]\')].map((a) => [a.getAttribute("href"), a.innerText]);',
  );
  assert.match(rows[0][0], /^\/m\/EUW1_7000000000\?root=Fk1000000000-pelorin_fake/);
  // The crawl's one new game, the newest: Dr. Mundo's solo-queue win.
  assert.match(rows[0][1], /VICTORY[\s\S]*Solo\/Duo[\s\S]*23:29[\s\S]*2\s*\/\s*1\s*\/\s*6/);
  // The fake Riot has this player in a game: the banner lists both teams.
  await waitFor('the live banner', () => w.app.execute('return !!document.querySelector(\'[data-testid="live-banner"]\');'));
  const banner = await pageText('[data-testid="live-banner"]');
  assert.match(banner, /^EN PARTIE\nSolo\/Duo · #\d+\n(\d+):\d\d\nÉQUIPE BLEUE\n[\s\S]+\nÉQUIPE ROUGE\n/);
  // Started ten minutes before the fakes, a few moments ago.
  const minutes = Number(banner.match(/\n(\d+):\d\d\n/)[1]);
  assert.ok(minutes >= 10 && minutes < 20, banner);
  await w.app.screenshot(join(resultsDir, 'window-player.png'));
  // The toolbar's SAISON drop-down and the sections, to set beside the Chromium screenshot.
  await w.app.execute('document.querySelector(\'[data-section="01"]\').scrollIntoView({ block: "center" });');
  await w.app.screenshot(join(resultsDir, 'window-player-sections.png'));
});

/** Opens the merge prompt from the page and answers it at the display; the dialog's title, or null. */
async function answerMergePrompt(answer) {
  // Clicked from the page's own task: the prompt holds the page until it is answered.
  await w.app.execute(`setTimeout(() => [...document.querySelectorAll('button')].find((b) => b.innerText.trim() === '↗ FUSIONNER').click());`);
  try {
    return execFileSync('/usr/bin/python3', [join(import.meta.dirname, 'script_dialog.py'), '10', ...answer], {
      env: { ...process.env, DISPLAY: w.display },
      encoding: 'utf8',
    }).trim();
  } catch (err) {
    if (err.status !== 3) throw new Error(`script_dialog.py ended with ${err.status}: ${err.stderr}`);
    // No dialog of the program's: the view's own one holds the page until it goes.
    await w.app.cmd('POST', '/alert/dismiss').catch(() => {});
    return null;
  }
}

test('the merge prompt is a dialog titled by the program that takes the typed answer', async () => {
  assert.equal(await answerMergePrompt([]), 'Pelorin');
  // Closed, the prompt answers nothing: the page goes on, no merge started. The view learns of the
  // close a moment after the window went, and until then refuses the driver's scripts.
  await waitFor('the page after the prompt', async () => (await pageText('h1').catch(() => null)) === 'AB CD#EUW');
  assert.doesNotMatch(await pageText('main'), /Erreur fusion|reroutés|FUSION…|rien à fusionner/);

  // Answered with the player's own Riot ID: the page looks it up and finds nothing to merge.
  assert.equal(await answerMergePrompt(['Ab Cd#EUW']), 'Pelorin');
  await waitFor('the merge notice', async () => /rien à fusionner/.test(await pageText('main')));
});
