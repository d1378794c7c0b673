import { join } from 'node:path';
import { beforeEach, describe, expect, it, onTestFinished } from 'vitest';
import { recentTargets, rateLimit, seasons } from './fixtures/data';
import { SHOTS, browserSuite, fail, ok, type Fixtures } from './harness';

const suite = browserSuite({
  has_api_key: ok(true),
  get_rate_limit_status: ok(rateLimit),
  get_seasons: ok(seasons),
  get_recent_targets: ok(recentTargets),
});
const start = suite.start;
let origin = '';
beforeEach(() => {
  origin = suite.origin();
});

describe('start-up', () => {
  it('sends a first start without a key to /setup; a saved key returns home for good', async () => {
    const t = await start('/', { has_api_key: 'hold', set_api_key: ok(null) });
    const { page } = t;
    await expect.poll(() => page.textContent('body')).toContain('chargement…');
    await t.release('has_api_key', ok(false));
    await page.waitForURL(`${origin}/setup`);
    await page.getByText('SETTINGS · API ACCESS').waitFor();
    // The settings page asks again itself.
    await t.release('has_api_key', ok(false));

    await page.fill('input[type=password]', '  RGAPI-0123-abcd  ');
    await page.getByRole('button', { name: 'Enregistrer' }).click();
    await page.waitForURL(`${origin}/`);
    await page.getByText('● ON AIR · NEW CRAWL').waitFor();
    expect(await t.commands('set_api_key')).toEqual([{ key: 'RGAPI-0123-abcd' }]);

    // Both moves replaced the entry: Back leaves the program instead of reaching /setup or /.
    expect(await page.evaluate(() => history.length)).toBe(2);
    await page.goBack();
    expect(page.url()).toBe('about:blank');
  });

  it('keeps a user with a key where the window opened', async () => {
    const t = await start('/setup');
    await t.page.getByText("Une clé est déjà enregistrée. La nouvelle remplacera l'ancienne.").waitFor();
    expect(t.page.url()).toBe(`${origin}/setup`);
  });

  it.each(['/foo', '/p/a/b/c'])('draws nothing at %s', async (path) => {
    const t = await start(path, { has_api_key: 'hold' });
    await t.page.getByText('chargement…').waitFor();
    await t.release('has_api_key', ok(true));
    // The routes draw with the answer, in the same pass that takes the waiting text away.
    await expect.poll(() => t.page.innerHTML('#root')).not.toContain('chargement…');
    expect(await t.page.innerHTML('#root')).toBe('');
    const background = await t.page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    expect(background).toBe('rgb(8, 9, 12)');
  });
});

describe('home page', () => {
  it('crawls with progress phases and opens the player page for the season', async () => {
    const t = await start('/', { crawl_player: 'hold' }, (page) => page.clock.install());
    const { page } = t;
    // The clock belongs to the browser context: the pages of later tests get it running again.
    onTestFinished(() => page.clock.resume());
    const progress = page.locator('.border-gold-dim\\/40');
    await expect.poll(() => page.locator('select').inputValue()).toBe('S2025_2');
    expect(await page.locator('select option:checked').textContent()).toBe('S2025 Split 2 · LIVE');
    await page.getByText('12/100').waitFor();

    const crawl = page.getByRole('button', { name: /CRAWL/ });
    expect(await crawl.isDisabled()).toBe(true);
    await page.locator('main').getByPlaceholder('Nom').fill('  Nova Pulse  ');
    await page.locator('main').getByPlaceholder('TAG').fill('euw');
    await crawl.click();
    await page.getByText('▶ CRAWLING…').waitFor();
    expect(await page.locator('select').isDisabled()).toBe(true);

    await t.emit('crawl:progress', { puuid: null, phase: 'starting', done: 0, total: 0, message: 'Saison : S2025 Split 2' });
    await progress.getByText('Initialisation').waitFor();
    await progress.getByText('Saison : S2025 Split 2').waitFor();
    // A running crawl makes the meter poll every 800 ms: any 1,600 ms of the page's clock hold two.
    await page.clock.pauseAt(await page.evaluate(() => Date.now() + 1000));
    const before = (await t.commands('get_rate_limit_status')).length;
    await page.clock.runFor(1600);
    expect((await t.commands('get_rate_limit_status')).length - before).toBe(2);
    await page.clock.resume();

    await t.emit('crawl:progress', { puuid: 'p-1', phase: 'profile', done: 0, total: 0, message: null });
    await progress.getByText('Profil + rangs + masteries').waitFor();
    await t.emit('crawl:progress', { puuid: 'p-1', phase: 'match_ids', done: 0, total: 0, message: null });
    await progress.getByText('Liste des matchs').waitFor();
    await t.emit('crawl:progress', { puuid: 'p-1', phase: 'matches', done: 1, total: 4, message: null });
    await progress.getByText('1 / 4').waitFor();
    expect(await progress.locator('.bg-gold').evaluate((e) => (e as HTMLElement).style.width)).toBe('25%');
    await t.emit('crawl:progress', { puuid: 'p-1', phase: 'done', done: 4, total: 4, message: null });
    await progress.getByText('Terminé').waitFor();

    await t.release('crawl_player', ok({ puuid: 'p-1', gameName: 'NovaPulse', tagLine: 'euw', newMatches: 4, skippedExisting: 0, failedMatches: 0, failedIdPages: 0, durationMs: 900 }));
    await page.waitForURL(`${origin}/p/Nova%20Pulse/EUW?season=S2025_2`);
    expect(await t.commands('crawl_player')).toEqual([{ riotId: 'Nova Pulse#EUW', seasonCode: 'S2025_2' }]);
    expect(await t.commands('get_recent_targets')).toEqual([{ limit: 6 }]);
  });

  it('shows a failed crawl verbatim and clears its progress', async () => {
    const t = await start('/', { crawl_player: 'hold' });
    const { page } = t;
    await page.locator('main').getByPlaceholder('Nom').fill('Kestrel');
    await page.locator('main').getByPlaceholder('TAG').fill('7777');
    await page.getByRole('button', { name: /CRAWL/ }).click();
    await t.emit('crawl:progress', { puuid: null, phase: 'starting', done: 0, total: 0, message: 'Saison : S2025 Split 2' });
    await page.getByText('Initialisation').waitFor();
    await t.release('crawl_player', fail('not found'));
    await page.getByText('not found', { exact: true }).waitFor();
    expect(await page.getByTestId('key-refused').count()).toBe(0);
    expect(await page.getByText('Initialisation').count()).toBe(0);
    expect(page.url()).toBe(`${origin}/`);
    expect(await page.getByRole('button', { name: '▶ CRAWL' }).isEnabled()).toBe(true);
  });

  it('beside a Riot key refused, says so in French with the way to the settings', async () => {
    for (const refusal of ['forbidden', 'unauthorized — check your Riot API key (it may have expired)']) {
      const t = await start('/', { crawl_player: fail(refusal) });
      const { page } = t;
      await page.locator('main').getByPlaceholder('Nom').fill('Kestrel');
      await page.locator('main').getByPlaceholder('TAG').fill('7777');
      await page.getByRole('button', { name: /CRAWL/ }).click();
      await page.getByText(refusal, { exact: true }).waitFor();
      const advice = page.getByTestId('key-refused');
      expect(await advice.count()).toBe(1);
      expect(await advice.innerText()).toBe(
        "Riot a refusé la clé API : elle a sans doute expiré (une clé de développement ne vaut qu'un jour). Remplacer la clé →",
      );
      expect(await advice.getAttribute('class')).toContain('text-magenta');
      await advice.getByRole('link', { name: 'Remplacer la clé →' }).click();
      await page.waitForURL(`${origin}/setup`);
    }
  });

  it('tells on home in the error colour that the back-end cannot be reached; F5 recovers', async () => {
    const unreachable = fail('API request failed: error sending request for url (http://127.0.0.1:9/api/seasons)');
    // Either list failing leaves home without it.
    const cases: Fixtures[] = [{ get_seasons: unreachable }, { get_seasons: unreachable, get_recent_targets: unreachable }];
    for (const fixtures of cases) {
      const t = await start('/', fixtures);
      const { page } = t;
      await page.getByRole('button', { name: '▶ CRAWL' }).waitFor();
      const told = page.getByTestId('backend-error');
      await expect.poll(() => told.count()).toBe(1);
      expect(await told.innerText()).toBe(
        'Le back-end est indisponible (API request failed: error sending request for url (http://127.0.0.1:9/api/seasons)) : ' +
          'les saisons et les derniers joueurs ne peuvent pas être chargés. F5 pour réessayer.',
      );
      expect(await told.getAttribute('class')).toContain('text-magenta');
      await page.screenshot({ path: join(SHOTS, 'home-backend-unreachable.png') });

      // The back-end answers again: the stand-in installed at each load is given its lists first.
      await page.addInitScript(
        ([s, r]) => {
          window.__standin.fixtures.get_seasons = s;
          window.__standin.fixtures.get_recent_targets = r;
        },
        [ok(seasons), ok(recentTargets)] as const,
      );
      await page.reload();
      await page.getByText('RECENT TARGETS').waitFor();
      expect(await page.getByTestId('backend-error').count()).toBe(0);
      expect(await page.locator('main select option').count()).toBe(seasons.length);
    }
  });

  it('opens a recent target without a season', async () => {
    const t = await start('/');
    await t.page.getByText('RECENT TARGETS').waitFor();
    await t.page.getByRole('link', { name: /KESTREL/ }).click();
    await t.page.waitForURL(`${origin}/p/Kestrel/7777`);
  });

  it('reaches the recent targets with Tab, shows the focus and opens one with Enter', async () => {
    const { page } = await start('/');
    const kestrel = page.getByRole('link', { name: /KESTREL/ });
    await kestrel.waitFor();
    await page.locator('main button[type=submit]').focus();
    let tabs = 0;
    while (!(await kestrel.evaluate((el) => el === document.activeElement)) && tabs++ < 10) await page.keyboard.press('Tab');
    expect(await kestrel.evaluate((el) => el.matches(':focus-visible') && getComputedStyle(el).outlineStyle !== 'none')).toBe(true);
    await page.keyboard.press('Enter');
    await page.waitForURL(`${origin}/p/Kestrel/7777`);
  });
});

describe('header', () => {
  it('quick search opens the player page and keeps its texts', async () => {
    const t = await start('/setup');
    const { page } = t;
    const search = page.getByRole('search');
    const go = search.getByRole('button');
    await search.getByPlaceholder('Nom').fill(' Quiet Tide ');
    await search.getByPlaceholder('TAG').fill('fr');
    expect(await go.isDisabled()).toBe(true);
    await search.getByPlaceholder('TAG').press('Enter');
    expect(page.url()).toBe(`${origin}/setup`);
    await search.getByPlaceholder('TAG').fill('fr1');
    expect(await search.getByPlaceholder('TAG').inputValue()).toBe('FR1');
    await search.getByPlaceholder('TAG').press('Enter');
    await page.waitForURL(`${origin}/p/Quiet%20Tide/FR1`);
    expect(await search.getByPlaceholder('Nom').inputValue()).toBe(' Quiet Tide ');
    expect(await page.getByText('SOLVANE').isVisible()).toBe(true);
    const sent = (await t.calls()).map((c) => c.cmd);
    expect(sent).not.toContain('crawl_player');

    await page.getByRole('link', { name: 'SETTINGS' }).click();
    await page.waitForURL(`${origin}/setup`);
    await page.getByRole('link', { name: 'SOLVANE' }).click();
    await page.waitForURL(`${origin}/`);
  });
});

describe('Riot ID fields', () => {
  it('sends every key typed after "#" to the tag, however fast, in the header and at home', async () => {
    const { page } = await start('/');
    for (const form of [page.getByRole('search'), page.locator('main form')]) {
      const name = form.getByPlaceholder('Nom');
      const tag = form.getByPlaceholder('TAG');
      // Keys back to back, a few times over: a focus handed over late loses keys to the name.
      for (let attempt = 0; attempt < 4; attempt++) {
        await name.fill('');
        await tag.fill('');
        await name.focus();
        await page.keyboard.type('Ab Cd#euw');
        expect([await name.inputValue(), await tag.inputValue()]).toEqual(['Ab Cd', 'EUW']);
      }
    }
  });
});

describe('theme', () => {
  it('applies the tokens, the own classes below utilities and square controls', async () => {
    const t = await start('/setup');
    const { page } = t;
    await page.getByText('CONFIGURE').waitFor();
    const style = (selector: string, prop: string) =>
      page.locator(selector).first().evaluate((e, p) => getComputedStyle(e).getPropertyValue(p), prop);
    expect(await style('header', 'background-color')).toBe('rgb(17, 19, 26)');
    expect(await style('header', 'position')).toBe('sticky');
    // "rounded" on the field and the button loses to the square-controls rule.
    expect(await style('input[type=password]', 'border-top-left-radius')).toBe('0px');
    expect(await style('form button', 'border-top-left-radius')).toBe('0px');
    // eyebrow alone is dim; the hover utility on the SETTINGS link still wins over it.
    expect(await style('.eyebrow', 'color')).toBe('rgb(154, 161, 177)');
    expect(await style('.eyebrow', 'text-transform')).toBe('uppercase');
    expect(await style('.text-gold', 'color')).toBe('rgb(0, 217, 255)');
    expect(await style('.text-cyan', 'color')).toBe('rgb(0, 217, 255)');
    await page.getByRole('link', { name: 'SETTINGS' }).hover();
    await expect.poll(() => style('a.eyebrow', 'color')).toBe('rgb(0, 217, 255)');
    // The stacks keep their fallbacks for when the web-font service cannot be reached.
    expect(await style('body', 'font-family')).toContain('Inter');
    expect(await style('.display', 'font-family')).toContain('Bricolage Grotesque');
    expect(await page.evaluate(() => document.documentElement.lang)).toBe('fr');
    expect(await page.title()).toBe('SOLVANE — Pelorin');
  });
});

describe('home and settings', () => {
  it('shows the recent targets and the meter at home, the saved-key note in settings', async () => {
    const t = await start('/');
    const { page } = t;
    await page.getByText('RECENT TARGETS').waitFor();
    const tiles = page.locator('section a');
    await expect.poll(() => tiles.allInnerTexts()).toEqual([
      'NOVA PULSE#EUW\n\nEMERALD II · 214G',
      'KESTREL#7777\n\nGOLD I · 42G',
      'QUIET TIDE#FR1\n\nUNRANKED · no games yet',
    ]);
    expect(await tiles.evaluateAll((links) => links.map((a) => a.getAttribute('href')))).toEqual([
      '/p/Nova%20Pulse/EUW',
      '/p/Kestrel/7777',
      '/p/Quiet%20Tide/FR1',
    ]);
    // 3 of 20 in the second fill more than 12 of 100 in the two minutes: the bar shows 15 %.
    const meter = page.getByTitle('API Riot — 3/20 req sur 1s · 12/100 sur 120s');
    expect(await meter.innerText()).toBe('12/100');
    expect(await meter.locator('.h-full').evaluate((e) => (e as HTMLElement).style.width)).toBe('15%');
    await page.screenshot({ path: join(SHOTS, 'home.png'), fullPage: true });

    await page.getByRole('link', { name: 'SETTINGS' }).click();
    await page.getByText("Une clé est déjà enregistrée. La nouvelle remplacera l'ancienne.").waitFor();
    expect(await page.locator('h1').innerText()).toBe('CONFIGURE\nRIOT KEY.');
    expect(await page.locator('input[type=password]').inputValue()).toBe('');
    expect(await page.getByRole('button', { name: 'Enregistrer' }).isEnabled()).toBe(true);
    await page.screenshot({ path: join(SHOTS, 'settings.png'), fullPage: true });
  });
});
