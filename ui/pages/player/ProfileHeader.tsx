import type { PlayerProfile, RankEntry, StreakInfo } from '../../api/types';
import { profileIconUrl, queueTypeLabel, useStaticDataVersion } from '../../data/staticData';
import { formatRounded, formatUserLocale } from '../../lib/numbers';
import { winRate } from '../../lib/stats';
import { RiotIdText } from '../../components/RiotIdText';

const SOLO = 'RANKED_SOLO_5x5';
const FLEX = 'RANKED_FLEX_SR';

const RANK_TILE_LABELS: ReadonlyMap<string, string> = new Map([
  [SOLO, 'SOLO/DUO'],
  [FLEX, 'FLEX'],
]);

export interface RankTileProps {
  rank: RankEntry | null;
  queueType: string;
  muted: boolean;
}

export function RankTile({ rank, queueType, muted }: RankTileProps) {
  const label = (
    <div className="eyebrow text-[10px]">
      {RANK_TILE_LABELS.get(queueType) ?? queueType}
      {muted && rank !== null && <span className="text-faint"> · {queueTypeLabel(rank.queueType).toUpperCase()}</span>}
    </div>
  );
  if (rank === null) {
    return (
      <div className="tile px-4 py-3 border-dashed border-line-strong opacity-[0.55] min-w-[200px]" data-rank={queueType}>
        {label}
        <div className="display text-[22px] text-faint mt-1">UNRANKED</div>
        <div className="mono text-xs text-dim mt-1">— LP · — WR</div>
      </div>
    );
  }
  const rate = winRate(rank.wins, rank.wins + rank.losses);
  return (
    <div className={`tile px-4 py-3 min-w-[200px] ${muted ? 'opacity-70' : ''}`} data-rank={queueType}>
      {label}
      <div className="display text-[22px] text-amber mt-1">
        {rank.tier.toUpperCase()} {rank.division ?? ''}
      </div>
      <div className="mono text-xs text-dim mt-1">
        {rank.leaguePoints} LP · {formatRounded(rate)}% WR{' '}
        <span className="text-faint">
          ({rank.wins}W {rank.losses}L)
        </span>
      </div>
    </div>
  );
}

export interface ProfileHeaderProps {
  profile: PlayerProfile;
  streak: StreakInfo | null;
  seasonLabel: string;
}

export function ProfileHeader({ profile, streak, seasonLabel }: ProfileHeaderProps) {
  const version = useStaticDataVersion();
  const solo = profile.ranks.find((r) => r.queueType === SOLO) ?? null;
  const flex = profile.ranks.find((r) => r.queueType === FLEX) ?? null;
  const streaking = streak !== null && streak.length > 0;
  return (
    <div className="relative mt-6">
      <div className="absolute inset-0 stripe-bg opacity-50" />
      <div className="relative px-6 py-6">
        <div className="flex items-end gap-8">
          <div className="relative shrink-0">
            <div className="ic w-[130px] h-[130px]">
              {version !== null && <img src={profileIconUrl(version, profile.profileIconId)} alt="" />}
            </div>
            <span className="absolute -bottom-2 -right-2 win-bg mono text-xs font-bold px-1.5 py-0.5">
              LVL {profile.summonerLevel}
            </span>
          </div>
          <div className="min-w-0">
            <div className="eyebrow-cyan">
              {seasonLabel.toUpperCase()} · {profile.region.toUpperCase()} · INDEXED LIVE
            </div>
            <h1 className="display text-[88px] m-0 leading-[1.2]">
              <RiotIdText gameName={profile.gameName.toUpperCase()} tagLine={profile.tagLine} />
            </h1>
            <div className="mono text-sm text-dim flex gap-2 mt-2" data-testid="facts">
              {profile.masteryScore > 0 && <span>{formatUserLocale(profile.masteryScore)} MASTERY</span>}
              {profile.championsPlayed > 0 && <span>· {profile.championsPlayed} CHAMPIONS</span>}
              {streaking && (
                <span className={streak.isWinStreak ? 'text-cyan' : 'text-magenta'}>
                  · {streak.length}
                  {streak.isWinStreak ? 'W' : 'L'} STREAK {streak.isWinStreak ? '🔥' : '❄'}
                </span>
              )}
            </div>
          </div>
        </div>
        <div className="flex gap-3 mt-6">
          <RankTile rank={solo} queueType={SOLO} muted={false} />
          <RankTile rank={flex} queueType={FLEX} muted />
        </div>
      </div>
    </div>
  );
}
