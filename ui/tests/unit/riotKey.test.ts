import { describe, expect, it } from 'vitest';
import { riotKeyRefused } from '../../lib/riotKey';

describe('a Riot key refused', () => {
  it.each([
    ['unauthorized — check your Riot API key (it may have expired)', true],
    ['forbidden', true],
    // The back-end's own refusals and a missing key are not Riot refusing the key.
    ['API returned 403 Forbidden: nope', false],
    ['API returned 401 Unauthorized: ', false],
    ['missing or invalid Riot API key', false],
    ['not found', false],
    [null, false],
  ])('%j → %s', (error, refused) => {
    expect(riotKeyRefused(error)).toBe(refused);
  });
});
