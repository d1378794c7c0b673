// Reload and history shortcuts in the real window, pressed on the X display as a person presses them
// (XTest, through xdotool): F5 and Ctrl+R reload the page at its address with nothing kept from before,
// Alt+Left / Alt+Right and the mouse's back and forward buttons move in the page's history.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { appEnvironment, launchWithKeys, makeHome, startDisplay, startFakes, waitFor } from './harness.mjs';

let display;
let fakes;
let home;
let app;
let env;

before(async () => {
  display = await startDisplay();
  fakes = await startFakes({ control: true });
  // The back-end is down for a moment when the window opens: its first season list fails.
  await fakes.backend.order('fault 1 GET /v1/seasons server-error');
  home = makeHome();
  env = appEnvironment(home, display.display);
  app = await launchWithKeys(home, display.display, fakes);
});

after(async () => {
  await app?.quit();
  display?.stop();
  fakes?.stop();
  home?.remove();
});

const xdotool = (...args) => execFileSync('xdotool', args, { env, encoding: 'utf8', timeout: 10000 }).trim();
const windowId = () => xdotool('search', '--onlyvisible', '--name', '^Pelorin$').split('\n')[0];

/** Presses `keys` (xdotool's names, e.g. "ctrl+r") with the window focused. */
function press(keys) {
  const id = windowId();
  xdotool('windowfocus', '--sync', id);
  xdotool('key', '--clearmodifiers', keys);
}

/** Clicks mouse button `button` over the middle of the page. */
function clickButton(button) {
  xdotool('mousemove', '--window', windowId(), '640', '450', 'click', String(button));
}

const seasonOptions = () => app.execute("return [...document.querySelectorAll('main select option')].map((o) => o.value);");
const path = () => app.execute('return location.pathname;');
const backEndLine = () =>
  app.execute('const e = document.querySelector(\'[data-testid="backend-error"]\'); return e && e.innerText;');

/** Marks the loaded page; the mark is gone once the page has loaded again. */
const mark = () => app.execute('window.__beforeReload = true;');
const reloaded = () => app.execute('return window.__beforeReload !== true;');

test('F5 brings a season list that failed at start, once the back-end answers', async () => {
  assert.deepEqual(await seasonOptions(), []);
  const answer = JSON.parse(await app.postMessage(JSON.stringify({ cmd: 'get_seasons', args: {} })));
  assert.equal(answer.ok, true, 'the back-end answers the season list again');
  // A failed list is not asked again by the loaded page: the drop-down stays empty until a reload.
  assert.deepEqual(await seasonOptions(), []);
  assert.match((await backEndLine()) ?? 'no line', /^Le back-end est indisponible \(API returned 500 /);

  await mark();
  press('F5');
  await waitFor('the page to reload', reloaded);
  await app.waitForPage('/');
  await waitFor('the season list', async () => (await seasonOptions()).length > 0);
  assert.deepEqual(await seasonOptions(), answer.value.map((season) => season.code));
  assert.equal(await backEndLine(), null);
  assert.equal(await path(), '/');
});

test('Ctrl+R reloads the page at its current address', async () => {
  await app.click(await app.find('header a[href="/setup"]'));
  await app.waitForPage('/setup');
  await mark();
  press('ctrl+r');
  await waitFor('the page to reload', reloaded);
  await app.waitForPage('/setup');
  assert.equal(await path(), '/setup');
  assert.equal(await app.url(), 'pelorin://localhost/setup');
});

/** Whether the web view's disk cache holds a response for `url` (each record names its address). */
function keptOnDisk(url) {
  const folder = join(home.cache, 'com.pelorin', 'webview');
  return readdirSync(folder, { recursive: true, withFileTypes: true }).some(
    (entry) => entry.isFile() && readFileSync(join(entry.parentPath, entry.name)).includes(url),
  );
}

test("a reload fetches again what the web view kept of the page's outside data", async () => {
  // An outside service whose answers may be kept for an hour: each answer carries its own number.
  let served = 0;
  const server = createServer((request, response) => {
    served += 1;
    response.writeHead(200, {
      'content-type': 'application/json',
      'cache-control': 'public, max-age=3600',
      'access-control-allow-origin': '*',
    });
    response.end(JSON.stringify([served]));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}/api/versions.json`;
  const read = () => app.executeAsync('return (await (await fetch(args[0])).json())[0];', [url]);
  try {
    assert.equal(await read(), 1);
    // Without a reload the kept answer serves: the web view does keep it.
    assert.equal(await read(), 1);
    // The view writes its disk cache a moment after the answer; a reload before that would not find it.
    await waitFor('the answer in the web view\'s disk cache', () => keptOnDisk(url));
    await mark();
    press('F5');
    await waitFor('the page to reload', reloaded);
    await app.waitForPage('/setup');
    assert.equal(await read(), 2);
  } finally {
    server.close();
  }
});

test('Alt+Left, Alt+Right and the mouse buttons 8 and 9 move in the history, out of an address with no route', async () => {
  await app.click(await app.find('header a[href="/"]'));
  await app.waitForPage('/');
  await app.click(await app.find('header a[href="/setup"]'));
  await app.waitForPage('/setup');
  // An address with no route draws nothing, not even the header.
  await app.navigate('pelorin://localhost/p/a/b/c');
  await waitFor('the address with no route', async () => (await path()) === '/p/a/b/c');
  assert.equal(await app.execute("return document.querySelector('#root header');"), null);

  const steps = [
    ['Alt+Left', () => press('alt+Left'), '/setup'],
    ['Alt+Left', () => press('alt+Left'), '/'],
    ['Alt+Right', () => press('alt+Right'), '/setup'],
    ['button 9', () => clickButton(9), '/p/a/b/c'],
    ['button 8', () => clickButton(8), '/setup'],
    ['button 8', () => clickButton(8), '/'],
    ['button 9', () => clickButton(9), '/setup'],
  ];
  for (const [name, step, expected] of steps) {
    step();
    await waitFor(`${name} to reach ${expected}`, async () => (await path()) === expected);
    if (expected !== '/p/a/b/c') await app.waitForPage(expected);
  }
});
