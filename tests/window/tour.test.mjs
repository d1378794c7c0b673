// One user's tour of the program in the real window, in one pelorin run with everything logged:
// the first start without a Riot key, the key saved, a crawl, every page of the player, the live
// page with this computer's champion select and then with the game, a match and its tabs. Each page
// is drawn with data, shows no NaN, raises no error in the page; no secret reaches the log or the
// page's console.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { App, makeHome, resultsDir, startDisplay, startFake, startFakes, waitFor } from './harness.mjs';
import { AB_CD, ELODIE, historyRowLinks, liveTeamRows, submitAbCdCrawl, waitForAbCdPage, where } from './pages.mjs';

let display;
let fakes;
let client;
let home;
let app;
let lobbyPassword;
let shot = 0;
let started;

before(async () => {
  display = await startDisplay();
  fakes = await startFakes();
  client = await startFake('fake_league_client_server', ['--local-puuid', AB_CD.puuid], /listening (\d+) (\S+)\n/);
  const lockfile = readFileSync(join(client.match[2], 'Riot Games', 'League of Legends', 'lockfile'), 'utf8');
  lobbyPassword = lockfile.split(':')[3];
  home = makeHome();
  // The installation holds the back-end's key; the user has no Riot key yet.
  fakes.writeAppKey(home);
  started = Date.now();
  app = await App.launch(home, display.display, { ...fakes.env, LOCALAPPDATA: client.match[2], PELORIN_LOG: 'debug' });
});

after(async () => {
  await app?.quit();
  display?.stop();
  fakes?.stop();
  client?.stop();
  home?.remove();
});

// Records in the page what a person would see in the developer console: uncaught errors, rejected
// promises nobody handled, and every console line. The page is one document for the whole tour.
const CAPTURE = `
  if (window.__tour) return false;
  const tour = { errors: [], console: [] };
  const asText = (value) => {
    if (value instanceof Error) return value.name + ': ' + value.message + '\\n' + (value.stack ?? '');
    if (typeof value === 'object' && value !== null) {
      try { return JSON.stringify(value); } catch { return String(value); }
    }
    return String(value);
  };
  for (const level of ['log', 'info', 'warn', 'debug', 'error']) {
    const original = console[level].bind(console);
    console[level] = (...args) => {
      const text = args.map(asText).join(' ');
      tour.console.push(level + ': ' + text);
      if (level === 'error') tour.errors.push('console.error: ' + text);
      original(...args);
    };
  }
  window.addEventListener('error', (e) => tour.errors.push('error: ' + e.message + ' at ' + e.filename + ':' + e.lineno));
  window.addEventListener('unhandledrejection', (e) => tour.errors.push('unhandledrejection: ' + asText(e.reason)));
  window.__tour = tour;
  return true;`;

// What the page shows, tooltips and chart labels included.
const SHOWN_TEXT = `
  const titles = [...document.querySelectorAll('[title], [aria-label]')]
    .map((e) => (e.getAttribute('title') ?? '') + ' ' + (e.getAttribute('aria-label') ?? ''));
  const svg = [...document.querySelectorAll('svg text')].map((t) => t.textContent);
  return [document.body.innerText, ...titles, ...svg].join('\\n');`;

/** Installs the capture (the tour's first page) or checks it is still there (every later one). */
async function capture({ install = false } = {}) {
  const installed = await app.execute(CAPTURE);
  assert.equal(installed, install, install ? 'the capture was already there' : 'the page was reloaded: the capture is gone');
}

/**
 * The checks every page of the tour passes once it has drawn its data: no NaN or undefined shown,
 * no error in the page since the last page's checks; then its screenshot.
 */
async function pageIsSound(name) {
  await capture();
  const shown = await app.execute(SHOWN_TEXT);
  const faults = shown.split('\n').filter((line) => /\bNaN\b|\bundefined\b/.test(line));
  assert.deepEqual(faults, [], `${name} shows NaN or undefined`);
  assert.deepEqual(await app.execute('return window.__tour.errors.splice(0);'), [], `${name} raised an error`);
  await app.screenshot(nextShot(name));
}

/** Where the tour's next screenshot goes: tour-NN-name.png. */
function nextShot(name) {
  shot += 1;
  return join(resultsDir, `tour-${String(shot).padStart(2, '0')}-${name}.png`);
}

const text = (selector) =>
  app.execute('const e = document.querySelector(arguments[0]); return e ? e.innerText.trim() : null;', [selector]);
const present = (selector) => app.execute('return !!document.querySelector(arguments[0]);', [selector]);
const count = (selector) => app.execute('return document.querySelectorAll(arguments[0]).length;', [selector]);

/** Clicks the player's tab of that label in the bar under the header, and waits for its page. */
async function openTab(label, path, selector) {
  const [tab] = await app.execute(
    'return [...document.querySelectorAll("nav a")].filter((a) => a.innerText.trim() === arguments[0]).map((a) => a.getAttribute("href"));',
    [label],
  );
  assert.equal(tab, `${path}?season=2026`, label);
  await app.click(await app.find(`nav a[href="${tab}"]`));
  await app.waitForPage(path);
  await waitFor(selector, () => present(selector), 30000);
}

describe('a tour of the program', () => {
  test('the first start asks for the Riot key', async () => {
    await app.navigate('pelorin://localhost/');
    await app.waitForPage('/setup');
    // The settings page's code arrives on its first visit.
    await waitFor('the settings page', async () => (await text('h1')) === 'CONFIGURE\nRIOT KEY.');
    await capture({ install: true });
    // No key is stored yet, so nothing says one would be replaced.
    assert.doesNotMatch(await text('main'), /déjà enregistrée/);
    // The home page was not drawn on the way here: it would have asked the back-end for its lists.
    assert.doesNotMatch(app.logText(), /invoke command=get_recent_targets/);
    assert.ok(await present('form input[type="password"]'));
    await pageIsSound('setup');
  });

  test('the key typed and saved leads home', async () => {
    await app.type(await app.find('form input[type="password"]'), fakes.riotKey);
    await app.click(await app.find('form:has(input[type="password"]) button[type="submit"]'));
    await app.waitForPage('/');
    await waitFor('the home page', async () => (await text('h1')) === 'STAT YOUR\nGAMES.');
    await waitFor('the season list', () => app.execute("return document.querySelector('main select').value === '2026';"));
    // The back-end's recent targets, with their rank and game count.
    await waitFor('the recent targets', () => present('main section a[href^="/p/"]'));
    assert.match(await text('main section'), /^RECENT TARGETS\n[\s\S]*#[\s\S]*·/);
    await pageIsSound('home');
  });

  test('a crawl shows its progress box and the quota meter, then opens the player page', async () => {
    // Everything the progress box showed, as the page drew it.
    await app.execute(`
      window.__crawlSeen = [];
      new MutationObserver(() => {
        const box = document.querySelector('[data-testid="crawl-progress"]');
        if (box === null) return;
        const bar = box.querySelector('.h-2 > div');
        const seen = box.innerText.trim().replace(/\\s+/g, ' ') + (bar ? ' @' + bar.style.width : '');
        if (window.__crawlSeen.at(-1) !== seen) window.__crawlSeen.push(seen);
      }).observe(document.body, { childList: true, subtree: true, characterData: true, attributes: true });`);
    await submitAbCdCrawl(app);
    // Seen while the crawl runs, if it has not ended already.
    const crawlShot = nextShot('crawl');
    if (await present('[data-testid="crawl-progress"]')) await app.screenshot(crawlShot);
    await waitForAbCdPage(app);
    const seen = await app.execute('return window.__crawlSeen;');
    // Phases follow each other faster than frames: which ones were drawn varies, not that the box
    // came up while the crawl ran, that its bar matched its count, and that it ended on the total.
    const shown = JSON.stringify(seen);
    assert.ok(seen.length >= 2, shown);
    for (const [, done, total, width] of seen.map((s) => s.match(/ (\d+) \/ (\d+) @([\d.]+)%$/)).filter(Boolean)) {
      assert.equal(Number(width), (Number(done) / Number(total)) * 100, shown);
    }
    assert.match(seen.at(-1), /^TERMINÉ (\d+) \/ \1 @100%$/, shown);
    assert.notEqual(seen.at(-1), 'TERMINÉ 0 / 0 @100%', shown);
    // The header's meter counts the crawl's requests against Riot's two-minute window.
    const meter = await waitFor('the quota meter', async () => {
      const used = await text('header [title^="Quota"] .num');
      return /^\d+\/100$/.test(used ?? '') && Number(used.split('/')[0]) > 0 && used;
    });
    assert.match(meter, /^\d+\/100$/);
  });

  test('the player page', async () => {
    await waitFor('the history rows', () => present('[data-section="04"] a[href^="/m/"]'), 30000);
    assert.equal(await text('h1'), 'AB CD#EUW');
    assert.equal(await text('nav a[aria-current="page"]'), 'OVERVIEW');
    assert.equal(await text('[data-rank="RANKED_SOLO_5x5"]'), 'SOLO/DUO\nGOLD II\n41 LP · 53% WR (20W 18L)');
    assert.equal(await text('[data-tile="KDA AVG"]'), 'KDA AVG\n1.67');
    assert.match(await text('[data-champion="DrMundo"]'), /DR ?MUNDO/i);
    await waitFor('the live banner', () => present('[data-testid="live-banner"]'));
    await pageIsSound('player');
  });

  // The two tables of the player, each under its tab: a row the back-end holds once the crawl has
  // added the newest game (won beside Élodie).
  for (const [name, tab, row, title, cells] of [
    ['coplayers', 'CO-JOUEURS', `tr[data-puuid="${ELODIE}"]`, 'JOUEURS CROISÉS', ['Élodie#FR1', '2', '1-0', '100%', '0-1', '0%', '▸']],
    ['champions', 'CHAMPIONS', 'tr[data-champion="Vayne"]', 'ALL CHAMPIONS', ['Vayne', '3', '0%', '0.40', '2.0/5.0/0.0', '7.7', '13k', '20']],
  ]) {
    test(`the ${name}`, async () => {
      await openTab(tab, `${AB_CD.path}/${name}`, `tbody ${row}`);
      assert.equal(await text('h1'), title);
      assert.deepEqual(
        await app.execute('return [...document.querySelectorAll(`tbody ${arguments[0]} td`)].map((td) => td.innerText.trim());', [row]),
        cells,
      );
      await pageIsSound(name);
    });
  }

  test('the history with its activity calendar: a day chosen, the calendar copied', async () => {
    await openTab('HISTORIQUE', `${AB_CD.path}/lp-gains`, '[data-testid=history-list] a[href^="/m/"]');
    assert.equal(await text('h1'), 'HISTORIQUE · AB CD');
    assert.match(await text('[data-testid=activity-calendar]'), /GAMES JOUÉES\n\d+\n/);
    const rows = (await historyRowLinks(app)).length;
    assert.ok(rows > 0);
    // The latest day with games in the calendar, as a person would pick it.
    const [day, dayLabel] = await app.execute(
      'return [...document.querySelectorAll("[data-date]")].filter((c) => / · \\d+ games · /.test(c.title)).map((c) => [c.dataset.date, c.title.split(" · ")[0]]).at(-1) ?? [];',
    );
    assert.ok(day, 'no day with games in the calendar');
    await app.click(await app.find(`[data-date="${day}"]`));
    await waitFor('the day filter', async () => (await text('[data-section="02"] header')).includes(`FILTRÉ ${day}`));
    assert.ok((await historyRowLinks(app)).length > 0);
    assert.equal(await text('[data-testid="calendar-chip"]'), `✕ FILTRE ${dayLabel}`.toUpperCase());
    await pageIsSound('history-day');

    // The button shows its outcome for under two seconds: the page notes every label it takes, so a
    // slow poll cannot miss it.
    const copyButton = 'button[title="Copier la heatmap en PNG dans le presse-papier"]';
    await app.execute(`
      const button = document.querySelector(arguments[0]);
      window.__copyLabels = [];
      new MutationObserver(() => window.__copyLabels.push(button.innerText.trim()))
        .observe(button, { childList: true, characterData: true, subtree: true });`, [copyButton]);
    await app.click(await app.find(copyButton));
    const copy = await waitFor('the copy to end', () =>
      app.execute('return window.__copyLabels.find((label) => ["✓ COPIED", "✕ ERROR"].includes(label)) ?? null;'), 30000);
    assert.equal(copy, '✓ COPIED');
    // The system clipboard holds the tile drawn at twice its size, the chosen day in its own colour.
    const image = nextShot('clipboard');
    execFileSync('/usr/bin/python3', [join(import.meta.dirname, 'clipboard_png.py'), image], {
      env: { ...process.env, DISPLAY: display.display },
    });
    const tile = await app.execute(`
      const tile = document.querySelector('[data-testid=activity-calendar]').getBoundingClientRect();
      const cell = document.querySelector('[data-date="' + arguments[0] + '"]');
      const box = cell.getBoundingClientRect();
      return { width: tile.width, height: tile.height, x: Math.round((box.x + box.width / 2 - tile.x) * 2),
               y: Math.round((box.y + box.height / 2 - tile.y) * 2), colour: getComputedStyle(cell).backgroundColor };`, [day]);
    const [width, height, pixel] = execFileSync('convert', [image, '-format', `%w %h %[pixel:p{${tile.x},${tile.y}}]`, 'info:'], {
      encoding: 'utf8',
    }).split(' ');
    // Give or take a scrollbar's width: the copy is laid out in a page that shows none.
    assert.ok(Math.abs(width - tile.width * 2) <= 24 && Math.abs(height - tile.height * 2) <= 24, `${width}×${height} for ${JSON.stringify(tile)}`);
    assert.deepEqual(pixel.match(/\d+/g).slice(0, 3), tile.colour.match(/\d+/g).slice(0, 3), `the chosen day is ${pixel} in the image`);
    await pageIsSound('history-copied');
  });

  test('the live page with this computer\'s champion select, then with the game once the client is gone', async () => {
    await openTab('LIVE', `${AB_CD.path}/live`, '[data-testid="lobby"]');
    assert.match(await text('[data-testid="updated"]'), /^maj \d+ s · refresh 15 s \(champ select\)$/);
    assert.deepEqual(await liveTeamRows(app, 'ÉQUIPE BLEUE'), [
      '(non révélé) jamais indexé',
      'Ab Cd#EUW · TOI G2 41 LP 6 games indexées PROFIL →',  // the back-end's profile of this player, after the crawl
      '(non révélé) jamais indexé',
      '(non révélé) jamais indexé',
      '(non révélé) jamais indexé',
    ]);
    await pageIsSound('live-lobby');

    // The champion select ends and the client closes: the page's next look finds Riot's game.
    client.stop();
    await waitFor('the live game', () => present('[data-testid="live-game"]'), 40000);
    assert.ok(!(await present('[data-testid="lobby"]')));
    assert.match(await text('[data-testid="updated"]'), /^maj \d+ s · refresh 60 s \(game\)$/);
    const minutes = Number((await text('[data-testid="clock"]')).split(':')[0]);
    assert.ok(minutes >= 10 && minutes < 60, String(minutes));
    const players = [...(await liveTeamRows(app, 'ÉQUIPE BLEUE')), ...(await liveTeamRows(app, 'ÉQUIPE ROUGE'))];
    assert.equal(players.length, 10);
    assert.equal(players.filter((r) => r.startsWith('Ab Cd#EUW · TOI')).length, 1, players.join('\n'));
    await pageIsSound('live-game');
  });

  test('a match from the history, its four tabs, and back', async () => {
    await openTab('HISTORIQUE', `${AB_CD.path}/lp-gains`, '[data-testid=history-list] a[href^="/m/"]');
    // The crawl's games: the last one uploaded was played the day before this season began.
    await app.click(await app.find('main select option[value="all"]'));
    await waitFor('all seasons', async () => (await where(app)) === `${AB_CD.path}/lp-gains`);
    const href = await waitFor('the crawled game', async () =>
      (await historyRowLinks(app)).find((link) => link.startsWith('/m/EUW1_7000000001?')));
    await app.click(await app.find(`[data-testid=history-list] a[href="${href}"]`));
    await waitFor('the match page', async () => (await where(app)) === href);
    await waitFor('the scoreboards', () => app.execute('return document.querySelectorAll("[data-scoreboard] [data-puuid]").length === 10;'), 30000);
    assert.match(await text('[data-testid="match-header"]'), /^← BACK\s+TO ROOT PROFILE\n·\n/);
    assert.match(await text('[data-testid="root-row"]'), /(VICTORY|DEFEAT)[\s\S]*\d+:\d\d[\s\S]*\d+\s*\/\s*\d+\s*\/\s*\d+/);
    await pageIsSound('match-overview');

    await app.click(await app.find('[data-tab="build"]'));
    await waitFor('the build tab', async () => (await where(app)) === `${href}&tab=build`);
    await waitFor('the build order', () => present('[data-build-group]'), 30000);
    assert.match(await text('[data-testid="card-header"]'), / · Lvl \d+ · /);
    assert.equal(await count('[data-slot-row]'), 4);
    await pageIsSound('match-build');

    await app.click(await app.find('[data-tab="graphiques"]'));
    await waitFor('the stats tab', async () => (await where(app)) === `${href}&tab=graphiques`);
    await waitFor('the damage bars', async () => (await count('[data-stat-row]')) === 10);
    assert.equal(await text('[data-testid="stat-chart"] h2'), 'DÉGÂTS TOTAUX');
    await pageIsSound('match-stats');

    await app.click(await app.find('[data-tab="timeline"]'));
    await waitFor('the timeline list', async () => (await count('[data-testid="timeline-tab"] div[data-event-key]')) > 0, 30000);
    assert.equal(await count('[data-testid="minimap"] g[data-event-key]'), await count('[data-testid="timeline-tab"] div[data-event-key]'));
    await pageIsSound('match-timeline');

    await app.execute('window.scrollTo(0, 0);');
    await app.click(await app.find('[data-testid="match-header"] button'));
    await waitFor('the history again', async () => (await where(app)) === `${AB_CD.path}/lp-gains`);
    await waitFor('the history rows', async () => (await historyRowLinks(app)).includes(href), 30000);
    assert.equal(await text('h1'), 'HISTORIQUE · AB CD');
    await pageIsSound('history-again');
  });

  test('no secret reached the log or the page\'s console', async (t) => {
    const pageConsole = await app.execute('return window.__tour.console;');
    // Ended first, so that the log holds all pelorin wrote.
    const ended = app;
    app = undefined;
    await ended.quit();
    const log = ended.logText();
    // The whole run logged at debug: every request the tour caused is in it.
    assert.match(log, / DEBUG pelorin_lib::riot::client: GET /);
    assert.match(log, / DEBUG pelorin_lib::shell::bridge: invoke command=get_champ_select_lobby/);
    const secrets = { 'the Riot key': fakes.riotKey, 'the back-end application key': fakes.appKey, 'the League client password': lobbyPassword };
    const logLines = log.split('\n');
    const found = Object.entries(secrets).map(([name, secret]) => ({
      name,
      secret,
      log: logLines.filter((line) => line.includes(secret)),
      console: pageConsole.filter((line) => line.includes(secret)),
    }));
    // The figures first, so that a run that finds a secret still says how much it read.
    const leaks = found.reduce((sum, f) => sum + f.log.length + f.console.length, 0);
    t.diagnostic(`tour: ${Math.round((Date.now() - started) / 1000)} s, ${logLines.length} log lines, ${pageConsole.length} console lines, ${leaks} with a secret`);
    for (const { name, secret, log: inLog, console: inConsole } of found) {
      assert.ok(secret.length >= 8, name);
      assert.deepEqual(inLog, [], `${name} is in pelorin's log`);
      assert.deepEqual(inConsole, [], `${name} is in the page's console`);
    }
  });
});
