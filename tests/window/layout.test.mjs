// Every page in the real window at its first size and at its minimum, laid out by WebKit in the web
// fonts: no page scrolls sideways, and the home form's crawl button keeps its one line inside the
// form; with long and accented Riot IDs, no text is drawn over another and no tag is cut off.
// Screenshots of each page at both sizes go to the results folder.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { drawingFaults } from '../../ui/tests/drawingFaults.mjs';
import { openForTests, resultsDir, waitFor } from './harness.mjs';
import { AB_CD, submitAbCdCrawl, waitForAbCdPage } from './pages.mjs';

const w = openForTests({ fakeOptions: { control: true } });

const SIZES = [
  { width: 1280, height: 800 },
  { width: 1024, height: 720 },
];
const MATCH = `/m/EUW1_7000000001?root=${AB_CD.puuid}`;
const ELODIE = '/p/%C3%89lodie/FR1';

const exists = (selector) => w.app.execute('return !!document.querySelector(arguments[0]);', [selector]);
const sideways = () => w.app.execute('return document.documentElement.scrollWidth - document.documentElement.clientWidth;');

async function resize({ width, height }, app = w.app) {
  await app.cmd('POST', '/window/rect', { width, height });
  await waitFor(`a ${width} × ${height} window`, () =>
    app.execute('return window.innerWidth === arguments[0] && window.innerHeight === arguments[1];', [width, height]));
}

async function look(name, size) {
  await w.app.settle();
  await w.app.screenshot(join(resultsDir, `window-layout-${size.width}-${name}.png`));
  assert.equal(await sideways(), 0, `${name} at ${size.width} × ${size.height} scrolls sideways`);
}

/** Opens `path` and waits for `selector`; `then` brings the page to the state looked at. */
const PAGES = [
  { name: 'player', path: AB_CD.path, selector: 'a[href^="/m/"]' },
  { name: 'player-accented', path: ELODIE, selector: 'h1' },
  {
    name: 'coplayers-open',
    path: `${AB_CD.path}/coplayers`,
    selector: 'tbody tr[data-puuid]',
    then: async () => {
      await w.app.click(await w.app.find('tbody tr[data-puuid] td:nth-child(2)'));
      await waitFor('the shared matches', () => exists("tbody a[href^='/m/']"), 30000);
    },
  },
  { name: 'history', path: `${AB_CD.path}/lp-gains`, selector: "[data-testid=history-list] a[href^='/m/']" },
  { name: 'champions', path: `${AB_CD.path}/champions`, selector: 'tbody tr' },
  { name: 'live', path: `${AB_CD.path}/live`, selector: '[data-participant]' },
  ...['overview', 'graphiques', 'build', 'timeline'].map((tab) => ({
    name: `match-${tab}`,
    path: `${MATCH}&tab=${tab}`,
    selector: '[data-testid=match-header]',
  })),
  {
    name: 'match-build-skills',
    path: `${MATCH}&tab=build`,
    selector: '[data-slot-row] [data-level]',
    then: () => w.app.execute("document.querySelector('[data-testid=skill-grid]').scrollIntoView({ block: 'center' });"),
  },
];

test('every page fits the window at 1280 × 800 and at 1024 × 720', async () => {
  // The crawl fills the back-end with Ab Cd's matches; its first upload waits until the form is looked at.
  await w.fakes.backend.order('fault 1 POST / stall');
  await submitAbCdCrawl(w.app);
  await waitFor('the running crawl', () => w.app.execute("return document.querySelector('main form button[type=submit]').innerText === '▶ CRAWLING…';"));
  for (const size of SIZES) {
    await resize(size);
    await look('home-crawling', size);
    const { form, button, lines } = await w.app.execute(`
      const button = document.querySelector('main form button[type=submit]');
      const range = document.createRange();
      range.selectNodeContents(button);
      return {
        form: document.querySelector('main form').getBoundingClientRect().right,
        button: button.getBoundingClientRect().right,
        lines: new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size,
      };`);
    assert.ok(button <= form, `the crawl button stays inside the form (${button} > ${form})`);
    assert.equal(lines, 1, 'the crawl button holds one line');
  }
  await w.fakes.backend.order('release');
  await waitForAbCdPage(w.app);

  for (const size of SIZES) {
    await resize(size);
    for (const { name, path, selector, then } of PAGES) {
      await w.open(path, selector);
      await then?.();
      await look(name, size);
    }
  }
});

describe('long and accented Riot IDs', () => {
  // The fakes' first three players; the second is in no game.
  const RIOT_IDS = ['WWWWWWWWWWWWWWWW#WWWWW', 'Élodie#FR1', 'Zoé Éclair#FR1'];
  const n = openForTests({ fakeOptions: { riotIds: RIOT_IDS } });
  const has = (selector) => n.app.execute('return !!document.querySelector(arguments[0]);', [selector]);

  /**
   * The pages of a player: each opened at `path`, ready once `selector` shows; the match is the
   * newest of the player's page, which the player page opens first.
   */
  const pagesOf = (riotId) => {
    const [gameName, tagLine] = riotId.split('#');
    const path = `/p/${encodeURIComponent(gameName)}/${encodeURIComponent(tagLine)}`;
    let match = '';
    return [
      {
        name: 'player',
        path,
        selector: "main a[href^='/m/']",
        then: async () => {
          match = await n.app.execute(`return document.querySelector("main a[href^='/m/']").getAttribute('href');`);
        },
      },
      { name: 'champions', path: `${path}/champions`, selector: 'tbody tr' },
      { name: 'history', path: `${path}/lp-gains`, selector: "[data-testid=history-list] a[href^='/m/']" },
      {
        name: 'coplayers-open',
        path: `${path}/coplayers`,
        selector: 'tbody tr[data-puuid]',
        then: async () => {
          await n.app.click(await n.app.find('tbody tr[data-puuid] td:nth-child(2)'));
          await waitFor('the shared matches', () => has("tbody a[href^='/m/']"), 30000);
        },
      },
      { name: 'live', path: `${path}/live`, selector: '[data-participant], [data-testid=no-lobby]' },
      // The timeline names champions, not players.
      ...['overview', 'graphiques', 'build'].map((tab) => ({
        name: `match-${tab}`,
        path: () => `${match}&tab=${tab}`,
        selector: '[data-testid=match-header]',
        // The screenshot shows the scoreboard's rows, their names and rank badges (once checked:
        // scrolled, the page runs under the header).
        shot: () => n.app.execute("document.querySelector('[data-scoreboard], main section')?.scrollIntoView();"),
      })),
    ];
  };

  test('every page at both sizes: no text over another, every tag whole, no sideways scroll', async () => {
    const found = [];
    for (const size of SIZES) {
      await resize(size, n.app);
      const pages = [{ name: 'home', path: '/', selector: "main a[href^='/p/']", id: RIOT_IDS[0] }, ...RIOT_IDS.flatMap((id) =>
        pagesOf(id).map((page) => ({ ...page, id, name: `${id.normalize('NFD').replace(/[^A-Za-z]/g, '').slice(0, 6).toLowerCase()}-${page.name}` })))];
      for (const { name, path, selector, then, shot, id } of pages) {
        await n.open(typeof path === 'function' ? path() : path, selector);
        await then?.();
        await n.app.settle();
        // A shortened name is whole in its Riot ID's label.
        const text = await n.app.execute(
          "return [document.body.textContent, ...[...document.querySelectorAll('[aria-label]')].map((e) => e.getAttribute('aria-label'))].join('\\n').toUpperCase();");
        if (!text.includes(id.split('#')[0].toUpperCase())) found.push(`${name} at ${size.width}: ${id} is not named`);
        const by = await n.app.execute('return document.documentElement.scrollWidth - document.documentElement.clientWidth;');
        if (by !== 0) found.push(`${name} at ${size.width}: the page scrolls sideways by ${by} px`);
        const faults = await n.app.execute(`return (${drawingFaults})(arguments[0]);`, [RIOT_IDS]);
        found.push(...faults.map((f) => `${name} at ${size.width}: ${f}`));
        await shot?.();
        await n.app.screenshot(join(resultsDir, `window-riot-id-${size.width}-${name}.png`));
      }
    }
    assert.deepEqual(found, []);
  });
});
