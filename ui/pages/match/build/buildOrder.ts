import type { ItemEvent } from '../../../api/types';

export interface Purchase {
  itemId: number;
  timestampMs: number;
}

export interface BuildGroup {
  firstTimestampMs: number;
  lastTimestampMs: number;
  itemIds: number[];
}

/** Consumables, wards and trinkets: bought all game long, they say nothing about the build. */
export const buildIgnoredItems: ReadonlySet<number> = new Set([
  2003, 2010, 2055, 2056, 2138, 2139, 2140, 3340, 3363, 3364, 3513,
]);

/** A purchase joins the current group while it comes at most this long after the group's latest. */
export const BUILD_GROUP_GAP_MS = 30_000;

/**
 * The purchases that stand after undos, without ignored items, grouped into shopping trips.
 * Sales and destructions leave the build as bought. An undo removes the latest earlier purchase
 * of its `beforeId`; the ignored items go before grouping so that a potion never bridges a gap.
 */
export function computeBuildOrder(itemEvents: readonly ItemEvent[]): BuildGroup[] {
  // Array.prototype.sort is stable: events at the same time keep their order.
  const sorted = [...itemEvents].sort((a, b) => a.timestampMs - b.timestampMs);
  const purchases: Purchase[] = [];
  for (const event of sorted) {
    if (event.kind === 'PURCHASE') {
      purchases.push({ itemId: event.itemId, timestampMs: event.timestampMs });
    } else if (event.kind === 'UNDO' && event.beforeId !== null && event.beforeId !== 0) {
      const index = purchases.findLastIndex((p) => p.itemId === event.beforeId);
      if (index >= 0) purchases.splice(index, 1);
    }
  }
  const groups: BuildGroup[] = [];
  for (const purchase of purchases) {
    if (buildIgnoredItems.has(purchase.itemId)) continue;
    const last = groups.at(-1);
    if (last !== undefined && purchase.timestampMs - last.lastTimestampMs <= BUILD_GROUP_GAP_MS) {
      last.itemIds.push(purchase.itemId);
      last.lastTimestampMs = purchase.timestampMs;
    } else {
      groups.push({
        firstTimestampMs: purchase.timestampMs,
        lastTimestampMs: purchase.timestampMs,
        itemIds: [purchase.itemId],
      });
    }
  }
  return groups;
}
