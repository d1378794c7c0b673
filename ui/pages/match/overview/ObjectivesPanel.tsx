import type { ObjectiveStat, TeamBan, TeamDetail, TeamObjectives, TimelineEvent } from '../../../api/types';
import { championIconUrlById, useStaticDataVersion } from '../../../data/staticData';
import { uniqueKeys } from '../../../lib/keys';
import { NO_VALUE } from '../../../lib/numbers';
import { countElderKills, dragonBadge, dragonSoul } from './overviewRules';

const COUNTERS: readonly { label: string; key: keyof TeamObjectives }[] = [
  { label: 'KILLS', key: 'championKills' },
  { label: 'TOWERS', key: 'towers' },
  { label: 'DRAKES', key: 'dragons' },
  { label: 'BARONS', key: 'barons' },
  { label: 'VOIDS', key: 'hordes' },
  { label: 'ATAKHAN', key: 'atakhan' },
  { label: 'HERALDS', key: 'heralds' },
  { label: 'INHIBS', key: 'inhibitors' },
];

export const teamTitle = (teamId: number) => `ÉQUIPE ${teamId === 100 ? 'BLEUE' : 'ROUGE'}`;

export function ObjectiveCell({ label, stat, badge }: { label: string; stat: ObjectiveStat; badge: string | null }) {
  return (
    <div className="flex flex-col items-center border border-line px-2 py-1" data-objective={label}>
      <div className="flex items-baseline">
        <span className="display text-[26px]">{stat.kills}</span>
        {stat.first && (
          <span className="text-amber text-[14px] ml-1" aria-label="first" title="First">
            ★
          </span>
        )}
      </div>
      <div className="eyebrow text-faint text-[9px]">{label}</div>
      {badge !== null && <div className="eyebrow text-amber text-[8px] font-bold text-center">{badge}</div>}
    </div>
  );
}

export function TeamBans({ bans }: { bans: readonly TeamBan[] }) {
  const version = useStaticDataVersion();
  const keys = uniqueKeys(bans.map((b) => `${b.championId}/${b.pickTurn}`));
  return (
    <div className="flex items-center gap-1" data-testid="bans">
      <span className="eyebrow text-faint text-[10px]">BANS</span>
      {bans.length === 0 ? (
        <span className="mono text-[11px] text-faint">{NO_VALUE}</span>
      ) : (
        bans.map((ban, i) => (
          <div key={keys[i]} className="w-7 h-7 bg-bg-3 border border-line overflow-hidden" title={`Ban ${ban.pickTurn}`}>
            {version !== null && ban.championId > 0 && (
              <img
                src={championIconUrlById(ban.championId)}
                alt=""
                loading="lazy"
                className="block w-7 h-7"
                style={{ filter: 'grayscale(0.7) brightness(0.65)' }}
              />
            )}
          </div>
        ))
      )}
    </div>
  );
}

export interface TeamObjectivesCardProps {
  team: TeamDetail;
  elderKills: number;
  soul: string | null;
}

export function TeamObjectivesCard({ team, elderKills, soul }: TeamObjectivesCardProps) {
  const drakeBadge = elderKills > 0 || soul !== null ? dragonBadge(elderKills, soul) : null;
  return (
    <div className={`bg-bg-2 py-3.5 px-[18px] ${team.win ? 'win-border' : 'loss-border'}`} data-objectives={team.teamId}>
      <div className="flex items-center justify-between mb-3">
        <div className="flex items-center gap-3">
          <span className={`display text-[14px] px-2.5 py-1 ${team.win ? 'win-bg' : 'loss-bg'}`}>
            {team.win ? 'WIN' : 'LOSS'}
          </span>
          <span className="display-cond text-[18px]">{teamTitle(team.teamId)}</span>
        </div>
        <TeamBans bans={team.bans} />
      </div>
      <div className="grid grid-cols-8 gap-2">
        {COUNTERS.map(({ label, key }) => (
          <ObjectiveCell
            key={key}
            label={label}
            stat={team.objectives[key]}
            badge={key === 'dragons' ? drakeBadge : null}
          />
        ))}
      </div>
    </div>
  );
}

export function ObjectivesPanel({ teams, events }: { teams: readonly TeamDetail[]; events: readonly TimelineEvent[] | null }) {
  const keys = uniqueKeys(teams.map((t) => String(t.teamId)));
  return (
    <div className="flex flex-col gap-2">
      {teams.map((team, i) => (
        <TeamObjectivesCard
          key={keys[i]}
          team={team}
          elderKills={countElderKills(events, team.teamId)}
          soul={dragonSoul(events, team.teamId)}
        />
      ))}
    </div>
  );
}
