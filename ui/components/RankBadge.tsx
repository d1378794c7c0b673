import { rankTooltip, tierAbbreviation, tierColourClass } from '../lib/rank';

export interface RankBadgeProps {
  tier: string | null | undefined;
  division?: string | null | undefined;
  leaguePoints?: number | null | undefined;
  /** "sm" (the default) or any larger size such as "md". */
  size?: string;
}

/** A tier as a short coloured code in a frame of its own colour, with the league points beside it. */
export function RankBadge({ tier, division, leaguePoints, size = 'sm' }: RankBadgeProps) {
  if (!tier) return null;
  const fontSize = size === 'sm' ? 'text-[9px]' : 'text-[11px]';
  const hasPoints = leaguePoints !== null && leaguePoints !== undefined;
  return (
    <span className={`inline-flex items-baseline gap-1 ${fontSize}`} title={rankTooltip(tier, division, leaguePoints)}>
      <span className={`eyebrow ${tierColourClass(tier)} ${fontSize} px-1 border border-current leading-[1.4]`}>
        {tierAbbreviation(tier, division)}
      </span>
      {hasPoints && <span className="mono text-faint">{leaguePoints} LP</span>}
    </span>
  );
}
