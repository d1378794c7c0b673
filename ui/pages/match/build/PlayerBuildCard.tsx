import type { ReactNode } from 'react';
import type { ParticipantDetail, ParticipantTimeline } from '../../../api/types';
import { ItemRow } from '../../../components/ItemRow';
import { RankBadge } from '../../../components/RankBadge';
import { championImageUrl, itemImageUrl, profileIconUrl, useStaticDataVersion } from '../../../data/staticData';
import { roleLabel } from '../../../lib/roles';
import { formatGameClock } from '../../../lib/time';
import { computeBuildOrder } from './buildOrder';
import { CardSection, PingGrid, PingsTotal, SpellCasts } from './CardSections';
import { RunesColumns } from './RunesSection';
import { SkillOrderGrid } from './SkillOrderGrid';

export interface PlayerBuildCardProps {
  participant: ParticipantDetail;
  participantTimeline: ParticipantTimeline | null;
  timelineLoading: boolean;
  timelineError: string | null;
}

const NOTE = 'mono text-[11px]';

/** One player of the match in detail: runes, build, skills, items, casts and pings. */
export function PlayerBuildCard({ participant, participantTimeline, timelineLoading, timelineError }: PlayerBuildCardProps) {
  // The timeline sections wait for the timeline; without this player in it, they keep their headings only.
  const fromTimeline = (draw: (timeline: ParticipantTimeline) => ReactNode) => {
    if (timelineLoading) return <p className={`${NOTE} text-faint m-0`}>Chargement de la timeline…</p>;
    if (timelineError !== null) return <p className={`${NOTE} text-magenta m-0 wrap-anywhere`}>Erreur timeline : {timelineError}</p>;
    return participantTimeline === null ? null : draw(participantTimeline);
  };
  return (
    <div className="mt-4 bg-bg-2 border border-line-strong" data-testid="player-build-card">
      <CardHeader participant={participant} />
      {participant.runes === null ? (
        <p className={`${NOTE} text-faint m-0`} style={{ padding: '14px 18px' }}>
          Runes indisponibles (perks vides dans Match-V5).
        </p>
      ) : (
        <CardSection heading="RUNES">
          <RunesColumns runes={participant.runes} />
        </CardSection>
      )}
      <CardSection heading="BUILD ORDER">
        {fromTimeline((timeline) => (
          <BuildOrder timeline={timeline} />
        ))}
      </CardSection>
      <CardSection heading="SKILL ORDER">
        {fromTimeline((timeline) => (
          <SkillOrderGrid championName={participant.championName} skillLevels={timeline.skillLevels} />
        ))}
      </CardSection>
      <CardSection heading="ITEMS FINAUX" headingSpace="mb-2">
        <ItemRow items={participant.items} roleBoundItem={participant.roleBoundItem} size={36} />
      </CardSection>
      <CardSection heading="SPELLS">
        <SpellCasts participant={participant} />
      </CardSection>
      <CardSection heading="PINGS" aside={<PingsTotal participant={participant} />}>
        <PingGrid participant={participant} />
      </CardSection>
    </div>
  );
}

function CardHeader({ participant }: { participant: ParticipantDetail }) {
  const version = useStaticDataVersion();
  const won = participant.win;
  return (
    <div
      className="flex items-center gap-4"
      style={{
        padding: '14px 18px',
        background: won ? 'rgba(0, 217, 255, 0.08)' : 'rgba(255, 46, 165, 0.08)',
        borderLeft: `4px solid ${won ? 'var(--color-cyan)' : 'var(--color-magenta)'}`,
      }}
      data-testid="card-header"
    >
      <div className="ic shrink-0" style={{ width: 56, height: 56 }}>
        {version !== null && (
          <img src={championImageUrl(version, participant.championName)} alt="" width={56} height={56} loading="lazy" />
        )}
      </div>
      <div className="min-w-0">
        <div className="flex items-center gap-2 flex-wrap">
          {participant.profileIcon > 0 && version !== null && (
            <img src={profileIconUrl(version, participant.profileIcon)} alt="" width={20} height={20} loading="lazy" />
          )}
          <span className="font-bold text-[18px]">
            {participant.gameName || participant.puuid.slice(0, 12)}
            {participant.tagLine ? <span className="text-faint font-normal">#{participant.tagLine}</span> : null}
          </span>
          <RankBadge tier={participant.tier} division={participant.division} leaguePoints={participant.leaguePoints} size="md" />
        </div>
        <div className="mono text-xs">
          <span className="font-semibold">{participant.championName}</span>
          <span className="text-faint">
            {' · Lvl '}
            {participant.champLevel}
            {' · '}
            {roleLabel(participant.position)}
          </span>
        </div>
      </div>
    </div>
  );
}

function BuildOrder({ timeline }: { timeline: ParticipantTimeline }) {
  const version = useStaticDataVersion();
  const groups = computeBuildOrder(timeline.itemEvents);
  if (groups.length === 0) return <p className={`${NOTE} text-faint m-0`}>Aucun achat enregistré.</p>;
  return (
    <div className="flex flex-wrap items-center gap-[18px]" data-testid="build-order">
      {groups.map((group, g) => (
        // More than 30 s separate two groups, so no two start at the same time.
        <div key={group.firstTimestampMs} className="flex items-center gap-[14px]">
          <div className="flex flex-col gap-1" data-build-group={g}>
            <span className="mono text-[10px] text-faint">{formatGameClock(group.firstTimestampMs)}</span>
            <div className="flex gap-[3px]">
              {group.itemIds.map((itemId, i) => (
                <div key={i} className="bg-bg-3 border border-line-strong overflow-hidden" style={{ width: 34, height: 34 }} data-item={itemId}>
                  {version !== null && itemId > 0 && (
                    <img src={itemImageUrl(version, itemId)} alt="" width={34} height={34} loading="lazy" className="block" />
                  )}
                </div>
              ))}
            </div>
          </div>
          {g < groups.length - 1 && <span className="text-faint text-[14px]">→</span>}
        </div>
      ))}
    </div>
  );
}
