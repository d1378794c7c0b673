import { useState } from 'react';
import type { ParticipantDetail, TeamDetail } from '../../../api/types';
import { championImageUrl, useStaticDataVersion } from '../../../data/staticData';
import { uniqueKeys } from '../../../lib/keys';
import {
  allStats,
  barWidthPercent,
  findStat,
  formatStatValue,
  scaleMaximum,
  statGroups,
  type StatDefinition,
} from './statGroups';

export interface StatsComparisonTabProps {
  teams: readonly TeamDetail[];
  gameDuration: number;
}

/** The GRAPHIQUES tab: one statistic at a time, a bar per player against the match's largest value. */
export function StatsComparisonTab({ teams, gameDuration }: StatsComparisonTabProps) {
  const [activeKey, setActiveKey] = useState(allStats[0]!.key);
  const stat = findStat(activeKey);
  return (
    <section className="grid gap-6" style={{ gridTemplateColumns: '260px 1fr', padding: '24px 32px' }}>
      <StatMenu activeKey={stat.key} onSelect={setActiveKey} />
      <StatChart teams={teams} stat={stat} gameDuration={gameDuration} />
    </section>
  );
}

export interface StatMenuProps {
  activeKey: string;
  onSelect: (key: string) => void;
}

export function StatMenu({ activeKey, onSelect }: StatMenuProps) {
  return (
    <nav className="flex flex-col gap-[18px]" aria-label="Statistiques">
      {statGroups.map((group) => (
        <div key={group.title} className="flex flex-col">
          <h3 className="eyebrow text-faint m-0 mb-2 text-[9px]" style={{ lineHeight: 1.2 }}>
            {group.title.toUpperCase()}
          </h3>
          {group.stats.map((stat) => {
            const active = stat.key === activeKey;
            return (
              <button
                key={stat.key}
                type="button"
                className={`text-left text-[12px] transition-colors cursor-pointer ${
                  active ? 'text-cyan' : 'text-dim hover:text-text'
                }`}
                style={{
                  padding: '5px 8px',
                  borderLeft: `2px solid ${active ? 'var(--color-cyan)' : 'transparent'}`,
                  background: active ? 'rgba(0,217,255,0.06)' : 'none',
                }}
                aria-pressed={active}
                onClick={() => onSelect(stat.key)}
              >
                {stat.label}
              </button>
            );
          })}
        </div>
      ))}
    </nav>
  );
}

interface StatChartProps {
  teams: readonly TeamDetail[];
  stat: StatDefinition;
  gameDuration: number;
}

function StatChart({ teams, stat, gameDuration }: StatChartProps) {
  const blue = teams.find((team) => team.teamId === 100);
  const red = teams.find((team) => team.teamId === 200);
  if (blue === undefined || red === undefined) return <div data-testid="stat-chart" />;
  const max = scaleMaximum(teams, stat, gameDuration);
  const rows = (team: TeamDetail, color: 'cyan' | 'magenta') => {
    const keys = uniqueKeys(team.participants.map((p) => p.puuid));
    return team.participants.map((participant, i) => (
      <StatBarRow
        key={keys[i]}
        participant={participant}
        value={stat.getter(participant, gameDuration)}
        max={max}
        color={color}
        format={(value) => formatStatValue(stat, value)}
      />
    ));
  };
  return (
    <div data-testid="stat-chart">
      <h2 className="display-cond text-text m-0 text-[22px]">{stat.label.toUpperCase()}</h2>
      <p className="eyebrow text-faint m-0 mt-1 mb-4 text-[10px]">échelle 0 → {formatStatValue(stat, max)}</p>
      <div className="flex flex-col bg-bg-2 gap-1.5" style={{ padding: 16 }}>
        {rows(blue, 'cyan')}
        <div className="bg-line-strong my-1" style={{ height: 1 }} />
        {rows(red, 'magenta')}
      </div>
    </div>
  );
}

export interface StatBarRowProps {
  participant: ParticipantDetail;
  value: number;
  max: number;
  color: 'cyan' | 'magenta';
  format: (value: number) => string;
}

export function StatBarRow({ participant, value, max, color, format }: StatBarRowProps) {
  const version = useStaticDataVersion();
  const name = participant.gameName || participant.championName;
  return (
    <div className="grid items-center gap-2.5" style={{ gridTemplateColumns: '26px 160px 1fr 70px' }} data-stat-row={name}>
      <div className="ic" style={{ width: 24, height: 24 }}>
        {version !== null && (
          <img src={championImageUrl(version, participant.championName)} alt="" width={24} height={24} loading="lazy" />
        )}
      </div>
      <span className="mono text-[11px] truncate" title={name}>
        {name}
      </span>
      <div className="bg-bg-3" style={{ height: 14 }}>
        <div
          style={{
            height: '100%',
            width: `${barWidthPercent(value, max)}%`,
            background: color === 'cyan' ? 'var(--color-cyan)' : 'var(--color-magenta)',
            transition: 'width 200ms',
          }}
          data-bar
        />
      </div>
      <span className="mono text-[12px] text-right" style={{ fontFeatureSettings: "'tnum'" }}>
        {format(value)}
      </span>
    </div>
  );
}
