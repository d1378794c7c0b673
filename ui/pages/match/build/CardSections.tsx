import { useState, type ReactNode } from 'react';
import type { ParticipantDetail } from '../../../api/types';
import { summonerSpellImageUrl, useStaticDataVersion } from '../../../data/staticData';
import { AbilityIcon } from './AbilityIcon';
import { PING_TONE_CLASSES, pingIconUrl, pingKinds, pingTotal, type PingKind } from './pings';
import { SKILL_SLOTS, type SkillSlot } from './skillOrder';

export interface CardSectionProps {
  heading: string;
  /** Beside the heading, on the right. */
  aside?: ReactNode;
  headingSpace?: 'mb-2' | 'mb-3';
  children?: ReactNode;
}

/** One section of the player card, under a rule. */
export function CardSection({ heading, aside, headingSpace = 'mb-3', children }: CardSectionProps) {
  const title = <h3 className={`eyebrow text-faint m-0 ${headingSpace}`}>{heading}</h3>;
  return (
    <section style={{ padding: '14px 18px', borderTop: '1px solid var(--color-line)' }} data-card-section={heading}>
      {aside === undefined ? (
        title
      ) : (
        <div className="flex items-baseline justify-between">
          {title}
          {aside}
        </div>
      )}
      {children}
    </section>
  );
}

const CAST_COUNTS = { 1: 'spell1Casts', 2: 'spell2Casts', 3: 'spell3Casts', 4: 'spell4Casts' } as const satisfies Record<
  SkillSlot,
  keyof ParticipantDetail
>;

/** Casts of the four abilities and of the two summoner spells. */
export function SpellCasts({ participant }: { participant: ParticipantDetail }) {
  const version = useStaticDataVersion();
  const summoners = [
    { spellId: participant.summonerSpells[0], casts: participant.summoner1Casts },
    { spellId: participant.summonerSpells[1], casts: participant.summoner2Casts },
  ];
  return (
    <div className="grid grid-cols-2 gap-6">
      <div>
        <div className="eyebrow text-[9px] mb-2">COMPÉTENCES (CASTS)</div>
        <div className="flex gap-2">
          {SKILL_SLOTS.map((slot) => (
            <div key={slot} className="flex flex-col items-center gap-1">
              <AbilityIcon championName={participant.championName} slot={slot} size={36} />
              <span className="mono text-[12px]">{participant[CAST_COUNTS[slot]]}</span>
            </div>
          ))}
        </div>
      </div>
      <div>
        <div className="eyebrow text-[9px] mb-2">SUMMONERS (CASTS)</div>
        <div className="flex gap-3.5">
          {summoners.map(({ spellId, casts }, i) => {
            const image = version === null ? null : summonerSpellImageUrl(version, spellId);
            return (
              <div key={i} className="flex flex-col items-center gap-1">
                <div className="bg-bg-3 border border-line-strong overflow-hidden" style={{ width: 36, height: 36 }} data-summoner={i + 1}>
                  {image !== null && <img src={image} alt="" width={36} height={36} loading="lazy" className="block" />}
                </div>
                <span className="mono text-[12px]">{casts}</span>
              </div>
            );
          })}
        </div>
      </div>
    </div>
  );
}

export function PingsTotal({ participant }: { participant: ParticipantDetail }) {
  return (
    <span className="mono text-[10px] text-faint" title="Total des pings envoyés par ce joueur">
      {pingTotal(participant.pings)} au total
    </span>
  );
}

export function PingGrid({ participant }: { participant: ParticipantDetail }) {
  return (
    <div className="grid grid-cols-7 gap-1.5">
      {pingKinds.map((kind) => {
        const count = participant.pings[kind.key];
        return (
          <div
            key={kind.key}
            className="flex items-center gap-2 bg-bg-3 border border-line"
            style={{ padding: '6px 8px', opacity: count === 0 ? 0.4 : 1 }}
            title={`${kind.label} — ${count}`}
            data-ping={kind.key}
          >
            <PingIcon kind={kind} />
            <span className="mono text-[11px]">{count}</span>
          </div>
        );
      })}
    </div>
  );
}

function PingIcon({ kind }: { kind: PingKind }) {
  const [failed, setFailed] = useState(false);
  if (failed) {
    return (
      <span
        className={`shrink-0 flex items-center justify-center text-[14px] font-semibold ${PING_TONE_CLASSES[kind.tone]}`}
        style={{ width: 22, height: 22 }}
      >
        {kind.glyph}
      </span>
    );
  }
  return (
    <img
      src={pingIconUrl(kind.iconSlug)}
      alt=""
      width={22}
      height={22}
      loading="lazy"
      className="shrink-0 object-contain"
      style={{ width: 22, height: 22 }}
      onError={() => setFailed(true)}
    />
  );
}
