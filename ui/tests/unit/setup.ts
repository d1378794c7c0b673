import '@testing-library/jest-dom/vitest';
import { cleanup } from '@testing-library/react';
import { afterEach, vi } from 'vitest';
import { clearCrawlProgress } from '../../api/crawlProgress';

afterEach(() => {
  cleanup();
  // The page's memory of running crawls lasts as long as the page: each test is a fresh page.
  clearCrawlProgress();
  vi.useRealTimers();
  vi.unstubAllGlobals();
  delete window.webkit;
});
