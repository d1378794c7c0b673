// The real window draws its pages in the web fonts: the page document asks the service that
// PELORIN_FONTS_URL names (the lane's loopback stand-in) for the three families, and text of the
// home page is set in each of them, not in the next family of its stack.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { PAGE_FONTS_REQUEST, differ, drawnIn } from '../../ui/tests/font-service.mjs';
import { fontService, openForTests } from './harness.mjs';

const w = openForTests();

test('the home page is drawn in Geist, Geist Mono and Bricolage Grotesque from the font service', async () => {
  const { requests } = await fontService();
  assert.equal(requests[0], PAGE_FONTS_REQUEST);
  for (const family of ['Geist', 'Geist Mono', 'Bricolage Grotesque']) {
    const drawn = await w.app.executeAsync(`return await (${drawnIn})(args[0]);`, [family]);
    assert.ok(drawn, `a text of the home page in ${family}`);
    assert.ok(drawn.loaded, `${family} loaded`);
    assert.ok(drawn.checked, `${family} ready for "${drawn.text}"`);
    assert.ok(differ(drawn.own, drawn.fallback), `a sample in ${family} ${drawn.own} against its fallback ${drawn.fallback}`);
  }
});
