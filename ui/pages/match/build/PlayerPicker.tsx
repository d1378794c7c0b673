import { Fragment } from 'react';
import type { ParticipantDetail, TeamDetail } from '../../../api/types';
import { championImageUrl, useStaticDataVersion } from '../../../data/staticData';
import { uniqueKeys } from '../../../lib/keys';

export interface PlayerPickerProps {
  teams: readonly TeamDetail[];
  selectedPuuid: string | null;
  onSelect: (puuid: string) => void;
}

// The theme defines neither faint tone: the fallbacks are what shows.
const WINNER_BORDER = 'var(--color-cyan-faint, rgba(0,217,255,0.25))';
const LOSER_BORDER = 'var(--color-magenta-faint, rgba(255,46,165,0.25))';

/** One chip per player, team by team, the selected one marked. */
export function PlayerPicker({ teams, selectedPuuid, onSelect }: PlayerPickerProps) {
  const teamKeys = uniqueKeys(teams.map((team) => String(team.teamId)));
  return (
    // No gap across the strip: the rule's own 6 px margins part the teams, a wrapped line is 4 px below.
    <div className="flex flex-wrap items-stretch gap-y-1 mb-1" data-testid="player-picker">
      {teams.map((team, t) => (
        <Fragment key={teamKeys[t]}>
          {t === 1 && <div className="w-px bg-line-strong mx-1.5" data-testid="team-rule" />}
          <div className="flex flex-wrap gap-1">
            <TeamChips team={team} selectedPuuid={selectedPuuid} onSelect={onSelect} />
          </div>
        </Fragment>
      ))}
    </div>
  );
}

interface TeamChipsProps {
  team: TeamDetail;
  selectedPuuid: string | null;
  onSelect: (puuid: string) => void;
}

function TeamChips({ team, selectedPuuid, onSelect }: TeamChipsProps) {
  const keys = uniqueKeys(team.participants.map((p) => p.puuid));
  return team.participants.map((participant, i) => (
    <PlayerChip
      key={keys[i]}
      participant={participant}
      selected={participant.puuid === selectedPuuid}
      border={team.win ? WINNER_BORDER : LOSER_BORDER}
      onSelect={onSelect}
    />
  ));
}

interface PlayerChipProps {
  participant: ParticipantDetail;
  selected: boolean;
  border: string;
  onSelect: (puuid: string) => void;
}

function PlayerChip({ participant, selected, border, onSelect }: PlayerChipProps) {
  const version = useStaticDataVersion();
  const label = participant.gameName || participant.championName;
  return (
    <button
      type="button"
      className={`min-w-[72px] p-1 flex flex-col items-center gap-0.5 cursor-pointer ${
        selected ? 'bg-bg-3' : 'bg-bg-2 hover:bg-bg-3'
      }`}
      style={{ border: `2px solid ${selected ? 'var(--color-cyan)' : border}` }}
      title={`${label} — ${participant.championName}`}
      aria-pressed={selected}
      onClick={() => onSelect(participant.puuid)}
    >
      <span className="ic block" style={{ width: 38, height: 38 }}>
        {version !== null && (
          <img src={championImageUrl(version, participant.championName)} alt="" width={38} height={38} loading="lazy" />
        )}
      </span>
      {/* The accent of a capital rises above the tight line and the cut line would clip it: the
          label's box reaches 2 px up into the gap above, the text staying where it was. */}
      <span
        className={`mono text-[9px] max-w-16 truncate pt-0.5 -mt-0.5 ${selected ? 'text-cyan' : 'text-dim'}`}
        style={{ lineHeight: 1.2 }}
      >
        {label}
      </span>
    </button>
  );
}
