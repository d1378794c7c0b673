/**
 * The match page's address. The id is percent-encoded: a "/", "?" or "#" in it would otherwise
 * change the route or start a query.
 */
export function matchPath(matchId: string, rootPuuid?: string | null): string {
  const path = `/m/${encodeURIComponent(matchId)}`;
  return rootPuuid ? `${path}?root=${encodeURIComponent(rootPuuid)}` : path;
}
