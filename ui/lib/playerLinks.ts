// Addresses of a player's pages. Riot IDs are outside text: each part is percent-encoded, so a "/",
// "?", "#" or "%" in a name stays inside its path segment.

/** "/p/{gameName}/{tagLine}" followed by a sub-page suffix such as "/champions". */
export function profilePath(gameName: string, tagLine: string, suffix = ''): string {
  return `/p/${encodeURIComponent(gameName)}/${encodeURIComponent(tagLine)}${suffix}`;
}

/** A sub-page address that carries the season selector's value ("all" or a code). */
export function profilePathWithSeason(gameName: string, tagLine: string, suffix: string, season: string): string {
  return `${profilePath(gameName, tagLine, suffix)}?season=${encodeURIComponent(season)}`;
}

/** The query string without one key: "?" and the remaining keys, or nothing when none remain. */
export function searchWithout(search: string, key: string): string {
  const params = new URLSearchParams(search);
  params.delete(key);
  const rest = params.toString();
  return rest === '' ? '' : `?${rest}`;
}
