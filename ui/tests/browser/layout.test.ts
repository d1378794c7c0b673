import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import type { CoPlayer, LiveGame, MatchDetail, RecentTarget } from '../../api/types';
import { MATCH_WITH_TIMELINE, matchDetailFixture, matchTimelineFixture } from '../fixtures/match';
import { coplayer, sharedMatches } from './fixtures/coplayers';
import { rateLimit, seasons } from './fixtures/data';
import { activityOf, historyGames } from './fixtures/history';
import { participant, playerSections, profile } from './fixtures/player';
import { drawingFaults } from '../drawingFaults.mjs';
import { SHOTS, browserSuite, fail, ok, type Fixtures, type TestPage } from './harness';

// Every name the pages draw carries accents, most of them on capitals in the display face.
const ZOE = profile({ puuid: 'puuid-zoe', gameName: 'Zoé Éclair', tagLine: 'FR1' });
const ZOE_PATH = '/p/Zo%C3%A9%20%C3%89clair/FR1';
const NAMES = ['Zoé Éclair', 'Élodie Âme', 'Ève Ïcare', 'Œdipe Çà', 'Ángel Ñú', 'Étienne Øre', 'Île Ûbe', 'Émile Ôté', 'Ïsa Ëlle', 'Àron Éa'];

const targets: RecentTarget[] = NAMES.slice(0, 6).map((gameName, i) => ({
  puuid: `p-${i}`,
  gameName,
  tagLine: 'FR1',
  lastCrawledAt: 1765800000000,
  tierLabel: 'EMERALD II',
  gamesIndexed: 100 + i,
}));

const coplayers: CoPlayer[] = NAMES.slice(1).map((name, i) =>
  coplayer(`puuid-co-${i}`, [name, 'ÉÉÉ1'], { totalGames: 120 - i, gamesWith: 60, winsWith: 33, gamesVs: 60, winsVs: 27 }),
);

const live: LiveGame = {
  gameId: 6900000001,
  gameMode: 'CLASSIC',
  queueId: 420,
  gameStartTime: 0,
  gameLength: 754,
  mapId: 11,
  participants: NAMES.map((name, i) => ({
    ...participant(i === 0 ? ZOE.puuid : `puuid-live-${i}`, i < 5 ? 100 : 200, 100 + i, [name, 'FR1']),
    tier: 'EMERALD',
    division: 'II',
    leaguePoints: 57,
    gamesIndexed: 214,
    gamesWithRoot: 12,
    winsWithRoot: 7,
    gamesVsRoot: 9,
    winsVsRoot: 3,
    lastSharedMatchId: 'EUW1_7001',
    lastSharedPlayedAt: 1765800000000,
  })),
  bans: [],
};

const detail: MatchDetail = (() => {
  const d = matchDetailFixture(MATCH_WITH_TIMELINE);
  let n = 0;
  return {
    ...d,
    teams: d.teams.map((team) => ({
      ...team,
      participants: team.participants.map((p) => ({ ...p, gameName: NAMES[n++ % NAMES.length]!, tagLine: 'FR1' })),
    })),
  };
})();
const FIZZ = detail.teams[1]!.participants[2]!.puuid;

const NEWEST = Date.now() - 3600_000;
const games = historyGames(90, NEWEST).map((g) => ({ ...g, championName: 'Kaisa' }));
// A long season of play: its calendar spans months and its time of play reads in tens of hours
// (two games on every other day of the first season, 3,321 s a day).
const longSeason = historyGames(80, 0).map((g, i) => ({
  ...g,
  gameCreation: seasons[0]!.startAt + (Math.floor(i / 2) * 2 + 3) * 86_400_000 + (i % 2) * 3600_000,
  gameDuration: 1660 + (i % 2),
}));

// An error as a back-end behind a proxy gives it: a whole HTML page, with a run that offers no
// place to break the line.
const LONG_ERROR = `API returned 500 Internal Server Error: <!DOCTYPE html><html><body><img src="data:image/png;base64,${'iVBORw0KGgoAAAANSUhEUgAA'.repeat(30)}"><h1>500</h1></body></html>`;

const suite = browserSuite({
  has_api_key: ok(true),
  get_rate_limit_status: ok(rateLimit),
  get_seasons: ok(seasons),
  get_recent_targets: ok(targets),
  get_profile_by_riot_id: ok(ZOE),
  ...playerSections,
  get_champ_select_lobby: ok(null),
  get_coplayers: ok(coplayers),
  get_coplayer_matches: ok(sharedMatches),
  get_match_detail: ok(detail),
  get_match_timeline: ok(matchTimelineFixture(MATCH_WITH_TIMELINE)),
});

const SMALL = { width: 1024, height: 720 };

/** How far the document reaches past the window's right edge (0 when it does not scroll sideways). */
const sideways = (page: Page) =>
  page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);

/**
 * Texts with accented capitals whose box clips its overflow (a truncated line): the font's room
 * above and below the letters, and the letters' own ink, must lie inside that box.
 */
const clippedAccents = (page: Page) =>
  page.evaluate(() => {
    const found: string[] = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node !== null; node = walker.nextNode()) {
      if (!/[À-ÖØ-Þ]/.test(node.textContent ?? '')) continue;
      let clip: Element | null = node.parentElement;
      while (clip !== null && getComputedStyle(clip).overflowY === 'visible') clip = clip.parentElement;
      // A scroll box shows what it cuts off once scrolled: only a box that hides it counts.
      if (clip === null || !['hidden', 'clip'].includes(getComputedStyle(clip).overflowY)) continue;
      const box = clip.getBoundingClientRect();
      const range = document.createRange();
      range.selectNodeContents(node);
      // An accent on a capital can reach above the font's own ascent: what counts is the ink,
      // measured in the text's font from the line's baseline.
      const style = getComputedStyle(node.parentElement!);
      const context = document.createElement('canvas').getContext('2d')!;
      context.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
      const ink = context.measureText(style.textTransform === 'uppercase' ? node.textContent!.toUpperCase() : node.textContent!);
      for (const line of range.getClientRects()) {
        const baseline = line.top + ink.fontBoundingBoxAscent;
        const top = Math.min(line.top, baseline - ink.actualBoundingBoxAscent);
        const bottom = Math.max(line.bottom, baseline + ink.actualBoundingBoxDescent);
        if (top < box.top - 0.5 || bottom > box.bottom + 0.5) {
          found.push(`${node.textContent}: glyphs ${top.toFixed(1)}-${bottom.toFixed(1)}, box ${box.top.toFixed(1)}-${box.bottom.toFixed(1)}`);
        }
      }
    }
    return found;
  });

interface Case {
  name: string;
  path: string;
  fixtures?: Fixtures;
  /** Brings the page to the state the case looks at. */
  ready: (t: TestPage) => Promise<void>;
  /** What else must hold in that state. */
  check?: (page: Page) => Promise<void>;
}

/** The lines a text is laid out on. */
const lineCount = (page: Page, selector: string) =>
  page.locator(selector).evaluateAll((els) =>
    els.map((el) => {
      const range = document.createRange();
      range.selectNodeContents(el);
      return new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size;
    }),
  );

const CASES: Case[] = [
  {
    name: 'home, crawl running',
    path: '/',
    fixtures: { crawl_player: 'hold' },
    ready: async ({ page }) => {
      await page.getByText('ZOÉ ÉCLAIR').first().waitFor();
      await page.getByPlaceholder('Nom').nth(1).fill('Zoé Éclair');
      await page.getByPlaceholder('TAG').nth(1).fill('FR1');
      await page.getByRole('button', { name: '▶ CRAWL' }).click();
      await page.getByText('▶ CRAWLING…').waitFor();
    },
    check: async (page) => {
      expect(await lineCount(page, 'main form button[type=submit]')).toEqual([1]);
      const [form, button] = await Promise.all(
        ['main form', 'main form button[type=submit]'].map((s) => page.locator(s).evaluate((el) => el.getBoundingClientRect().toJSON())),
      );
      expect(button.right).toBeLessThanOrEqual(form.right);
    },
  },
  {
    name: 'home, crawl failed',
    path: '/',
    fixtures: { crawl_player: fail(LONG_ERROR) },
    ready: async ({ page }) => {
      await page.getByPlaceholder('Nom').nth(1).fill('Zoé Éclair');
      await page.getByPlaceholder('TAG').nth(1).fill('FR1');
      await page.getByRole('button', { name: '▶ CRAWL' }).click();
      await page.getByText(LONG_ERROR).waitFor();
    },
  },
  {
    name: 'settings',
    path: '/setup',
    ready: async ({ page }) => {
      await page.getByRole('heading').first().waitFor();
    },
  },
  {
    name: 'player',
    path: ZOE_PATH,
    ready: async ({ page }) => {
      await page.locator('h1').getByText('ZOÉ ÉCLAIR', { exact: false }).or(page.locator('h1').getByText('Zoé Éclair')).first().waitFor();
      await page.locator('a[href^="/m/"]').first().waitFor();
    },
  },
  {
    name: 'player, failed load',
    path: ZOE_PATH,
    fixtures: { get_profile_by_riot_id: fail(LONG_ERROR) },
    ready: async ({ page }) => {
      await page.getByText(LONG_ERROR).waitFor();
    },
  },
  {
    name: 'champions',
    path: `${ZOE_PATH}/champions`,
    ready: async ({ page }) => {
      await page.locator('tbody tr').first().waitFor();
    },
  },
  {
    name: 'co-players, a row open',
    path: `${ZOE_PATH}/coplayers`,
    ready: async ({ page }) => {
      await page.locator('tr[data-puuid]').first().locator('td').nth(1).click();
      await page.locator('tr[aria-expanded="true"] + tr a[href^="/m/"]').first().waitFor();
    },
  },
  {
    name: 'co-players, failed load',
    path: `${ZOE_PATH}/coplayers`,
    fixtures: { get_coplayers: fail(LONG_ERROR) },
    ready: async ({ page }) => {
      await page.getByText(LONG_ERROR).waitFor();
    },
  },
  {
    name: 'history',
    path: `${ZOE_PATH}/lp-gains?season=S2025_2`,
    fixtures: { get_match_history: ok(games), get_activity_timeline: ok(activityOf(games)) },
    ready: async ({ page }) => {
      await page.locator('[data-testid=history-list] a[href^="/m/"]').first().waitFor();
    },
  },
  {
    name: 'history, seasons compared',
    path: `${ZOE_PATH}/lp-gains`,
    fixtures: {
      get_match_history: [
        { args: { seasonCode: 'S2025_1' }, answer: ok(longSeason) },
        { args: {}, answer: ok(games) },
      ],
    },
    ready: async ({ page }) => {
      await page.getByRole('button', { name: '⇄ COMPARER 2 SAISONS' }).click();
      await page.getByTestId('activity-calendar').nth(1).waitFor();
    },
    check: async (page) => {
      // 40 days of 3,321 s: 36 h 54 min in each panel, each figure on one line.
      expect(await page.getByTestId('calendar-playtime').allInnerTexts()).toEqual(['36h 54min', '36h 54min']);
      expect(await lineCount(page, '[data-testid=calendar-playtime]')).toEqual([1, 1]);
      // The legend's labels too: "0% WR", "100% WR" and "pas de game", each whole on one line.
      const legend = await page.locator('[data-compare] [data-testid=activity-calendar] span').evaluateAll((spans) =>
        spans
          .filter((s) => ['0% WR', '100% WR', 'pas de game'].includes(s.textContent ?? ''))
          .map((s) => {
            const range = document.createRange();
            range.selectNodeContents(s);
            return `${s.textContent}: ${new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size}`;
          }),
      );
      expect(legend).toEqual(Array(2).fill(['0% WR: 1', '100% WR: 1', 'pas de game: 1']).flat());
    },
  },
  {
    name: 'history, failed load',
    path: `${ZOE_PATH}/lp-gains`,
    fixtures: { get_match_history: fail(LONG_ERROR) },
    ready: async ({ page }) => {
      await page.getByText(LONG_ERROR).waitFor();
    },
  },
  {
    name: 'live',
    path: `${ZOE_PATH}/live`,
    fixtures: { get_live_game: ok(live) },
    ready: async ({ page }) => {
      await page.locator('[data-participant]').nth(9).waitFor();
    },
  },
  {
    name: 'live, failed lookup',
    path: `${ZOE_PATH}/live`,
    fixtures: { get_live_game: fail(LONG_ERROR) },
    ready: async ({ page }) => {
      await page.getByText(`Erreur : ${LONG_ERROR}`).waitFor();
    },
  },
  {
    name: 'match, failed load',
    path: `/m/${MATCH_WITH_TIMELINE}`,
    fixtures: { get_match_detail: fail(LONG_ERROR) },
    ready: async ({ page }) => {
      await page.getByText(LONG_ERROR).waitFor();
    },
  },
  ...['overview', 'graphiques', 'build', 'timeline'].map((tab) => ({
    name: `match, ${tab}`,
    path: `/m/${MATCH_WITH_TIMELINE}?root=${FIZZ}&tab=${tab}`,
    ready: async ({ page }: TestPage) => {
      await page.getByTestId('match-header').waitFor();
      await page.getByText('Chargement de la timeline…').waitFor({ state: 'detached' });
    },
  })),
];

describe('layout at the window\'s minimum size', () => {
  it.each(CASES)('$name: no sideways scroll, accents inside their boxes', async ({ name, path, fixtures, ready, check }) => {
    const t = await suite.start(path, fixtures, (page) => page.setViewportSize(SMALL));
    await ready(t);
    await t.page.evaluate(() => document.fonts.ready);
    await t.page.screenshot({ path: join(SHOTS, `layout-1024-${name.replace(/[^a-z]+/g, '-')}.png`), fullPage: true });
    expect(await sideways(t.page)).toBe(0);
    expect(await clippedAccents(t.page)).toEqual([]);
    await check?.(t.page);
  });
});

describe('Riot ID fields', () => {
  /** How wide the field's text is, set in the field's own font and spacing, against its room. */
  const tagFit = (page: Page, selector: string) =>
    page.locator(selector).evaluate((input: HTMLInputElement) => {
      const style = getComputedStyle(input);
      const probe = document.createElement('span');
      probe.textContent = input.value;
      for (const key of ['fontFamily', 'fontSize', 'fontWeight', 'fontStretch', 'fontStyle', 'letterSpacing', 'textTransform'] as const) {
        probe.style[key] = style[key];
      }
      probe.style.whiteSpace = 'pre';
      document.body.append(probe);
      const text = probe.getBoundingClientRect().width;
      probe.remove();
      const room = input.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      return { text, room };
    });

  it('shows a five-letter tag whole, in the header and in the home form', async () => {
    const { page } = await suite.start('/');
    for (const field of ['header input[placeholder="TAG"]', 'main input[placeholder="TAG"]']) {
      await page.locator(field).fill('WWWWW');
      const { text, room } = await tagFit(page, field);
      expect(text).toBeGreaterThan(0);
      expect(text).toBeLessThanOrEqual(room);
    }
  });

  // The longest messages of both parts at once.
  const BAD_NAME = 'Ab\tc';
  const BAD_TAG = 'F R';
  const MESSAGES = ['Nom : Caractères de contrôle interdits', 'Tag : Lettres et chiffres uniquement'];

  /**
   * Points over each line of the messages' text: what is drawn there, and what lies under the
   * messages once they are hidden.
   */
  const overMessages = (page: Page) =>
    page.getByTestId('riot-id-messages').evaluate((box) => {
      const points: [number, number][] = [];
      const range = document.createRange();
      range.selectNodeContents(box);
      for (const line of range.getClientRects()) {
        for (const x of [line.left + 1, (line.left + line.right) / 2, line.right - 1]) points.push([x, (line.top + line.bottom) / 2]);
      }
      const shown = points.filter(([x, y]) => !box.contains(document.elementFromPoint(x, y)));
      (box as HTMLElement).style.visibility = 'hidden';
      const under = points.map(([x, y]) => document.elementFromPoint(x, y));
      (box as HTMLElement).style.visibility = '';
      return {
        lines: points.length / 3,
        // Points where something else is drawn over the messages.
        hidden: shown.length,
        // What the messages cover: only the room that holds them.
        covered: [...new Set(under.filter((el) => el !== box.parentElement).map((el) => el?.outerHTML.slice(0, 80)))],
      };
    });

  for (const size of [SMALL, { width: 1280, height: 800 }]) {
    it(`shows the header search's message in the header at ${size.width} × ${size.height}, covering nothing, fields unmoved`, async () => {
      // A player page: its tab bar lies right under the header. The quota meter waits, so it takes
      // its widest form and leaves the least room beside the search.
      const { page } = await suite.start(ZOE_PATH, { get_rate_limit_status: ok({ ...rateLimit, waiting: true }) }, (p) =>
        p.setViewportSize(size),
      );
      const rects = () =>
        page.evaluate(() =>
          ['header input[placeholder="Nom"]', 'header input[placeholder="TAG"]', 'header button[type=submit]', 'header', 'main'].map((s) => {
            const r = document.querySelector(s)!.getBoundingClientRect();
            return [r.left, r.top, r.width, r.height];
          }),
        );
      const messages = page.getByTestId('riot-id-messages');
      // In the header, drawn over the header alone and by itself.
      const check = async () => {
        expect(await rects()).toEqual(before);
        const inside = await page.evaluate(() => {
          const header = document.querySelector('header')!;
          const box = document.querySelector('[data-testid="riot-id-messages"]')!.getBoundingClientRect();
          const outer = header.getBoundingClientRect();
          const border = parseFloat(getComputedStyle(header).borderBottomWidth);
          return box.top >= outer.top && box.bottom <= outer.bottom - border && box.left >= outer.left && box.right <= outer.right;
        });
        expect(inside).toBe(true);
        expect(await messages.evaluate((el) => getComputedStyle(el).backgroundColor)).not.toBe('rgba(0, 0, 0, 0)');
        const over = await overMessages(page);
        expect(over.lines).toBeGreaterThanOrEqual(1);
        expect(over).toMatchObject({ hidden: 0, covered: [] });
        expect(await sideways(page)).toBe(0);
      };
      await page.locator('header').getByText('attente').waitFor();
      await page.getByRole('link', { name: 'OVERVIEW' }).waitFor();
      const before = await rects();

      // Both parts wrong: both messages, one a line; then the tag's alone once the name is right.
      await page.locator('header input[placeholder="Nom"]').fill(BAD_NAME);
      await page.locator('header input[placeholder="TAG"]').fill(BAD_TAG);
      await messages.getByText(MESSAGES[1]!).waitFor();
      expect(await messages.innerText()).toBe(MESSAGES.join('\n'));
      await check();
      await page.screenshot({ path: join(SHOTS, `header-messages-${size.width}.png`), clip: { x: 0, y: 0, width: size.width, height: 160 } });
      await page.locator('header input[placeholder="Nom"]').fill('Zoé');
      await expect.poll(() => messages.innerText()).toBe(MESSAGES[1]);
      await check();
    });
  }

  it("puts the home form's messages on a line of their own under the fields, inside the tile", async () => {
    const { page } = await suite.start('/', {}, (p) => p.setViewportSize(SMALL));
    const main = (s: string) => page.locator('main').locator(s);
    const button = await main('button[type=submit]').boundingBox();
    await main('input[placeholder="Nom"]').fill(BAD_NAME);
    await main('input[placeholder="TAG"]').fill(BAD_TAG);
    const messages = page.getByTestId('riot-id-messages');
    for (const text of MESSAGES) await messages.getByText(text).waitFor();
    const [field, shown, tile] = await Promise.all(
      [main('input[placeholder="Nom"]'), messages, main('form')].map((l) => l.evaluate((el) => el.getBoundingClientRect().toJSON())),
    );
    expect(shown.top).toBeGreaterThanOrEqual(field.bottom);
    expect(shown.left).toBeGreaterThanOrEqual(tile.left);
    expect(shown.right).toBeLessThanOrEqual(tile.right);
    expect(shown.bottom).toBeLessThanOrEqual(tile.bottom);
    // The season and the button keep their row with the fields.
    expect(await main('button[type=submit]').boundingBox()).toEqual(button);
    expect(await overMessages(page)).toMatchObject({ hidden: 0, covered: [] });
  });
});


/**
 * The Riot IDs whose name is shortened: the text drawn, and faults: a name cut by its box rather than
 * shortened, or a gap between "…" and the tag.
 */
const shortenedNames = (page: Page) =>
  page.evaluate(() => {
    const found: { text: string; fault: string | null }[] = [];
    for (const id of document.querySelectorAll<HTMLElement>('span[aria-label*="#"]')) {
      const [name, tag] = id.querySelectorAll<HTMLElement>(':scope > span:not([aria-hidden])');
      if (name === undefined || tag === undefined) continue;
      const cut = name.scrollWidth > name.clientWidth;
      const text = name.textContent ?? '';
      if (!cut && !text.endsWith('…')) continue;
      const range = document.createRange();
      range.selectNodeContents(name);
      const gap = tag.getBoundingClientRect().left - range.getBoundingClientRect().right;
      found.push({ text, fault: cut ? 'cut by its box' : gap > 1.5 || gap < -0.5 ? `${gap.toFixed(1)} px before the tag` : null });
    }
    return found;
  });

describe('long and accented Riot IDs at both window sizes', () => {
  const RIOT_IDS: [string, string][] = [
    ['WWWWWWWWWWWWWWWW', 'WWWWW'],
    ['Zoé Éclair', 'FR1'],
    ['Élodie', 'FR1'],
  ];
  const SIZES = [
    { width: 1280, height: 800 },
    { width: 1024, height: 720 },
  ];
  const ROOT = 'puuid-root';
  const rankOf = { tier: 'DIAMOND', division: 'II', leaguePoints: 34 };

  /** Every page names the viewed player, and the others where a page lists them, by these Riot IDs. */
  const fixturesFor = ([gameName, tagLine]: [string, string]): Fixtures => {
    const others = RIOT_IDS.filter(([n]) => n !== gameName);
    const names = [[gameName, tagLine], ...others, ...NAMES.slice(0, 7).map((n) => [n, 'EUW'])] as [string, string][];
    let n = 0;
    const matchDetail: MatchDetail = {
      ...detail,
      teams: detail.teams.map((team) => ({
        ...team,
        participants: team.participants.map((p) => {
          const [name, tag] = names[n++]!;
          return { ...p, puuid: name === gameName ? ROOT : p.puuid, gameName: name, tagLine: tag, ...rankOf };
        }),
      })),
    };
    return {
      get_recent_targets: ok(RIOT_IDS.map(([name, tag], i) => ({ ...targets[0]!, puuid: `p-${i}`, gameName: name, tagLine: tag }))),
      get_profile_by_riot_id: ok(profile({ puuid: ROOT, gameName, tagLine })),
      get_coplayers: ok(names.slice(1).map((id, i) => coplayer(`puuid-co-${i}`, id, { totalGames: 120 - i, gamesWith: 60, winsWith: 33, gamesVs: 60, winsVs: 27 }))),
      get_live_game: ok({
        ...live,
        participants: live.participants.map((p, i) => ({
          ...p,
          puuid: i === 0 ? ROOT : p.puuid,
          gameName: names[i]![0],
          tagLine: names[i]![1],
          ...rankOf,
        })),
      }),
      get_match_detail: ok(matchDetail),
    };
  };

  const player = (gameName: string, tagLine: string) => `/p/${encodeURIComponent(gameName)}/${encodeURIComponent(tagLine)}`;
  const PAGES: { name: string; path: (id: [string, string]) => string; ready: (t: TestPage) => Promise<void> }[] = [
    { name: 'home', path: () => '/', ready: async ({ page }) => void (await page.locator('main a[href^="/p/"]').nth(2).waitFor()) },
    {
      name: 'player',
      path: ([n, t]) => player(n, t),
      ready: async ({ page }) => void (await page.locator('main a[href^="/m/"]').first().waitFor()),
    },
    { name: 'champions', path: ([n, t]) => `${player(n, t)}/champions`, ready: async ({ page }) => void (await page.locator('tbody tr').first().waitFor()) },
    {
      name: 'history',
      path: ([n, t]) => `${player(n, t)}/lp-gains`,
      ready: async ({ page }) => void (await page.locator('[data-testid=history-list] a[href^="/m/"]').first().waitFor()),
    },
    {
      name: 'co-players, a row open',
      path: ([n, t]) => `${player(n, t)}/coplayers`,
      ready: async ({ page }) => {
        await page.locator('tr[data-puuid]').first().locator('td').nth(1).click();
        await page.locator('tr[aria-expanded="true"] + tr a[href^="/m/"]').first().waitFor();
      },
    },
    { name: 'live', path: ([n, t]) => `${player(n, t)}/live`, ready: async ({ page }) => void (await page.locator('[data-participant]').nth(9).waitFor()) },
    // The timeline names champions, not players.
    ...['overview', 'graphiques', 'build'].map((tab) => ({
      name: `match ${tab}`,
      path: () => `/m/${MATCH_WITH_TIMELINE}?root=${ROOT}&tab=${tab}`,
      ready: async ({ page }: TestPage) => {
        await page.getByTestId('match-header').waitFor();
        await page.getByText('Chargement de la timeline…').waitFor({ state: 'detached' });
      },
    })),
  ];

  const cases = RIOT_IDS.flatMap((id) =>
    SIZES.flatMap((size) => PAGES.map((page) => ({ id, size, page, label: `${page.name}, ${id.join('#')} at ${size.width}` }))),
  );
  it.each(cases)('$label: no text over another, every tag whole, no sideways scroll', async ({ id, size, page: { name, path, ready } }) => {
    const t = await suite.start(path(id), fixturesFor(id), (page) => page.setViewportSize(size));
    await ready(t);
    await t.page.evaluate(() => document.fonts.ready);
    await t.page.screenshot({ path: join(SHOTS, `riot-id-${size.width}-${id[1]}-${id[0].length}-${name.replace(/[^a-z]+/g, '-')}.png`), fullPage: true });
    // The page names the player it is drawn for (a shortened name whole in its Riot ID's label).
    const named = () => [document.body.textContent, ...[...document.querySelectorAll('[aria-label]')].map((e) => e.getAttribute('aria-label'))];
    expect((await t.page.evaluate(named)).join('\n').toUpperCase()).toContain(id[0].toUpperCase());
    expect(await sideways(t.page)).toBe(0);
    expect(await t.page.evaluate(drawingFaults, RIOT_IDS.map(([name, tag]) => `${name}#${tag}`))).toEqual([]);
    const shortened = await shortenedNames(t.page);
    expect(shortened.filter(({ fault }) => fault !== null)).toEqual([]);
  });
});

describe('the drawing check', () => {
  it.each([
    ['a name followed by its tag', '<a><span>Zoé Éclair</span><span>#FR1</span></a>', []],
    ['a tag in the same link, its "#" apart', '<a><span>ZOÉ ÉCLAIR</span>#<b>FR1</b></a>', []],
    ['a shortened name and its tag', '<a><span>WWWWWWW…</span><span>#WWWWW</span></a>', []],
    ['a title naming the player alone', '<h1>HISTORIQUE · <span>ZOÉ ÉCLAIR</span></h1>', []],
    ['a name without a tag', '<a><span>Zoé Éclair</span></a><p>12 games</p>', ['"Zoé Éclair" drawn without a tag after it']],
    ['a shortened name without a tag', '<a><span>WWWWWWW…</span></a>', ['"WWWWWWW…" drawn without a tag after it']],
    ['a tag not drawn', '<a><span>Zoé Éclair</span><span style="display:none">#FR1</span></a>', ['"Zoé Éclair" drawn without a tag after it']],
  ])('%s', async (_label, html, faults) => {
    const { page } = await suite.start('/');
    await page.getByRole('search').waitFor();
    await page.evaluate((body) => {
      document.body.innerHTML = body;
    }, html);
    expect(await page.evaluate(drawingFaults, ['Zoé Éclair#FR1', 'WWWWWWWWWWWWWWWW#WWWWW'])).toEqual(faults);
  });
});

describe('the header', () => {
  it('keeps the search fields put whatever the quota meter shows', async () => {
    const fields = async (status: typeof rateLimit, shown: string) => {
      const { page } = await suite.start('/', { get_rate_limit_status: ok(status) }, (p) => p.setViewportSize(SMALL));
      await page.locator('header').getByText(shown, { exact: true }).waitFor();
      await page.evaluate(() => document.fonts.ready);
      return page.evaluate(() =>
        ['header input[placeholder="Nom"]', 'header input[placeholder="TAG"]', 'header button[type=submit]'].map((s) => {
          const r = document.querySelector(s)!.getBoundingClientRect();
          return [r.left, r.width];
        }),
      );
    };
    const idle = await fields({ ...rateLimit, longUsed: 3 }, '3/100');
    const waiting = await fields({ ...rateLimit, longUsed: 100, shortUsed: 20, waiting: true }, 'attente');
    expect(waiting).toEqual(idle);
  });
});
