// Drives the real pelorin window: an Xvfb display of our own, one WebKitWebDriver per launch (so each
// launch has its own environment and temporary XDG folders), and a small W3C WebDriver client.
import { execFileSync, spawn } from 'node:child_process';
import { chmodSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { after, before } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { startFontService } from '../../ui/tests/font-service.mjs';

export const root = resolve(import.meta.dirname, '../..');
export const binary = process.env.PELORIN_BINARY ?? join(root, 'build/release/pelorin');
export const resultsDir = process.env.RESULTS_DIR ?? join(root, 'build/test-results');
const driverPath = process.env.WEBKIT_WEBDRIVER ?? '/usr/bin/WebKitWebDriver';
// Far above the slowest command seen on a busy machine (a page load, a script of several seconds).
const WEBDRIVER_ANSWER_MS = 120000;

/** Waits until `probe` returns a truthy value; throws with `what` after `ms`. */
export async function waitFor(what, probe, ms = 15000) {
  const end = Date.now() + ms;
  let last;
  while (Date.now() < end) {
    try {
      const value = await probe();
      if (value) return value;
    } catch (err) {
      last = err;
    }
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what}${last ? `: ${last.message ?? last}` : ''}`);
}

function freePort() {
  return new Promise((resolvePort, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolvePort(port));
    });
  });
}

/** An Xvfb server of our own; `stop()` ends exactly that process. */
export async function startDisplay() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  const number = await new Promise((resolveNumber, reject) => {
    let text = '';
    xvfb.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolveNumber(text.trim());
    });
    xvfb.once('exit', (code) => reject(new Error(`Xvfb ended with ${code}`)));
  });
  const stop = () => {
    if (xvfb.exitCode === null) xvfb.kill('SIGTERM');
  };
  // Also when a run ends without its clean-up hooks (a filtered or interrupted run).
  process.once('exit', stop);
  return { display: `:${number}`, stop };
}

/** Asks the top-level window titled `title` to close, as its close button does; false while none shows. */
export function closeWindow(title, env) {
  try {
    execFileSync('/usr/bin/python3', [join(import.meta.dirname, 'close_window.py'), title], { env });
    return true;
  } catch {
    return false;
  }
}

/**
 * Temporary XDG folders, with a stand-in system handler for web and mail links: a desktop entry
 * named the default for those schemes, whose program records each address it is given.
 */
export function makeHome() {
  const dir = mkdtempSync(join(tmpdir(), 'pelorin-window-'));
  const home = {
    dir,
    data: join(dir, 'data'),
    config: join(dir, 'config'),
    cache: join(dir, 'cache'),
    runtime: join(dir, 'runtime'),
    opened: join(dir, 'opened.txt'),
  };
  for (const d of [home.data, home.config, home.cache, join(home.data, 'applications')]) mkdirSync(d, { recursive: true });
  mkdirSync(home.runtime, { recursive: true, mode: 0o700 });
  const handler = join(dir, 'fake-browser');
  writeFileSync(handler, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${home.opened}'\n`);
  chmodSync(handler, 0o755);
  const schemes = ['http', 'https', 'mailto', 'tel'].map((s) => `x-scheme-handler/${s}`);
  writeFileSync(
    join(home.data, 'applications', 'pelorin-test-browser.desktop'),
    `[Desktop Entry]\nType=Application\nName=Stand-in browser\nExec=${handler} %u\nNoDisplay=true\nMimeType=${schemes.join(';')};\n`,
  );
  writeFileSync(
    join(home.config, 'mimeapps.list'),
    `[Default Applications]\n${schemes.map((s) => `${s}=pelorin-test-browser.desktop`).join('\n')}\n`,
  );
  home.openedUrls = () => {
    try {
      return readFileSync(home.opened, 'utf8').split('\n').filter(Boolean);
    } catch {
      return [];
    }
  };
  // The web view's helper processes may still be writing their caches a moment after pelorin ends:
  // a file they add after a folder was listed fails that removal, so the whole removal is tried again.
  home.remove = () => {
    for (let attempt = 1; ; attempt += 1) {
      try {
        return rmSync(dir, { recursive: true, force: true, maxRetries: 2, retryDelay: 100 });
      } catch (err) {
        if (attempt === 20) throw err;
        Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 250);
      }
    }
  };
  return home;
}

/** The environment of a pelorin run inside `home` on `display`; `extra` adds or overrides. */
export function appEnvironment(home, display, extra = {}) {
  const env = { ...process.env };
  delete env.WAYLAND_DISPLAY;
  return {
    ...env,
    DISPLAY: display,
    XDG_DATA_HOME: home.data,
    XDG_CONFIG_HOME: home.config,
    XDG_CACHE_HOME: home.cache,
    XDG_RUNTIME_DIR: home.runtime,
    NO_COLOR: '1',
    NO_AT_BRIDGE: '1',
    ...extra,
  };
}

let fonts;
/**
 * The loopback stand-in of the web-font service that every launch names in PELORIN_FONTS_URL, so
 * that pages are drawn in the fonts users see; one per test file, started on first use.
 */
export function fontService() {
  fonts ??= startFontService();
  return fonts;
}

class WebDriverError extends Error {}

/** One WebDriver session on a freshly launched pelorin. */
export class App {
  static async launch(home, display, extraEnv = {}) {
    const port = await freePort();
    const logPath = join(home.dir, `pelorin-${port}.log`);
    const log = [];
    // The driver starts pelorin as its child; the program's output arrives on the driver's streams.
    const { origin } = await fontService();
    const driver = spawn(driverPath, [`--port=${port}`], {
      env: appEnvironment(home, display, { PELORIN_FONTS_URL: origin, ...extraEnv }),
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    driver.stdout.on('data', (chunk) => log.push(chunk.toString()));
    driver.stderr.on('data', (chunk) => log.push(chunk.toString()));
    const app = new App(driver, `http://127.0.0.1:${port}`, log, logPath);
    await waitFor('WebKitWebDriver', () => fetch(`${app.base}/status`).then((r) => r.ok), 10000);
    const created = await app.request('POST', '/session', {
      capabilities: {
        alwaysMatch: {
          'webkitgtk:browserOptions': { binary, args: ['--automation'] },
        },
      },
    });
    app.session = created.sessionId;
    return app;
  }

  constructor(driver, base, log, logPath) {
    this.driver = driver;
    this.base = base;
    this.logChunks = log;
    this.logPath = logPath;
  }

  /** Everything pelorin (and the driver) wrote so far. */
  logText() {
    return this.logChunks.join('');
  }

  async request(method, path, body) {
    // A web view that never answers fails the test naming the command, rather than hanging the lane.
    const response = await fetch(`${this.base}${path}`, {
      method,
      headers: body === undefined ? {} : { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(WEBDRIVER_ANSWER_MS),
    }).catch((err) => {
      throw err.name === 'TimeoutError'
        ? new WebDriverError(`${method} ${path}: no answer within ${WEBDRIVER_ANSWER_MS / 1000} s`)
        : err;
    });
    const reply = await response.json();
    if (!response.ok) {
      throw new WebDriverError(`${method} ${path}: ${reply.value?.error}: ${reply.value?.message}`);
    }
    return reply.value;
  }

  cmd(method, path, body) {
    return this.request(method, `/session/${this.session}${path}`, body);
  }

  navigate(url) {
    return this.cmd('POST', '/url', { url });
  }
  url() {
    return this.cmd('GET', '/url');
  }
  refresh() {
    return this.cmd('POST', '/refresh', {});
  }
  windowRect() {
    return this.cmd('GET', '/window/rect');
  }
  windowHandles() {
    return this.cmd('GET', '/window/handles');
  }
  execute(script, args = []) {
    return this.cmd('POST', '/execute/sync', { script, args });
  }
  /** Runs `body` as an async function; its resolved value comes back. */
  executeAsync(body, args = []) {
    return this.cmd('POST', '/execute/async', {
      script: `const done = arguments[arguments.length - 1];
               (async (...args) => { ${body} })(...Array.prototype.slice.call(arguments, 0, -1))
                 .then(done, (e) => done({ thrown: String(e) }));`,
      args,
    });
  }
  async find(css) {
    const found = await this.cmd('POST', '/element', { using: 'css selector', value: css });
    return Object.values(found)[0];
  }
  click(element) {
    return this.cmd('POST', `/element/${element}/click`, {});
  }
  type(element, text) {
    return this.cmd('POST', `/element/${element}/value`, { text });
  }
  /** Waits for the page's fonts and two frames, so that what is drawn is what a person sees. */
  settle() {
    return this.executeAsync(
      'await document.fonts.ready; await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));',
    );
  }
  async screenshot(path) {
    await this.settle();
    writeFileSync(path, Buffer.from(await this.cmd('GET', '/screenshot'), 'base64'));
  }

  /** The page's own bridge call: resolves with the reply text that postMessage gave. */
  postMessage(text) {
    return this.executeAsync('return await window.webkit.messageHandlers.ipc.postMessage(args[0]);', [text]);
  }

  /** Waits until the page at `path` has drawn its frame and its own content (pages other than home
   * arrive with their code on the first visit). */
  async waitForPage(path) {
    await waitFor(`the page at ${path}`, async () => {
      const state = await this.execute(
        'return { path: location.pathname, drawn: !!document.querySelector("#root main > *") };',
      );
      return state.path === path && state.drawn;
    });
  }

  /** Ends the session (which closes the window and ends pelorin), then the driver. */
  async quit() {
    try {
      if (this.session) await this.request('DELETE', `/session/${this.session}`);
    } finally {
      await this.stopDriver();
      writeFileSync(this.logPath, this.logText());
    }
  }

  async stopDriver() {
    if (this.driver.exitCode !== null) return;
    const exited = new Promise((r) => this.driver.once('exit', r));
    this.driver.kill('SIGTERM');
    await Promise.race([exited, sleep(5000)]);
  }
}

/** Runs pelorin directly (no driver) and resolves with its exit status and output. */
export function runDirect(args, env, ms = 20000) {
  return new Promise((resolveRun, reject) => {
    const child = spawn(binary, args, { env, stdio: ['ignore', 'pipe', 'pipe'] });
    let output = '';
    child.stdout.on('data', (c) => (output += c));
    child.stderr.on('data', (c) => (output += c));
    const timer = setTimeout(() => {
      child.kill('SIGKILL');
      reject(new Error(`pelorin ${args.join(' ')} did not end within ${ms} ms`));
    }, ms);
    child.once('exit', (code, signal) => {
      clearTimeout(timer);
      resolveRun({ code, signal, output });
    });
  });
}

/**
 * Starts a fake program from the test build and resolves with the first line it prints that matches
 * `pattern`. With `control`, the fake takes fault orders on its standard input: `order(line)`
 * resolves once the fake has taken it, `ask(line)` with the line the fake answers (see the tool's
 * header for the orders). `env` replaces the environment it inherits.
 */
export function startFake(name, args, pattern, { control = false, env = process.env } = {}) {
  const path = process.env[`PELORIN_${name.toUpperCase()}`] ?? join(dirname(binary), 'tests', name);
  const child = spawn(path, control ? [...args, '--control'] : args, { env, stdio: [control ? 'pipe' : 'ignore', 'pipe', 'inherit'] });
  process.once('exit', () => child.exitCode === null && child.kill('SIGTERM'));
  // Lines after the first are the answers to orders, in the order the orders were given.
  const answers = [];
  const waiting = [];
  const ask = (line) => {
    const answer = new Promise((resolveAnswer) => waiting.push(resolveAnswer));
    child.stdin.write(`${line}\n`);
    return answer;
  };
  const order = (line) => ask(line).then((text) => {
    if (text !== 'ok') throw new Error(`${name} refused "${line}": ${text}`);
  });
  return new Promise((resolveLine, reject) => {
    let text = '';
    let started = false;
    child.stdout.on('data', (chunk) => {
      text += chunk;
      let end;
      while ((end = text.indexOf('\n')) >= 0) {
        const line = text.slice(0, end + 1);
        text = text.slice(end + 1);
        const match = started ? null : line.match(pattern);
        if (match) {
          started = true;
          resolveLine({ match, child, order, ask, stop: () => child.exitCode === null && child.kill('SIGTERM') });
        } else if (started) {
          answers.push(line.trim());
        }
        while (answers.length > 0 && waiting.length > 0) waiting.shift()(answers.shift());
      }
    });
    child.once('exit', (code) => reject(new Error(`${name} ended with ${code}`)));
  });
}

/**
 * The fake Riot API and the fake back-end on loopback, with the environment that points pelorin at
 * them (`riotArgs`: more options for the fake Riot); `writeAppKey(home)` puts the back-end's
 * application key where the installation keeps it. `players` is how many players both fakes make;
 * `history` gives the first back-end player that many games; with `crawled`, the back-end holds
 * nothing of the players from that index on; `riotIds` ("Name#Tag") name the first players; `control` lets both take fault orders (`riot.order`, `backend.order`).
 */
export async function startFakes({ history, players, crawled, riotIds = [], riotArgs = [], control = false } = {}) {
  const riotKey = 'RGAPI-00000000-window-lane-riot-key';
  const appKey = 'abcdef0123456789'.repeat(4);
  // Games of the last days, so a crawl of the current season finds them.
  const newest = String(Date.now() - 3600000);
  // Live games began ten minutes ago, as a game in progress would.
  const liveStart = String(Date.now() - 600000);
  // Both fakes make the same players and games from these.
  const world = ['--newest-ms', newest, ...(players === undefined ? [] : ['--players', String(players)]),
    ...riotIds.flatMap((id) => ['--riot-id', id])];
  const riot = await startFake('fake_riot_server',
    ['--port', '0', '--key', riotKey, '--live-start-ms', liveStart, ...world, ...riotArgs], /listening on (\S+)/,
    { control });
  const backendArgs = [...world, ...(history === undefined ? [] : ['--history', String(history)]),
    ...(crawled === undefined ? [] : ['--crawled', String(crawled)])];
  const backend = await startFake('fake_backend_server', ['0', appKey, ...backendArgs], /listening (\d+)/, { control });
  return {
    riotKey,
    appKey,
    riot,
    backend,
    backendUrl: `http://127.0.0.1:${backend.match[1]}`,
    env: { PELORIN_RIOT_API_BASE: riot.match[1], SOLVANE_API_URL: `http://127.0.0.1:${backend.match[1]}` },
    writeAppKey(home) {
      const dir = join(home.config, 'com.pelorin');
      mkdirSync(dir, { recursive: true, mode: 0o700 });
      writeFileSync(join(dir, 'backend-app-key'), `${appKey}\n`, { mode: 0o600 });
    },
    stop() {
      riot.stop();
      backend.stop();
    },
  };
}

/** Launches pelorin with the back-end's key and a stored Riot key, and waits for its home page. */
export async function launchWithKeys(home, display, fakes, extraEnv = {}) {
  fakes.writeAppKey(home);
  mkdirSync(join(home.data, 'com.pelorin'), { recursive: true, mode: 0o700 });
  writeFileSync(join(home.data, 'com.pelorin', 'settings.json'), JSON.stringify({ riot_api_key: fakes.riotKey }), {
    mode: 0o600,
  });
  const app = await App.launch(home, display, { ...fakes.env, ...extraEnv });
  await app.navigate('pelorin://localhost/');
  await app.waitForPage('/');
  return app;
}

/**
 * The display, the fakes (started with `fakeOptions`) and pelorin with both keys (and `env`), at
 * home; `text(selector)` reads an element's text, `open(path, selector)` loads a page and waits for
 * `selector`, `close()` ends them all.
 */
export async function openAgainstFakes({ env = {}, fakeOptions } = {}) {
  const display = await startDisplay();
  const fakes = await startFakes(fakeOptions);
  mkdirSync(resultsDir, { recursive: true });
  const home = makeHome();
  const app = await launchWithKeys(home, display.display, fakes, env);
  return {
    app,
    fakes,
    /** The environment of the window's display, for programs that press keys on it. */
    env: appEnvironment(home, display.display),
    display: display.display,
    text: (selector) =>
      app.execute('const e = document.querySelector(arguments[0]); return e ? e.innerText.trim() : null;', [selector]),
    async open(path, selector) {
      await app.navigate(`pelorin://localhost${path}`);
      await app.waitForPage(path.split('?')[0]);
      await waitFor(selector, () => app.execute('return !!document.querySelector(arguments[0]);', [selector]), 30000);
    },
    async close() {
      await app?.quit();
      display.stop();
      fakes.stop();
      home.remove();
    },
  };
}

/**
 * `openAgainstFakes` for the tests of one file: opened before them, closed after them. The handle's
 * fields (`app`, `fakes`, `env`, `display`, `text`, `open`) are there once the tests run.
 */
export function openForTests(options) {
  const handle = {};
  before(async () => Object.assign(handle, await openAgainstFakes(options)));
  after(async () => handle.close?.());
  return handle;
}
