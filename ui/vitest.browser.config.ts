import { defineConfig } from 'vitest/config';

// The built bundle in Debian's Chromium, driven by playwright-core. Run after `npm run build`.
export default defineConfig({
  test: {
    environment: 'node',
    include: ['tests/browser/**/*.test.ts'],
    testTimeout: 30_000,
    hookTimeout: 60_000,
    fileParallelism: false,
    // Polls wait as long as the page's own waits (harness.ts): on a loaded machine a second is
    // not enough for a page to settle.
    expect: { poll: { timeout: 15_000 } },
  },
});
