// Records as the native commands hand them to the page (JSON, keys in declaration order).

export interface RateLimitStatus {
  shortUsed: number;
  shortMax: number;
  shortWindowSecs: number;
  longUsed: number;
  longMax: number;
  longWindowSecs: number;
  waiting: boolean;
}

export interface ItemEvent {
  kind: 'PURCHASE' | 'SOLD' | 'DESTROYED' | 'UNDO';
  timestampMs: number;
  itemId: number;
  beforeId: number | null;
}

export interface SkillEvent {
  timestampMs: number;
  skillSlot: number;
  championLevel: number;
}

export interface ParticipantTimeline {
  puuid: string;
  itemEvents: ItemEvent[];
  skillLevels: SkillEvent[];
}

export interface TimelineEvent {
  kind: 'CHAMPION_KILL' | 'CHAMPION_SPECIAL_KILL' | 'BUILDING_KILL' | 'ELITE_MONSTER_KILL';
  timestampMs: number;
  killerPuuid: string | null;
  victimPuuid: string | null;
  assistPuuids: string[];
  positionX: number | null;
  positionY: number | null;
  bounty: number | null;
  buildingType: string | null;
  towerType: string | null;
  laneType: string | null;
  teamId: number | null;
  monsterType: string | null;
  monsterSubType: string | null;
  killerTeamId: number | null;
  killType: string | null;
  multiKillLength: number | null;
}

export interface ParticipantFrame {
  puuid: string;
  totalGold: number;
  xp: number;
  level: number;
  minionsKilled: number;
  jungleMinionsKilled: number;
  totalDamageDoneToChampions: number;
  totalDamageTaken: number;
  positionX: number;
  positionY: number;
}

export interface TimelineFrame {
  timestampMs: number;
  participants: ParticipantFrame[];
}

export interface MatchTimeline {
  frameIntervalMs: number;
  gameDurationMs: number;
  participants: ParticipantTimeline[];
  events: TimelineEvent[];
  frames: TimelineFrame[];
}

export interface Season {
  code: string;
  label: string;
  startAt: number;
  endAt: number | null;
  isCurrent: boolean;
}

export interface RecentTarget {
  puuid: string;
  gameName: string;
  tagLine: string;
  lastCrawledAt: number;
  tierLabel: string;
  gamesIndexed: number;
}

export interface RankEntry {
  queueType: string;
  tier: string;
  division: string | null;
  leaguePoints: number;
  wins: number;
  losses: number;
  hotStreak: boolean;
}

export interface AggregateStats {
  gamesCount: number;
  wins: number;
  losses: number;
  avgKda: number | null;
  avgCsPerMin: number | null;
  avgVisionScore: number | null;
  topChampions: unknown[];
}

export interface PlayerProfile {
  puuid: string;
  gameName: string;
  tagLine: string;
  region: string;
  summonerLevel: number;
  profileIconId: number;
  lastCrawledAt: number | null;
  ranks: RankEntry[];
  topMasteries: unknown[];
  aggregate: AggregateStats;
  masteryScore: number;
  championsPlayed: number;
}

export interface MatchHistoryEntry {
  matchId: string;
  queueId: number;
  gameCreation: number;
  gameDuration: number;
  championId: number;
  championName: string;
  position: string | null;
  win: boolean;
  kills: number;
  deaths: number;
  assists: number;
  cs: number;
  goldEarned: number;
  totalDamageDealtToChampions: number;
  visionScore: number;
  items: number[];
  summonerSpells: number[];
  primaryStyle: number | null;
  subStyle: number | null;
  primaryKeystone: number | null;
  roleBoundItem: number | null;
  teamKills: number;
}

export interface RoleStat {
  position: string;
  games: number;
  wins: number;
  kills: number;
  deaths: number;
  assists: number;
  avgCsPerMin: number | null;
  avgVisionScore: number | null;
}

export interface ChampionStat {
  championId: number;
  championName: string;
  games: number;
  wins: number;
  kills: number;
  deaths: number;
  assists: number;
  avgCsPerMin: number | null;
  avgDamage: number | null;
  avgVision: number | null;
}

export interface PerformanceStats {
  avgDamagePerMinute: number | null;
  [key: string]: unknown;
}

export interface StreakInfo {
  isWinStreak: boolean;
  length: number;
}

export interface DailyPlay {
  date: string;
  seconds: number;
  games: number;
  wins: number;
}

export interface ActivityTimeline {
  heatmap: { dayOfWeek: number; hour: number; games: number }[];
  currentStreak: StreakInfo;
  lpHistory: {
    queueType: string;
    snapshotAt: number;
    tier: string;
    division: string | null;
    leaguePoints: number;
    wins: number;
    losses: number;
  }[];
  totalPlaySeconds: number;
  dailyPlaySeconds: DailyPlay[];
}

export interface CoPlayer {
  puuid: string;
  gameName: string | null;
  tagLine: string | null;
  totalGames: number;
  gamesWith: number;
  winsWith: number;
  gamesVs: number;
  winsVs: number;
  lastMatchId: string;
  lastPlayedAt: number;
  lastCrawledAt: number | null;
}

export interface CoplayerMatch {
  entry: MatchHistoryEntry;
  playedWith: boolean;
  otherChampionName: string;
}

export interface ObjectiveStat {
  first: boolean;
  kills: number;
}

export interface TeamObjectives {
  championKills: ObjectiveStat;
  towers: ObjectiveStat;
  inhibitors: ObjectiveStat;
  dragons: ObjectiveStat;
  barons: ObjectiveStat;
  heralds: ObjectiveStat;
  hordes: ObjectiveStat;
  atakhan: ObjectiveStat;
}

export interface TeamBan {
  championId: number;
  pickTurn: number;
}

export interface CompleteRunes {
  primaryStyle: number;
  primaryPerks: number[];
  subStyle: number;
  subPerks: number[];
  statOffense: number;
  statFlex: number;
  statDefense: number;
}

export interface PingCounts {
  allIn: number;
  assistMe: number;
  basic: number;
  command: number;
  danger: number;
  enemyMissing: number;
  enemyVision: number;
  getBack: number;
  hold: number;
  needVision: number;
  onMyWay: number;
  push: number;
  retreat: number;
  visionCleared: number;
}

export interface ParticipantDetail {
  puuid: string;
  gameName: string | null;
  tagLine: string | null;
  teamId: number;
  win: boolean;
  championId: number;
  championName: string;
  position: string | null;
  kills: number;
  deaths: number;
  assists: number;
  goldEarned: number;
  totalDamageDealtToChampions: number;
  totalMinionsKilled: number;
  neutralMinionsKilled: number;
  visionScore: number;
  wardsPlaced: number;
  items: number[];
  summonerSpells: number[];
  primaryStyle: number | null;
  subStyle: number | null;
  primaryKeystone: number | null;
  roleBoundItem: number | null;
  champLevel: number;
  doubleKills: number;
  tripleKills: number;
  quadraKills: number;
  pentaKills: number;
  firstBloodKill: boolean;
  firstTowerKill: boolean;
  totalDamageTaken: number;
  damageSelfMitigated: number;
  damageDealtToObjectives: number;
  damageDealtToTurrets: number;
  physicalDamageToChampions: number;
  magicDamageToChampions: number;
  trueDamageToChampions: number;
  timeCCingOthers: number;
  controlWardsPlaced: number;
  wardsKilled: number;
  goldSpent: number;
  largestKillingSpree: number;
  largestMultiKill: number;
  largestCriticalStrike: number;
  totalHealsOnTeammates: number;
  totalDamageShieldedOnTeammates: number;
  teamKills: number;
  championTransform: number;
  profileIcon: number;
  tier: string | null;
  division: string | null;
  leaguePoints: number | null;
  runes: CompleteRunes | null;
  spell1Casts: number;
  spell2Casts: number;
  spell3Casts: number;
  spell4Casts: number;
  summoner1Casts: number;
  summoner2Casts: number;
  pings: PingCounts;
}

export interface TeamDetail {
  teamId: number;
  win: boolean;
  participants: ParticipantDetail[];
  objectives: TeamObjectives;
  bans: TeamBan[];
}

export interface MatchDetail {
  matchId: string;
  queueId: number;
  gameCreation: number;
  gameDuration: number;
  gameVersion: string | null;
  teams: TeamDetail[];
}

export interface CrawlProgress {
  puuid: string | null;
  phase: string;
  done: number;
  total: number;
  message: string | null;
}

export interface CrawlSummary {
  puuid: string;
  gameName: string;
  tagLine: string;
  newMatches: number;
  skippedExisting: number;
  failedMatches: number;
  /**
   * Pages of the match-id list that could not be read. Each ended the listing of its slice (one
   * queue over a span of dates), whose later pages were never asked: the crawl saw an incomplete list.
   */
  failedIdPages: number;
  durationMs: number;
}

export interface LiveParticipant {
  puuid: string;
  gameName: string | null;
  tagLine: string | null;
  teamId: number;
  championId: number;
  spell1Id: number;
  spell2Id: number;
  lastCrawledAt: number | null;
  tier: string | null;
  division: string | null;
  leaguePoints: number | null;
  gamesIndexed: number;
  gamesWithRoot: number;
  winsWithRoot: number;
  gamesVsRoot: number;
  winsVsRoot: number;
  lastSharedMatchId: string | null;
  lastSharedPlayedAt: number | null;
}

export interface LiveGame {
  gameId: number;
  gameMode: string;
  queueId: number | null;
  gameStartTime: number;
  gameLength: number;
  mapId: number;
  participants: LiveParticipant[];
  bans: { teamId: number; championId: number; pickTurn: number }[];
}

export interface ChampSelectLobby {
  myTeam: LiveParticipant[];
  theirTeam: LiveParticipant[];
  localPuuid: string | null;
}

/** The back-end's synergy record; no page reads it. */
export type SynergyEntry = Record<string, unknown>;
