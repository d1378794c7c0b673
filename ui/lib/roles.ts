// Riot position keys as the pages show them. Positions arrive as outside text: the table is a Map,
// so no text can reach an inherited property.

export const ROLE_ORDER: readonly string[] = ['TOP', 'JUNGLE', 'MIDDLE', 'BOTTOM', 'UTILITY'];

const ROLE_LABELS: ReadonlyMap<string, string> = new Map([
  ['TOP', 'Top'],
  ['JUNGLE', 'Jungle'],
  ['MIDDLE', 'Mid'],
  ['MID', 'Mid'],
  ['BOTTOM', 'Bot'],
  ['BOT', 'Bot'],
  ['UTILITY', 'Support'],
  ['SUPPORT', 'Support'],
]);

/** "Top", "Jungle", "Mid", "Bot", "Support"; "—" for none; any other position unchanged. */
export function roleLabel(position: string | null | undefined): string {
  if (!position) return '—';
  return ROLE_LABELS.get(position.toUpperCase()) ?? position;
}

/**
 * Entries in the role order; a position outside it comes first. The sort is stable, so equal
 * places keep the order received.
 */
export function orderByRole<T extends { position: string }>(entries: readonly T[]): T[] {
  const place = (entry: T) => ROLE_ORDER.indexOf(entry.position.toUpperCase());
  return [...entries].sort((a, b) => place(a) - place(b));
}
