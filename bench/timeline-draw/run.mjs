// Times, in the real window, how long the match page's TIMELINE tab takes from its selection to
// drawn (two frames after the tab's rows are in the page) with the largest sample timeline, beside
// the OVERVIEW tab of the same match as the reference, alternating the two for every round. Also
// times the timeline's "Graphiques" view. The timeline is already in the page's cache: the figure is
// the page's drawing alone, not the Riot request.
// Usage: node bench/timeline-draw/run.mjs [ROUNDS]   (needs build/release with the fakes)
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { launchWithKeys, makeHome, resultsDir, startDisplay, startFakes, waitFor } from '../../tests/window/harness.mjs';

const rounds = Number(process.argv[2] ?? 7);
const SAMPLE = 'timeline-EUN1_3970498402.json';

// Clicks the button whose text is `label` (within `scope`), then waits for `drawn` to match and
// two animation frames; resolves with the milliseconds from the click.
const TIME_CLICK = `
  const [scope, label, drawn] = args;
  const button = [...document.querySelectorAll(scope + ' button')].find((b) => b.textContent.trim() === label);
  if (!button) throw new Error('no button ' + label);
  const start = performance.now();
  button.click();
  await new Promise((resolve) => {
    const check = () => (document.querySelector(drawn) ? resolve() : requestAnimationFrame(check));
    check();
  });
  await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
  return performance.now() - start;`;

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

const display = await startDisplay();
const fakes = await startFakes({ riotArgs: ['--timeline-sample', SAMPLE] });
const home = makeHome();
let app;
try {
  mkdirSync(resultsDir, { recursive: true });
  app = await launchWithKeys(home, display.display, fakes);

  // A crawl puts the player's games in the fake back-end; the first row opens a match.
  await waitFor('the season list', () => app.execute("return document.querySelector('main select').value !== '';"));
  await app.type(await app.find('main input[placeholder="Nom"]'), 'Ab Cd');
  await app.type(await app.find('main input[placeholder="TAG"]'), 'euw');
  await app.click(await app.find('main form button[type="submit"]'));
  await waitFor('the history rows', () => app.execute('return document.querySelectorAll(\'[data-section="04"] a[href^="/m/"]\').length > 0;'), 60000);
  // The second row is a game of the sample whose players the timeline is matched to.
  await app.click(await app.find('[data-section="04"] a[href^="/m/EUW1_7000000001"]'));
  await waitFor('the match page', () => app.execute('return !!document.querySelector(\'[role="tablist"]\');'), 30000);

  // The first opening waits for the timeline itself; the rounds after it draw from the cache.
  const first = await app.executeAsync(TIME_CLICK, ['[role="tablist"]', 'TIMELINE', '[data-testid="timeline-tab"] [data-event-key]']);
  const rows = await app.execute('return document.querySelectorAll(\'[data-testid="timeline-tab"] div[data-event-key]\').length;');
  const markers = await app.execute('return document.querySelectorAll(\'[data-testid="minimap"] g[data-event-key]\').length;');
  await app.screenshot(join(resultsDir, 'bench-match-timeline.png'));

  const timeline = [];
  const overview = [];
  const charts = [];
  for (let i = 0; i < rounds; i++) {
    overview.push(await app.executeAsync(TIME_CLICK, ['[role="tablist"]', 'OVERVIEW', '[data-tab-panel="overview"] > *']));
    timeline.push(await app.executeAsync(TIME_CLICK, ['[role="tablist"]', 'TIMELINE', '[data-testid="timeline-tab"] [data-event-key]']));
    charts.push(await app.executeAsync(TIME_CLICK, ['[data-testid="timeline-tab"]', 'Graphiques', '[data-testid="timeline-tab"] svg[role="img"] path']));
    await app.executeAsync(TIME_CLICK, ['[data-testid="timeline-tab"]', 'Événements', '[data-testid="timeline-tab"] [data-event-key]']);
  }
  for (const result of [first, ...timeline, ...overview, ...charts]) {
    if (typeof result !== 'number') throw new Error(`a timing failed: ${JSON.stringify(result)}`);
  }
  const t = median(timeline);
  const o = median(overview);
  console.log(`sample ${SAMPLE}: ${rows} rows, ${markers} markers in the first view`);
  console.log(`first TIMELINE opening (with the timeline request): ${first.toFixed(1)} ms`);
  console.log(`TIMELINE tab, selection to drawn, median of ${rounds}: ${t.toFixed(1)} ms (${timeline.map((v) => v.toFixed(1)).join(', ')})`);
  console.log(`OVERVIEW tab of the same match, median: ${o.toFixed(1)} ms; ratio timeline / overview: ${(t / o).toFixed(2)}`);
  console.log(`"Graphiques" view, selection to drawn, median: ${median(charts).toFixed(1)} ms`);
} finally {
  await app?.quit();
  display.stop();
  fakes.stop();
  home.remove();
}
