import type { MatchDetail, TimelineEvent } from '../../../api/types';
import { uniqueKeys } from '../../../lib/keys';
import { MatchHighlights } from './MatchHighlights';
import { ObjectivesPanel } from './ObjectivesPanel';
import { TeamScoreboard } from './TeamScoreboard';

export interface MatchOverviewTabProps {
  match: MatchDetail;
  rootPuuid: string | null;
  /** The timeline's events, once it has arrived: they add the elder and soul badges. */
  timelineEvents: readonly TimelineEvent[] | null;
}

export function MatchOverviewTab({ match, rootPuuid, timelineEvents }: MatchOverviewTabProps) {
  const keys = uniqueKeys(match.teams.map((t) => String(t.teamId)));
  return (
    <>
      <div className="px-8 pt-6">
        <div className="mb-4">
          <MatchHighlights teams={match.teams} />
        </div>
        <ObjectivesPanel teams={match.teams} events={timelineEvents} />
      </div>
      {match.teams.map((team, i) => (
        <TeamScoreboard key={keys[i]} team={team} gameDuration={match.gameDuration} rootPuuid={rootPuuid} />
      ))}
    </>
  );
}
