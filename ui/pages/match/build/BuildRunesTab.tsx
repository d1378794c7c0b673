import type { TeamDetail } from '../../../api/types';
import { useMatchTimeline } from '../useMatchTimeline';
import { PlayerBuildCard } from './PlayerBuildCard';
import { PlayerPicker } from './PlayerPicker';

export interface BuildRunesTabProps {
  matchId: string;
  teams: readonly TeamDetail[];
  selectedPuuid: string | null;
  onSelectPlayer: (puuid: string) => void;
}

/** The BUILD & RUNES tab: a chip per player, and the chosen player's card. */
export function BuildRunesTab({ matchId, teams, selectedPuuid, onSelectPlayer }: BuildRunesTabProps) {
  const timeline = useMatchTimeline(matchId);
  const participants = teams.flatMap((team) => team.participants);
  // A puuid that names nobody in the match falls back to the first player, whose chip is then marked.
  const participant = participants.find((p) => p.puuid === selectedPuuid) ?? participants[0];
  if (participant === undefined) return null;
  const participantTimeline = timeline.data?.participants.find((p) => p.puuid === participant.puuid) ?? null;
  return (
    <section className="px-8 pt-6">
      <PlayerPicker teams={teams} selectedPuuid={participant.puuid} onSelect={onSelectPlayer} />
      <PlayerBuildCard
        participant={participant}
        participantTimeline={participantTimeline}
        timelineLoading={timeline.loading}
        timelineError={timeline.error}
      />
    </section>
  );
}
