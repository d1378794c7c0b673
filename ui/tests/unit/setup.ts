import '@testing-library/jest-dom/vitest';
import { cleanup, configure } from '@testing-library/react';
import { afterEach, vi } from 'vitest';
import { clearCrawlProgress } from '../../api/runningCrawlProgress';

// The find queries wait for work (a lazy page's code, a render after a stubbed answer), not for time:
// on a busy machine that work alone can take a second.
configure({ asyncUtilTimeout: 5000 });

afterEach(() => {
  cleanup();
  // The page's memory of running crawls lasts as long as the page: each test is a fresh page.
  clearCrawlProgress();
  vi.useRealTimers();
  vi.unstubAllGlobals();
  delete window.webkit;
});
