// The real window: the built pelorin under Xvfb, driven through WebKitWebDriver.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { App, appEnvironment, makeHome, resultsDir, runDirect, startDisplay, startFakes, waitFor } from './harness.mjs';

const APP = 'pelorin://localhost/';
let display;
let fakes;
const homes = [];

before(async () => {
  display = await startDisplay();
  fakes = await startFakes();
  mkdirSync(resultsDir, { recursive: true });
});
after(() => {
  display?.stop();
  fakes?.stop();
  for (const home of homes) home.remove();
});

/** Temporary XDG folders that hold the back-end's application key, and a stored Riot key if asked. */
function newHome({ riotKey } = {}) {
  const home = makeHome();
  homes.push(home);
  fakes.writeAppKey(home);
  if (riotKey) {
    mkdirSync(join(home.data, 'com.pelorin'), { recursive: true, mode: 0o700 });
    writeFileSync(join(home.data, 'com.pelorin', 'settings.json'), JSON.stringify({ riot_api_key: riotKey }), { mode: 0o600 });
  }
  return home;
}

function settingsOf(home) {
  const file = join(home.data, 'com.pelorin', 'settings.json');
  return { mode: statSync(file).mode & 0o777, text: readFileSync(file, 'utf8') };
}

describe('the window with a stored key', () => {
  let app;
  let home;
  before(async () => {
    home = newHome({ riotKey: fakes.riotKey });
    app = await App.launch(home, display.display, fakes.env);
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


  test('deep routes are answered with the page document, typed both ways', async () => {
    for (const route of ['/p/Le%20Joueur/EUW1', '/p/Le%20Joueur/EUW1.json', '/p/Joueur/EUW1.png']) {
      const answer = await app.executeAsync(`
        const response = await fetch('${route}');
        return { type: response.headers.get('content-type'), root: (await response.text()).includes('id="root"') };`);
      assert.deepEqual(answer, { type: 'text/html', root: true }, route);
    }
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

describe('first start, the key and a crawl', () => {
  test('without a key the page asks for one; once saved, the file is private and the next start is at home', async () => {
    const home = newHome();
    let app = await App.launch(home, display.display, fakes.env);
    try {
      await app.navigate(APP);
      await app.waitForPage('/setup');
      const field = await waitFor('the key field', () => app.find('input[type="password"]'));
      await app.type(field, `  ${fakes.riotKey}  `);
      await app.click(await app.find('form:has(input[type="password"]) button[type="submit"]'));
      await app.waitForPage('/');
      const settings = settingsOf(home);
      assert.equal(settings.mode, 0o600);
      assert.deepEqual(JSON.parse(settings.text), { riot_api_key: fakes.riotKey });
    } finally {
      await app.quit();
    }
    app = await App.launch(home, display.display, fakes.env);
    try {
      await app.navigate(APP);
      await app.waitForPage('/');
      await new Promise((r) => setTimeout(r, 1000));
      assert.equal(await app.execute('return location.pathname;'), '/');
    } finally {
      await app.quit();
    }
  });

  test('without a usable data folder the program runs without a key and saving reports the store error', async () => {
    const home = newHome();
    // The data folder would have to be made inside a regular file.
    writeFileSync(join(home.dir, 'plain-file'), 'x');
    const app = await App.launch(home, display.display, { ...fakes.env, XDG_DATA_HOME: join(home.dir, 'plain-file') });
    try {
      await app.navigate(APP);
      await app.waitForPage('/setup');
      await app.type(await waitFor('the key field', () => app.find('input[type="password"]')), fakes.riotKey);
      await app.click(await app.find('form:has(input[type="password"]) button[type="submit"]'));
      const shown = await waitFor('the store error', () =>
        app.execute('return [...document.querySelectorAll("form div")].map((d) => d.textContent).find((t) => t.startsWith("Store error: ")) ?? null;'));
      assert.match(shown, /^Store error: cannot create the data directory /);
      assert.equal(await app.execute('return location.pathname;'), '/setup');
      const warnings = app.logText().split('\n').filter((line) => line.includes('failed to load API key from store'));
      assert.equal(warnings.length, 1, app.logText());
      assert.match(warnings[0], /WARN pelorin_lib: failed to load API key from store error=Store error: /);
      assert.ok(!app.logText().includes(fakes.riotKey), 'the Riot key is in the log');
    } finally {
      await app.quit();
    }
  });

  test('a crawl reports its progress to the page in order, and no key reaches the debug log', async () => {
    const home = newHome({ riotKey: fakes.riotKey });
    const app = await App.launch(home, display.display, { ...fakes.env, PELORIN_LOG: 'debug' });
    try {
      await app.navigate(APP);
      await app.waitForPage('/');
      const outcome = await app.executeAsync(`
        const seen = [];
        const deliver = window.__pelorinEmit;
        window.__pelorinEmit = (name, payload) => { seen.push([name, payload]); return deliver(name, payload); };
        const reply = JSON.parse(await window.webkit.messageHandlers.ipc.postMessage(
          JSON.stringify({ cmd: 'crawl_player', args: { riotId: 'Ab Cd#EUW', seasonCode: null } })));
        await new Promise((r) => setTimeout(r, 300));
        return { reply, seen };`);
      assert.equal(outcome.reply.ok, true, JSON.stringify(outcome.reply));
      assert.equal(outcome.reply.value.gameName, 'Ab Cd');
      const phases = outcome.seen.map(([name, payload]) => [name, payload.phase]);
      assert.ok(phases.every(([name]) => name === 'crawl:progress'));
      assert.equal(phases.at(-1)[1], 'done');
      // The match phase opens at 0, then counts every finished match once, in order.
      const done = outcome.seen.filter(([, p]) => p.phase === 'matches').map(([, p]) => p.done);
      const finished = outcome.reply.value.newMatches + outcome.reply.value.failedMatches;
      assert.ok(finished > 0, JSON.stringify(outcome.reply.value));
      assert.deepEqual(done, Array.from({ length: finished + 1 }, (_, i) => i));
      const log = app.logText();
      assert.match(log, /DEBUG/);
      assert.ok(!log.includes(fakes.riotKey), 'the Riot key is in the log');
      assert.ok(!log.includes('abcdef0123456789abcdef'), 'the application key is in the log');
    } finally {
      await app.quit();
    }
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
