// The history page in the real window while the back-end is slow to send its games, and when Back
// returns to it from a game; against the loopback fake back-end, which takes orders to hold an answer.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { test } from 'node:test';
import { openForTests, resultsDir, waitFor } from './harness.mjs';
import { AB_CD, historyRowLinks, where } from './pages.mjs';

const w = openForTests({ fakeOptions: { control: true } });

const pageText = (selector) => w.text(selector);
const rowLinks = () => historyRowLinks(w.app);
const xdotool = (...args) => execFileSync('xdotool', args, { env: w.env, encoding: 'utf8', timeout: 10000 }).trim();
const windowId = () => xdotool('search', '--onlyvisible', '--name', '^Pelorin$').split('\n')[0];

async function resize(width, height) {
  await w.app.cmd('POST', '/window/rect', { width, height });
  await waitFor(`a ${width} × ${height} window`, () =>
    w.app.execute('return window.innerWidth === arguments[0] && window.innerHeight === arguments[1];', [width, height]));
}

test('while its games are slow to come, the history page says it loads them, at 1280 × 800 and 1024 × 720', async () => {
  for (const [width, height] of [[1280, 800], [1024, 720]]) {
    await resize(width, height);
    // From the player page, as a user goes: the history page opens afresh in the same document.
    await w.app.navigate(`pelorin://localhost${AB_CD.path}`);
    await w.app.waitForPage(AB_CD.path);
    await waitFor('the player page', () => w.app.execute('return !!document.querySelector(\'[data-section="04"] a[href^="/m/"]\');'), 30000);
    await w.app.settle();
    // The page's commands, noted on their way to the native side.
    await w.app.execute(`
      const ipc = window.webkit.messageHandlers.ipc;
      const post = ipc.postMessage.bind(ipc);
      window.__asked = [];
      ipc.postMessage = (text) => { window.__asked.push(JSON.parse(text)); return post(text); };`);
    await w.fakes.backend.order(`fault 1 GET /v1/players/${AB_CD.puuid}/match-history stall`);
    await w.app.click(await w.app.find('nav a[href*="/lp-gains"]'));
    await waitFor('the request for the games', () =>
      w.app.execute('return window.__asked.some((c) => c.cmd === "get_match_history" && c.args.limit === 5000);'));
    await w.app.settle();
    assert.equal(await pageText('main .animate-pulse'), 'LOADING ····');
    assert.doesNotMatch(await pageText('main'), /\dG\b|Tous champions|GAMES|AFFICHÉS/);
    await w.app.screenshot(join(resultsDir, `window-history-loading-${width}x${height}.png`));
    await w.fakes.backend.order('release');
    await waitFor('the history rows', async () => (await rowLinks()).length === 5, 30000);
    assert.match(await pageText('[data-section="02"] header'), /^02\nGAMES\n\/\/ TOUTES · 5 GAMES\n5 \/ 5 AFFICHÉS$/);
  }
  await resize(1280, 800);
});

test('Alt+Left and the mouse\'s back button bring back the chosen month and the open comparison', async () => {
  const path = `${AB_CD.path}/lp-gains?season=2026`;
  await w.app.navigate(`pelorin://localhost${path}`);
  await w.app.waitForPage(`${AB_CD.path}/lp-gains`);
  await waitFor('the history rows', async () => (await rowLinks()).length === 5, 30000);
  // The month of the newest game.
  await w.app.execute('[...document.querySelectorAll("[data-month]")].at(-1).setAttribute("data-newest-month", "");');
  await w.app.click(await w.app.find('[data-newest-month]'));
  await waitFor('the month filter', async () => / · FILTRÉ MOIS \d+\/\d{4}\n/.test(await pageText('[data-section="02"] header')));
  await w.app.click(await w.app.find('[data-section="01"] header button'));
  await waitFor('the comparison', () => w.app.execute('return document.querySelectorAll("[data-compare] [data-testid=activity-calendar]").length === 2;'), 30000);
  const header = await pageText('[data-section="02"] header');
  const shown = await rowLinks();

  const backs = [
    ['Alt+Left', () => {
      xdotool('windowfocus', '--sync', windowId());
      xdotool('key', '--clearmodifiers', 'alt+Left');
    }],
    ['button 8', () => xdotool('mousemove', '--window', windowId(), '640', '450', 'click', '8')],
  ];
  for (const [name, back] of backs) {
    await w.app.click(await w.app.find(`[data-testid=history-list] a[href="${shown[0]}"]`));
    await waitFor('the match page', async () => (await where(w.app)).startsWith('/m/'));
    await w.app.waitForPage((await where(w.app)).split('?')[0]);
    back();
    await waitFor(`the history page again by ${name}`, async () => (await where(w.app)) === path);
    await waitFor('the history rows', async () => (await rowLinks()).length === 5, 30000);
    assert.equal(await pageText('[data-section="02"] header'), header, name);
    assert.deepEqual(await rowLinks(), shown, name);
    await waitFor(`the comparison after ${name}`, () =>
      w.app.execute('return document.querySelectorAll("[data-compare] [data-testid=activity-calendar]").length === 2;'), 10000);
  }
  await w.app.screenshot(join(resultsDir, 'window-history-back.png'));
});
