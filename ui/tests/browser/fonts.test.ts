import { describe, expect, it } from 'vitest';
import { PAGE_FONTS_REQUEST, differ, drawnIn } from '../font-service.mjs';
import { rateLimit, recentTargets, seasons } from './fixtures/data';
import { browserSuite, ok } from './harness';

const suite = browserSuite({
  has_api_key: ok(true),
  get_rate_limit_status: ok(rateLimit),
  get_seasons: ok(seasons),
  get_recent_targets: ok(recentTargets),
});

describe('web fonts', () => {
  it('asks the font service for the three families and draws the page in them', async () => {
    const t = await suite.start('/');
    await t.page.getByText('RECENT TARGETS').waitFor();
    expect(suite.fontRequests()[0]).toBe(PAGE_FONTS_REQUEST);
    for (const family of ['Geist', 'Geist Mono', 'Bricolage Grotesque']) {
      const drawn = await t.page.evaluate(drawnIn, family);
      expect(drawn, `a text of the home page in ${family}`).not.toBeNull();
      expect(drawn!.loaded, `${family} loaded`).toBe(true);
      expect(drawn!.checked, `${family} ready for "${drawn!.text}"`).toBe(true);
      expect(differ(drawn!.own, drawn!.fallback), `a sample in ${family} ${drawn!.own} against its fallback ${drawn!.fallback}`).toBe(true);
    }
  });
});
