/// <reference types="vitest/config" />
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';

// Dates and day boundaries in the pages are local: the unit tests pin the zone the product targets.
process.env.TZ = 'Europe/Paris';

export default defineConfig({
  base: '/',
  plugins: [react(), tailwindcss()],
  build: { outDir: 'dist', emptyOutDir: true },
  test: {
    environment: 'jsdom',
    include: ['tests/unit/**/*.test.{ts,tsx}'],
    setupFiles: ['tests/unit/setup.ts'],
    env: { TZ: 'Europe/Paris' },
    // A first render in jsdom loads and draws whole pages: seconds of work on a busy machine. The
    // tests wait on no real time (fake timers), so a longer limit hides no wait.
    testTimeout: 20_000,
  },
});
