// scripts/demo.sh on a display of our own, with the lane's build: the window comes up at home beside
// the stand-in services it names, and closing the window (or Ctrl-C) ends every process the demo
// started and removes its temporary folders.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { get } from 'node:https';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { closeWindow, resultsDir, root, startDisplay, waitFor } from './harness.mjs';

let display;
let dir;

before(async () => {
  display = await startDisplay();
  dir = mkdtempSync(join(tmpdir(), 'pelorin-demo-test-'));
  mkdirSync(resultsDir, { recursive: true });
});

after(() => {
  display?.stop();
  if (dir) rmSync(dir, { recursive: true, force: true });
});

/** The process's parent and state from /proc, or null once it is gone. */
function procStat(pid) {
  try {
    const text = readFileSync(`/proc/${pid}/stat`, 'utf8');
    const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
    return { state: fields[0], ppid: Number(fields[1]) };
  } catch {
    return null;
  }
}

const running = (pid) => !['Z', 'X', undefined].includes(procStat(pid)?.state);

/** Every process below `pid`. */
function descendants(pid) {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    const stat = /^\d+$/.test(entry) ? procStat(entry) : null;
    if (stat) children.set(stat.ppid, [...(children.get(stat.ppid) ?? []), Number(entry)]);
  }
  const found = [];
  for (let queue = [pid]; queue.length; ) {
    const next = children.get(queue.shift()) ?? [];
    found.push(...next);
    queue.push(...next);
  }
  return found;
}

/**
 * Takes a screenshot of the whole display and counts the colours of the band below home's crawl form
 * (the window sits at the display's corner, 1280 wide): one colour until the list of players arrives.
 */
function playerListColours(path) {
  execFileSync('import', ['-window', 'root', path], { env: { ...process.env, DISPLAY: display.display } });
  return Number(execFileSync('convert', [path, '-crop', '1280x200+0+600', '-format', '%k', 'info:']).toString());
}

/** The HTTP status the League client's TLS port answers with (its certificate is its own). */
const tlsStatus = (port) =>
  new Promise((resolve, reject) => {
    get({ host: '127.0.0.1', port, path: '/lol-champ-select/v1/session', rejectUnauthorized: false }, (reply) => {
      reply.resume();
      resolve(reply.statusCode);
    }).once('error', reject);
  });

function startDemo(tmp) {
  const env = {
    ...process.env,
    DISPLAY: display.display,
    TMPDIR: tmp,
    XDG_RUNTIME_DIR: join(dir, 'runtime'),
    NO_AT_BRIDGE: '1',
    NO_COLOR: '1',
    PELORIN_DEMO_BUILT: '1',
  };
  delete env.WAYLAND_DISPLAY;
  mkdirSync(env.XDG_RUNTIME_DIR, { recursive: true, mode: 0o700 });
  // A group of its own, so that Ctrl-C can be sent as a terminal sends it: to the whole group.
  const demo = spawn('bash', [join(root, 'scripts/demo.sh')], { env, detached: true, stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  demo.stdout.on('data', (c) => (output += c));
  demo.stderr.on('data', (c) => (output += c));
  const exited = new Promise((resolve) => demo.once('exit', (code, signal) => resolve({ code, signal })));
  return { demo, exited, output: () => output, env };
}

const cases = [
  {
    how: 'closing the window',
    code: 0,
    shot: 'demo-home.png',
    stop: (run) => waitFor('the window to take the close', () => closeWindow('Pelorin', run.env)),
  },
  { how: 'Ctrl-C', code: 130, shot: 'demo-home-ctrl-c.png', stop: (run) => process.kill(-run.demo.pid, 'SIGINT') },
];

for (const { how, code, shot, stop } of cases) {
  test(`the demo shows home against its stand-ins; ${how} ends all it started and removes its folders`, async () => {
    const tmp = mkdtempSync(join(dir, 'tmp-'));
    const run = startDemo(tmp);
    try {
      const printed = await waitFor('the demo to name what it started', () => {
        const text = run.output();
        const pelorin = text.match(/^ {2}pelorin +pid (\d+)$/m);
        if (!pelorin) return null;
        return {
          riot: text.match(/^ {2}fake Riot API +(\S+) \(pid (\d+)\)$/m),
          backend: text.match(/^ {2}fake back-end +(\S+) \(pid (\d+)\)$/m),
          client: text.match(/^ {2}fake League client +port (\d+) \(pid (\d+)\)$/m),
          pelorin,
        };
      }, 60000);
      assert.match(run.output(), /crawl Ab Cd#EUW/);
      await waitFor('home listing the players', () => playerListColours(join(resultsDir, shot)) > 64, 60000);

      // The stand-ins answer: the back-end lists the players home shows, the player to crawl first.
      const targets = await (await fetch(`${printed.backend[1]}/v1/recent-targets?limit=6`)).json();
      assert.deepEqual(targets.map((t) => `${t.gameName}#${t.tagLine}`), ['Ab Cd#EUW', 'Élodie#FR1', 'Iqushi#0511', 'Fake Player 3#FP3']);
      const riot = await fetch(`${printed.riot[1].replace('{routing}', 'europe')}/riot/account/v1/accounts/by-riot-id/Ab%20Cd/EUW`);
      assert.ok(riot.status >= 400 && riot.status < 500, `the fake Riot answered ${riot.status} without the key`);
      assert.ok((await tlsStatus(Number(printed.client[1]))) >= 200);

      const started = descendants(run.demo.pid);
      const named = [printed.riot[2], printed.backend[2], printed.client[2], printed.pelorin[1]].map(Number);
      for (const pid of named) assert.ok(started.includes(pid), `pid ${pid} is not the demo's`);
      // The web view's own processes run below pelorin.
      assert.ok(descendants(named[3]).length >= 2, 'no web view process under pelorin');
      assert.ok(readdirSync(tmp).length > 0, 'the demo made no temporary folder');

      await stop(run);
      const exit = await Promise.race([run.exited, new Promise((r) => setTimeout(() => r(null), 30000).unref())]);
      assert.ok(exit, `the demo did not end within 30 s of ${how}`);
      assert.deepEqual(exit, { code, signal: null });
      await waitFor('every process the demo started to end', () => started.every((pid) => !running(pid)), 10000);
      assert.deepEqual(readdirSync(tmp), []);
    } finally {
      if (run.demo.exitCode === null && run.demo.signalCode === null) process.kill(-run.demo.pid, 'SIGKILL');
    }
  });
}
