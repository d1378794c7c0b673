import { Link } from 'react-router';
import type {
  ActivityTimeline,
  AggregateStats,
  ChampionStat,
  MatchHistoryEntry,
  PerformanceStats,
  PlayerProfile,
  RoleStat,
} from '../../api/types';
import { MatchList } from '../../components/MatchList';
import { ProfileSection } from '../../components/ProfileSection';
import { championImageUrl, useStaticDataVersion } from '../../data/staticData';
import { uniqueKeys } from '../../lib/keys';
import { NO_VALUE, formatFixed, formatRounded } from '../../lib/numbers';
import { profilePathWithSeason } from '../../lib/playerLinks';
import { orderByRole, roleLabel } from '../../lib/roles';
import { formatKda, isWinningRate, winRate } from '../../lib/stats';
import { formatUpdatedAgo, twoDigits } from '../../lib/time';

/** What the section load brings: the five answers of one successful load. */
export interface SectionData {
  history: MatchHistoryEntry[];
  roles: RoleStat[];
  champions: ChampionStat[];
  performance: PerformanceStats;
  activity: ActivityTimeline;
}

export const TOP_CHAMPIONS = 5;

// Cells separated by 2 px of the line colour, with 2 px of it around: each cell's ring fills the
// gap, so a row that is not full leaves no line-coloured hole.
const LINED_GRID = 'grid gap-[2px] p-[2px]';
const LINED_CELL = 'ring-2 ring-line';

export interface SkeletonGridProps {
  columns: number;
  height: number;
  rows?: number;
}

/** The pulsing placeholder of a section whose data has not arrived. */
export function SkeletonGrid({ columns, height, rows = 1 }: SkeletonGridProps) {
  return (
    <div className="flex flex-col gap-1" data-testid="skeleton">
      {Array.from({ length: rows }, (_, r) => (
        <div key={r} className={LINED_GRID} style={{ gridTemplateColumns: `repeat(${columns}, minmax(0, 1fr))` }}>
          {Array.from({ length: columns }, (_, c) => (
            <div key={c} className={`${LINED_CELL} bg-bg-2 animate-pulse`} style={{ height }} />
          ))}
        </div>
      ))}
    </div>
  );
}

interface StatTileProps {
  label: string;
  value: string;
  after?: string;
  hint?: string;
  highlighted?: boolean;
}

function StatTile({ label, value, after, hint, highlighted = false }: StatTileProps) {
  return (
    <div className={`${LINED_CELL} px-5 py-4 ${highlighted ? 'win-bg' : 'bg-bg-2'}`} data-tile={label}>
      <div className={`eyebrow ${highlighted ? 'text-bg/60 font-semibold' : ''}`}>{label}</div>
      <div className="display text-[48px] mt-2">
        {value}
        {after !== undefined && <span className="text-[28px] opacity-70">{after}</span>}
      </div>
      {hint !== undefined && <div className="mono text-[10px] opacity-70 mt-1">{hint}</div>}
    </div>
  );
}

export interface StatTilesProps {
  aggregate: AggregateStats;
  performance: PerformanceStats | null;
}

export function StatTiles({ aggregate, performance }: StatTilesProps) {
  const damage = formatRounded(performance?.avgDamagePerMinute);
  return (
    <div className={`${LINED_GRID} grid-cols-6`}>
      <StatTile
        label="GAMES"
        value={String(aggregate.gamesCount)}
        hint={`${aggregate.wins}W ${aggregate.losses}L`}
      />
      <StatTile
        label="WINRATE"
        value={formatRounded(winRate(aggregate.wins, aggregate.gamesCount))}
        after="%"
        highlighted
      />
      <StatTile label="KDA AVG" value={formatFixed(aggregate.avgKda, 2)} />
      <StatTile label="CS/MIN" value={formatFixed(aggregate.avgCsPerMin, 1)} />
      <StatTile label="VISION" value={formatRounded(aggregate.avgVisionScore)} />
      {/* Under half a point of damage a minute is no figure worth showing. */}
      <StatTile label="DMG/MIN" value={damage === '0' ? NO_VALUE : damage} />
    </div>
  );
}

export function RoleBreakdown({ stats }: { stats: readonly RoleStat[] }) {
  if (stats.length === 0) {
    return (
      <div className="tile px-6 py-8">
        <div className="display text-[36px] text-dim">NO ROLE DATA.</div>
        <div className="mono text-xs text-faint mt-2">Aucune partie classée avec rôle assigné sur cette fenêtre.</div>
      </div>
    );
  }
  const maxGames = Math.max(...stats.map((s) => s.games)) || 1;
  const ordered = orderByRole(stats);
  const keys = uniqueKeys(ordered.map((s) => s.position));
  return (
    <div className={`${LINED_GRID} grid-cols-5`}>
      {ordered.map((role, i) => {
        const rate = winRate(role.wins, role.games);
        return (
          <div key={keys[i]} className={`${LINED_CELL} bg-bg-2 px-5 py-4`} data-role={role.position}>
            <div className="eyebrow-cyan">{roleLabel(role.position).toUpperCase()}</div>
            <div className="display text-[42px] mt-2">{role.games}</div>
            <div className="mono text-xs mt-1">
              <span className={isWinningRate(rate) ? 'text-cyan' : 'text-magenta'}>{formatRounded(rate)}% WR</span>
              <span className="text-dim">
                {' · '}
                {formatKda(role.kills, role.deaths, role.assists)} KDA
              </span>
            </div>
            <div className="h-1 bg-bg-3 mt-3">
              <div className="h-full bg-cyan" style={{ width: `${(role.games / maxGames) * 100}%` }} />
            </div>
          </div>
        );
      })}
    </div>
  );
}

export interface ChampionCardProps {
  champion: ChampionStat;
  index: number;
}

export function ChampionCard({ champion, index }: ChampionCardProps) {
  const version = useStaticDataVersion();
  const image = version === null ? null : championImageUrl(version, champion.championName);
  const rate = winRate(champion.wins, champion.games);
  return (
    <div className={`${LINED_CELL} relative overflow-hidden bg-bg-2 px-4 py-4`} data-champion={champion.championName}>
      {image !== null && (
        <div
          className="absolute inset-0 bg-cover bg-center opacity-[0.18] blur-[4px]"
          style={{ backgroundImage: `url("${image}")` }}
        />
      )}
      <div className="relative">
        <div className="flex items-center justify-between">
          <span className="mono text-[14px] text-cyan">#{twoDigits(index + 1)}</span>
          <span className={`mono text-xs px-1.5 ${isWinningRate(rate) ? 'win-bg' : 'loss-bg'}`}>
            {formatRounded(rate)}%
          </span>
        </div>
        <div className="ic w-16 h-16 mt-3">{image !== null && <img src={image} alt="" loading="lazy" />}</div>
        <div className="display text-[22px] mt-3 truncate leading-[1.2]">{champion.championName.toUpperCase()}</div>
        <div className="mono text-xs text-dim mt-1">
          {champion.games} games · {formatKda(champion.kills, champion.deaths, champion.assists)} KDA
        </div>
        <div className="mono text-xs text-faint mt-0.5">
          {formatFixed(champion.avgCsPerMin, 1)} cs/min ·{' '}
          {champion.avgDamage === null ? NO_VALUE : `${formatRounded(champion.avgDamage / 1000)}k dmg`}
        </div>
      </div>
    </div>
  );
}

export interface TopChampionsProps {
  stats: readonly ChampionStat[];
  link: string;
}

/** The back-end's first five champions, in its order. */
export function TopChampions({ stats, link }: TopChampionsProps) {
  if (stats.length === 0) {
    return (
      <Link to={link} className="tile px-6 py-8 block hover:bg-bg-3">
        <div className="display text-[32px] text-dim">NO CHAMPIONS YET.</div>
        <div className="eyebrow-cyan mt-2">VIEW DETAIL →</div>
      </Link>
    );
  }
  const top = stats.slice(0, TOP_CHAMPIONS);
  const keys = uniqueKeys(top.map((c) => String(c.championId)));
  return (
    <div className={`${LINED_GRID} grid-cols-5`}>
      {top.map((champion, i) => (
        <ChampionCard key={keys[i]} champion={champion} index={i} />
      ))}
    </div>
  );
}

export interface OverviewSectionsProps {
  profile: PlayerProfile;
  sections: SectionData | null;
  sectionsLoading: boolean;
  /** The season selector's value: a code or "all". */
  season: string;
}

/** Sections 01 to 04 of the player page. */
export function OverviewSections({ profile, sections, sectionsLoading, season }: OverviewSectionsProps) {
  const { gameName, tagLine, aggregate, lastCrawledAt } = profile;
  const championsPage = profilePathWithSeason(gameName, tagLine, '/champions', season);
  const updated = lastCrawledAt ? ` · UPDATED ${formatUpdatedAgo(lastCrawledAt)}` : '';
  return (
    <>
      <ProfileSection id="01" title="Season Stats" kicker={`${aggregate.gamesCount} GAMES INDEXED${updated}`}>
        <StatTiles aggregate={aggregate} performance={sections?.performance ?? null} />
      </ProfileSection>

      <ProfileSection id="02" title="Role Breakdown">
        {sections ? <RoleBreakdown stats={sections.roles} /> : <SkeletonGrid columns={5} height={120} />}
      </ProfileSection>

      <ProfileSection
        id="03"
        title="Top Champions"
        rightLabel={`VIEW ALL ${profile.championsPlayed}`}
        rightTo={championsPage}
      >
        {sections ? (
          <TopChampions stats={sections.champions} link={championsPage} />
        ) : (
          <SkeletonGrid columns={5} height={220} />
        )}
      </ProfileSection>

      <ProfileSection id="04" title="Match History" kicker={`LAST ${sections ? sections.history.length : 20}`}>
        {sections ? (
          <MatchList matches={sections.history} rootPuuid={profile.puuid} />
        ) : (
          <SkeletonGrid columns={1} height={80} rows={6} />
        )}
        {sections && sectionsLoading && <div className="eyebrow text-faint mt-3">ACTUALISATION…</div>}
        {sections && sections.history.length > 0 && (
          <Link
            to={profilePathWithSeason(gameName, tagLine, '/lp-gains', season)}
            className="group mt-3 flex items-center justify-center gap-2 py-4 bg-bg-2 hover:bg-bg-3 border border-line-strong"
          >
            <span className="eyebrow-cyan group-hover:text-text">Voir tout l'historique</span>
            <span className="eyebrow text-faint">· filtres, comparaison, heatmap</span>
          </Link>
        )}
      </ProfileSection>
    </>
  );
}
