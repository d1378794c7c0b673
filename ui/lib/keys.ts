/**
 * React keys for a list whose ids may repeat (the back-end can list a game twice). Each key is
 * the id's occurrence number, ":" and the id: the number ends at the first ":", so two different
 * (occurrence, id) pairs never give the same key, whatever the ids contain.
 */
export function uniqueKeys(ids: readonly string[]): string[] {
  const seen = new Map<string, number>();
  return ids.map((id) => {
    const n = seen.get(id) ?? 0;
    seen.set(id, n + 1);
    return `${n}:${id}`;
  });
}
