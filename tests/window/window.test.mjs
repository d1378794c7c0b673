// The real window: the built pelorin under Xvfb, driven through WebKitWebDriver.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { App, appEnvironment, makeHome, resultsDir, runDirect, startDisplay, waitFor } from './harness.mjs';

const APP = 'pelorin://localhost/';
let display;
const homes = [];

before(async () => {
  display = await startDisplay();
  mkdirSync(resultsDir, { recursive: true });
});
after(() => {
  display?.stop();
  for (const home of homes) home.remove();
});

function newHome() {
  const home = makeHome();
  homes.push(home);
  return home;
}

describe('window without the program commands', () => {
  let app;
  let home;
  before(async () => {
    home = newHome();
    app = await App.launch(home, display.display);
    await app.navigate(APP);
    await app.waitForPage('/');
  });
  after(async () => {
    await app?.quit();
  });

  test('the page loads at pelorin://localhost/ in a 1280×800 window', async () => {
    assert.equal(await app.url(), APP);
    const inner = await app.execute('return [window.innerWidth, window.innerHeight, document.documentElement.lang];');
    assert.deepEqual(inner, [1280, 800, 'fr']);
    const rect = await app.windowRect();
    assert.equal(rect.width, 1280);
    assert.equal(rect.height, 800);
    // The embedded stylesheet applied: the theme paints a dark page, not the default white.
    const background = await app.execute('return getComputedStyle(document.body).backgroundColor;');
    assert.notEqual(background, 'rgba(0, 0, 0, 0)');
    assert.notEqual(background, 'rgb(255, 255, 255)');
    await app.screenshot(join(resultsDir, 'window-home.png'));
    execFileSync('import', ['-window', 'root', join(resultsDir, 'window-screen.png')], {
      env: { ...process.env, DISPLAY: display.display },
    });
  });

  test('an unknown command name and a malformed message each get an error reply', async () => {
    const unknown = JSON.parse(await app.postMessage(JSON.stringify({ cmd: 'no_such_command', args: {} })));
    assert.deepEqual(unknown, { ok: false, error: 'command no_such_command not found' });
    const malformed = JSON.parse(await app.postMessage('{"cmd":'));
    assert.equal(malformed.ok, false);
    assert.match(malformed.error, /^invalid command message/);
    const store = JSON.parse(await app.postMessage(JSON.stringify({ cmd: 'plugin:store|get', args: { key: 'riot_api_key' } })));
    assert.deepEqual(store, { ok: false, error: 'command plugin:store|get not allowed' });
  });

  test('command arguments never reach the log', async () => {
    const secret = 'RGAPI-00000000-window-lane-secret';
    await app.postMessage(JSON.stringify({ cmd: 'set_api_key', args: { key: secret } }));
    await waitFor('the invocation in the log', () => app.logText().includes('command=set_api_key'));
    assert.ok(!app.logText().includes(secret));
  });

  test('deep routes are answered with the page document, typed both ways', async () => {
    const answer = await app.executeAsync(`
      const response = await fetch('/p/Le%20Joueur/EUW1');
      return { type: response.headers.get('content-type'), root: (await response.text()).includes('id="root"') };`);
    assert.deepEqual(answer, { type: 'text/html', root: true });
    const script = await app.executeAsync(`
      const src = document.querySelector('script[type=module]').getAttribute('src');
      const response = await fetch(src);
      return response.headers.get('content-type');`);
    assert.equal(script, 'text/javascript');
  });

  test('a reload at a deep route keeps the route', async () => {
    await app.navigate(`${APP}setup`);
    await app.waitForPage('/setup');
    await app.refresh();
    await app.waitForPage('/setup');
    assert.equal(await app.url(), `${APP}setup`);
    assert.ok(await app.execute('return !!document.querySelector("#root h1");'));
  });

  test('an external link reaches the system handler and the page stays', async () => {
    await app.navigate(`${APP}setup`);
    await app.waitForPage('/setup');
    const link = await app.find('a[target="_blank"]');
    const href = await app.execute('return document.querySelector(\'a[target="_blank"]\').href;');
    assert.match(href, /^https:\/\//);
    await app.click(link);
    await waitFor('the stand-in handler', () => home.openedUrls().includes(href));
    assert.equal(await app.url(), `${APP}setup`);
    assert.equal((await app.windowHandles()).length, 1);
  });

  test('the view never leaves its own origin', async () => {
    await app.navigate(APP);
    await app.waitForPage('/');
    const before = home.openedUrls().length;
    // Neither a script's navigation nor a new window reaches another page or the system handler.
    const opened = await app.execute(`
      const popup = window.open('https://elsewhere.example/', '_blank');
      location.href = 'https://elsewhere.example/';
      return popup === null;`);
    assert.equal(opened, true);
    await new Promise((r) => setTimeout(r, 500));
    assert.equal(await app.url(), APP);
    assert.equal((await app.windowHandles()).length, 1);
    assert.equal(home.openedUrls().length, before);
  });
});

test('start-up without a display stops with exit status 101', async () => {
  const home = newHome();
  const env = appEnvironment(home, '');
  delete env.DISPLAY;
  const run = await runDirect([], env);
  assert.equal(run.code, 101, run.output);
  assert.match(run.output, /error while running the application: cannot open the display/);
});
