import type { MatchDetail, MatchHistoryEntry, ParticipantDetail, TeamDetail } from '../../api/types';
import { NO_VALUE } from '../../lib/numbers';

export type MatchTabKey = 'overview' | 'graphiques' | 'build' | 'timeline';

export const MATCH_TABS: readonly { key: MatchTabKey; label: string }[] = [
  { key: 'overview', label: 'OVERVIEW' },
  { key: 'graphiques', label: 'GRAPHIQUES' },
  { key: 'build', label: 'BUILD & RUNES' },
  { key: 'timeline', label: 'TIMELINE' },
];

/** The `tab` query value as a tab; absent or unknown values show the overview. */
export function activeTabKey(tab: string | null): MatchTabKey {
  return MATCH_TABS.find((t) => t.key === tab)?.key ?? 'overview';
}

export interface RootParticipant {
  participant: ParticipantDetail;
  team: TeamDetail;
}

/** The first participant, in team then list order, whose puuid is `root`. */
export function findRootParticipant(match: MatchDetail, root: string | null): RootParticipant | null {
  if (!root) return null;
  for (const team of match.teams) {
    const participant = team.participants.find((p) => p.puuid === root);
    if (participant) return { participant, team };
  }
  return null;
}

/**
 * The player the BUILD & RUNES tab shows: `player` whenever the address has it (even one not in the
 * match), else the root player, else the first player of the first team.
 */
export function selectedPuuid(match: MatchDetail, player: string | null, root: RootParticipant | null): string | null {
  if (player !== null) return player;
  if (root !== null) return root.participant.puuid;
  return match.teams[0]?.participants[0]?.puuid ?? null;
}

/**
 * The root player's game as a history row. Kill participation counts every kill of the root's
 * team here, whatever the participant's own `teamKills` says.
 */
export function toMatchHistoryEntry(match: MatchDetail, root: RootParticipant): MatchHistoryEntry {
  const p = root.participant;
  return {
    matchId: match.matchId,
    queueId: match.queueId,
    gameCreation: match.gameCreation,
    gameDuration: match.gameDuration,
    championId: p.championId,
    championName: p.championName,
    position: p.position,
    win: p.win,
    kills: p.kills,
    deaths: p.deaths,
    assists: p.assists,
    cs: p.totalMinionsKilled + p.neutralMinionsKilled,
    goldEarned: p.goldEarned,
    totalDamageDealtToChampions: p.totalDamageDealtToChampions,
    visionScore: p.visionScore,
    items: p.items.map((id) => id ?? 0),
    summonerSpells: p.summonerSpells.map((id) => id ?? 0),
    primaryStyle: p.primaryStyle,
    subStyle: p.subStyle,
    primaryKeystone: p.primaryKeystone,
    roleBoundItem: p.roleBoundItem,
    teamKills: root.team.participants.reduce((sum, member) => sum + member.kills, 0),
  };
}

/** "14.3" from "14.3.561.8"; a version without a dot whole; "—" without a version. */
export function patchLabel(gameVersion: string | null): string {
  if (gameVersion === null) return NO_VALUE;
  return gameVersion.split('.').slice(0, 2).join('.');
}
