// Start-up benchmark: pelorin against a bare GTK + WebKit reference, side by side under one Xvfb.
// Measures the time from exec to the page's first script and the summed PSS of the program and its
// WebKit processes once the page has loaded; prints the medians and the ratios pelorin/reference.
// Usage: node bench/startup/run.mjs [runs]   (after scripts/build.sh release; builds build/bench-startup)
import { execFileSync, spawn } from 'node:child_process';
import { cpSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { appEnvironment, makeHome, root, startDisplay } from '../../tests/window/harness.mjs';

const runs = Number(process.argv[2] ?? 5);
const build = join(root, 'build/release');

// The reference reports an inline script at the end of its page. Pelorin's page has none, so the
// benchmark measures a pelorin built from the same sources whose embedded page differs only by that
// one inline script, posted to the command bridge and seen in the bridge's debug log.
function buildMarkedPelorin() {
  const dir = join(root, 'build/bench-startup');
  const marked = join(dir, 'marked-ui-dist');
  rmSync(marked, { recursive: true, force: true });
  cpSync(join(build, 'ui-dist'), marked, { recursive: true });
  const index = join(marked, 'index.html');
  const marker = "<script>window.webkit.messageHandlers.ipc.postMessage('{\"cmd\":\"bench_first_script\",\"args\":{}}');</script>";
  writeFileSync(index, readFileSync(index, 'utf8').replace('</body>', `${marker}</body>`));
  execFileSync('cmake', ['-S', root, '-B', dir, '-G', 'Ninja', '-DCMAKE_BUILD_TYPE=RelWithDebInfo',
    `-DPELORIN_UI_DIST=${marked}`, '-DBUILD_TESTING=OFF'], { stdio: 'ignore' });
  execFileSync('cmake', ['--build', dir, '--target', 'pelorin'], { stdio: 'inherit' });
  return join(dir, 'pelorin');
}

const programs = {
  reference: { path: join(build, 'bench/startup_reference'), marker: 'first-script' },
  pelorin: { path: buildMarkedPelorin(), marker: 'command=bench_first_script' },
};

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
  const child = spawn(program.path, [], { env, stdio: ['ignore', 'pipe', 'ignore'] });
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

const display = await startDisplay();
const home = makeHome();
try {
  const env = appEnvironment(home, display.display, { PELORIN_LOG: 'pelorin_lib=debug,info' });
  const results = { reference: [], pelorin: [] };
  // Each round swaps which program goes first, so neither always meets the colder or the busier machine.
  const names = Object.keys(programs);
  for (let i = 0; i < runs; i++) {
    for (const name of i % 2 === 0 ? names : [...names].reverse()) {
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
  const timeRatio = summary.pelorin.firstScript / summary.reference.firstScript;
  const memoryRatio = summary.pelorin.pss / summary.reference.pss;
  console.log(`ratio first script: ${timeRatio.toFixed(3)} (target <= 1.15)`);
  console.log(`ratio PSS: ${memoryRatio.toFixed(3)} (target <= 1.15)`);
} finally {
  display.stop();
  home.remove();
}
