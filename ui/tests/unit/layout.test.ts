import { readFileSync, readdirSync } from 'node:fs';
import { dirname, join, relative, resolve, sep } from 'node:path';
import { describe, expect, it } from 'vitest';

const PAGES = resolve(import.meta.dirname, '../../pages');

function sources(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return sources(path);
    return /\.tsx?$/.test(entry.name) ? [path] : [];
  });
}

/** The page folder a path lies in ("player" for pages/player/ProfilePage.tsx), or null outside pages/. */
function pageOf(path: string): string | null {
  const inside = relative(PAGES, path);
  return inside.startsWith('..') ? null : (inside.split(sep)[0] ?? null);
}

describe('page folders', () => {
  it('take what two pages share from the shared folders, never from another page', () => {
    const crossings = sources(PAGES).flatMap((file) => {
      const imports = [...readFileSync(file, 'utf8').matchAll(/from '(\.[^']*)'/g)].map((m) => m[1] ?? '');
      return imports
        .filter((spec) => {
          const target = pageOf(resolve(dirname(file), spec));
          return target !== null && target !== pageOf(file);
        })
        .map((spec) => `${relative(PAGES, file)} imports ${spec}`);
    });
    expect(crossings).toEqual([]);
  });
});
