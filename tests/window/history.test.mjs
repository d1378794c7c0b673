// The history page in the real window, against the loopback fake back-end: a player with five games
// of the last days, one a day, in the current season.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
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

/**
 * The pixels of the first `glyph` in `selector`, on a screenshot, drawn in a colour of their own:
 * neither the text's colour nor a blend of it with the background, which is all an empty box for a
 * missing glyph is drawn in.
 */
async function ownColourPixels(selector, glyph, shot) {
  const box = await w.app.execute(`
    const el = document.querySelector(arguments[0]);
    el.scrollIntoView({ block: 'center' });
    const walker = document.createTreeWalker(el, NodeFilter.SHOW_TEXT);
    let node = walker.nextNode();
    while (node !== null && !node.textContent.includes(arguments[1])) node = walker.nextNode();
    const range = document.createRange();
    const at = node.textContent.indexOf(arguments[1]);
    range.setStart(node, at);
    range.setEnd(node, at + arguments[1].length);
    const r = range.getBoundingClientRect();
    let back = el;
    while (getComputedStyle(back).backgroundColor.endsWith(', 0)')) back = back.parentElement;
    const rgb = (c) => c.match(/[\\d.]+/g).slice(0, 3).map(Number);
    return { x: Math.floor(r.left), y: Math.floor(r.top), width: Math.ceil(r.width), height: Math.ceil(r.height),
      text: rgb(getComputedStyle(el).color), back: rgb(getComputedStyle(back).backgroundColor) };`, [selector, glyph]);
  await w.app.screenshot(shot);
  const raw = execFileSync('convert', [shot, '-crop', `${box.width}x${box.height}+${box.x}+${box.y}`, '-depth', '8', 'rgb:-']);
  // Distance from the line between the background and the text colour.
  const d = box.text.map((t, i) => t - box.back[i]);
  const dd = d.reduce((sum, v) => sum + v * v, 0);
  let own = 0;
  for (let i = 0; i + 2 < raw.length; i += 3) {
    const p = [raw[i] - box.back[0], raw[i + 1] - box.back[1], raw[i + 2] - box.back[2]];
    const t = Math.min(1, Math.max(0, p.reduce((sum, v, k) => sum + v * d[k], 0) / dd));
    if (Math.hypot(...p.map((v, k) => v - t * d[k])) > 60) own += 1;
  }
  return { own, of: raw.length / 3 };
}

test('the emoji are drawn in colour, not as empty boxes', async () => {
  const copy = await ownColourPixels('button[title="Copier la heatmap en PNG dans le presse-papier"]', '📋', join(resultsDir, 'window-history-emoji.png'));
  assert.ok(copy.own >= copy.of / 5, `${copy.own} of the ${copy.of} pixels of 📋 in colour`);
});

test('COPY PNG copies the calendar as the window shows it, scrolled to its newest days', async () => {
  await w.app.cmd('POST', '/window/rect', { width: 1024, height: 720 });
  await waitFor('a 1024 × 720 window', () => w.app.execute('return window.innerWidth === 1024 && window.innerHeight === 720;'));
  await w.app.execute('document.querySelector("[data-testid=calendar-scroll]").scrollLeft = 1e6;');
  assert.ok(await w.app.execute('return document.querySelector("[data-testid=calendar-scroll]").scrollLeft > 200;'));
  const button = 'button[title="Copier la heatmap en PNG dans le presse-papier"]';
  await w.app.click(await w.app.find(button));
  const copy = await waitFor('the copy to end', async () => {
    const label = await pageText(button);
    return ['✓ COPIED', '✕ ERROR'].includes(label) && label;
  }, 30000);
  assert.equal(copy, '✓ COPIED');
  const image = join(resultsDir, 'window-history-copied.png');
  execFileSync('/usr/bin/python3', [join(import.meta.dirname, 'clipboard_png.py'), image], { env: { ...process.env, DISPLAY: w.display } });
  // The cells the window shows, beside the weekday labels, where the image has them at twice the size.
  const cells = await w.app.execute(`
    const tile = document.querySelector('[data-testid=activity-calendar]').getBoundingClientRect();
    const view = document.querySelector('[data-testid=calendar-scroll]').getBoundingClientRect();
    return [...document.querySelectorAll('[data-testid=calendar-grid] [data-date]')]
      .map((cell) => ({ cell, box: cell.getBoundingClientRect() }))
      .filter(({ box }) => box.left >= view.left + 40 && box.right <= view.right)
      .map(({ cell, box }) => ({ date: cell.dataset.date, played: / games /.test(cell.title),
        colour: getComputedStyle(cell).backgroundColor.match(/[\\d.]+/g).slice(0, 3).map(Number),
        x: Math.round((box.left + box.width / 2 - tile.left) * 2), y: Math.round((box.top + box.height / 2 - tile.top) * 2) }));`);
  const played = cells.filter((c) => c.played);
  assert.ok(played.length > 0 && cells.length > played.length + 20, `${played.length} played of ${cells.length} cells in view`);
  const format = cells.map((c) => `%[pixel:p{${c.x},${c.y}}]`).join(' ');
  const pixels = execFileSync('convert', [image, '-format', format, 'info:'], { encoding: 'utf8' })
    .match(/\([^)]*\)/g).map((p) => p.match(/[\d.]+/g).slice(0, 3).map(Number));
  cells.forEach((c, i) => {
    if (c.played) assert.deepEqual({ date: c.date, pixel: pixels[i] }, { date: c.date, pixel: c.colour });
    // A day without games lies dark on the tile, in no colour of the scale.
    else assert.ok(Math.max(...pixels[i]) < 40, `${c.date} is ${pixels[i]} in the image`);
  });
  await w.app.cmd('POST', '/window/rect', { width: 1280, height: 800 });
  await waitFor('a 1280 × 800 window', () => w.app.execute('return window.innerWidth === 1280 && window.innerHeight === 800;'));
});
