// The key's file survives the program being killed while it saves: SIGKILL at random moments of
// (1) a loop of saves through the program's settings store (tests/tools/settings_saver) and
// (2) the real window saving keys from its page. After each kill settings.json parses, holds the
// key it held before or one saved since, and keeps the file's other entries. Prints the figures;
// exits non-zero on any failure.
//   node tests/reliability/durability.mjs [TOOL_KILLS] [WINDOW_KILLS]   (after scripts/build.sh release)
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { App, binary, makeHome, startDisplay } from '../window/harness.mjs';

const toolKills = Number(process.argv[2] ?? 400);
const windowKills = Number(process.argv[3] ?? 30);
const saver = join(dirname(binary), 'tests', 'settings_saver');
const failures = [];
let filesChecked = 0;
let windowSaves = 0;
let leftovers = 0;

/**
 * Checks the settings file after a kill: it parses, keeps `other`, and its key is `before` or
 * `prefix` + a number in [low, high]. Answers the key found.
 */
function checkFile(file, { before, prefix, low, high }, what) {
  filesChecked += 1;
  let settings;
  try {
    settings = JSON.parse(readFileSync(file, 'utf8'));
  } catch (err) {
    failures.push(`${what}: settings.json does not parse: ${err.message}`);
    return null;
  }
  const key = settings.riot_api_key;
  const n = typeof key === 'string' && key.startsWith(prefix) ? Number(key.slice(prefix.length)) : NaN;
  if (key !== before && !(n >= low && n <= high)) {
    failures.push(`${what}: the key is ${JSON.stringify(key)}, expected ${before} or ${prefix}${low}..${high}`);
  }
  if (settings.other !== 'kept') failures.push(`${what}: the other entry is ${JSON.stringify(settings.other)}`);
  return key;
}

/** The temporary files that killed saves left beside settings.json (counted, then removed). */
function sweepLeftovers(folder) {
  for (const name of readdirSync(folder)) {
    if (name.startsWith('settings.json.')) {
      leftovers += 1;
      rmSync(join(folder, name));
    }
  }
}

const writeStart = (file, key) =>
  writeFileSync(file, JSON.stringify({ riot_api_key: key, other: 'kept' }), { mode: 0o600 });

// ---- The settings store in a loop ----------------------------------------------------------------

async function killSaver(round, dir) {
  const file = join(dir, 'settings.json');
  const prefix = `RGAPI-durability-${round}-`;
  writeStart(file, `${prefix}0`);
  const child = spawn(saver, [dir, prefix], { stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '';
  let err = '';
  child.stdout.on('data', (c) => (out += c));
  child.stderr.on('data', (c) => (err += c));
  const ended = new Promise((r) => child.once('close', (code, signal) => r({ code, signal })));
  // From the first save on: a kill falls anywhere in a save, or between two.
  await sleep(Math.random() * 40);
  child.kill('SIGKILL');
  const { signal } = await ended;
  if (signal !== 'SIGKILL') failures.push(`saver ${round}: ended by itself (${err.trim()})`);
  const reported = [...out.matchAll(/^saved (\d+)$/gm)].map((m) => Number(m[1]));
  const last = reported.at(-1) ?? 0;
  checkFile(file, { before: `${prefix}0`, prefix, low: last, high: last + 1 }, `saver kill ${round} (after save ${last})`);
  sweepLeftovers(dir);
  return last;
}

// ---- The real window -----------------------------------------------------------------------------

// Saves keys one after the other from the page, as the settings page does; `__saved` is the last
// one the program acknowledged.
const SAVE_LOOP = `
  window.__saved = 0;
  (async () => {
    for (let n = 1; ; n += 1) {
      const reply = JSON.parse(await window.webkit.messageHandlers.ipc.postMessage(
        JSON.stringify({ cmd: 'set_api_key', args: { key: arguments[0] + n } })));
      if (!reply.ok) { window.__saveError = reply.error; return; }
      window.__saved = n;
    }
  })();
  return true;`;

/** The pelorin that the driver started (the driver's child). */
function pelorinPid(driverPid) {
  for (const task of readdirSync(`/proc/${driverPid}/task`)) {
    for (const child of readFileSync(`/proc/${driverPid}/task/${task}/children`, 'utf8').split(' ').filter(Boolean)) {
      if (readFileSync(`/proc/${child}/cmdline`, 'utf8').split('\0')[0] === binary) return Number(child);
    }
  }
  return null;
}

/** One run of the window killed while its page saves; answers the key the file then holds. */
async function killWindow(round, home, display) {
  const folder = join(home.data, 'com.pelorin');
  const file = join(folder, 'settings.json');
  const before = JSON.parse(readFileSync(file, 'utf8')).riot_api_key;
  const prefix = `RGAPI-window-${round}-`;
  const app = await App.launch(home, display);
  try {
    await app.navigate('pelorin://localhost/');
    // The key the last kill left is loaded.
    const has = JSON.parse(await app.postMessage(JSON.stringify({ cmd: 'has_api_key', args: {} })));
    if (!(has.ok && has.value === true)) failures.push(`window ${round}: the stored key was not loaded: ${JSON.stringify(has)}`);
    await app.execute(SAVE_LOOP, [prefix]);
    await sleep(50 + Math.random() * 400);
    const pid = pelorinPid(app.driver.pid);
    const { saved, error } = await app.execute('return { saved: window.__saved, error: window.__saveError ?? null };');
    if (error) failures.push(`window ${round}: a save failed: ${error}`);
    windowSaves += saved;
    if (pid === null) {
      failures.push(`window ${round}: pelorin's process was not found`);
      return false;
    }
    process.kill(pid, 'SIGKILL');
    await waitGone(pid);
    // The page goes on saving between the look at its count and the kill: any later key will do.
    checkFile(file, { before, prefix, low: Math.max(saved, 1), high: Infinity }, `window kill ${round} (after save ${saved})`);
    sweepLeftovers(folder);
    return true;
  } finally {
    await app.stopDriver();
  }
}

async function waitGone(pid) {
  for (;;) {
    try {
      process.kill(pid, 0);
    } catch {
      return;
    }
    await sleep(20);
  }
}

// ---- The run -------------------------------------------------------------------------------------

const started = Date.now();
const dir = mkdtempSync(join(tmpdir(), 'pelorin-durability-'));
let saves = 0;
let windowDone = 0;
try {
  for (let round = 1; round <= toolKills; round += 1) saves += await killSaver(round, dir);
  const display = await startDisplay();
  const home = makeHome();
  try {
    mkdirSync(join(home.data, 'com.pelorin'), { recursive: true, mode: 0o700 });
    writeStart(join(home.data, 'com.pelorin', 'settings.json'), 'RGAPI-window-0-0');
    for (let round = 1; round <= windowKills; round += 1) {
      if (await killWindow(round, home, display.display)) windowDone += 1;
    }
  } finally {
    display.stop();
    home.remove();
  }
} catch (err) {
  failures.push(`the run stopped: ${err.stack ?? err}`);
} finally {
  rmSync(dir, { recursive: true, force: true });
}

console.log(`durability: ${Math.round((Date.now() - started) / 1000)} s`);
console.log(`  kills of the key-saving loop: ${toolKills} (${saves} saves completed between them)`);
console.log(`  kills of the real window while its page saved keys: ${windowDone} of ${windowKills} (${windowSaves} saves acknowledged to the page before them)`);
console.log(`  settings files checked: ${filesChecked}; temporary files left behind by killed saves: ${leftovers}`);
if (failures.length > 0) {
  console.log(`\nFAILED (${failures.length}):\n  ${failures.slice(0, 40).join('\n  ')}`);
  process.exit(1);
}
console.log('durability: every file parsed and held the old or a new key');
process.exit(0);
