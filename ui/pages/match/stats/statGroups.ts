import type { ParticipantDetail, TeamDetail } from '../../../api/types';
import { formatFixed, formatFrench, formatRounded } from '../../../lib/numbers';

export interface StatDefinition {
  key: string;
  label: string;
  getter: (participant: ParticipantDetail, gameDuration: number) => number;
  /** Without one, the value shows as its plain decimal text. */
  format?: (value: number) => string;
}

export interface StatGroup {
  title: string;
  stats: readonly StatDefinition[];
}

/** Thousands as "k" with one decimal from 10 000, two below; smaller values in French. */
export function formatBarValue(value: number): string {
  if (value >= 10_000) return `${(value / 1000).toFixed(1)}k`;
  if (value >= 1000) return `${(value / 1000).toFixed(2)}k`;
  return formatFrench(value);
}

/** A count per minute of game; 0 when the game has no positive length. */
export function perMinute(value: number, gameDuration: number): number {
  return gameDuration > 0 ? value / (gameDuration / 60) : 0;
}

export const plainNumber = (value: number) => String(value);

const oneDecimal = (value: number) => formatFixed(value, 1);
const twoDecimals = (value: number) => formatFixed(value, 2);
const cs = (p: ParticipantDetail) => p.totalMinionsKilled + p.neutralMinionsKilled;

export const statGroups: readonly StatGroup[] = [
  {
    title: 'Dégâts infligés aux champions',
    stats: [
      { key: 'dmgChamp_total', label: 'Dégâts totaux', getter: (p) => p.totalDamageDealtToChampions, format: formatBarValue },
      { key: 'dmgChamp_phys', label: 'Dégâts physiques', getter: (p) => p.physicalDamageToChampions, format: formatBarValue },
      { key: 'dmgChamp_mag', label: 'Dégâts magiques', getter: (p) => p.magicDamageToChampions, format: formatBarValue },
      { key: 'dmgChamp_true', label: 'Dégâts bruts', getter: (p) => p.trueDamageToChampions, format: formatBarValue },
      {
        key: 'dmgChamp_perMin',
        label: 'Dégâts / min',
        getter: (p, d) => perMinute(p.totalDamageDealtToChampions, d),
        format: formatRounded,
      },
    ],
  },
  {
    title: 'Dégâts aux structures & objectifs',
    stats: [
      { key: 'dmgTurrets', label: 'Dégâts aux tourelles', getter: (p) => p.damageDealtToTurrets, format: formatBarValue },
      { key: 'dmgObjectives', label: 'Dégâts aux objectifs', getter: (p) => p.damageDealtToObjectives, format: formatBarValue },
    ],
  },
  {
    title: 'Dégâts subis & mitigation',
    stats: [
      { key: 'dmgTaken', label: 'Dégâts subis', getter: (p) => p.totalDamageTaken, format: formatBarValue },
      { key: 'dmgMitigated', label: 'Auto-mitigés', getter: (p) => p.damageSelfMitigated, format: formatBarValue },
    ],
  },
  {
    title: 'Soins & boucliers (équipe)',
    stats: [
      { key: 'healsOnTeam', label: 'Soins sur alliés', getter: (p) => p.totalHealsOnTeammates, format: formatBarValue },
      {
        key: 'shieldsOnTeam',
        label: 'Boucliers sur alliés',
        getter: (p) => p.totalDamageShieldedOnTeammates,
        format: formatBarValue,
      },
    ],
  },
  {
    title: 'Vision',
    stats: [
      { key: 'visionScore', label: 'Vision score', getter: (p) => p.visionScore },
      { key: 'visionPerMin', label: 'Vision / min', getter: (p, d) => perMinute(p.visionScore, d), format: twoDecimals },
      { key: 'wardsPlaced', label: 'Wards posées', getter: (p) => p.wardsPlaced },
      { key: 'wardsKilled', label: 'Wards ennemies kill', getter: (p) => p.wardsKilled },
      { key: 'controlWards', label: 'Pinks (control wards)', getter: (p) => p.controlWardsPlaced },
    ],
  },
  {
    title: 'Économie & CS',
    stats: [
      { key: 'goldEarned', label: 'Gold gagné', getter: (p) => p.goldEarned, format: formatBarValue },
      { key: 'goldSpent', label: 'Gold dépensé', getter: (p) => p.goldSpent, format: formatBarValue },
      { key: 'goldPerMin', label: 'Gold / min', getter: (p, d) => perMinute(p.goldEarned, d), format: formatRounded },
      { key: 'csTotal', label: 'CS total', getter: cs },
      { key: 'csPerMin', label: 'CS / min', getter: (p, d) => perMinute(cs(p), d), format: oneDecimal },
      { key: 'csNeutral', label: 'CS jungle (allié+ennemi)', getter: (p) => p.neutralMinionsKilled },
    ],
  },
  {
    title: 'Combat',
    stats: [
      { key: 'kills', label: 'Kills', getter: (p) => p.kills },
      { key: 'deaths', label: 'Deaths', getter: (p) => p.deaths },
      { key: 'assists', label: 'Assists', getter: (p) => p.assists },
      { key: 'timeCC', label: 'Temps de CC ennemi (s)', getter: (p) => p.timeCCingOthers },
    ],
  },
];

export const allStats: readonly StatDefinition[] = statGroups.flatMap((group) => group.stats);

/** The statistic of the menu's key; the first one for any other key. */
export function findStat(key: string): StatDefinition {
  return allStats.find((stat) => stat.key === key) ?? allStats[0]!;
}

export function formatStatValue(stat: StatDefinition, value: number): string {
  return (stat.format ?? plainNumber)(value);
}

/** The largest value of the statistic over every player of the match, and at least 1. */
export function scaleMaximum(teams: readonly TeamDetail[], stat: StatDefinition, gameDuration: number): number {
  let max = 1;
  for (const team of teams) {
    for (const participant of team.participants) max = Math.max(max, stat.getter(participant, gameDuration));
  }
  return max;
}

/** A bar's share of its track in percent; an empty bar when the scale or the value gives none. */
export function barWidthPercent(value: number, max: number): number {
  if (!(max > 0)) return 0;
  const share = (value / max) * 100;
  return Number.isFinite(share) ? share : 0;
}
