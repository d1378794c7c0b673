// The native side's words for Riot's answers 401 and 403, exactly as it sends them.
const REFUSALS: ReadonlySet<string> = new Set([
  'unauthorized \u2014 check your Riot API key (it may have expired)',
  'forbidden',
]);

/** Whether a command failed because Riot refused the stored key. */
export function riotKeyRefused(error: string | null): boolean {
  return error !== null && REFUSALS.has(error);
}
