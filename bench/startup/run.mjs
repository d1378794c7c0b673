// Start-up benchmark: pelorin against a bare GTK + WebKit reference, side by side under one Xvfb.
// Measures the time from exec to the page's first script and the summed PSS of the program and its
// WebKit processes once the home page has loaded; prints the medians and the ratios pelorin/reference.
//
// Pelorin starts as an installed copy does: a stored Riot key (so it opens at home) and a back-end
// and Riot API that answer (the loopback fakes). It is compared with two references:
// - "same page": the reference shows pelorin's home page as pelorin drew it, frozen into static
//   HTML (styles inlined, scripts removed). What differs is what pelorin adds to a bare web view:
//   its native side, the command bridge and the front end's scripts. The targets apply here.
// - "one-line page": the reference shows a single line of text; this also counts the weight of the
//   home page's content itself.
// Usage: node bench/startup/run.mjs [runs]   (after scripts/build.sh release; builds build/bench-startup)
import { execFileSync, spawn } from 'node:child_process';
import { cpSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { App, appEnvironment, makeHome, root, startDisplay, startFakes } from '../../tests/window/harness.mjs';

const runs = Number(process.argv[2] ?? 9);
const build = join(root, 'build/release');
const benchDir = join(root, 'build/bench-startup');
const uiDist = join(build, 'ui-dist');
const TARGET = 1.15;

// Both pages end with the same inline script; its message is the "first script" moment.
const withMarker = (html, script) => html.replace('</body>', `<script>${script}</script></body>`);

// Pelorin's page has no inline script, so the benchmark runs a pelorin built from the same sources
// whose embedded page differs only by that one script, posted to the command bridge and seen in the
// bridge's debug log.
function buildMarkedPelorin() {
  const marked = join(benchDir, 'marked-ui-dist');
  rmSync(marked, { recursive: true, force: true });
  cpSync(uiDist, marked, { recursive: true });
  const index = join(marked, 'index.html');
  const marker = "window.webkit.messageHandlers.ipc.postMessage('{\"cmd\":\"bench_first_script\",\"args\":{}}');";
  writeFileSync(index, withMarker(readFileSync(index, 'utf8'), marker));
  execFileSync('cmake', ['-S', root, '-B', benchDir, '-G', 'Ninja', '-DCMAKE_BUILD_TYPE=RelWithDebInfo',
    `-DPELORIN_UI_DIST=${marked}`, '-DBUILD_TESTING=OFF'], { stdio: 'ignore' });
  execFileSync('cmake', ['--build', benchDir, '--target', 'pelorin'], { stdio: 'inherit' });
  return join(benchDir, 'pelorin');
}

// Pelorin's home page as drawn, with its stylesheets inlined from the build and its scripts removed.
async function snapshotHomePage(home, display, env) {
  const app = await App.launch(home, display, env);
  let html;
  try {
    // A driven window starts blank; the program's own window opens its page itself.
    await app.navigate('pelorin://localhost/');
    await app.waitForPage('/');
    await app.settle();
    html = await app.execute(`
      const copy = document.documentElement.cloneNode(true);
      for (const script of copy.querySelectorAll('script')) script.remove();
      return '<!doctype html>' + copy.outerHTML;`);
  } finally {
    await app.quit();
  }
  const inlined = html.replace(/<link rel="stylesheet" crossorigin="" href="(\/assets\/[^"]+\.css)">/g,
    (_, path) => `<style>${readFileSync(join(uiDist, path), 'utf8')}</style>`);
  if (inlined.includes('href="/assets/')) throw new Error('the home page links an asset the snapshot does not inline');
  const file = join(benchDir, 'home-snapshot.html');
  writeFileSync(file, withMarker(inlined, "window.webkit.messageHandlers.ready.postMessage('ready');"));
  return file;
}

function descendants(pid) {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(entry));
    } catch {
      // The process ended while we looked.
    }
  }
  const all = [pid];
  for (let i = 0; i < all.length; i++) all.push(...(children.get(all[i]) ?? []));
  return all;
}

function pssKiB(pids) {
  let total = 0;
  for (const pid of pids) {
    try {
      const match = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8').match(/^Pss:\s+(\d+) kB/m);
      if (match) total += Number(match[1]);
    } catch {
      // Gone, or not ours to read.
    }
  }
  return total;
}

async function measure(program, env) {
  const start = process.hrtime.bigint();
  const child = spawn(program.path, program.args, { env, stdio: ['ignore', 'pipe', 'ignore'] });
  let output = '';
  const firstScript = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`${program.path}: no first script within 30 s`)), 30000);
    child.stdout.on('data', (chunk) => {
      output += chunk;
      if (output.includes(program.marker)) {
        clearTimeout(timer);
        resolve(Number(process.hrtime.bigint() - start) / 1e6);
      }
    });
    child.once('exit', (code) => reject(new Error(`${program.path} ended with ${code}`)));
  });
  child.stdout.resume();
  await sleep(2000);  // the page settles: its remaining requests and first paints
  const pss = pssKiB(descendants(child.pid));
  const exited = new Promise((resolve) => child.once('exit', resolve));
  child.kill('SIGTERM');
  await exited;
  return { firstScript, pss };
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 === 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

mkdirSync(benchDir, { recursive: true });
const fakes = await startFakes();
const display = await startDisplay();
const home = makeHome();
try {
  mkdirSync(join(home.data, 'com.pelorin'), { recursive: true, mode: 0o700 });
  writeFileSync(join(home.data, 'com.pelorin', 'settings.json'), JSON.stringify({ riot_api_key: fakes.riotKey }),
    { mode: 0o600 });
  fakes.writeAppKey(home);
  const env = appEnvironment(home, display.display, { PELORIN_LOG: 'pelorin_lib=debug,info', ...fakes.env });
  const reference = join(build, 'bench/startup_reference');
  const programs = {
    pelorin: { path: buildMarkedPelorin(), args: [], marker: 'command=bench_first_script' },
    'same page': { path: reference, args: [await snapshotHomePage(home, display.display, fakes.env)], marker: 'first-script' },
    'one-line page': { path: reference, args: [], marker: 'first-script' },
  };
  const results = Object.fromEntries(Object.keys(programs).map((name) => [name, []]));
  // Each round turns the running order, so no program always meets the colder or the busier machine.
  const names = Object.keys(programs);
  for (let i = 0; i < runs; i++) {
    for (const name of [...names.slice(i % names.length), ...names.slice(0, i % names.length)]) {
      const result = await measure(programs[name], env);
      results[name].push(result);
      console.log(`run ${i + 1} ${name}: first script ${result.firstScript.toFixed(0)} ms, PSS ${(result.pss / 1024).toFixed(1)} MiB`);
    }
  }
  const summary = {};
  for (const [name, list] of Object.entries(results)) {
    summary[name] = { firstScript: median(list.map((r) => r.firstScript)), pss: median(list.map((r) => r.pss)) };
    console.log(`${name}: first script ${summary[name].firstScript.toFixed(0)} ms, PSS ${(summary[name].pss / 1024).toFixed(1)} MiB (median of ${runs})`);
  }
  for (const name of ['same page', 'one-line page']) {
    const target = name === 'same page' ? ` (target <= ${TARGET})` : '';
    console.log(`pelorin / reference with the ${name}: first script ${(summary.pelorin.firstScript / summary[name].firstScript).toFixed(3)}, ` +
      `PSS ${(summary.pelorin.pss / summary[name].pss).toFixed(3)}${target}`);
  }
} finally {
  display.stop();
  home.remove();
  fakes.stop();
}
