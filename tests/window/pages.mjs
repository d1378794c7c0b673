// The player the page tests open directly at their address, and steps several page tests take.
import { waitFor } from './harness.mjs';

/** The player the fake back-end holds with matches, co-players, champions, and whom Riot has in a game. */
export const AB_CD = {
  path: '/p/Ab%20Cd/EUW',
  puuid: 'Fk1000000000-pelorin_fake-pelorin_fake-pelorin_fake-pelorin_fake-pelorin_fake-',
};

/** A player the fake back-end holds who shares one game with Ab Cd. */
export const ELODIE = 'Fk1000000001-pelorin_fake-pelorin_fake-pelorin_fake-pelorin_fake-pelorin_fake-';

/** The address and query the page shows. */
export const where = (app) => app.execute('return location.pathname + location.search;');

/** Starts a crawl of Ab Cd's current season from the home page's form. */
export async function submitAbCdCrawl(app) {
  // The current season is chosen by default once the list has arrived.
  await waitFor('the season list', () => app.execute("return document.querySelector('main select').value === '2026';"));
  await app.type(await app.find('main input[placeholder="Nom"]'), 'Ab Cd');
  await app.type(await app.find('main input[placeholder="TAG"]'), 'euw');
  await app.click(await app.find('main form button[type="submit"]'));
}

/**
 * Waits for the player page that the crawl of Ab Cd's current season opens when it ends, and for the
 * finished crawl's progress box to leave it (1.5 s after "done"): its going moves the page's rows up,
 * so a click aimed before that could land on another row.
 */
export async function waitForAbCdPage(app) {
  await waitFor('the player page', async () => (await where(app)) === `${AB_CD.path}?season=2026`, 60000);
  await waitFor('the crawl progress to clear', () =>
    app.execute('return document.querySelector(\'[data-testid="crawl-progress"]\') === null;'));
}

/** Crawls Ab Cd's current season from the home page's form and waits for the player page it opens. */
export async function crawlAbCdFromHome(app) {
  await submitAbCdCrawl(app);
  await waitForAbCdPage(app);
}

/** The match links of the history page's list. */
export const historyRowLinks = (app) =>
  app.execute('return [...document.querySelectorAll("[data-testid=history-list] a[href^=\'/m/\']")].map((a) => a.getAttribute("href"));');

/** The rows of one team on the live page, as their text on one line each. */
export const liveTeamRows = (app, team) =>
  app.execute(
    'return [...document.querySelectorAll(`[data-team="${arguments[0]}"] [data-participant]`)].map((r) => r.innerText.trim().replace(/\\s+/g, " "));',
    [team],
  );
