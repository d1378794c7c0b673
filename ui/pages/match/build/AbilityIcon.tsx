import { useState } from 'react';
import { useStaticDataVersion } from '../../../data/staticData';
import { abilityImageUrl } from './championAbilities';
import { SKILL_LETTERS, type SkillSlot } from './skillOrder';
import { useChampionAbilities } from './useChampionAbilities';

export interface AbilityIconProps {
  championName: string;
  slot: SkillSlot;
  size?: number;
  /** Where the letter sits over the image: its corner, or the middle of its right side (on a
   * row of cells, where the letter reads as the row's). */
  badge?: 'corner' | 'middle';
}

const BADGE_PLACES = { corner: 'bottom-0', middle: 'top-1/2 -translate-y-1/2' } as const;

/** One ability: its image with the slot letter, or the letter alone until an image can show. */
export function AbilityIcon({ championName, slot, size = 32, badge = 'corner' }: AbilityIconProps) {
  const version = useStaticDataVersion();
  const abilities = useChampionAbilities(championName);
  // A failed image holds for its champion and slot only: a change of either tries the image again.
  const iconKey = `${slot}:${championName}`;
  const [failedKey, setFailedKey] = useState<string | null>(null);
  if (failedKey !== null && failedKey !== iconKey) setFailedKey(null);
  const failed = failedKey === iconKey;
  const letter = SKILL_LETTERS[slot];
  const spellId = abilities?.spellIds[slot - 1];
  const title = `${championName} ${letter}`;
  if (version === null || !spellId || failed) {
    return (
      <div
        className="shrink-0 flex items-center justify-center bg-bg-3 border border-line-strong display-cond text-cyan"
        style={{ width: size, height: size, fontSize: size * 0.45 }}
        title={title}
        data-ability={letter}
      >
        {letter}
      </div>
    );
  }
  return (
    <div className="shrink-0 relative" style={{ width: size, height: size }} title={title} data-ability={letter}>
      <img
        src={abilityImageUrl(version, spellId)}
        alt={letter}
        width={size}
        height={size}
        loading="lazy"
        className="block w-full h-full"
        onError={() => setFailedKey(iconKey)}
      />
      <span
        className={`absolute right-0 ${BADGE_PLACES[badge]} display-cond text-text bg-bg/80 text-[9px]`}
        style={{ padding: '0 3px', lineHeight: 1.3 }}
      >
        {letter}
      </span>
    </div>
  );
}
