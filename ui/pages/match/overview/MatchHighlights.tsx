import type { ParticipantDetail, TeamDetail } from '../../../api/types';
import { championImageUrl, useStaticDataVersion } from '../../../data/staticData';
import { formatFixed, NO_VALUE } from '../../../lib/numbers';
import {
  allPlayers,
  formatStatNumber,
  kdaRatio,
  multiKillLabel,
  pickBest,
  pickMvp,
} from './overviewRules';

export interface HighlightCardProps {
  label: string;
  valueLabel: string;
  participant: ParticipantDetail | null;
  highlight?: boolean;
}

export function HighlightCard({ label, valueLabel, participant, highlight = false }: HighlightCardProps) {
  const version = useStaticDataVersion();
  const name = participant === null ? null : (participant.gameName ?? participant.championName);
  const valueColour = participant === null ? 'text-faint' : highlight ? 'text-amber' : 'text-text';
  return (
    <div
      className={`relative overflow-hidden bg-bg-2 border ${highlight ? 'border-amber' : 'border-line-strong'} py-2.5 px-3`}
      data-card={label}
    >
      {participant !== null && version !== null && (
        <img
          src={championImageUrl(version, participant.championName)}
          alt=""
          aria-hidden="true"
          className="absolute -top-2 -right-2 w-16 h-16 pointer-events-none"
          style={{ opacity: 0.18, filter: `saturate(${highlight ? 1.6 : 0.8})` }}
        />
      )}
      <div className="relative">
        <div className="eyebrow text-faint text-[9px]">{label}</div>
        <div className={`display text-[22px] mt-1 ${valueColour}`}>{valueLabel}</div>
        {participant === null ? (
          <div className="mono text-[11px] text-faint mt-1.5">aucun</div>
        ) : (
          <div className="flex items-center gap-1.5 mt-1.5">
            <div className="ic w-[22px] h-[22px] shrink-0">
              {version !== null && <img src={championImageUrl(version, participant.championName)} alt="" />}
            </div>
            <span className="mono text-[11px] truncate max-w-[110px]" title={name ?? undefined}>
              {name}
            </span>
          </div>
        )}
      </div>
    </div>
  );
}

/** A best value shown only above a floor: below it the card names nobody. */
function above(best: ParticipantDetail | null, value: (p: ParticipantDetail) => number, floor: number) {
  return best !== null && value(best) > floor ? best : null;
}

export function MatchHighlights({ teams }: { teams: readonly TeamDetail[] }) {
  const players = allPlayers(teams);
  if (players.length === 0) return null;

  const cs = (p: ParticipantDetail) => p.totalMinionsKilled + p.neutralMinionsKilled;
  const damage = pickBest(players, (p) => p.totalDamageDealtToChampions);
  const kda = pickBest(players, kdaRatio);
  const farmer = pickBest(players, cs);
  const gold = pickBest(players, (p) => p.goldEarned);
  const firstBlood = players.find((p) => p.firstBloodKill) ?? null;
  const firstTower = players.find((p) => p.firstTowerKill) ?? null;
  const spreeBest = pickBest(players, (p) => p.largestKillingSpree);
  const multiBest = pickBest(players, (p) => p.largestMultiKill);
  const critBest = pickBest(players, (p) => p.largestCriticalStrike);
  const spree = spreeBest?.largestKillingSpree ?? 0;
  const crit = critBest?.largestCriticalStrike ?? 0;

  const cards: HighlightCardProps[] = [
    { label: 'MVP', valueLabel: 'MVP', participant: pickMvp(teams), highlight: true },
    {
      label: 'Best DMG',
      valueLabel: damage === null ? NO_VALUE : formatStatNumber(damage.totalDamageDealtToChampions),
      participant: damage,
    },
    { label: 'Highest KDA', valueLabel: kda === null ? NO_VALUE : formatFixed(kdaRatio(kda), 1), participant: kda },
    { label: 'Highest CS', valueLabel: farmer === null ? NO_VALUE : String(cs(farmer)), participant: farmer },
    { label: 'Best Gold', valueLabel: gold === null ? NO_VALUE : formatStatNumber(gold.goldEarned), participant: gold },
    { label: 'First Blood', valueLabel: firstBlood === null ? NO_VALUE : 'FB', participant: firstBlood },
    { label: 'First Tower', valueLabel: firstTower === null ? NO_VALUE : 'FT', participant: firstTower },
    {
      label: 'Plus longue spree',
      valueLabel: spree > 0 ? String(spree) : NO_VALUE,
      participant: above(spreeBest, (p) => p.largestKillingSpree, 0),
    },
    {
      label: 'Plus gros multi',
      valueLabel: multiKillLabel(multiBest?.largestMultiKill ?? 0),
      participant: above(multiBest, (p) => p.largestMultiKill, 1),
    },
    {
      label: 'Plus gros crit',
      valueLabel: crit > 0 ? formatStatNumber(crit) : NO_VALUE,
      participant: above(critBest, (p) => p.largestCriticalStrike, 0),
    },
  ];

  return (
    <div className="grid grid-cols-5 gap-2" data-testid="highlights">
      {cards.map((card) => (
        <HighlightCard key={card.label} {...card} />
      ))}
    </div>
  );
}
