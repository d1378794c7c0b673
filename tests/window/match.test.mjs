// The match page in the real window: a crawled match opened from the player page, its detail from
// the fake back-end (built from the crawl's upload) and its timeline summarised from the fake Riot.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { App, makeHome, resultsDir, startDisplay, startFakes, waitFor } from './harness.mjs';

let display;
let fakes;
let home;
let app;

before(async () => {
  display = await startDisplay();
  fakes = await startFakes();
  mkdirSync(resultsDir, { recursive: true });
  home = makeHome();
  fakes.writeAppKey(home);
  mkdirSync(join(home.data, 'com.pelorin'), { recursive: true, mode: 0o700 });
  writeFileSync(join(home.data, 'com.pelorin', 'settings.json'), JSON.stringify({ riot_api_key: fakes.riotKey }), {
    mode: 0o600,
  });
  app = await App.launch(home, display.display, fakes.env);
  await app.navigate('pelorin://localhost/');
  await app.waitForPage('/');
});

after(async () => {
  await app?.quit();
  display?.stop();
  fakes?.stop();
  home?.remove();
});

const pageText = (selector) =>
  app.execute('const e = document.querySelector(arguments[0]); return e ? e.innerText.trim() : null;', [selector]);
const where = () => app.execute('return location.pathname + location.search;');

test('a crawled match opens from the player page with its detail and timeline', async () => {
  await waitFor('the season list', () => app.execute("return document.querySelector('main select').value === '2026';"));
  await app.type(await app.find('main input[placeholder="Nom"]'), 'Ab Cd');
  await app.type(await app.find('main input[placeholder="TAG"]'), 'euw');
  await app.click(await app.find('main form button[type="submit"]'));
  await waitFor('the player page', async () => (await where()) === '/p/Ab%20Cd/EUW?season=2026', 60000);

  // The second game of the history was uploaded by the crawl: the back-end answers it from the upload.
  const link = 'a[href^="/m/EUW1_7000000001?root="]';
  await waitFor('the history row', () => app.execute('return !!document.querySelector(arguments[0]);', [link]));
  const href = await app.execute('return document.querySelector(arguments[0]).getAttribute("href");', [link]);
  await app.click(await app.find(link));
  await waitFor('the match page', async () => (await where()) === href);
  await waitFor('the scoreboards', () => app.execute('return document.querySelectorAll("[data-scoreboard] [data-puuid]").length === 10;'), 30000);

  assert.match(await pageText('[data-testid="match-header"]'), /^← BACK\s+TO ROOT PROFILE\n·\nFLEX\n·\n\d\d\/\d\d\/\d{4} · \d\d:\d\d\n·\nPATCH 12\.3$/);
  // Ab Cd played the sample's Vayne, on the blue side that lost; the fake knows the player's rank.
  assert.match(await pageText('[data-testid="root-row"]'), /DEFEAT[\s\S]*Flex[\s\S]*30:43[\s\S]*2\s*\/\s*5\s*\/\s*0/);
  const you = await pageText('[data-you]');
  assert.match(you, /G2/);
  assert.match(you, /Vayne · Top/);
  // The timeline, fetched from the fake Riot and summarised natively, names red's soul.
  await waitFor('the soul badge', async () =>
    /CLOUD SOUL/.test(await pageText('[data-objectives="200"] [data-objective="DRAKES"]')), 30000);
  assert.match(await pageText('[data-card="MVP"]'), /^MVP\nMVP\n+Fizz$/);
  await app.screenshot(join(resultsDir, 'window-match-overview.png'));
  await app.execute('document.querySelector(\'[data-scoreboard="100"]\').scrollIntoView({ block: "start" });');
  await app.screenshot(join(resultsDir, 'window-match-scoreboard.png'));

  // Tabs replace the entry; BACK returns to the player page.
  await app.execute('window.scrollTo(0, 0);');
  await app.click(await app.find('[data-tab="graphiques"]'));
  await waitFor('the graphiques tab', async () => (await where()) === `${href}&tab=graphiques`);
  await app.click(await app.find('[data-tab="overview"]'));
  await waitFor('the overview tab', async () => (await where()) === href);
  await app.click(await app.find('[data-testid="match-header"] button'));
  await waitFor('the player page again', async () => (await where()) === '/p/Ab%20Cd/EUW?season=2026');
});
