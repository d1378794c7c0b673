import { createReadStream, existsSync, mkdtempSync, rmSync, statSync } from 'node:fs';
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve } from 'node:path';
import { chromium, type BrowserContext, type Page } from 'playwright-core';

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

/** Serves the build on loopback; a path that is not a file gets the page document. */
export async function serveDist(): Promise<{ origin: string; close: () => Promise<void> }> {
  if (!existsSync(join(DIST, 'index.html'))) throw new Error(`no build in ${DIST}: run npm run build`);
  const server: Server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url ?? '/', 'http://x').pathname);
    let file = normalize(join(DIST, path));
    if (!file.startsWith(DIST) || !existsSync(file) || !statSync(file).isFile()) {
      file = join(DIST, 'index.html');
    }
    res.writeHead(200, { 'Content-Type': MIME[extname(file)] ?? 'application/octet-stream' });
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
  return {
    context,
    close: async () => {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

/** What the stand-in answers per command: an envelope, or "hold" to answer from the test. */
export type Fixtures = Record<string, { ok: true; value: unknown } | { ok: false; error: string } | 'hold'>;

export interface Call {
  cmd: string;
  args: Record<string, unknown>;
}

declare global {
  interface Window {
    __standin: {
      calls: Call[];
      release: (cmd: string, envelope: unknown) => boolean;
      pending: (cmd: string) => number;
    };
  }
}

// Runs in the page before the bundle: the native side's wire form, recorded.
function installStandIn(fixtures: Fixtures) {
  const calls: Call[] = [];
  const held = new Map<string, ((text: string) => void)[]>();
  window.__standin = {
    calls,
    release(cmd, envelope) {
      const next = held.get(cmd)?.shift();
      if (!next) return false;
      next(JSON.stringify(envelope));
      return true;
    },
    pending: (cmd) => held.get(cmd)?.length ?? 0,
  };
  window.webkit = {
    messageHandlers: {
      ipc: {
        postMessage(text: string) {
          const call = JSON.parse(text) as Call;
          calls.push(call);
          const answer = fixtures[call.cmd];
          if (answer === 'hold') {
            return new Promise<string>((ok) => {
              const queue = held.get(call.cmd) ?? [];
              queue.push(ok);
              held.set(call.cmd, queue);
            });
          }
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
  release: (cmd: string, envelope: unknown) => Promise<void>;
  emit: (eventName: string, payload: unknown) => Promise<void>;
}

const PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=',
  'base64',
);

export async function openPage(context: BrowserContext, origin: string, fixtures: Fixtures): Promise<TestPage> {
  const page = await context.newPage();
  const strays: string[] = [];
  const errors: string[] = [];
  page.on('pageerror', (err) => errors.push(err.message));
  page.on('console', (msg) => {
    // The aborted font files are expected; anything else is the page's fault.
    if (msg.type() === 'error' && !msg.location().url.startsWith('https://fonts.gstatic.com')) {
      errors.push(msg.text());
    }
  });
  await page.addInitScript(installStandIn, fixtures);
  await page.route(
    (url) => url.origin !== origin,
    (route) => {
      const url = new URL(route.request().url());
      if (url.host === 'fonts.googleapis.com') {
        return route.fulfill({ path: join(FIXTURES, 'fonts.css'), contentType: 'text/css' });
      }
      if (url.host === 'ddragon.leagueoflegends.com' && url.pathname === '/api/versions.json') {
        return route.fulfill({ path: join(FIXTURES, 'versions.json'), contentType: 'application/json' });
      }
      if (url.host === 'ddragon.leagueoflegends.com' || url.host === 'raw.communitydragon.org') {
        return route.fulfill({ body: PNG, contentType: 'image/png' });
      }
      // The font files are not served here: the stacks fall back to the next families.
      if (url.host === 'fonts.gstatic.com') return route.abort('internetdisconnected');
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
    release: async (cmd, envelope) => {
      await page.waitForFunction((c) => window.__standin.pending(c) > 0, cmd);
      await page.evaluate(([c, e]) => window.__standin.release(c as string, e), [cmd, envelope] as const);
    },
    emit: (eventName, payload) =>
      page.evaluate(([n, p]) => window.__pelorinEmit?.(n as string, p), [eventName, payload] as const),
  };
}

export const ok = (value: unknown) => ({ ok: true as const, value });
export const fail = (error: string) => ({ ok: false as const, error });
