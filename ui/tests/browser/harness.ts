import { createReadStream, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve } from 'node:path';
import { chromium, type BrowserContext, type Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, expect } from 'vitest';
import { startFontService } from '../font-service.mjs';

const here = import.meta.dirname;
const DIST = resolve(here, '../../dist');
const FIXTURES = join(here, 'fixtures');
export const SHOTS = resolve(here, '../../test-results');

const MIME: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.json': 'application/json',
};

// The public web-font service's hosts as the page document names them.
const FONT_HOSTS = /https:\/\/fonts\.(googleapis|gstatic)\.com/g;

/**
 * Serves the build on loopback; a path that is not a file gets the page document. With
 * `fontService`, the document names that address in place of the public web-font service, as the
 * program does with its font service setting.
 */
export async function serveDist(fontService?: string): Promise<{ origin: string; close: () => Promise<void> }> {
  if (!existsSync(join(DIST, 'index.html'))) throw new Error(`no build in ${DIST}: run npm run build`);
  const server: Server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url ?? '/', 'http://x').pathname);
    let file = normalize(join(DIST, path));
    if (!file.startsWith(DIST) || !existsSync(file) || !statSync(file).isFile()) {
      file = join(DIST, 'index.html');
    }
    res.writeHead(200, { 'Content-Type': MIME[extname(file)] ?? 'application/octet-stream' });
    if (fontService && file === join(DIST, 'index.html')) {
      res.end(readFileSync(file, 'utf8').replace(FONT_HOSTS, fontService));
      return;
    }
    createReadStream(file).pipe(res);
  });
  await new Promise<void>((ok) => server.listen(0, '127.0.0.1', ok));
  const { port } = server.address() as AddressInfo;
  return {
    origin: `http://127.0.0.1:${port}`,
    close: () => new Promise((ok) => server.close(() => ok())),
  };
}

export async function launch(): Promise<{ context: BrowserContext; close: () => Promise<void> }> {
  const profile = mkdtempSync(join(tmpdir(), 'pelorin-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    viewport: { width: 1280, height: 800 },
    args: [
      '--headless',
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
  // Half the test's limit: a wait that never ends fails naming what it waited for, before the test
  // as a whole times out saying nothing.
  context.setDefaultTimeout(15_000);
  return {
    context,
    close: async () => {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

export type Envelope = { ok: true; value: unknown } | { ok: false; error: string };
export type Answer = Envelope | 'hold';
/** An answer for the calls whose arguments hold every key of `args` with that value. */
export interface Rule {
  args: Record<string, unknown>;
  answer: Answer;
}
/**
 * What the stand-in answers per command: an envelope, "hold" to answer from the test, or rules
 * tried in order (a call that no rule takes gets the "no fixture" error).
 */
export type Fixtures = Record<string, Answer | Rule[]>;

export interface Call {
  cmd: string;
  args: Record<string, unknown>;
}

declare global {
  interface Window {
    __standin: {
      calls: Call[];
      fixtures: Fixtures;
      release: (cmd: string, envelope: unknown, args?: Record<string, unknown>) => boolean;
      pending: (cmd: string, args?: Record<string, unknown>) => number;
    };
  }
}

// Runs in the page before the bundle: the native side's wire form, recorded. Self-contained, since
// it is sent to the page as text.
function installStandIn(fixtures: Fixtures) {
  const calls: Call[] = [];
  const held: { call: Call; answer: (text: string) => void }[] = [];
  const matches = (args: Record<string, unknown>, wanted: Record<string, unknown> = {}) =>
    Object.entries(wanted).every(([key, value]) => JSON.stringify(args[key]) === JSON.stringify(value));
  const heldFor = (cmd: string, args?: Record<string, unknown>) =>
    held.filter((h) => h.call.cmd === cmd && matches(h.call.args, args));
  window.__standin = {
    calls,
    fixtures,
    release(cmd, envelope, args) {
      const next = heldFor(cmd, args)[0];
      if (!next) return false;
      held.splice(held.indexOf(next), 1);
      next.answer(JSON.stringify(envelope));
      return true;
    },
    pending: (cmd, args) => heldFor(cmd, args).length,
  };
  window.webkit = {
    messageHandlers: {
      ipc: {
        postMessage(text: string) {
          const call = JSON.parse(text) as Call;
          calls.push(call);
          const entry = window.__standin.fixtures[call.cmd];
          const answer = Array.isArray(entry) ? entry.find((rule) => matches(call.args, rule.args))?.answer : entry;
          if (answer === 'hold') return new Promise<string>((ok) => held.push({ call, answer: ok }));
          const envelope = answer ?? { ok: false, error: `no fixture for ${call.cmd}` };
          return Promise.resolve(JSON.stringify(envelope));
        },
      },
    },
  };
}

export interface TestPage {
  page: Page;
  /** Requests that left for a host the test does not answer. */
  strays: string[];
  /** Uncaught exceptions and console errors of the page. */
  errors: string[];
  calls: () => Promise<Call[]>;
  commands: (cmd: string) => Promise<Record<string, unknown>[]>;
  /** Answers the first held call of `cmd` (whose arguments hold `args`, when given). */
  release: (cmd: string, envelope: unknown, args?: Record<string, unknown>) => Promise<void>;
  /** Replaces what the stand-in answers to `cmd` from now on. */
  answer: (cmd: string, fixture: Answer | Rule[]) => Promise<void>;
  emit: (eventName: string, payload: unknown) => Promise<void>;
}

const PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=',
  'base64',
);

/** Opens a page whose own origin and web-font service (when given) are on loopback. */
export async function openPage(
  context: BrowserContext,
  origin: string,
  fixtures: Fixtures,
  fontService?: string,
): Promise<TestPage> {
  const page = await context.newPage();
  const strays: string[] = [];
  const errors: string[] = [];
  page.on('pageerror', (err) => errors.push(err.message));
  page.on('console', (msg) => {
    if (msg.type() === 'error') errors.push(msg.text());
  });
  await page.addInitScript(installStandIn, fixtures);
  await page.route(
    (url) => url.origin !== origin && url.origin !== fontService,
    (route) => {
      const url = new URL(route.request().url());
      if (url.host === 'ddragon.leagueoflegends.com' && url.pathname === '/api/versions.json') {
        return route.fulfill({ path: join(FIXTURES, 'versions.json'), contentType: 'application/json' });
      }
      if (url.host === 'ddragon.leagueoflegends.com' || url.host === 'raw.communitydragon.org') {
        return route.fulfill({ body: PNG, contentType: 'image/png' });
      }
      strays.push(url.href);
      return route.abort('blockedbyclient');
    },
  );
  return {
    page,
    strays,
    errors,
    calls: () => page.evaluate(() => window.__standin.calls),
    commands: async (cmd) =>
      (await page.evaluate(() => window.__standin.calls)).filter((c) => c.cmd === cmd).map((c) => c.args),
    release: async (cmd, envelope, args) => {
      await page.waitForFunction(([c, a]) => window.__standin.pending(c, a) > 0, [cmd, args] as const);
      await page.evaluate(([c, e, a]) => window.__standin.release(c, e, a), [cmd, envelope, args] as const);
    },
    answer: (cmd, fixture) =>
      page.evaluate(([c, f]) => {
        window.__standin.fixtures[c] = f;
      }, [cmd, fixture] as const),
    emit: (eventName, payload) =>
      page.evaluate(([n, p]) => window.__pelorinEmit?.(n as string, p), [eventName, payload] as const),
  };
}

export interface Drawn {
  path: string;
  text: string;
}

/**
 * Keeps the page's text (images' alternative texts included) and address at every change of its
 * document from now on, so that a state drawn for a moment between two answers is seen too.
 */
export async function recordTexts(page: Page): Promise<() => Promise<Drawn[]>> {
  await page.evaluate(() => {
    const seen: Drawn[] = [];
    Object.assign(window, { __drawn: seen });
    new MutationObserver(() => {
      const alts = [...document.images].map((img) => img.alt).join(' ');
      seen.push({ path: decodeURIComponent(location.pathname), text: `${document.body.innerText} ${alts}` });
    }).observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
  });
  return () => page.evaluate(() => (window as unknown as { __drawn: Drawn[] }).__drawn);
}

export const ok = (value: unknown) => ({ ok: true as const, value });
export const fail = (error: string) => ({ ok: false as const, error });

/**
 * One browser, one server and one web-font service for a test file: every page is drawn in the
 * fonts users see. `start` opens a page at a path with the base fixtures and the test's own; after
 * each test, a page that reached an unanswered host or logged an error it did not take out of
 * `errors` fails the test. `fontRequests()` lists what the pages asked the font service.
 */
export function browserSuite(base: Fixtures) {
  let origin = '';
  let context: BrowserContext;
  let fonts: Awaited<ReturnType<typeof startFontService>> | undefined;
  let stop: (() => Promise<void>) | undefined;
  let open: TestPage[] = [];

  beforeAll(async () => {
    fonts = await startFontService();
    const server = await serveDist(fonts.origin);
    const browser = await launch();
    origin = server.origin;
    context = browser.context;
    stop = async () => {
      await browser.close();
      await server.close();
      await fonts?.close();
    };
    mkdirSync(SHOTS, { recursive: true });
  });

  afterAll(async () => {
    await stop?.();
  });

  afterEach(async () => {
    // Every page closes before any check, so a failed check cannot leave its page to the next test.
    const closing = open;
    open = [];
    for (const t of closing) await t.page.close();
    for (const t of closing) {
      expect(t.strays).toEqual([]);
      expect(t.errors).toEqual([]);
    }
  });

  return {
    origin: () => origin,
    fontRequests: () => fonts?.requests ?? [],
    async start(path: string, fixtures: Fixtures = {}, beforeLoad?: (page: Page) => Promise<void>) {
      const t = await openPage(context, origin, { ...base, ...fixtures }, fonts?.origin);
      open.push(t);
      await beforeLoad?.(t.page);
      await t.page.goto(origin + path);
      return t;
    },
  };
}
