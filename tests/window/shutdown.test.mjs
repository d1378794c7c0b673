// Closing the window ends the program promptly even while the back-end never answers: the reads in
// flight are aborted instead of waiting out their time-out. Pelorin runs here without the WebDriver
// (which would end the process itself once its last window is gone), and its window is asked to
// close as a window manager asks when the user clicks its close button.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { appEnvironment, binary, closeWindow, makeHome, startDisplay, startFakes, waitFor } from './harness.mjs';

let display;
let fakes;
let home;
let silent;
const held = [];

before(async () => {
  display = await startDisplay();
  fakes = await startFakes();
  // A back-end that takes every connection and never says a word.
  silent = createServer((socket) => held.push(socket));
  await new Promise((resolve) => silent.listen(0, '127.0.0.1', resolve));
  home = makeHome();
  fakes.writeAppKey(home);
  mkdirSync(join(home.data, 'com.pelorin'), { recursive: true, mode: 0o700 });
  writeFileSync(join(home.data, 'com.pelorin', 'settings.json'), JSON.stringify({ riot_api_key: fakes.riotKey }), {
    mode: 0o600,
  });
});

after(() => {
  for (const socket of held) socket.destroy();
  silent?.close();
  display?.stop();
  fakes?.stop();
  home?.remove();
});

// A stalled read ends at its 30 s time-out, which started at most one 100 ms poll before the stall was
// seen: a program that waits for it cannot end within 27 s of that moment. Ending within them shows that
// the reads were aborted, and leaves the window's start, the close and the GTK and WebKit teardown all
// the time a loaded machine needs.
const BOUND_MS = 27000;

test('closing the window ends the process well before the stalled back-end reads time out', async () => {
  const env = appEnvironment(home, display.display, {
    ...fakes.env,
    SOLVANE_API_URL: `http://127.0.0.1:${silent.address().port}`,
  });
  const pelorin = spawn(binary, [], { env, stdio: 'ignore' });
  const ended = new Promise((resolve) => pelorin.once('exit', (code, signal) => resolve({ code, signal })));
  try {
    // The home page asks the back-end for its seasons and recent targets: those reads now hang.
    await waitFor('a stalled back-end read', () => held.length > 0, 20000);
    const bound = new Promise((resolve) => setTimeout(() => resolve(null), BOUND_MS).unref());
    await waitFor('the window to take the close', () => closeWindow('Pelorin', env));
    const exit = await Promise.race([ended, bound]);
    assert.ok(exit, `pelorin still ran ${BOUND_MS} ms after a back-end read stalled`);
    assert.deepEqual(exit, { code: 0, signal: null });
  } finally {
    if (pelorin.exitCode === null && pelorin.signalCode === null) pelorin.kill('SIGKILL');
  }
});
