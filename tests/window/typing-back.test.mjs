// Fast hands and Back in the real window, with keys pressed on the X display as a person presses
// them (XTest, through xdotool): a Riot ID typed quickly lands in its two fields, and Alt+Left from a
// match returns to the player page where the user left it.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { test } from 'node:test';
import { openForTests, resultsDir, waitFor } from './harness.mjs';
import { AB_CD, where } from './pages.mjs';

const w = openForTests();

const xdotool = (...args) => execFileSync('xdotool', args, { env: w.env, encoding: 'utf8', timeout: 10000 }).trim();

function focusWindow() {
  xdotool('windowfocus', '--sync', xdotool('search', '--onlyvisible', '--name', '^Pelorin$').split('\n')[0]);
}

const value = (selector) => w.app.execute('return document.querySelector(arguments[0]).value;', [selector]);

test('a Riot ID typed at 30 ms a key lands whole in its two fields, in the header and at home', async () => {
  for (const form of ['header form', 'main form']) {
    // A few tries: a focus handed over late loses some keys to the name, not always the same.
    for (let attempt = 0; attempt < 4; attempt++) {
      await w.app.navigate('pelorin://localhost/');
      await w.app.waitForPage('/');
      await w.app.click(await w.app.find(`${form} input[placeholder="Nom"]`));
      focusWindow();
      xdotool('type', '--delay', '30', 'Ab Cd#euw');
      // Eight characters besides "#", wherever they land.
      const both = async () => [await value(`${form} input[placeholder="Nom"]`), await value(`${form} input[placeholder="TAG"]`)];
      await waitFor('the last key', async () => (await both()).join('').length === 8);
      assert.deepEqual(
        await both(),
        ['Ab Cd', 'EUW'],
        `${form}, try ${attempt + 1}`,
      );
    }
  }
});

test('Alt+Left from a match opened at the bottom of the player page returns to its scroll position', async () => {
  await w.app.navigate(`pelorin://localhost${AB_CD.path}`);
  await w.app.waitForPage(AB_CD.path);
  const games = '[data-section="04"] a[href^="/m/"]';
  await waitFor('the history rows', () => w.app.execute('return document.querySelectorAll(arguments[0]).length > 0;', [games]));
  await w.app.settle();
  // The page's last game, brought to the window's bottom edge.
  const y = await w.app.execute(
    `const last = [...document.querySelectorAll(arguments[0])].at(-1);
     last.setAttribute('data-last-game', '');
     last.scrollIntoView({ block: 'end' });
     return window.scrollY;`,
    [games],
  );
  assert.ok(y > 300, `the page scrolled down (${y} px)`);
  // Scroll events are told on the next frame.
  await w.app.settle();
  await w.app.click(await w.app.find('[data-last-game]'));
  await waitFor('the match page', async () => (await where(w.app)).startsWith('/m/'));
  await w.app.waitForPage((await where(w.app)).split('?')[0]);

  focusWindow();
  xdotool('key', '--clearmodifiers', 'alt+Left');
  await waitFor('the player page', async () => (await where(w.app)) === AB_CD.path);
  const scrolled = () => w.app.execute('return window.scrollY;');
  await waitFor(`the scroll position ${y}`, async () => (await scrolled()) === y, 5000).catch(() => {});
  assert.equal(await scrolled(), y);
  await w.app.screenshot(join(resultsDir, 'window-back-player-scroll.png'));
});
