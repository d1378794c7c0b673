import type { ChampionStat } from '../../api/types';
import { ChampionPortrait } from '../../components/ChampionPortrait';
import { uniqueKeys } from '../../lib/keys';
import { NO_VALUE, formatFixed, formatRounded, isFigure } from '../../lib/numbers';
import { formatKda, isWinningRate, winRate } from '../../lib/stats';

/** Kills, deaths and assists per game, 1 decimal each; "—" for a champion without games. */
export function formatAverageKda(stat: Pick<ChampionStat, 'games' | 'kills' | 'deaths' | 'assists'>): string {
  const { games } = stat;
  if (games <= 0) return NO_VALUE;
  return [stat.kills, stat.deaths, stat.assists].map((n) => formatFixed(n / games, 1)).join('/');
}

/** Average damage in thousands, rounded, followed by "k". */
export function formatDamagePerGame(avgDamage: number | null): string {
  return isFigure(avgDamage) ? `${formatRounded(avgDamage / 1000)}k` : NO_VALUE;
}

const HEADS = ['Champion', 'Games', 'WR', 'KDA', 'K/D/A moy.', 'CS/min', 'Dmg/game', 'Vision'];

export function ChampionTable({ stats }: { stats: readonly ChampionStat[] }) {
  if (stats.length === 0) {
    return (
      <div className="tile px-6 py-8 text-faint text-sm">Aucun champion joué dans la saison sélectionnée.</div>
    );
  }
  const keys = uniqueKeys(stats.map((s) => String(s.championId)));
  const cell = 'px-3 py-2 text-right mono';
  return (
    <table className="w-full text-sm border-collapse">
      <thead>
        <tr className="border-b border-line-strong">
          {HEADS.map((head, i) => (
            <th key={head} className={`px-3 py-2 eyebrow font-semibold ${i === 0 ? 'text-left' : 'text-right'}`}>
              {head}
            </th>
          ))}
        </tr>
      </thead>
      <tbody>
        {stats.map((stat, i) => {
          const rate = winRate(stat.wins, stat.games);
          return (
            <tr key={keys[i]} className="border-b border-line hover:bg-bg-2" data-champion={stat.championName}>
              <td className="px-3 py-2">
                <div className="flex items-center gap-3">
                  <ChampionPortrait championName={stat.championName} size={30} />
                  <span className="font-medium">{stat.championName}</span>
                </div>
              </td>
              <td className={cell}>{stat.games}</td>
              <td className={`${cell} ${isWinningRate(rate) ? 'win-text' : 'loss-text'}`}>{formatRounded(rate)}%</td>
              <td className={cell}>{formatKda(stat.kills, stat.deaths, stat.assists)}</td>
              <td className={`${cell} text-dim`}>{formatAverageKda(stat)}</td>
              <td className={`${cell} text-dim`}>{formatFixed(stat.avgCsPerMin, 1)}</td>
              <td className={`${cell} text-dim`}>{formatDamagePerGame(stat.avgDamage)}</td>
              <td className={`${cell} text-dim`}>{formatFixed(stat.avgVision, 0)}</td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}
