import type { SkillEvent } from '../../../api/types';
import { AbilityIcon } from './AbilityIcon';
import { MAX_SKILL_LEVEL, SKILL_COLOURS, SKILL_LETTERS, SKILL_SLOTS, skillOrderCells } from './skillOrder';

export interface SkillOrderGridProps {
  championName: string;
  skillLevels: readonly SkillEvent[];
}

const GRID_COLUMNS = `38px repeat(${MAX_SKILL_LEVEL}, 26px)`;
const LEVELS = Array.from({ length: MAX_SKILL_LEVEL }, (_, i) => i + 1);

/** Which ability was levelled at each champion level, with the rank it reached. */
export function SkillOrderGrid({ championName, skillLevels }: SkillOrderGridProps) {
  const cells = skillOrderCells(skillLevels);
  return (
    <div>
      <div className="flex flex-col gap-1" data-testid="skill-grid">
        <div className="grid gap-[3px]" style={{ gridTemplateColumns: GRID_COLUMNS }}>
          <span />
          {LEVELS.map((level) => (
            <span key={level} className="mono text-[9px] text-faint text-center">
              {level}
            </span>
          ))}
        </div>
        {SKILL_SLOTS.map((slot) => (
          <div
            key={slot}
            className="grid gap-[3px] items-center"
            style={{ gridTemplateColumns: GRID_COLUMNS }}
            data-slot-row={SKILL_LETTERS[slot]}
          >
            <AbilityIcon championName={championName} slot={slot} size={30} badge="middle" />
            {cells[slot - 1]!.map((rank, i) => (
              <div
                key={i}
                className="flex items-center justify-center mono font-bold text-[11px]"
                style={{
                  width: 26,
                  height: 26,
                  background: 'var(--color-bg-3)',
                  border: rank === null ? '1px solid var(--color-line)' : `2px solid ${SKILL_COLOURS[slot]}`,
                  color: SKILL_COLOURS[slot],
                }}
                data-level={i + 1}
              >
                {rank}
              </div>
            ))}
          </div>
        ))}
      </div>
      <div className="flex gap-3 mt-3 text-[10px]">
        {SKILL_SLOTS.map((slot) => (
          <span key={slot} className="flex items-center gap-1">
            <span
              style={{ width: 10, height: 10, background: 'var(--color-bg-3)', border: `2px solid ${SKILL_COLOURS[slot]}` }}
            />
            <span className="text-dim">{SKILL_LETTERS[slot]}</span>
          </span>
        ))}
      </div>
    </div>
  );
}
