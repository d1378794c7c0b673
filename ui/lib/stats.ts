import { formatFixed } from './numbers';

/** (kills + assists) / deaths; kills + assists when there were no deaths. */
export function kda(kills: number, deaths: number, assists: number): number {
  return deaths === 0 ? kills + assists : (kills + assists) / deaths;
}

/** The KDA with 2 decimals. */
export function formatKda(kills: number, deaths: number, assists: number): string {
  return formatFixed(kda(kills, deaths, assists), 2);
}

// Percentages multiply before dividing: 57 / 200 × 100 is 28.499… in floating point, 5700 / 200
// is exactly 28.5, and only the latter rounds up as it should.

/** Win rate in percent; 0 without games. */
export function winRate(wins: number, games: number): number {
  return games > 0 ? (wins * 100) / games : 0;
}

/** Kill participation in percent; null when the team made no kill. */
export function killParticipation(kills: number, assists: number, teamKills: number): number | null {
  return teamKills > 0 ? ((kills + assists) * 100) / teamKills : null;
}

/** Win tone: 50 % or more, compared unrounded (49.6 reads "50" yet is a losing rate). */
export function isWinningRate(rate: number): boolean {
  return rate >= 50;
}

/** A per-minute figure with 1 decimal; "0" for a game without duration. */
export function formatPerMinute(value: number, durationSeconds: number): string {
  return durationSeconds > 0 ? formatFixed((value * 60) / durationSeconds, 1) : '0';
}
