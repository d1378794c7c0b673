// What the real window tells when the services refuse: a back-end that cannot be reached when home
// opens, and a Riot key that Riot refuses.
import assert from 'node:assert/strict';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { launchWithKeys, makeHome, resultsDir, startDisplay, startFakes, waitFor } from './harness.mjs';
import { submitAbCdCrawl } from './pages.mjs';

let display;
let fakes;
const homes = [];
const apps = [];

before(async () => {
  display = await startDisplay();
  fakes = await startFakes();
});

after(async () => {
  for (const app of apps) await app.quit();
  display?.stop();
  fakes?.stop();
  for (const home of homes) home.remove();
});

async function launch(env = {}) {
  const home = makeHome();
  homes.push(home);
  const app = await launchWithKeys(home, display.display, fakes, env);
  apps.push(app);
  return app;
}

/** A loopback address where nothing listens. */
async function closedAddress() {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return `http://127.0.0.1:${port}`;
}

const element = (app, selector) =>
  app.execute(
    'const e = document.querySelector(arguments[0]); return e && { text: e.innerText.trim(), color: getComputedStyle(e).color };',
    [selector],
  );

test('home tells in the error colour that the back-end cannot be reached', async () => {
  const app = await launch({ SOLVANE_API_URL: await closedAddress() });
  // The page asked for both lists at start; an answer to the same question now comes after theirs.
  const answer = JSON.parse(await app.postMessage(JSON.stringify({ cmd: 'get_recent_targets', args: { limit: 6 } })));
  assert.equal(answer.ok, false);
  await app.settle();
  const told = await element(app, '[data-testid="backend-error"]');
  assert.ok(told, 'home says why its lists are missing');
  assert.match(told.text, /^Le back-end est indisponible \(API request failed: .+\) : les saisons et les derniers joueurs ne peuvent pas être chargés\. F5 pour réessayer\.$/);
  // The magenta of the theme, as the crawl's own errors wear it.
  assert.equal(told.color, 'rgb(255, 61, 138)');
  await app.screenshot(join(resultsDir, 'window-home-backend-unreachable.png'));
});

test('a Riot key refused is told beside Riot\'s word, with the way to replace it', async () => {
  const app = await launch();
  const saved = JSON.parse(await app.postMessage(JSON.stringify({ cmd: 'set_api_key', args: { key: 'RGAPI-00000000-not-this-key' } })));
  assert.equal(saved.ok, true);
  await submitAbCdCrawl(app);
  const error = await waitFor('the crawl\'s error', () => element(app, 'main [role="alert"] .wrap-anywhere'), 30000);
  assert.equal(error.text, 'forbidden');
  const advice = await element(app, '[data-testid="key-refused"]');
  assert.ok(advice, 'a French line beside Riot\'s word');
  assert.equal(
    advice.text,
    "Riot a refusé la clé API : elle a sans doute expiré (une clé de développement ne vaut qu'un jour). Remplacer la clé →",
  );
  await app.screenshot(join(resultsDir, 'window-home-key-refused.png'));
  await app.click(await app.find('[data-testid="key-refused"] a'));
  await app.waitForPage('/setup');
});
