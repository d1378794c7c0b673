// The match page in the real window: a crawled match opened from the player page, its detail from
// the fake back-end (built from the crawl's upload) and its timeline summarised from the fake Riot.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';
import { openForTests, resultsDir, waitFor } from './harness.mjs';
import { crawlAbCdFromHome, where as whereIs } from './pages.mjs';

const w = openForTests();

const pageText = (selector) => w.text(selector);
const where = () => whereIs(w.app);

test('a crawled match opens from the player page with its detail and timeline', async () => {
  await crawlAbCdFromHome(w.app);

  // The second game of the history, which the back-end held before the crawl.
  const link = 'a[href^="/m/EUW1_7000000001?root="]';
  await waitFor('the history row', () => w.app.execute('return !!document.querySelector(arguments[0]);', [link]));
  // The fake Riot has this player in a game: the live banner that its answer adds above the rows
  // moves them down, so the click waits for it.
  await waitFor('the live banner', () => w.app.execute('return !!document.querySelector(\'[data-testid="live-banner"]\');'));
  const href = await w.app.execute('return document.querySelector(arguments[0]).getAttribute("href");', [link]);
  await w.app.click(await w.app.find(link));
  await waitFor('the match page', async () => (await where()) === href);
  await waitFor('the scoreboards', () => w.app.execute('return document.querySelectorAll("[data-scoreboard] [data-puuid]").length === 10;'), 30000);

  assert.match(await pageText('[data-testid="match-header"]'), /^← BACK\s+TO ROOT PROFILE\n·\nFLEX\n·\n\d\d\/\d\d\/\d{4} · \d\d:\d\d\n·\nPATCH 12\.3$/);
  // Ab Cd played the sample's Vayne, on the blue side that lost; the fake knows the player's rank.
  assert.match(await pageText('[data-testid="root-row"]'), /DEFEAT[\s\S]*Flex[\s\S]*30:43[\s\S]*2\s*\/\s*5\s*\/\s*0/);
  const you = await pageText('[data-you]');
  assert.match(you, /G2/);
  assert.match(you, /Vayne · Top/);
  // The timeline, fetched from the fake Riot and summarised natively, names red's soul.
  await waitFor('the soul badge', async () =>
    /CLOUD SOUL/.test(await pageText('[data-objectives="200"] [data-objective="DRAKES"]')), 30000);
  assert.match(await pageText('[data-card="MVP"]'), /^MVP\nMVP\n+Guest 18$/);
  await w.app.screenshot(join(resultsDir, 'window-match-overview.png'));
  await w.app.execute('document.querySelector(\'[data-scoreboard="100"]\').scrollIntoView({ block: "start" });');
  await w.app.screenshot(join(resultsDir, 'window-match-scoreboard.png'));

  // The timeline tab from the page's cache: the sample's 45 champion kills, listed and on the map.
  await w.app.execute('window.scrollTo(0, 0);');
  await w.app.click(await w.app.find('[data-tab="timeline"]'));
  await waitFor('the timeline list', () =>
    w.app.execute('return document.querySelectorAll(\'[data-testid="timeline-tab"] div[data-event-key]\').length === 45;'));
  assert.equal(await w.app.execute('return document.querySelectorAll(\'[data-testid="minimap"] g[data-event-key]\').length;'), 45);
  // Killer and victim are players of the detail: both champion icons stand in the first row.
  assert.equal(await w.app.execute('return document.querySelector(\'[data-testid="timeline-tab"] div[data-event-key]\').querySelectorAll(".ic").length;'), 2);
  await w.app.screenshot(join(resultsDir, 'window-match-timeline.png'));
  // In the smallest window the list runs below the window's edge: the last kill's marker, hovered,
  // brings its row into the part of the list on screen, and the window stays put.
  await w.app.cmd('POST', '/window/rect', { width: 1024, height: 720 });
  await waitFor('a 1024 × 720 window', () => w.app.execute('return window.innerWidth === 1024 && window.innerHeight === 720;'));
  // The latest kill whose marker shows in the window while its row lies below the window's edge.
  const target = await w.app.execute(`
    const rows = [...document.querySelectorAll('[data-testid="timeline-tab"] div[data-event-key]')];
    const hidden = rows.filter((row) => row.getBoundingClientRect().bottom > window.innerHeight).map((row) => row.dataset.eventKey);
    const marker = [...document.querySelectorAll('[data-testid="minimap"] g[data-event-key]')].reverse().find((g) => {
      const r = g.getBoundingClientRect();
      return hidden.includes(g.dataset.eventKey) && r.bottom < window.innerHeight && r.top > 0;
    });
    if (!marker) return null;
    const r = marker.getBoundingClientRect();
    return { key: marker.dataset.eventKey, x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) };`);
  assert.ok(target, 'no marker in the window whose row lies below its edge');
  await w.app.cmd('POST', '/actions', {
    actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [{ type: 'pointerMove', origin: 'viewport', x: target.x, y: target.y }] }],
  });
  await waitFor('the hovered row inside the list and the window', () =>
    w.app.execute(`const row = [...document.querySelectorAll('[data-testid="timeline-tab"] div[data-event-key]')].find((d) => d.dataset.eventKey === arguments[0]);
      const r = row.getBoundingClientRect();
      const box = row.parentElement.getBoundingClientRect();
      return r.top >= box.top - 1 && r.bottom <= box.bottom + 1 && r.top >= 0 && r.bottom <= document.documentElement.clientHeight + 1;`, [target.key]), 10000);
  assert.equal(await w.app.execute('return window.scrollY;'), 0);
  await w.app.screenshot(join(resultsDir, 'window-match-timeline-1024-hover.png'));
  await w.app.cmd('DELETE', '/actions');
  await w.app.cmd('POST', '/window/rect', { width: 1280, height: 800 });
  await waitFor('a 1280 × 800 window', () => w.app.execute('return window.innerWidth === 1280 && window.innerHeight === 800;'));
  await w.app.execute(
    '[...document.querySelectorAll(\'[data-testid="timeline-tab"] button\')].find((b) => b.textContent === "Graphiques").click();');
  await waitFor('the side chart', () =>
    w.app.execute('return document.querySelectorAll(\'svg[aria-label="Gold cumulé"] path[stroke-width="2.4"]\').length === 2;'));
  assert.match(await pageText('[data-testid="final-gap"]'), /^\+?[\d.]+k pour (Blue|Red) Side$/);
  await w.app.screenshot(join(resultsDir, 'window-match-charts.png'));

  // Tabs replace the entry; BACK returns to the player page.
  await w.app.execute('window.scrollTo(0, 0);');
  await w.app.click(await w.app.find('[data-tab="graphiques"]'));
  await waitFor('the graphiques tab', async () => (await where()) === `${href}&tab=graphiques`);
  await waitFor('the damage bars', () => w.app.execute('return document.querySelectorAll("[data-stat-row]").length === 10;'));
  assert.match(await pageText('[data-testid="stat-chart"] h2'), /^DÉGÂTS TOTAUX$/);
  await w.app.screenshot(join(resultsDir, 'window-match-stats.png'));
  await w.app.click(await w.app.find('[data-tab="build"]'));
  await waitFor('the build tab', async () => (await where()) === `${href}&tab=build`);
  // The root player is the one shown, with the build order and skills from the summarised timeline.
  await waitFor('the build order', () => w.app.execute('return !!document.querySelector("[data-build-group]");'), 30000);
  assert.match(await pageText('[data-testid="card-header"]'), /Vayne · Lvl \d+ · Top/);
  assert.equal(await w.app.execute('return document.querySelectorAll("[data-slot-row]").length;'), 4);
  await w.app.screenshot(join(resultsDir, 'window-match-build.png'));
  await w.app.execute('document.querySelector(\'[data-card-section="SKILL ORDER"]\').scrollIntoView({ block: "start" });');
  await w.app.screenshot(join(resultsDir, 'window-match-build-skills.png'));
  await w.app.execute('window.scrollTo(0, 0);');
  await w.app.click(await w.app.find('[data-tab="overview"]'));
  await waitFor('the overview tab', async () => (await where()) === href);
  await w.app.click(await w.app.find('[data-testid="match-header"] button'));
  await waitFor('the player page again', async () => (await where()) === '/p/Ab%20Cd/EUW?season=2026');
});
