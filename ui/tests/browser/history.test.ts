import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it, onTestFinished } from 'vitest';
import { toLocalIsoDate } from '../../lib/calendar';
import { MATCH_WITH_TIMELINE, matchDetailFixture, matchTimelineFixture } from '../fixtures/match';
import { rateLimit, recentTargets, seasons } from './fixtures/data';
import { matchEntry } from '../fixtures/matches';
import { activityOf, historyGames } from './fixtures/history';
import { profile } from './fixtures/player';
import { SHOTS, browserSuite, fail, ok } from './harness';

const NOVA = 'puuid-nova';
// Games of the running season, the newest an hour ago.
const NEWEST = Date.now() - 3600_000;
const games45 = historyGames(45, NEWEST);

const suite = browserSuite({
  has_api_key: ok(true),
  get_rate_limit_status: ok(rateLimit),
  get_seasons: ok(seasons),
  get_recent_targets: ok(recentTargets),
  get_profile_by_riot_id: ok(profile()),
  get_activity_timeline: ok(activityOf(games45)),
  get_match_history: ok(games45),
});

const PATH = '/p/Nova%20Pulse/EUW/lp-gains';
const rows = (page: Page) => page.locator('[data-testid=history-list] a[href^="/m/"]');
const text = (page: Page, selector: string) => page.locator(selector).first().innerText();
const gamesHeader = (page: Page) => text(page, '[data-section="02"] header');

describe('history page', () => {
  it('loads the profile, then up to 5,000 games, and draws the page', async () => {
    // The page's clock stands at 2025-06-15 12:00 UTC, 45 days and 14 hours after the running
    // season began (2025-04-30 22:00 UTC): the window counts 46 days, and today is 2025-06-15.
    const now = Date.UTC(2025, 5, 15, 12);
    const games = historyGames(45, now - 3600_000);
    const t = await suite.start(
      `${PATH}?season=S2025_2`,
      { get_profile_by_riot_id: 'hold', get_activity_timeline: ok(activityOf(games)), get_match_history: 'hold' },
      (page) => page.clock.setFixedTime(now),
    );
    const { page } = t;
    // The clock belongs to the browser context: the pages of later tests get the real time again.
    onTestFinished(() => page.clock.setSystemTime(Date.now()));
    await page.getByText('LOADING ····').waitFor();
    expect(await t.commands('get_match_history')).toEqual([]);
    await t.release('get_profile_by_riot_id', ok(profile()));
    // With the profile there and the games not yet, the page still says it loads: no count of 0.
    await expect.poll(() => t.commands('get_match_history')).toHaveLength(1);
    await page.evaluate(() => new Promise((frame) => requestAnimationFrame(frame)));
    expect(await page.getByText('LOADING ····').count()).toBe(1);
    expect(await page.locator('main').innerText()).not.toMatch(/\dG\b|Tous champions|GAMES|AFFICHÉS/);
    await page.screenshot({ path: join(SHOTS, 'history-loading.png'), fullPage: true });
    await page.setViewportSize({ width: 1024, height: 720 });
    await page.screenshot({ path: join(SHOTS, 'history-loading-1024.png'), fullPage: true });
    await page.setViewportSize({ width: 1280, height: 800 });
    await t.release('get_match_history', ok(games));
    await rows(page).first().waitFor();

    expect(await t.commands('get_profile_by_riot_id')).toEqual([{ riotId: 'Nova Pulse#EUW', seasonCode: 'S2025_2' }]);
    // The calendar's days come from the games: the back-end's activity is not asked for.
    expect(await t.commands('get_activity_timeline')).toEqual([]);
    expect(await t.commands('get_match_history')).toEqual([{ puuid: NOVA, seasonCode: 'S2025_2', limit: 5000 }]);

    expect(await text(page, 'h1')).toBe('HISTORIQUE · NOVA PULSE');
    expect(await page.locator('[data-testid=queue-filters] button').allInnerTexts()).toEqual([
      'TOUTES 45G',
      'SOLO/DUO 34G',
      'FLEX 11G',
    ]);
    expect(await page.locator('[data-testid=role-filters] button[aria-pressed]').allInnerTexts()).toEqual([
      'All',
      'Top',
      'Jungle',
      'Mid',
      'Bot',
      'Support',
    ]);
    expect(await page.getByRole('button', { name: /^Tous champions \(8\)/ }).count()).toBe(1);
    expect(await page.getByRole('button', { name: '✕ RESET' }).isDisabled()).toBe(true);
    expect(await text(page, '[data-section="01"] header')).toBe('01\nACTIVITÉ\n// 46 JOURS\n⇄ COMPARER 2 SAISONS');
    expect(await gamesHeader(page)).toBe('02\nGAMES\n// TOUTES · 45 GAMES\n20 / 45 AFFICHÉS');
    expect(await page.locator('[data-testid=calendar-grid] [data-date]').last().getAttribute('data-date')).toBe('2025-06-15');
    expect(await text(page, '[data-testid=day-group]')).toMatch(
      /^[A-ZÉÛ]+ \d\d [A-ZÉÛ]+ \d{4}\n·\n\d+ games · \d+W \d+L · \d+%\n·\n(\d+h )?\d+min/,
    );
    expect(await rows(page).first().getAttribute('href')).toBe(`/m/EUW1_9000000?root=${NOVA}`);
    await page.screenshot({ path: join(SHOTS, 'history.png'), fullPage: true });
  });

  it('shows the error of a failed load in place of the page', async () => {
    const t = await suite.start(PATH, { get_profile_by_riot_id: fail('not found') });
    const alert = t.page.getByRole('alert');
    await alert.waitFor();
    expect(await alert.innerText()).toBe('not found');
    expect(await alert.evaluate((e) => getComputedStyle(e).color)).toBe('rgb(255, 61, 138)');
    expect(await t.page.locator('nav').innerText()).toMatch(/^NOVA PULSE#EUW/);
    expect(await t.commands('get_match_history')).toEqual([]);
  });

  it('shows 20 more games per LOAD MORE until the list ends', async () => {
    const t = await suite.start(PATH);
    const { page } = t;
    await rows(page).first().waitFor();
    expect(await rows(page).count()).toBe(20);
    await page.getByRole('button', { name: '▼ LOAD MORE 20' }).click();
    await expect.poll(() => rows(page).count()).toBe(40);
    expect(await text(page, '[data-testid=shown-count]')).toBe('40 / 45 AFFICHÉS');
    await page.getByRole('button', { name: '▼ LOAD MORE 5' }).click();
    await expect.poll(() => rows(page).count()).toBe(45);
    expect(await page.getByRole('button', { name: /LOAD MORE/ }).count()).toBe(0);
    // Newest first across the day groups.
    const hrefs = await rows(page).evaluateAll((links) => links.map((a) => a.getAttribute('href')));
    expect(hrefs).toEqual(games45.map((g) => `/m/${g.matchId}?root=${NOVA}`));

    // A filter shows the first page again.
    await page.getByRole('button', { name: 'Mid', exact: true }).click();
    const mid = games45.filter((g) => g.position === 'MIDDLE').length;
    await expect.poll(() => text(page, '[data-testid=shown-count]')).toBe(`${mid} / ${mid} AFFICHÉS`);
    await page.getByRole('button', { name: 'All', exact: true }).click();
    await expect.poll(() => rows(page).count()).toBe(20);
  });

  it('returns from a match to the month, comparison and 40 games it showed, at their scroll position, by ← BACK and by the history', async () => {
    // 120 games up to 1 July 2025 at 20:00 UTC: a few in July, the others in June.
    const now = Date.UTC(2025, 6, 1, 20);
    const games = historyGames(120, now);
    const t = await suite.start(
      PATH,
      {
        get_match_history: ok(games),
        get_match_detail: ok(matchDetailFixture(MATCH_WITH_TIMELINE)),
        get_match_timeline: ok(matchTimelineFixture(MATCH_WITH_TIMELINE)),
      },
      (p) => p.clock.setFixedTime(now),
    );
    const { page } = t;
    onTestFinished(() => page.clock.setSystemTime(Date.now()));
    await rows(page).first().waitFor();
    await page.locator('[data-month="2025-5"]').click();
    await expect.poll(() => gamesHeader(page)).toMatch(/^02\nGAMES\n\/\/ TOUTES · 1\d\d GAMES · FILTRÉ MOIS 6\/2025\n/);
    await page.getByRole('button', { name: '⇄ COMPARER 2 SAISONS' }).click();
    await page.locator('[data-compare=amber] [data-testid=activity-calendar]').waitFor();
    await page.getByRole('button', { name: '▼ LOAD MORE 20' }).click();
    await expect.poll(() => rows(page).count()).toBe(40);
    const header = await gamesHeader(page);
    const shown = await rows(page).evaluateAll((links) => links.map((a) => a.getAttribute('href')));
    // The month's games, not the newest of all.
    expect(shown[0]).not.toBe(`/m/${games[0]!.matchId}?root=${NOVA}`);
    const game = rows(page).nth(37);

    const backs = [() => page.getByRole('button', { name: /← BACK/ }).click(), () => page.goBack()];
    for (const [i, back] of backs.entries()) {
      // Where the page is when the game is opened: the click scrolls no further.
      await game.scrollIntoViewIfNeeded();
      const y = await page.evaluate(() => window.scrollY);
      expect(y).toBeGreaterThan(1000);
      await game.click();
      await page.waitForURL(/\/m\//);
      await page.getByRole('button', { name: /← BACK/ }).waitFor();
      // The page's games come a moment after the page, as from the back-end; the comparison's
      // seasons at once.
      const ownGames = { seasonCode: null };
      await t.answer('get_match_history', [
        { args: ownGames, answer: 'hold' },
        { args: {}, answer: ok(games) },
      ]);
      await back();
      await page.waitForURL(`${suite.origin()}${PATH}`);
      await t.release('get_match_history', ok(games), ownGames);
      // The page loaded its games again, and shows the same ones with its month and comparison.
      expect((await t.commands('get_match_history')).filter((args) => args.seasonCode === null)).toHaveLength(i + 2);
      await expect.poll(() => rows(page).count()).toBe(40);
      expect(await gamesHeader(page)).toBe(header);
      expect(await rows(page).evaluateAll((links) => links.map((a) => a.getAttribute('href')))).toEqual(shown);
      await page.getByRole('button', { name: '✕ FERMER COMPARAISON' }).waitFor();
      await expect.poll(() => page.evaluate(() => window.scrollY)).toBe(y);
    }
  });

  it('filters by calendar day and month, and a season change clears only the calendar selection', async () => {
    const t = await suite.start(`${PATH}?season=S2025_2`);
    const { page } = t;
    await rows(page).first().waitFor();
    await page.getByRole('button', { name: 'Top', exact: true }).click();
    const day = toLocalIsoDate(new Date(games45[10]!.gameCreation));
    const onDay = games45.filter((g) => toLocalIsoDate(new Date(g.gameCreation)) === day && g.position === 'TOP');
    await page.locator(`[data-date="${day}"]`).click();
    await expect.poll(() => gamesHeader(page)).toBe(
      `02\nGAMES\n// TOUTES · ${onDay.length} GAMES · FILTRÉ ${day}\n✕ CLEAR FILTRE\n${onDay.length} / ${onDay.length} AFFICHÉS`,
    );
    expect(await page.locator('[data-testid=calendar-chip]').innerText()).toMatch(/^✕ FILTRE [A-Z]+\. \d\d [A-ZÉÛ]+\.?$/);
    expect(await page.getByRole('button', { name: '✕ RESET (2)' }).count()).toBe(1);

    // The month label replaces the day.
    const now = new Date();
    await page.locator(`[data-month="${now.getFullYear()}-${now.getMonth()}"]`).click();
    await expect.poll(() => gamesHeader(page)).toMatch(
      new RegExp(`^02\\nGAMES\\n// TOUTES · \\d+ GAMES · FILTRÉ MOIS ${now.getMonth() + 1}/${now.getFullYear()}\\n`),
    );

    await page.locator('main select').first().selectOption('all');
    await page.waitForURL(`${suite.origin()}${PATH}`);
    await expect.poll(() => t.commands('get_match_history')).toHaveLength(2);
    await expect.poll(() => page.locator('[data-testid=calendar-chip]').count()).toBe(0);
    expect(await page.getByRole('button', { name: 'Top', exact: true }).getAttribute('aria-pressed')).toBe('true');
    expect(await page.getByRole('button', { name: '✕ RESET (1)' }).count()).toBe(1);
    await page.getByRole('button', { name: '✕ RESET (1)' }).click();
    await expect.poll(() => gamesHeader(page)).toBe('02\nGAMES\n// TOUTES · 45 GAMES\n20 / 45 AFFICHÉS');
  });

  it('filters on a calendar day from the keyboard, as on a click', async () => {
    const { page } = await suite.start(`${PATH}?season=S2025_2`);
    await rows(page).first().waitFor();
    const day = toLocalIsoDate(new Date(games45[10]!.gameCreation));
    const onDay = games45.filter((g) => toLocalIsoDate(new Date(g.gameCreation)) === day).length;
    const cell = page.locator(`[data-date="${day}"]`);
    const outline = () => cell.evaluate((el) => getComputedStyle(el).outlineColor);
    const unfocused = await outline();
    await cell.focus();
    expect(await page.evaluate(() => document.activeElement?.getAttribute('data-date'))).toBe(day);
    // The outline comes with a short transition.
    await expect.poll(outline).not.toBe(unfocused);
    await page.keyboard.press('Enter');
    await expect.poll(() => gamesHeader(page)).toContain(`${onDay} GAMES · FILTRÉ ${day}`);
    // A day without games is no stop for the keyboard.
    const empty = await page.locator('[data-date]:not([tabindex])').count();
    expect(empty).toBeGreaterThan(0);
    await page.getByTestId('calendar-chip').click();
    await expect.poll(() => gamesHeader(page)).not.toContain('FILTRÉ');
    await cell.focus();
    await page.keyboard.press(' ');
    await expect.poll(() => gamesHeader(page)).toContain(`FILTRÉ ${day}`);
  });

  it('reaches the games with the keyboard, shows the focus and opens one with Enter', async () => {
    const { page } = await suite.start(PATH, {
      get_match_detail: ok(matchDetailFixture(MATCH_WITH_TIMELINE)),
      get_match_timeline: ok(matchTimelineFixture(MATCH_WITH_TIMELINE)),
    });
    await rows(page).first().waitFor();
    // Back from the button under the list: the last game shown.
    await page.getByRole('button', { name: '▼ LOAD MORE 20' }).focus();
    await page.keyboard.press('Shift+Tab');
    const last = rows(page).nth(19);
    expect(await last.evaluate((el) => el === document.activeElement && el.matches(':focus-visible'))).toBe(true);
    expect(await last.evaluate((el) => getComputedStyle(el).outlineStyle)).not.toBe('none');
    await page.keyboard.press('Enter');
    await page.waitForURL(`${suite.origin()}/m/${games45[19]!.matchId}?root=${NOVA}`);
  });

  it('offers the other ranked queue when the chosen one has no game, and filters by champion', async () => {
    const flexOnly = games45.filter((g) => g.queueId === 440);
    const t = await suite.start(PATH, { get_match_history: ok(flexOnly) });
    const { page } = t;
    await rows(page).first().waitFor();
    await page.getByRole('button', { name: /^SOLO\/DUO/ }).click();
    await page.getByText('NO GAMES.').waitFor();
    await page.getByRole('button', { name: '↳ 11 GAMES EN FLEX →' }).click();
    await expect.poll(() => rows(page).count()).toBe(11);
    expect(await page.getByRole('button', { name: /^FLEX/ }).getAttribute('aria-pressed')).toBe('true');

    await page.getByRole('button', { name: /^Tous champions/ }).click();
    const options = await page.locator('[role=listbox] [role=option]').allInnerTexts();
    // FLEX games are every fourth of eight champions in turn: Syndra 6 games, Yasuo 5.
    expect(options.map((o) => o.replace(/\s+/g, ' '))).toEqual(['Tous champions (2)', 'Syndra 6G · 67%', 'Yasuo 5G · 80%']);
    await page.getByRole('option', { name: /^Yasuo/ }).click();
    await expect.poll(() => rows(page).count()).toBe(5);
    expect(await page.locator('[role=listbox]').count()).toBe(0);
    expect(await page.getByTestId('champion-filter').locator('button').first().innerText()).toMatch(/^Yasuo\s+5G · 80%\s+▾$/);
    // A press outside closes the menu.
    await page.getByRole('button', { name: /^Yasuo/ }).click();
    await page.locator('[role=listbox]').waitFor();
    await page.locator('h1').click();
    await expect.poll(() => page.locator('[role=listbox]').count()).toBe(0);
  });

  it('compares the calendars of two seasons', async () => {
    const t = await suite.start(PATH, {
      get_match_history: [
        { args: { seasonCode: 'S2025_1' }, answer: fail('boom') },
        { args: {}, answer: ok(games45) },
      ],
    });
    const { page } = t;
    await rows(page).first().waitFor();
    await page.getByRole('button', { name: '⇄ COMPARER 2 SAISONS' }).click();
    // Without a season in the address, both panels open on the first season; its load fails.
    await page.getByRole('button', { name: '✕ FERMER COMPARAISON' }).waitFor();
    expect(await page.locator('[data-compare] select').evaluateAll((s) => s.map((e) => (e as HTMLSelectElement).value))).toEqual([
      'S2025_1',
      'S2025_1',
    ]);
    await expect.poll(() => t.errors.length).toBe(2);
    expect(t.errors.splice(0)).toEqual(['left compare fetch failed boom', 'right compare fetch failed boom']);
    expect(await page.locator('[data-compare] .tile').allInnerTexts()).toEqual(['Chargement…', 'Chargement…']);

    await page.locator('[data-compare=amber] select').selectOption('S2025_2');
    await page.locator('[data-compare=amber] [data-testid=activity-calendar]').waitFor();
    expect(await page.locator('[data-compare=amber] option').allInnerTexts()).toEqual(['S2025 Split 1', 'S2025 Split 2']);
    // Each panel loads its season's games; the page's own list was loaded for all seasons.
    expect(await t.commands('get_match_history')).toEqual([
      { puuid: NOVA, seasonCode: null, limit: 5000 },
      { puuid: NOVA, seasonCode: 'S2025_1', limit: 5000 },
      { puuid: NOVA, seasonCode: 'S2025_1', limit: 5000 },
      { puuid: NOVA, seasonCode: 'S2025_2', limit: 5000 },
    ]);
    expect(await t.commands('get_activity_timeline')).toEqual([]);
    // The comparison calendars select nothing; the list stays the page's own.
    const day = toLocalIsoDate(new Date(games45[0]!.gameCreation));
    await page.locator(`[data-compare=amber] [data-date="${day}"]`).click();
    expect(await gamesHeader(page)).toBe('02\nGAMES\n// TOUTES · 45 GAMES\n20 / 45 AFFICHÉS');
    await page.screenshot({ path: join(SHOTS, 'history-compare.png'), fullPage: true });
    await page.getByRole('button', { name: '✕ FERMER COMPARAISON' }).click();
    await page.locator('[data-section="01"] [data-testid=activity-calendar]').waitFor();
  });

  it('copies the calendar as the user sees it, scrolled to its newest days, without waiting for images', async () => {
    // All seasons: a period far wider than the tile, which opens on its newest days. The static-data
    // host never answers: the rows' images never load.
    const t = await suite.start(PATH, {}, async (page) => {
      await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: suite.origin() });
      await page.route((url) => url.pathname.endsWith('.png'), () => {});
    });
    const { page } = t;
    await rows(page).first().waitFor();
    expect(await page.getByTestId('calendar-scroll').evaluate((el) => el.scrollLeft)).toBeGreaterThan(1000);
    const button = page.getByTitle('Copier la heatmap en PNG dans le presse-papier');
    // The outcome shows for under two seconds: the page notes every label the button takes, and a
    // failed copy fails here rather than as a wait for a label that never comes.
    await button.evaluate((b) => {
      const labels: string[] = [];
      (window as unknown as { copyLabels: string[] }).copyLabels = labels;
      new MutationObserver(() => labels.push((b as HTMLElement).innerText.trim())).observe(b, {
        childList: true,
        characterData: true,
        subtree: true,
      });
    });
    await button.click();
    const outcome = await page.waitForFunction(
      () => (window as unknown as { copyLabels: string[] }).copyLabels.find((l) => ['✓ COPIED', '✕ ERROR'].includes(l)),
      undefined,
      // An image whose host never answers held the copy for 13 s.
      { timeout: 10_000 },
    );
    expect(await outcome.jsonValue()).toBe('✓ COPIED');
    // Each cell on screen, a day with games or not, as the image shows it at twice the page's size.
    const image = await page.evaluate(async () => {
      const [item] = await navigator.clipboard.read();
      const blob = await item!.getType('image/png');
      const bitmap = await createImageBitmap(blob);
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const draw = canvas.getContext('2d')!;
      draw.drawImage(bitmap, 0, 0);
      const tile = document.querySelector('[data-testid=activity-calendar]')!.getBoundingClientRect();
      const view = document.querySelector('[data-testid=calendar-scroll]')!.getBoundingClientRect();
      const rgb = (text: string) => text.match(/[\d.]+/g)!.slice(0, 3).map(Number);
      const cells = [...document.querySelectorAll<HTMLElement>('[data-testid=calendar-grid] [data-date]')]
        .map((cell) => ({ cell, box: cell.getBoundingClientRect() }))
        .filter(({ box }) => box.left >= view.left + 40 && box.right <= view.right)
        .map(({ cell, box }) => {
          const x = Math.round((box.left + box.width / 2 - tile.left) * 2);
          const y = Math.round((box.top + box.height / 2 - tile.top) * 2);
          return { date: cell.dataset.date, played: / games /.test(cell.title), page: rgb(getComputedStyle(cell).backgroundColor), image: [...draw.getImageData(x, y, 1, 1).data.slice(0, 3)] };
        });
      return { types: item!.types, width: bitmap.width, height: bitmap.height, tile: [tile.width, tile.height], cells };
    });
    expect(image.types).toEqual(['image/png']);
    // Twice the tile's size, give or take the rounding of a fractional CSS size.
    expect(Math.abs(image.width - image.tile[0]! * 2)).toBeLessThan(2);
    expect(Math.abs(image.height - image.tile[1]! * 2)).toBeLessThan(2);
    const played = image.cells.filter((c) => c.played);
    expect(played.map((c) => c.date)).toContain(toLocalIsoDate(new Date(NEWEST)));
    // A played day is drawn in its own colour; an empty one over the dark background, not in a colour.
    for (const c of played) expect({ date: c.date, image: c.image }).toEqual({ date: c.date, image: c.page });
    for (const c of image.cells.filter((c) => !c.played)) expect(Math.max(...c.image), c.date).toBeLessThan(40);
    await page.getByRole('button', { name: '📋 COPY PNG' }).waitFor({ timeout: 5000 });
  });
});

describe('activity calendar', () => {
  it('filters a coloured day to its own games in a time zone other than UTC, and compares the same days', async () => {
    // Paris: 23:41 UTC on 23 October is 01:41 on the 24th; summer time ends on the 26th.
    const games = [
      matchEntry({ matchId: 'EUW1_4', gameCreation: Date.UTC(2025, 9, 26, 23, 30) }),
      matchEntry({ matchId: 'EUW1_3', gameCreation: Date.UTC(2025, 9, 25, 22, 30), win: false }),
      matchEntry({ matchId: 'EUW1_2', gameCreation: Date.UTC(2025, 9, 23, 23, 41) }),
      matchEntry({ matchId: 'EUW1_1', gameCreation: Date.UTC(2025, 9, 23, 12), win: false }),
    ];
    const now = Date.UTC(2025, 10, 1, 12);
    const t = await suite.start(
      `${PATH}?season=S2025_2`,
      { get_activity_timeline: ok(activityOf(games)), get_match_history: ok(games) },
      async (p) => {
        await p.clock.setFixedTime(now);
        const cdp = await p.context().newCDPSession(p);
        await cdp.send('Emulation.setTimezoneOverride', { timezoneId: 'Europe/Paris' });
      },
    );
    const { page } = t;
    onTestFinished(() => page.clock.setSystemTime(Date.now()));
    await rows(page).first().waitFor();

    const coloured = page.locator('[data-testid=calendar-grid] [data-date][title*=" games "]');
    expect(await coloured.evaluateAll((cells) => cells.map((c) => c.getAttribute('data-date')))).toEqual([
      '2025-10-23',
      '2025-10-24',
      '2025-10-26',
      '2025-10-27',
    ]);
    for (const [day, id] of [
      ['2025-10-23', 'EUW1_1'],
      ['2025-10-24', 'EUW1_2'],
      ['2025-10-26', 'EUW1_3'],
      ['2025-10-27', 'EUW1_4'],
    ]) {
      await page.locator(`[data-date="${day}"]`).click();
      await expect.poll(() => gamesHeader(page)).toContain(`FILTRÉ ${day}`);
      expect(await rows(page).evaluateAll((links) => links.map((a) => a.getAttribute('href')))).toEqual([`/m/${id}?root=${NOVA}`]);
      await page.locator(`[data-date="${day}"]`).click();
      await expect.poll(() => gamesHeader(page)).not.toContain('FILTRÉ');
    }

    // The comparison's panel of this season puts each game on the day the page's calendar does.
    await page.getByRole('button', { name: '⇄ COMPARER 2 SAISONS' }).click();
    const panel = page.locator('[data-compare=cyan] [data-testid=calendar-grid]');
    await panel.waitFor();
    expect(
      await panel.locator('[data-date][title*=" games "]').evaluateAll((cells) => cells.map((c) => c.getAttribute('data-date'))),
    ).toEqual(['2025-10-23', '2025-10-24', '2025-10-26', '2025-10-27']);
  });

  it('opens a long period on its newest days and keeps the weekday labels in view while it scrolls', async () => {
    // All seasons: from the first season's start, nearly two years, far wider than the tile.
    const { page } = await suite.start(PATH, {}, (p) => p.setViewportSize({ width: 1024, height: 720 }));
    await rows(page).first().waitFor();
    const box = page.getByTestId('calendar-scroll');
    const today = page.locator('[data-testid=calendar-grid] [data-date]').last();
    const geometry = () =>
      box.evaluate((el) => {
        const frame = el.getBoundingClientRect();
        const label = [...el.querySelectorAll('div')].find((d) => d.textContent === 'Lun')!.getBoundingClientRect();
        return { left: el.scrollLeft, max: el.scrollWidth - el.clientWidth, frame: frame.left, label: label.left };
      });

    const opened = await geometry();
    expect(opened.max).toBeGreaterThan(1000);
    expect(opened.left).toBe(opened.max);
    await expect.poll(() => today.evaluate((el) => {
      const r = el.getBoundingClientRect();
      const b = el.closest('[data-testid=calendar-scroll]')!.getBoundingClientRect();
      return r.left >= b.left && r.right <= b.right;
    })).toBe(true);
    expect(opened.label).toBe(opened.frame);

    await box.evaluate((el) => el.scrollTo({ left: 300 }));
    const scrolled = await geometry();
    expect(scrolled.left).toBe(300);
    expect(scrolled.label).toBe(scrolled.frame);
    // The cells pass under the labels, which hide them.
    const hidden = await box.evaluate((el) => {
      const label = [...el.querySelectorAll('div')].find((d) => d.textContent === 'Lun')!.getBoundingClientRect();
      const top = document.elementFromPoint(label.left + label.width - 2, label.top + label.height / 2);
      return top?.textContent;
    });
    expect(hidden).toBe('Lun');
    // So do the month names: scrolled to begin under the labels' corner, a name does not show there.
    const corner = await box.evaluate((el) => {
      const label = [...el.querySelectorAll('div')].find((d) => d.textContent === 'Lun')!.getBoundingClientRect();
      const name = el.querySelectorAll('[data-month]')[3]!;
      el.scrollLeft += name.getBoundingClientRect().left - label.left - 10;
      const month = name.getBoundingClientRect();
      const xs = Array.from({ length: Math.floor(label.width) }, (_, i) => label.left + i + 0.5);
      return xs.map((x) => document.elementFromPoint(x, month.top + month.height / 2)?.closest('[data-month]')?.textContent).filter(Boolean);
    });
    expect(corner).toEqual([]);
  });
});
