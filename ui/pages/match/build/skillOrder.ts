import type { SkillEvent } from '../../../api/types';

export const SKILL_SLOTS = [1, 2, 3, 4] as const;
export type SkillSlot = (typeof SKILL_SLOTS)[number];

export const SKILL_LETTERS: Readonly<Record<SkillSlot, string>> = { 1: 'Q', 2: 'W', 3: 'E', 4: 'R' };

export const SKILL_COLOURS: Readonly<Record<SkillSlot, string>> = {
  1: 'var(--color-cyan)',
  2: 'var(--color-magenta)',
  3: 'var(--color-amber)',
  4: '#ffffff',
};

/** The grid stops at the highest level a champion reaches. */
export const MAX_SKILL_LEVEL = 18;

/**
 * Per slot (rows 1 to 4), per champion level (columns 1 to 18): the ability's rank after the
 * level-up taken at that level, or null where the slot was not levelled. When two level-ups
 * claim the same champion level, the later one decides it.
 */
export function skillOrderCells(skillLevels: readonly SkillEvent[]): (number | null)[][] {
  const slotAtLevel = new Map<number, number>();
  for (const event of skillLevels) slotAtLevel.set(event.championLevel, event.skillSlot);
  const cells = SKILL_SLOTS.map(() => Array<number | null>(MAX_SKILL_LEVEL).fill(null));
  const ranks = [0, 0, 0, 0];
  for (let level = 1; level <= MAX_SKILL_LEVEL; level++) {
    const slot = slotAtLevel.get(level);
    if (slot === undefined || slot < 1 || slot > 4) continue;
    ranks[slot - 1]! += 1;
    cells[slot - 1]![level - 1] = ranks[slot - 1]!;
  }
  return cells;
}
