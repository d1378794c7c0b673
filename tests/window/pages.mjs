// A pelorin window against the loopback fakes, with the Riot key installed, for the tests that open a
// player's pages directly at their address.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { App, makeHome, resultsDir, startDisplay, startFakes, waitFor } from './harness.mjs';

/** The player the fake back-end holds with matches, co-players, champions, and whom Riot has in a game. */
export const AB_CD = {
  path: '/p/Ab%20Cd/EUW',
  puuid: 'Fk1000000000-pelorin_fake-pelorin_fake-pelorin_fake-pelorin_fake-pelorin_fake-',
};

/** Starts the display, the fakes and pelorin (with `extraEnv`); `close()` ends them all. */
export async function openAgainstFakes(extraEnv = {}) {
  const display = await startDisplay();
  const fakes = await startFakes();
  mkdirSync(resultsDir, { recursive: true });
  const home = makeHome();
  fakes.writeAppKey(home);
  mkdirSync(join(home.data, 'com.pelorin'), { recursive: true, mode: 0o700 });
  writeFileSync(join(home.data, 'com.pelorin', 'settings.json'), JSON.stringify({ riot_api_key: fakes.riotKey }), {
    mode: 0o600,
  });
  const app = await App.launch(home, display.display, { ...fakes.env, ...extraEnv });
  const text = (selector) =>
    app.execute('const e = document.querySelector(arguments[0]); return e ? e.innerText.trim() : null;', [selector]);
  return {
    app,
    text,
    /** Opens the page at `path` (a full load) and waits until `selector` is drawn. */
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
